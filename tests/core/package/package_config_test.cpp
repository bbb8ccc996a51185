/*
 * Checks how a value is cut out of Config.dat and what happens when it cannot be. GetConfig reads
 * the file the session names, so a test writes that file first and then compares the value or the
 * recorded window calls. A missing tag is shown in the window and ends the program, while a value
 * too short to cut or an unreadable file is a RuntimeError that leaves the window alone.
 */
#include "core/package/package_config.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;

class GetConfigTest : public ::testing::Test, public InstallerFixture {
 protected:
  GetConfigTest() { session.configPath = At("Config.dat"); }
  void WriteConfig(std::string_view bytes) const { temp.Write("Config.dat", bytes); }
};

// The value runs from the first opening tag to the next opening or closing tag of that name, less
// two characters at each end, normally the line breaks. So [[Hero]] gives Hero and abcd gives an
// empty value. An unclosed last line still gives Last whole, because the file as read ends that
// line with CR LF.
TEST_F(GetConfigTest, CutsTheValueBetweenItsTagsFromTheFileAsRead) {
  struct Case {
    const char* what;
    std::string file;
    std::string tag;
    std::string value;
  } cases[] = {
      {"one line", "<Name>\r\nHero\r\n</Name>\r\n", "Name", "Hero"},
      {"three lines", "<Description>\r\nOne\r\nTwo\r\nThree\r\n</Description>\r\n", "Description",
       "One\r\nTwo\r\nThree"},
      {"one empty line", "<Name>\r\n\r\n</Name>\r\n", "Name", ""},
      {"blanks belong to the value", "<Type>\r\n0 \r\n</Type>\r\n", "Type", "0 "},
      {"same line loses its own characters", "<Name>[[Hero]]</Name>", "Name", "Hero"},
      {"exactly four characters", "<Name>abcd</Name>\r\n", "Name", ""},
      {"first of two occurrences", "<Name>\r\nFirst\r\n</Name>\r\n<Name>\r\nSecond\r\n</Name>\r\n", "Name",
       "First"},
      {"no closing tag: up to the next opening tag", "<Name>\r\nFirst\r\n<Name>\r\nSecond\r\n</Name>\r\n",
       "Name", "First"},
      {"no closing tag: up to the end", "<Name>\r\nLast", "Name", "Last"},
      {"opening tag inside another value comes first",
       "<Description>\r\nsee <Name>\r\nthis\r\n</Description>\r\n<Name>\r\nReal\r\n</Name>\r\n", "Name",
       "this\r\n</Description>"},
      {"tags in any order, comments outside", "note\r\n<Type>\r\n1\r\n</Type>\r\n<Name>\r\nX\r\n</Name>",
       "Type", "1"},
      {"lone CR ends a line", "<Name>\rHero\r</Name>\r", "Name", "Hero"},
      {"lone LF inside a value is an ordinary character", "<Name>\r\nHe\nro\r\n</Name>\r\n", "Name",
       "He\nro"},
      {"8-bit bytes untouched", "<Name>\r\n\xE9\xF0\xE9\r\n</Name>\r\n", "Name", "\xE9\xF0\xE9"},
  };
  for (const auto& c : cases) {
    WriteConfig(c.file);
    EXPECT_EQ(GetConfig(session, c.tag), c.value) << c.what;
  }
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(GetConfigTest, ReadsTheFileAgainAtEveryCall) {
  WriteConfig("<Name>\r\nOld\r\n</Name>\r\n");
  EXPECT_EQ(GetConfig(session, "Name"), "Old");
  WriteConfig("<Name>\r\nNew\r\n</Name>\r\n");
  EXPECT_EQ(GetConfig(session, "Name"), "New");
}

TEST_F(GetConfigTest, MissingTagIsReportedAndEndsTheProgram) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "Name"},
      {"<name>\r\nHero\r\n</name>\r\n", "Name"},
      {"< Name>\r\nHero\r\n</Name>\r\n", "Name"},
      {"<Name>\r\nHero\r\n</Name>\r\n", "Creator"},
  };
  for (const auto& [file, tag] : cases) {
    WriteConfig(file);
    // The cases share one window, so the records of the case before must go for the exact
    // comparison and the message count below to hold.
    window.calls.clear();
    window.messages.clear();
    EXPECT_THROW(GetConfig(session, tag), ProgramEnded) << file;
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"MessageBox Error: The tag " + std::string(tag) + " cannot be found.",
                                        "EndProgram"}))
        << file;
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].style, kMsgCritical);
  }
}

// Two characters come off each end, so fewer than four cannot be cut: these files leave two, none
// and three. In the second, the repeated opening tag ends the value at once.
TEST_F(GetConfigTest, ValueTooShortToCutIsARuntimeErrorNamingTheTag) {
  for (const char* file :
       {"<Image>\r\n</Image>\r\n", "<Image><Image>\r\nx\r\n</Image>", "<Image>abc</Image>"}) {
    WriteConfig(file);
    try {
      GetConfig(session, "Image");
      ADD_FAILURE() << "no error for " << file;
    } catch (const RuntimeError& error) {
      EXPECT_NE(std::string(error.what()).find("Image"), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(GetConfigTest, UnreadableFileIsARuntimeError) {
  // Nothing has been written yet; below, a folder takes the file's name, so the path exists but
  // cannot be read as a file.
  EXPECT_THROW(GetConfig(session, "Name"), RuntimeError);
  temp.MakeFolder("Config.dat");
  EXPECT_THROW(GetConfig(session, "Name"), RuntimeError);
  EXPECT_TRUE(window.calls.empty());
}

// One CR LF after the tag is too short, two are found as an empty value. A closing tag alone, or a
// longer name such as NameX, is no opening tag.
TEST(CutTag, TellsMissingFromTooShort) {
  using Status = TagCut::Status;
  const std::tuple<const char*, const char*, Status> cases[] = {
      {"", "Name", Status::kMissing},
      {"<Name>", "Name", Status::kTooShort},
      {"<Name>\r\n", "Name", Status::kTooShort},
      {"<Name>\r\n\r\n", "Name", Status::kFound},
      {"</Name>\r\nx\r\n</Name>", "Name", Status::kMissing},
      {"<NameX>\r\nx\r\n</NameX>", "Name", Status::kMissing},
  };
  for (const auto& [text, tag, status] : cases) EXPECT_EQ(CutTag(text, tag).status, status) << text;
}

}  // namespace
}  // namespace bnx
