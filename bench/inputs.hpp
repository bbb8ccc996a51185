#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The inputs of the benchmarks, made on real folders: a game folder, its table and ledger, and packages.
// Every text is the game's: 8-bit bytes with CR LF line breaks.
namespace bnx::bench {

// The sizes at scale 1. Every case also runs at a tenth and at ten times them.
inline constexpr std::size_t kTableLines = 100'000;
inline constexpr std::size_t kLedgerRecords = 10'000;
inline constexpr std::size_t kCopyFolderLines = 20;
inline constexpr std::size_t kCopyFileLines = 100;
inline constexpr std::size_t kFilesPerFolder = 95;     // 20 x 95 + 100 = 2,000 files
inline constexpr std::size_t kCopyFileBytes = 50'000;  // 2,000 x 50,000 = 100 MB
inline constexpr std::size_t kUsedIds = 30'000;

// The name of the item that the command cases install and uninstall, and its Data template: three lines.
inline constexpr std::string_view kItemName = "Bench Hero";
inline constexpr std::string_view kEntryTemplate =
    "id: <id>  type: 0  file: data\\bench_hero.dat\r\n"
    "id: <id>  type: 3  file: data\\bench_hero_blast.dat\r\n"
    "id: <id>  type: 3  file: data\\bench_hero_wave.dat";

// A table of `lines` lines: nine tenths object section, the rest the background section. Its object
// head line is the first line, so an entry goes after the second. Object ids run from 1 and start
// again after 30,000, so a big table uses them all and a small one leaves the next id free.
std::string TableText(std::size_t lines);

// A ledger in its stored form with `records` records of one to three entry lines, none named kItemName.
std::string LedgerText(std::size_t records);
// One record of the item as the ledger stores it: separator, name, entry lines.
std::string RecordText(std::string_view name, std::string_view entry);

// A game folder: the markers bg, sprite and data (lower case, as the game ships them); the table and
// the ledger go into data.
void MakeGameFolder(const std::filesystem::path& folder);
std::filesystem::path TableFile(const std::filesystem::path& gameFolder);
std::filesystem::path LedgerFile(const std::filesystem::path& gameFolder);

// The files of a big package and the copy script that installs them: `folderLines` folders of
// kFilesPerFolder files, each copied by a folder line into sprite, and `fileLines` single files, each
// copied by a file line into bg. Every file holds kCopyFileBytes bytes of noise.
struct CopyPackage {
  std::string script;
  std::size_t files = 0;
  std::size_t bytes = 0;
};
CopyPackage MakeCopyPackage(const std::filesystem::path& filesFolder, std::size_t folderLines,
                            std::size_t fileLines);

// A small fighter package for the whole commands: Config.dat, a picture, and a copy script of one
// folder line with a few sprite sheets and one file line.
void MakeItemPackage(const std::filesystem::path& filesFolder);
// A fighter package whose copy script is one folder line: `files` files of `bytes` bytes of noise, copied
// into sprite\<folder>. Its name is `name`, its entry one line.
void MakeFolderItemPackage(const std::filesystem::path& filesFolder, std::string_view name,
                           std::string_view folder, std::size_t files, std::size_t bytes);

// Puts the table and the ledger into the game folder and takes away what an install of that package
// copied and its journal, so that the next install is a first one; then settles the disk.
void PutGame(const std::filesystem::path& gameFolder, std::string_view table, std::string_view ledger);

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

// Flushes every written file to the disk, so that no timed run pays for an earlier one's writes.
void SettleDisk();

}  // namespace bnx::bench
