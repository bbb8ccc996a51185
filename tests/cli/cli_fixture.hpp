#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/window/command_line.hpp"
#include "memory_settings.hpp"
#include "native_file_system.hpp"
#include "temp_folder.hpp"
#include "ui/cli/command_runner.hpp"

namespace bnx::testing {

// A picture every decoder reads: a bitmap of one pixel, 24 bits, its one row padded to four bytes.
inline std::string OnePixelBitmap() {
  const unsigned char bytes[] = {
      'B', 'M', 58, 0, 0, 0, 0, 0, 0,    0,    54,   0, 0,    0,            // file header
      40,  0,   0,  0, 1, 0, 0, 0, 1,    0,    0,    0, 1,    0,    24, 0,  // info header
      0,   0,   0,  0, 4, 0, 0, 0, 0x13, 0x0B, 0,    0, 0x13, 0x0B, 0,  0,
      0,   0,   0,  0, 0, 0, 0, 0, 0x20, 0x40, 0x80, 0};  // one pixel and its padding
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A fighter's package beside the program and a game folder, on real temporary folders, and the command
// line run on them in this process, its output caught.
struct CliFixture {
  TempFolder program;
  TempFolder game;
  NativeFileSystem fs;
  MemorySettings settings;
  std::ostringstream out, err;
  // What the machine writes the --result file with; none, as on Linux, unless a test sets it.
  std::function<bool(const std::string& file, const std::string& bytes)> writeResult;

  CliFixture() {
    program.Write(
        "Files/Config.dat",
        "<Name>\r\nTora\r\n</Name>\r\n<Creator>\r\nMe\r\n</Creator>\r\n<Description>\r\nQuick.\r\n"
        "</Description>\r\n<Image>\r\ntora.bmp\r\n</Image>\r\n<Type>\r\n0\r\n</Type>\r\n<Install>\r\n"
        "tora.dat , data\\tora.dat\r\ntora , sprite\\tora\r\n</Install>\r\n<Data>\r\n"
        "id: <id> file: data\\tora.dat\r\n</Data>\r\n");
    program.Write("Files/tora.bmp", OnePixelBitmap());
    program.Write("Files/tora.dat", "name: Tora\r\n");
    program.Write("Files/tora/tora.sprite", "sprite");
    program.Write("Files/tora/tora.sound", "sound");
    for (const char* marker : {"bg", "sprite", "Data"}) game.MakeFolder(marker);
    game.Write("Data/Data.txt",
               "<object>\r\nid: 1 file: data\\one.dat\r\nid: 2 file: data\\two.dat\r\n<object_end>\r\n");
  }

  // The package's Config.dat with `from` replaced by `to`.
  void EditConfig(const std::string& from, const std::string& to) const {
    std::string config = program.Read("Files/Config.dat");
    config.replace(config.find(from), from.size(), to);
    program.Write("Files/Config.dat", config);
  }

  // Runs the command line with `arguments` on the fixture's files, or on `files` when given.
  int Run(const std::vector<std::string>& arguments, FileSystem* files = nullptr) {
    out.str({});
    err.str({});
    const ParsedArguments parsed = ParseArguments(arguments, false);
    if (!parsed.request) return cli::RefuseArguments(parsed, false, err);
    cli::Machine machine{
        files != nullptr ? *files : fs, settings, {}, program.str(), {}, out, err, kSeparator,
        std::chrono::milliseconds(100)};
    machine.writeResult = writeResult;
    return cli::RunCommandLine(*parsed.request, machine);
  }

  // The game folder's files and folders, without the lock file that stays between runs.
  std::map<std::string, std::string> GameTree() const {
    std::map<std::string, std::string> tree = SnapshotTree(game.path());
    tree.erase("Data/InstalledItems.lock");
    return tree;
  }

#if defined(_WIN32)
  static constexpr char kSeparator = '\\';
#else
  static constexpr char kSeparator = '/';
#endif
};

// A path as the output prints it, as SnapshotTree names it, without regard to case.
inline std::string Normal(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::transform(path.begin(), path.end(), path.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return path;
}

inline std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace bnx::testing
