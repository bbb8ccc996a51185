// The journal as someone else may have planted it: entries of any text, naming any path ("..", links,
// absolute and drive paths, odd bytes), with any backups and trash, in a real game folder that holds
// links to a folder of "outside" files beside it. The start-up recovery and an uninstall run on it. The
// property: no byte outside the game folder changes (nothing made, removed or written there), no byte of
// an outside file is read into the game folder, and nothing crashes.
//
// Input, fields cut at 0x1E:
//   0  switches, one a byte (bit 0 of each): the journal's trash folder is a link to outside/trash, its
//      backups folder a link to outside/backups, the ledger a link to outside/ledger.txt, the ledger holds
//      the item's record (an uninstall cut short before its writes)
//   1  the entry's text; "$OUT" stands for the outside folder as "..\outside", "$ABS" for it as a climb
//      of many ".." to its full path, "$KEY" for the key of the item's name, "$BACKUP" for the digest of
//      field 3, "$VICTIM" for the digest of outside/victim.txt (so that an uninstall takes it for its own)
//   2  a second entry's text (another item's, or the first one's earlier entry when it has its name)
//   3  the bytes of a backup, planted in the game's backups under their digest, and as outside/backups/
//      <digest> holding an outside file's bytes
//   4  names of the trash, one a line ("$KEY" as above), planted in the game's trash and outside/trash
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "core/errors.hpp"
#include "core/game_files/ledger.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "core/journal/journal_uninstall.hpp"
#include "core/text/spliced_text.hpp"
#include "core/text/text_lines.hpp"
#include "fuzz_support.hpp"
#include "game_folder_builder.hpp"
#include "platform/file_system_posix.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSecret = "OUTSIDE-SECRET";

std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Every file, folder and link below `root`: a file by its bytes, a link by where it leads, unfollowed.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  for (auto at = fs::recursive_directory_iterator(root, error); at != fs::recursive_directory_iterator();
       at.increment(error)) {
    const std::string relative = fs::relative(at->path(), root).generic_string();
    if (at->is_symlink()) {
      tree[relative] = "-> " + fs::read_symlink(at->path()).string();
    } else if (at->is_directory()) {
      tree[relative + "/"] = "";
    } else {
      tree[relative] = bnx::testing::ReadBytes(at->path());
    }
  }
  return tree;
}

// No file of the game folder (links left out) holds what only the outside files hold.
bool HoldsNothingFromOutside(const fs::path& game) {
  for (const auto& [path, bytes] : Tree(game)) {
    if (bytes.starts_with("-> ")) continue;
    if (bytes.find(kSecret) != std::string::npos) return false;
  }
  return true;
}

// The name on the entry's Item line, or "Zed" when it has none.
std::string ItemOf(std::string_view text) {
  for (const std::string& line : bnx::SplitAt(text, bnx::kCrLf)) {
    if (line.starts_with("Item: ")) return line.substr(6);
  }
  return "Zed";
}

std::string VictimBytes() { return std::string(kSecret) + " victim.txt"; }

std::string Expanded(std::string_view text, const std::string& out, const std::string& abs,
                     std::string_view backup) {
  std::string expanded = ReplaceAll(std::string(text), "$OUT", out);
  expanded = ReplaceAll(std::move(expanded), "$ABS", abs);
  expanded = ReplaceAll(std::move(expanded), "$BACKUP", bnx::DigestText(bnx::DigestOf(backup)));
  expanded = ReplaceAll(std::move(expanded), "$VICTIM", bnx::DigestText(bnx::DigestOf(VictimBytes())));
  return ReplaceAll(std::move(expanded), "$KEY", bnx::DigestText(bnx::DigestOf(ItemOf(expanded))));
}

void Write(const fs::path& file, std::string_view bytes) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  bnx::testing::WriteBytes(file, bytes);
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
         name != "." && name != ".." && name.size() < 200;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What the input plants must not already hold the outside files' mark, or the property would take the
  // input's own bytes for bytes read in from outside.
  std::vector<std::string> fields;
  for (std::string_view field : bnx::fuzz::Fields(data, size, 5)) {
    std::string clean(field);
    for (std::size_t at; (at = clean.find(kSecret)) != std::string::npos;)
      clean.replace(at, kSecret.size(), "#");
    fields.push_back(std::move(clean));
  }
  auto on = [&](std::size_t i) { return i < fields[0].size() && (fields[0][i] & 1) != 0; };

  const fs::path root = bnx::fuzz::FreshFolder("journal");
  const fs::path game = root / "game";
  const fs::path outside = root / "outside";
  bnx::testing::MakeGameFolder(game, "<object>\r\n1 a.dat\r\n<object_end>\r\n");
  for (const char* name : {"bashrc", "ssh/id_rsa", "trash/x", "backups/x"}) {
    Write(outside / name, std::string(kSecret) + " " + name);
  }
  Write(outside / "victim.txt", VictimBytes());
  fs::create_directory_symlink(outside, game / "Data" / "link");
  fs::create_symlink(outside / "victim.txt", game / "Data" / "victim-link.txt");

  const std::string out = "..\\outside";
  std::string abs = ReplaceAll(outside.string(), "/", "\\");
  abs = "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\.." + abs;
  const fs::path journal = game / "Data" / "InstalledItems.journal";
  const std::string first = Expanded(fields[1], out, abs, fields[3]);
  const std::string second = Expanded(fields[2], out, abs, fields[3]);
  const std::string name = ItemOf(first);
  const std::string key = bnx::DigestText(bnx::DigestOf(name));
  Write(journal / (key + ".txt"), first);
  const std::string secondName = ItemOf(second);
  Write(journal / (bnx::DigestText(bnx::DigestOf(secondName)) + (secondName == name ? ".earlier" : ".txt")),
        second);
  const std::string backup = bnx::DigestText(bnx::DigestOf(fields[3]));
  Write(outside / "backups" / backup, std::string(kSecret) + " backup");
  if (on(1)) {
    fs::create_directory_symlink(outside / "backups", journal / "backups");
  } else {
    Write(journal / "backups" / backup, fields[3]);
  }
  for (const std::string& line : bnx::SplitAt(fields[4], "\n")) {
    const std::string trash = ReplaceAll(line, "$KEY", key);
    if (!IsPlainName(trash)) continue;
    Write(outside / "trash" / trash, std::string(kSecret) + " trash");
    if (!on(0)) Write(journal / "trash" / trash, "trash of the game");
  }
  // A trash folder, so that a path that climbs out of it has its first step.
  if (on(0)) {
    fs::create_directory_symlink(outside / "trash", journal / "trash");
  } else {
    fs::create_directories(journal / "trash");
  }
  const std::optional<bnx::JournalEntry> parsed = bnx::ParseJournal(first);
  const std::string ledger =
      on(3) ? bnx::AppendRecord(std::nullopt, name, parsed ? parsed->entry : "x").Joined() : std::string();
  if (on(2)) {
    Write(outside / "ledger.txt", std::string(kSecret) + "\r\n" + ledger);
    fs::create_symlink(outside / "ledger.txt", game / "Data" / "InstalledItems.txt");
  } else if (on(3)) {
    Write(game / "Data" / "InstalledItems.txt", ledger);
  }

  const auto outsideBefore = Tree(outside);
  bnx::PosixFileSystem files;
  const std::string gameFolder = bnx::fuzz::InstallerPath(game);
  bnx::RecoverGameFolder(files, gameFolder);
  BNX_FUZZ_CHECK(Tree(outside) == outsideBefore);
  BNX_FUZZ_CHECK(HoldsNothingFromOutside(game));

  // Then the item's uninstall, as the ledger's record would start it.
  try {
    bnx::Journal entries(files, gameFolder);
    if (std::optional<bnx::JournalEntry> entry = entries.Read(name)) {
      if (auto uninstall = bnx::JournalUninstall::For(entries, name, bnx::RecordedLines(entry->entry))) {
        uninstall->Stage();
        uninstall->Finish();
      }
    }
  } catch (const bnx::RuntimeError&) {
    // Refused or failed: the property is about what it changed.
  }
  BNX_FUZZ_CHECK(Tree(outside) == outsideBefore);
  BNX_FUZZ_CHECK(HoldsNothingFromOutside(game));
  return 0;
}
