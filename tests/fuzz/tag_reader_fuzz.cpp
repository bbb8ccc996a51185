// The package description read as a hostile author may write it: the tag reader on the text, GetConfig
// and the whole start-up sequence on a real Config.dat, and the commands' reading of the Type value.
// Input: Config.dat's bytes, then after a byte 0x1E a tag name of the fuzzer's own.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/errors.hpp"
#include "core/package/item_type.hpp"
#include "core/package/package_config.hpp"
#include "core/text/text_lines.hpp"
#include "core/window/startup.hpp"
#include "fuzz_support.hpp"
#include "game_folder_builder.hpp"
#include "memory_settings.hpp"
#include "platform/file_system_posix.hpp"
#include "recording_window.hpp"

namespace {

using bnx::TagCut;

// What the cut must be, from the text alone.
void CheckCut(std::string_view text, const std::string& name, const TagCut& cut) {
  const std::string opening = "<" + name + ">";
  const std::string closing = "</" + name + ">";
  const std::size_t at = text.find(opening);
  BNX_FUZZ_CHECK((at == std::string_view::npos) == (cut.status == TagCut::Status::kMissing));
  if (cut.status != TagCut::Status::kFound) return;
  // The value stands two characters after the first opening tag and holds neither tag, so it ends
  // two characters before the first closing or the next opening tag, or the end of the text.
  const std::size_t start = at + opening.size() + 2;
  BNX_FUZZ_CHECK(start + cut.value.size() + 2 <= text.size());
  BNX_FUZZ_CHECK(text.substr(start, cut.value.size()) == cut.value);
  BNX_FUZZ_CHECK(cut.value.find(opening) == std::string::npos);
  BNX_FUZZ_CHECK(cut.value.find(closing) == std::string::npos);
  const std::string_view after = text.substr(start + cut.value.size() + 2);
  const bool endsAtTag = after.empty() || after.substr(0, closing.size()) == closing ||
                         after.substr(0, opening.size()) == opening;
  BNX_FUZZ_CHECK(endsAtTag);
}

// The commands' item type, against a plain reading of the same digits.
void CheckItemType(std::string_view value) {
  const std::optional<int> type = bnx::ToItemType(value);
  if (!type) return;
  BNX_FUZZ_CHECK(*type >= -32768 && *type <= 32767);
  const std::size_t first = value.find_first_not_of(" \t");
  const std::size_t last = value.find_last_not_of(" \t");
  const std::string number(value.substr(first, last - first + 1));
  BNX_FUZZ_CHECK(std::strtol(number.c_str(), nullptr, 10) == *type);
}

// GetConfig over the real file gives what the cut of its rebuilt text gives.
void CheckGetConfig(bnx::Session& session, bnx::testing::RecordingWindow& window, const std::string& name,
                    const TagCut& cut) {
  try {
    const std::string value = bnx::GetConfig(session, name);
    BNX_FUZZ_CHECK(cut.status == TagCut::Status::kFound && value == cut.value);
  } catch (const bnx::ProgramEnded&) {
    BNX_FUZZ_CHECK(!window.messages.empty());
    const std::string& said = window.messages.back().text;
    // A tag on lines ended by a lone LF is named as such; a missing one may name UTF-16 as its cause.
    if (cut.status == TagCut::Status::kBareLf) {
      BNX_FUZZ_CHECK(said.starts_with("The tag " + name + " cannot be read: "));
    } else {
      BNX_FUZZ_CHECK(cut.status == TagCut::Status::kMissing);
      BNX_FUZZ_CHECK(said.starts_with("The tag " + name + " cannot be found."));
    }
  } catch (const bnx::RuntimeError&) {
    BNX_FUZZ_CHECK(cut.status == TagCut::Status::kTooShort);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = bnx::fuzz::Fields(data, size, 2);
  const std::string_view config = fields[0];
  const std::string text = bnx::RebuildText(config);

  const auto program = bnx::fuzz::FreshFolder("program");
  const auto game = bnx::fuzz::FreshFolder("game");
  bnx::testing::MakeGameFolder(game);
  bnx::fuzz::FreshFolder("program/Files");
  {
    std::ofstream out(program / "Files" / "Config.dat", std::ios::binary);
    out.write(config.data(), static_cast<std::streamsize>(config.size()));
  }

  bnx::PosixFileSystem fs;
  bnx::testing::RecordingWindow window;
  bnx::testing::MemorySettings settings;
  settings.Set("bnxItemsInstaller", "bnxpath", "1", bnx::fuzz::InstallerPath(game));
  const std::string files = bnx::fuzz::InstallerPath(program) + "\\Files";
  bnx::Session session{window, fs, settings, {}, files, files + "\\Config.dat"};

  std::vector<std::string> names = {"Name", "Creator", "Description", "Image", "Type", "Install", "Data"};
  if (!fields[1].empty()) names.emplace_back(fields[1]);
  for (const std::string& name : names) {
    const TagCut cut = bnx::CutTag(text, name);
    CheckCut(text, name, cut);
    CheckGetConfig(session, window, name, cut);
    if (name == "Type" && cut.status == TagCut::Status::kFound) CheckItemType(cut.value);
  }
  CheckItemType(fields[1]);

  // The start-up sequence either fills the window or ends the program with a message; a value too
  // short to cut is a run-time error. Nothing else may come out of it.
  bnx::testing::RecordingWindow startupWindow;
  bnx::Session startup{startupWindow, fs, settings, {}, {}, {}};
  try {
    bnx::RunStartup(startup, bnx::fuzz::InstallerPath(program));
    BNX_FUZZ_CHECK(startupWindow.name == bnx::CutTag(text, "Name").value);
  } catch (const bnx::ProgramEnded&) {
    BNX_FUZZ_CHECK(!startupWindow.messages.empty());
  } catch (const bnx::RuntimeError&) {
  }
  return 0;
}
