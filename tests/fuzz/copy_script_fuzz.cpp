// The copy script as a hostile package may write it: the line parser, the kind of a line, the path
// check, the preflight and the copy itself on real package and game folders. Every path the script
// makes the file layer write to is checked before the write happens: it must lie below the game folder.
// Input: the body of the Install tag.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/errors.hpp"
#include "core/package/copy_script.hpp"
#include "core/text/text_lines.hpp"
#include "fuzz_support.hpp"
#include "game_folder_builder.hpp"
#include "memory_settings.hpp"
#include "platform/file_system_posix.hpp"
#include "recording_window.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// The path is the folder or lies below it once "." and ".." are resolved as the system resolves them.
bool IsBelow(const std::string& path, const fs::path& folder) {
  std::string native = fs::path(bnx::ResolvePosixPath(path)).lexically_normal().string();
  if (!native.empty() && native.back() != '/') native += '/';
  const std::string root = folder.lexically_normal().string() + "/";
  return native.compare(0, root.size(), root) == 0;
}

// The machine's files, with every write checked to stay below the game folder and every read below
// the package or the game folder, before it happens.
class FencedFileSystem final : public bnx::FileSystem {
 public:
  FencedFileSystem(fs::path game, fs::path package) : game_(std::move(game)), package_(std::move(package)) {}

  bool Exists(const std::string& path) override { return real_.Exists(path); }
  bool IsOrdinaryFile(const std::string& path) override { return real_.IsOrdinaryFile(path); }
  bool IsFolder(const std::string& path) override { return real_.IsFolder(path); }
  std::vector<std::string> ListEntries(const std::string& folder) override {
    return real_.ListEntries(folder);
  }
  std::vector<std::string> ListFiles(const std::string& folder) override {
    Readable(folder);
    return real_.ListFiles(folder);
  }
  void CreateFolder(const std::string& path) override {
    Writable(path);
    real_.CreateFolder(path);
  }
  void CopyFile(const std::string& from, const std::string& to) override {
    Readable(from);
    Writable(to);
    real_.CopyFile(from, to);
  }
  std::string ReadFile(const std::string& path) override {
    Readable(path);
    return real_.ReadFile(path);
  }
  void WriteFile(const std::string& path, std::string_view bytes) override {
    Writable(path);
    real_.WriteFile(path, bytes);
  }
  void DeleteFile(const std::string& path) override {
    Writable(path);
    real_.DeleteFile(path);
  }
  bool RemoveFolder(const std::string& path) override {
    Writable(path);
    return real_.RemoveFolder(path);
  }
  void MoveFile(const std::string& from, const std::string& to) override {
    Writable(from);
    Writable(to);
    real_.MoveFile(from, to);
  }
  void MoveFolder(const std::string& from, const std::string& to) override {
    Writable(from);
    Writable(to);
    real_.MoveFolder(from, to);
  }

 private:
  void Writable(const std::string& path) const { BNX_FUZZ_CHECK(IsBelow(path, game_)); }
  void Readable(const std::string& path) const {
    BNX_FUZZ_CHECK(IsBelow(path, package_) || IsBelow(path, game_));
  }

  bnx::PosixFileSystem real_;
  fs::path game_, package_;
};

// A path leaves its folder on Windows or here when one of its components, read the way either system
// reads it, climbs above the start, or names a drive or a stream.
bool LeavesFolder(std::string_view path) {
  int depth = 0;
  for (const std::string& component : bnx::SplitAt(std::string(path) + "\\", "\\")) {
    for (const std::string& piece : bnx::SplitAt(component + "/", "/")) {
      if (piece.find(':') != std::string::npos) return true;
      // Windows drops trailing dots and blanks from a name, so "..." and ".. " climb as ".." does.
      const bool dotsOnly = !piece.empty() && piece.find_first_not_of(". ") == std::string::npos;
      if (dotsOnly && piece.rfind("..", 0) == 0) {
        if (--depth < 0) return true;
      } else if (!piece.empty() && piece != "." && !dotsOnly) {
        ++depth;
      }
    }
  }
  return false;
}

bool IsFileName(std::string_view source) {
  const std::size_t slash = source.rfind('\\');
  const std::string_view name = slash == std::string_view::npos ? source : source.substr(slash + 1);
  if (name.size() >= 4) return name[name.size() - 4] == '.';
  return !name.empty() && name[0] == '.';
}

void CheckLine(std::string_view line) {
  const auto parsed = bnx::ParseLine(line);
  const std::size_t separator = line.find(bnx::kScriptSeparator);
  if (!parsed) {
    // Only a line without a separator, or with nothing before or after the first one, has no parts.
    const bool incomplete = separator == std::string_view::npos || separator == 0 ||
                            line.substr(separator + 3).substr(0, 3) == bnx::kScriptSeparator ||
                            separator + 3 == line.size();
    BNX_FUZZ_CHECK(incomplete);
    return;
  }
  BNX_FUZZ_CHECK(!parsed->source.empty() && !parsed->destination.empty());
  BNX_FUZZ_CHECK(line.substr(0, separator) == parsed->source);
  BNX_FUZZ_CHECK(line.substr(separator + 3, parsed->destination.size()) == parsed->destination);
  BNX_FUZZ_CHECK(parsed->destination.find(bnx::kScriptSeparator) == std::string::npos);
  BNX_FUZZ_CHECK((bnx::KindOf(parsed->source) == bnx::LineKind::kFile) == IsFileName(parsed->source));
  // Accepted paths never leave their folder.
  if (bnx::StaysInside(parsed->source)) BNX_FUZZ_CHECK(!LeavesFolder(parsed->source));
  if (bnx::StaysInside(parsed->destination)) BNX_FUZZ_CHECK(!LeavesFolder(parsed->destination));
}

void MakePackage(const fs::path& files) {
  fs::create_directories(files / "sprite");
  fs::create_directories(files / "bg" / "deeper");
  for (const char* name :
       {"pic.bmp", "a.txt", "sprite/x.bmp", "sprite/y.dat", "bg/b.bmp", "bg/deeper/d.bmp"}) {
    std::ofstream(files / name, std::ios::binary) << name;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : bnx::SplitAt(script, bnx::kCrLf)) {
    if (!line.empty()) CheckLine(line);
  }

  // The game folder has a neighbour, so that a climb of one level has something to hit.
  const fs::path root = bnx::fuzz::FreshFolder("copy");
  const fs::path game = root / "game";
  const fs::path package = root / "program" / "Files";
  bnx::testing::MakeGameFolder(game);
  fs::create_directories(root / "neighbour");
  MakePackage(package);
  const auto packageBefore = bnx::testing::SnapshotTree(package);

  FencedFileSystem files(game, package);
  bnx::testing::RecordingWindow window;
  bnx::testing::MemorySettings settings;
  const std::string packagePath = bnx::fuzz::InstallerPath(package);
  bnx::Session session{window, files, settings, {}, packagePath, packagePath + "\\Config.dat"};

  const auto fault = bnx::CheckScript(files, script, packagePath);
  const auto gameBefore = bnx::testing::SnapshotTree(game);
  try {
    bnx::Execute(session, script, bnx::fuzz::InstallerPath(game), 1);
    BNX_FUZZ_CHECK(!fault || fault->kind == bnx::ScriptFault::Kind::kMissingSource);
  } catch (const bnx::ProgramEnded&) {
    BNX_FUZZ_CHECK(window.messages.size() == 1 && window.messages[0].style == 16);
    // A script that the preflight refuses for its lines is refused before anything is copied.
    if (fault && fault->kind != bnx::ScriptFault::Kind::kMissingSource) {
      BNX_FUZZ_CHECK(bnx::testing::SnapshotTree(game) == gameBefore);
    }
  } catch (const bnx::RuntimeError&) {
    BNX_FUZZ_CHECK(!fault || fault->kind == bnx::ScriptFault::Kind::kMissingSource);
  }
  BNX_FUZZ_CHECK(fs::is_empty(root / "neighbour"));
  BNX_FUZZ_CHECK(bnx::testing::SnapshotTree(package) == packageBefore);
  return 0;
}
