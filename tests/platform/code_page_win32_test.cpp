/*
 * Checks the conversion between wide text and the ANSI code page, and how the Win32 file layer
 * treats entries whose names that code page lacks. The listing tests make real entries through the
 * wide API, since code page text cannot spell such names. ListEntries skips the name and reports
 * it through UnheldEntries, while ListFiles throws.
 */
#include "platform/code_page_win32.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

// The Western code page of Wine's default setting, where "Łódź" would best fit as "Lódz".
class CodePageTest : public ::testing::Test {
 protected:
  // The expected bytes are those of 1252, so under another code page the assertion fails and the
  // test body does not run.
  void SetUp() override { ASSERT_EQ(::GetACP(), 1252u); }
};

TEST_F(CodePageTest, OnlyTextsThatConvertBackUnchangedAreHeld) {
  const struct {
    const wchar_t* text;
    std::optional<std::string> held;
  } cases[] = {
      {L"", std::string()},
      {L"C:\\Games\\Brawlnix", std::string("C:\\Games\\Brawlnix")},
      {L"C:\\Games\\L\u00f3dz", std::string("C:\\Games\\L\xf3"
                                            "dz")},
      {L"C:\\Games\\\u0141\u00f3d\u017a", std::nullopt},  // Łódź
      {L"\u221e", std::nullopt},                          // best fit would give "8"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToCodePage(c.text), c.held);
    if (c.held) {
      EXPECT_EQ(FromCodePage(*c.held), c.text);
    }
  }
  // Ł and ź each become one '?', while ó stays as the byte F3. The literal is split because a d
  // straight after \xf3 would be read as part of the hex escape.
  EXPECT_EQ(ToCodePageMarked(L"C:\\\u0141\u00f3d\u017a"),
            "C:\\?\xf3"
            "d?");
}

TEST_F(CodePageTest, ListingsLeaveOutNamesTheCodePageCannotHoldAndTellThem) {
  TempFolder dir;
  const std::wstring folder = FromCodePage(dir.str());
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\\u0141\u00f3d\u017a").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\L\u00f3dz").c_str(), nullptr));
  Win32FileSystem fs;
  EXPECT_EQ(fs.ListEntries(dir.str()), std::vector<std::string>{"L\xf3"
                                                                "dz"});
  EXPECT_EQ(fs.UnheldEntries(), std::vector<std::wstring>{folder + L"\\\u0141\u00f3d\u017a"});
  ::RemoveDirectoryW((folder + L"\\\u0141\u00f3d\u017a").c_str());
}

TEST_F(CodePageTest, AFileListingWithANameTheCodePageCannotHoldFailsNamingTheFolder) {
  TempFolder dir;
  // A name that can be held stands beside the one that cannot, so a single such name must fail the
  // whole listing.
  dir.Write("plain.dat", "p");
  const std::wstring file = FromCodePage(dir.str()) + L"\\\u0141\u00f3d\u017a.dat";
  HANDLE created = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  ::CloseHandle(created);
  Win32FileSystem fs;
  try {
    fs.ListFiles(dir.str());
    // Unlike FAIL, this does not return from the test, so the file is still deleted below.
    ADD_FAILURE() << "listed a folder with a file that cannot be copied";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("'" + dir.str() + "'"), std::string::npos) << error.what();
  }
  ::DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace bnx
