/*
 * Opens the built Install.exe as a data file, without running it, and checks what Windows would
 * find inside. The fixture maps the file before a test and releases it afterwards. Icon, cursor
 * and manifest are read through that module handle, while version strings are read again from the
 * file's path. ManifestOf and AttributeOf turn the embedded manifest into plain strings, so that a
 * missing value shows up in the failure text instead of crashing the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer_process.hpp"
#include "ui/win32/resource_ids.h"

namespace bnx {
namespace {

// The built Install.exe, opened as data: what Explorer and the program itself find in it.
class ProgramFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = testing::BuiltInstaller();
    // As a data file the program is mapped without its entry point being called, so the handle
    // serves resource lookups only.
    module =
        ::LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // for null.
    ASSERT_NE(module, nullptr) << file;
  }
  void TearDown() override {
    if (module != nullptr) ::FreeLibrary(module);
  }

  std::string VersionString(const char* name) const {
    DWORD ignored = 0;
    // The size is 0 when the file has no version record; the empty block then ends the search
    // before anything is queried.
    std::vector<char> block(::GetFileVersionInfoSizeA(file.c_str(), &ignored));
    if (block.empty() ||
        !::GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(block.size()), block.data())) {
      return "(no version record)";
    }
    char* value = nullptr;
    UINT length = 0;
    // The strings are filed under one language and code page, so a record built for another pair
    // gives "(none)".
    const std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!::VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
      return "(none)";
    // The value points into the block, so it is copied before the block goes. The length counts
    // the closing null: "1.0" is reported as 4 and gives 3 characters. A length of 0 must not have
    // 1 taken from it, as UINT would wrap.
    return std::string(value, length > 0 ? length - 1 : 0);
  }

  std::string file;
  HMODULE module = nullptr;
};

TEST_F(ProgramFileTest, CarriesItsIconTheHandCursorAndAManifest) {
  struct Case {
    const char* what;
    LPCSTR type;
    LPCSTR name;
  } cases[] = {
      {"program icon", RT_GROUP_ICON, MAKEINTRESOURCEA(BNX_IDI_PROGRAM)},
      {"hand cursor", RT_GROUP_CURSOR, MAKEINTRESOURCEA(BNX_IDC_HAND)},
      {"manifest", RT_MANIFEST, MAKEINTRESOURCEA(1)},
      {"version record", RT_VERSION, MAKEINTRESOURCEA(1)},
  };
  for (const auto& c : cases) EXPECT_NE(::FindResourceA(module, c.name, c.type), nullptr) << c.what;

  // The icon Explorer shows is the 32 x 32 one of 16 colours.
  HICON icon =
      static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(BNX_IDI_PROGRAM), IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  // GetIconInfo hands out copies of the bitmaps, which the caller deletes apart from the icon
  // itself.
  ASSERT_TRUE(::GetIconInfo(icon, &info));
  // Only the width is compared, because the mask of a black and white icon is twice as high as the
  // icon.
  BITMAP mask{};
  ::GetObjectA(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  ::DestroyIcon(icon);

  // The hand's hot spot is the tip of its finger.
  HCURSOR hand = ::LoadCursorA(module, MAKEINTRESOURCEA(BNX_IDC_HAND));
  ASSERT_NE(hand, nullptr);
  ICONINFO cursor{};
  ASSERT_TRUE(::GetIconInfo(hand, &cursor));
  // The hot spot fields have a meaning only for a cursor, which fIcon being false confirms.
  // LoadCursorA returns a shared cursor, so it is not destroyed here; its bitmap copies are.
  EXPECT_FALSE(cursor.fIcon);
  EXPECT_EQ(cursor.xHotspot, 5u);
  EXPECT_EQ(cursor.yHotspot, 0u);
  // A monochrome cursor has no colour bitmap, only the mask.
  if (cursor.hbmColor != nullptr) ::DeleteObject(cursor.hbmColor);
  ::DeleteObject(cursor.hbmMask);
}

// The manifest's text, as the loader reads it from the program file.
std::string ManifestOf(HMODULE module) {
  HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  const char* bytes = loaded != nullptr ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
  // Resource data has no closing null, so the length comes from SizeofResource. The copy stays
  // valid after the module is freed.
  return bytes != nullptr ? std::string(bytes, ::SizeofResource(module, found)) : std::string();
}

// The value of the attribute `name` of the first element `element` in `xml`, or "(absent)".
std::string AttributeOf(const std::string& xml, const std::string& element, const std::string& name) {
  const std::size_t start = xml.find("<" + element);
  if (start == std::string::npos) return "(absent)";
  const std::size_t end = xml.find('>', start);
  // Without a '>' the tag runs to the end of the text, as substr cuts the length down.
  const std::string tag = xml.substr(start, end - start);
  // The leading space keeps a name from matching the tail of a longer one: "Access" is not found
  // in uiAccess.
  const std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "(absent)";
  // The 3 covers the space, the equals sign and the opening quote; for "level" the value starts 8
  // characters after `at`.
  const std::size_t value = at + name.size() + 3;
  return tag.substr(value, tag.find('"', value) - value);
}

TEST_F(ProgramFileTest, AsksToRunWithThePlayersOwnRights) {
  const std::string manifest = ManifestOf(module);
  // An empty text must stop the test here: find and rfind would both return npos and agree.
  ASSERT_FALSE(manifest.empty()) << "no manifest in " << file;
  // One level only, and the one that never shows a prompt at start.
  EXPECT_EQ(manifest.find("requestedExecutionLevel"), manifest.rfind("requestedExecutionLevel"));
  EXPECT_EQ(AttributeOf(manifest, "requestedExecutionLevel", "level"), "asInvoker");
  EXPECT_EQ(AttributeOf(manifest, "requestedExecutionLevel", "uiAccess"), "false");
}

TEST_F(ProgramFileTest, NamesTheProductAndItsVersion) {
  EXPECT_EQ(VersionString("ProductName"), "BNX Items Installer");
  EXPECT_EQ(VersionString("FileDescription"), "BNX Items Installer");
  EXPECT_EQ(VersionString("OriginalFilename"), "Install.exe");
  EXPECT_EQ(VersionString("ProductVersion"), BNX_VERSION_TEXT);
}

}  // namespace
}  // namespace bnx
