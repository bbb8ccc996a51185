/*
 * Generates the inputs of the benchmarks: game tables and ledgers as text in memory, packages as
 * files on disk. Content follows from counters and seeds, not from chance, so a case's expected
 * result can be worked out beforehand. The package makers build their Config.dat or copy script
 * alongside the files it names, and the two must stay in step. PutGame puts a game folder back
 * between runs and ends with a sync, so that its writes are not left pending for the timed part.
 */
#include "inputs.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kIdCycle = 30'000;

// The width is a minimum: Padded(7, 3) gives "007", while 1234 at width 3 keeps its four digits.
std::string Padded(std::size_t number, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*zu", width, number);
  return buffer;
}

// Bytes that no file system or disk can shrink: a fixed xorshift sequence.
std::string Noise(std::size_t bytes, std::uint64_t seed) {
  std::string out(bytes, '\0');
  // Xorshift never leaves a state of zero; the + 1 keeps seed 0 from starting there.
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i < bytes; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Each state gives eight bytes, lowest first; a length that is no multiple of 8 cuts the last
    // group short, so 12 bytes take 8 and then 4.
    for (std::size_t b = 0; b < 8 && i + b < bytes; ++b) out[i + b] = static_cast<char>(state >> (8 * b));
  }
  return out;
}

// Shifting out the low byte first fixes the order whatever the machine's own: 54 in 4 bytes
// becomes 36 00 00 00 in hex.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A plain 24-bit picture of `side` x `side` pixels in a gradient.
std::string Bitmap(std::uint32_t side) {
  // Bitmap rows are padded to a multiple of 4 bytes: a side of 5 needs 15 bytes and gets 16, a
  // side of 160 needs 480 and gets no padding.
  const std::uint32_t row = (side * 3 + 3) & ~3u;
  const std::uint32_t pixels = row * side;
  std::string out = "BM";
  // The pixels start after 54 bytes of headers, 14 for the file and 40 for the picture, so both
  // the file size and the pixel offset count them.
  PutLe(out, 54 + pixels, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, side, 4);
  PutLe(out, side, 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, pixels, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      out.push_back(static_cast<char>(x * 255 / side));
      out.push_back(static_cast<char>(y * 255 / side));
      out.push_back(static_cast<char>(128));
    }
    out.append(row - side * 3, '\0');
  }
  return out;
}

std::string Tag(std::string_view name, std::string_view value) {
  std::string out;
  out.append("<").append(name).append(">\r\n").append(value).append("\r\n</").append(name).append(">\r\n");
  return out;
}

}  // namespace

std::string TableText(std::size_t lines) {
  // Four of the lines are section markers, the rest entries: 1000 lines give 898 objects and 98
  // backgrounds. The counts are unsigned, so `lines` must be at least 11 or a subtraction wraps
  // round.
  const std::size_t objects = lines * 9 / 10 - 2;
  const std::size_t backgrounds = lines - objects - 4;
  std::string out;
  out.reserve(lines * 48);
  out.append("<object>\r\n");
  for (std::size_t k = 0; k < objects; ++k) {
    const std::string id = std::to_string(k % kIdCycle + 1);
    out.append("id: ").append(id).append("  type: ").append(k % 7 == 0 ? "1" : "0");
    out.append("  file: data\\object_").append(Padded(k, 6)).append(".dat\r\n");
  }
  out.append("<object_end>\r\n");
  out.append("<background>\r\n");
  for (std::size_t k = 0; k < backgrounds; ++k) {
    // Background ids start at 0, object ids at 1.
    const std::string id = std::to_string(k % kIdCycle);
    out.append("id: ").append(id).append("  file: bg\\stage_").append(Padded(k, 6)).append("\\bg.dat\r\n");
  }
  out.append("<background_end>\r\n");
  return out;
}

std::string RecordText(std::string_view name, std::string_view entry) {
  std::string out = "<-------------->\r\n";
  out.append(name).append("\r\n").append(entry).append("\r\n");
  return out;
}

std::string LedgerText(std::size_t records) {
  std::string out =
      "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n";
  out.reserve(records * 150);
  for (std::size_t r = 0; r < records; ++r) {
    const std::string number = Padded(r + 1, 5);
    std::string entry =
        "id: " + std::to_string(r % kIdCycle + 1) + "  type: 0  file: data\\item_" + number + ".dat";
    // Records take one, two and three entry lines in turn, and all lines of a record share its id.
    for (std::size_t extra = 0; extra < r % 3; ++extra) {
      entry += "\r\nid: " + std::to_string(r % kIdCycle + 1) + "  type: 3  file: data\\item_" + number + "_" +
               std::to_string(extra) + ".dat";
    }
    out.append(RecordText("Bench Item " + number, entry));
  }
  // The ledger ends with an empty line after the last record. The command cases cut these two
  // bytes off, append the new record and put them back to get the ledger they expect after an
  // install.
  out.append("\r\n");
  return out;
}

void MakeGameFolder(const fs::path& folder) {
  for (const char* marker : {"bg", "sprite", "data"}) fs::create_directories(folder / marker);
}

fs::path TableFile(const fs::path& gameFolder) { return gameFolder / "data" / "data.txt"; }
fs::path LedgerFile(const fs::path& gameFolder) { return gameFolder / "data" / "InstalledItems.txt"; }

// Every file written is counted in the package and reached by exactly one script line, through its
// folder or by name, so the totals can be compared with what a copy left behind.
CopyPackage MakeCopyPackage(const fs::path& filesFolder, std::size_t folderLines, std::size_t fileLines) {
  CopyPackage package;
  for (std::size_t f = 0; f < folderLines; ++f) {
    const std::string folder = "sheets_" + Padded(f, 3);
    fs::create_directories(filesFolder / folder);
    for (std::size_t n = 0; n < kFilesPerFolder; ++n) {
      // The seeds keep the files' contents different: folder 2, frame 5 uses 2005, and the single
      // pictures start at 1,000,000, clear of the folders as long as there are fewer than 1000 of
      // those.
      WriteBytes(filesFolder / folder / ("frame_" + Padded(n, 3) + ".bmp"),
                 Noise(kCopyFileBytes, f * 1000 + n));
      ++package.files;
      package.bytes += kCopyFileBytes;
    }
    package.script.append(folder).append(" , sprite\\").append(folder).append("\r\n");
  }
  fs::create_directories(filesFolder / "pics");
  for (std::size_t n = 0; n < fileLines; ++n) {
    const std::string name = "pic_" + Padded(n, 4) + ".bmp";
    WriteBytes(filesFolder / "pics" / name, Noise(kCopyFileBytes, 1'000'000 + n));
    ++package.files;
    package.bytes += kCopyFileBytes;
    package.script.append("pics\\").append(name).append(" , bg\\").append(name).append("\r\n");
  }
  // The script as GetConfig returns it: no line break after its last line.
  if (!package.script.empty()) package.script.resize(package.script.size() - 2);
  return package;
}

void MakeItemPackage(const fs::path& filesFolder) {
  fs::create_directories(filesFolder / "sprite");
  for (int n = 0; n < 6; ++n) {
    WriteBytes(filesFolder / "sprite" / ("bench_hero_" + std::to_string(n) + ".bmp"),
               Noise(40'000, 7000 + n));
  }
  WriteBytes(filesFolder / "bench_hero.dat", Noise(4'000, 7100));
  WriteBytes(filesFolder / "picture.bmp", Bitmap(160));
  std::string config = "Bench package for the installer's benchmarks.\r\n";
  config += Tag("Name", kItemName);
  config += Tag("Creator", "The installer's developers");
  config += Tag("Description", "A fighter with a few sprite sheets.\r\nIt exists only to be installed.");
  config += Tag("Image", "picture.bmp");
  config += Tag("Type", "0");
  // PutGame deletes exactly these two targets, so a change here needs the same change there.
  config += Tag("Install", "sprite , sprite\\bench_hero\r\nbench_hero.dat , data\\bench_hero.dat");
  config += Tag("Data", kEntryTemplate);
  WriteBytes(filesFolder / "Config.dat", config);
}

void MakeFolderItemPackage(const fs::path& filesFolder, std::string_view name, std::string_view folder,
                           std::size_t files, std::size_t bytes) {
  fs::create_directories(filesFolder / "sheets");
  for (std::size_t n = 0; n < files; ++n) {
    // Seeding with the name's hash gives packages of different names different bytes, even where
    // their sheets have the same numbers and sizes.
    WriteBytes(filesFolder / "sheets" / ("sheet_" + std::to_string(n) + ".bmp"),
               Noise(bytes, std::hash<std::string_view>{}(name) + n));
  }
  WriteBytes(filesFolder / "picture.bmp", Bitmap(16));
  std::string config = Tag("Name", name);
  config += Tag("Creator", "The installer's developers");
  config += Tag("Description", "A fighter of many sprite sheets.");
  config += Tag("Image", "picture.bmp");
  config += Tag("Type", "0");
  config += Tag("Install", "sheets , sprite\\" + std::string(folder));
  // The entry points at sheet_0.bmp, which exists only if `files` is at least 1.
  config += Tag("Data", "id: <id>  type: 0  file: sprite\\" + std::string(folder) + "\\sheet_0.bmp");
  WriteBytes(filesFolder / "Config.dat", config);
}

void PutGame(const fs::path& gameFolder, std::string_view table, std::string_view ledger) {
  WriteBytes(TableFile(gameFolder), table);
  WriteBytes(LedgerFile(gameFolder), ledger);
  // Removing what is not there is no error, so this also works on a folder where nothing was
  // installed.
  fs::remove_all(gameFolder / "sprite" / "bench_hero");
  fs::remove(gameFolder / "data" / "bench_hero.dat");
  // The install's journal goes with its copies: the next install is a first one.
  fs::remove_all(gameFolder / "data" / "InstalledItems.journal");
  SettleDisk();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened is caught here too, since the write on it leaves the stream
  // failed.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  // An empty file sets the fail state of `bytes`, but the result is still the empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

// Flushes every file system, not just the one with the work folder, so other programs' pending
// writes can lengthen the wait.
void SettleDisk() { ::sync(); }

}  // namespace bnx::bench
