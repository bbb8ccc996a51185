/*
 * Checks the stored settings from two sides: through RegistrySettings, and through plain registry
 * calls that stand for another program. The raw helpers build their key with the same KeyPath as
 * the first test checks, so both sides meet at one value. What one side writes the other reads,
 * which pins down the stored type and the terminating NUL as well as the text.
 */
#include <gtest/gtest.h>

#include "platform/registry_settings.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

// Each test works on an application name of its own and removes it afterwards, so that the
// installers' real entry in the test prefix is never touched.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early. The whole tree goes, since the
  // application's key holds a subkey for each section.
  void TearDown() override {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\VB and VBA Program Settings\\" + app).c_str());
  }

  // The raw value as another program sees it: its type and bytes.
  bool ReadRaw(const std::string& section, const std::string& key, DWORD& type, std::string& bytes) {
    HKEY handle;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, RegistrySettings::KeyPath(app, section).c_str(), 0,
                        KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
      return false;
    }
    char buffer[512];
    DWORD size = sizeof buffer;
    const LONG status =
        ::RegQueryValueExA(handle, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    ::RegCloseKey(handle);
    bytes.assign(buffer, size);
    return status == ERROR_SUCCESS;
  }

  // Creates the key if it is missing and stores the bytes exactly as given: for REG_SZ the caller
  // decides whether a terminating NUL is among them.
  void WriteRaw(const std::string& section, const std::string& key, DWORD type, const std::string& bytes) {
    HKEY handle;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, RegistrySettings::KeyPath(app, section).c_str(), 0,
                                nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(handle, key.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                               static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    ::RegCloseKey(handle);
  }

  // The process id keeps test programs running at the same time apart. Tests within one process
  // share the name and rely on TearDown for an empty start.
  const std::string app = "bnxRegistryTest" + std::to_string(::GetCurrentProcessId());
  RegistrySettings settings;
};

TEST_F(RegistrySettingsTest, KeepsTheValueAsTextUnderTheSharedPerUserKey) {
  // This is the place where Visual Basic's SaveSetting and GetSetting keep their values, so the
  // path must match to the letter.
  EXPECT_EQ(RegistrySettings::KeyPath("bnxItemsInstaller", "bnxpath"),
            "Software\\VB and VBA Program Settings\\bnxItemsInstaller\\bnxpath");
  settings.Set(app, "bnxpath", "1", "C:\\Games\\Brawlnix");
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(ReadRaw("bnxpath", "1", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The 17 characters of the path and its NUL make 18 bytes. The length is passed because a string
  // built from the literal alone would stop before the NUL.
  EXPECT_EQ(bytes, std::string("C:\\Games\\Brawlnix\0", 18));
}

TEST_F(RegistrySettingsTest, ReadsBackWhatWasWrittenByteForByteAndReplacesIt) {
  // The bytes above 0x7F are not valid UTF-8 here, so any conversion on the way that assumed it
  // would show as a difference.
  const std::string codePageText = "C:\\Spiele\\Br\xE4wlnix \xE9\xF1";
  settings.Set(app, "bnxpath", "1", codePageText);
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), codePageText);
  settings.Set(app, "bnxpath", "1", "D:\\BNX");
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "D:\\BNX");
  // An empty text is a value of its own: Get must return it and not the fallback "0".
  settings.Set(app, "bnxpath", "1", "");
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "");
  settings.Flush();
}

TEST_F(RegistrySettingsTest, AbsentOrUnreadableValuesGiveTheFallback) {
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "0");  // no key at all
  // Creates the section's key under another value name, so the next Get finds the key but no value
  // "1".
  settings.Set(app, "bnxpath", "other", "x");
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "0");  // key without the value
  // Four bytes, the number 1 in little-endian order; the type alone must make Get turn it down.
  WriteRaw("bnxpath", "1", REG_DWORD, std::string("\x01\0\0\0", 4));
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "0");  // a number is no text
}

TEST_F(RegistrySettingsTest, ReadsTextThatAnotherInstallerWrote) {
  WriteRaw("bnxpath", "1", REG_SZ, std::string("E:\\Brawlnix\0", 12));
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "E:\\Brawlnix");
  // Written without its terminating NUL.
  WriteRaw("bnxpath", "1", REG_SZ, "F:\\BNX");
  // All six bytes must come back: a reader that took the last byte for a NUL without looking would
  // return "F:\BN".
  EXPECT_EQ(settings.Get(app, "bnxpath", "1", "0"), "F:\\BNX");
}

}  // namespace
}  // namespace bnx
