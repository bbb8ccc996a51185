/*
 * Checks a package before it is installed and returns a list of findings, each with a severity, a
 * file and a line. Run reads Config.dat, stops if it is unreadable or UTF-16, cuts the tags out of
 * the text and then runs one check after another over them. The order matters, because checks
 * leave results for later ones: the item type for the table check, the picture and the copied
 * files for the search for uncopied files. With a game folder, the destinations, the table and the
 * journal found there are checked too.
 */
#include "core/commands/package_check.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "core/commands/own_files.hpp"
#include "core/errors.hpp"
#include "core/game_files/game_folder.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/game_files/shared_files_place.hpp"
#include "core/journal/entry_paths.hpp"
#include "core/journal/foreign_entries.hpp"
#include "core/journal/journal.hpp"
#include "core/package/copy_script.hpp"
#include "core/package/item_type.hpp"
#include "core/package/package_config.hpp"
#include "core/text/line_changes.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

using Severity = Finding::Severity;

constexpr const char* kConfigFile = "Files\\Config.dat";
// Missing tags are reported in this order. The checks look tags up by the same spelling; a name
// that is not listed here would come back from tags_ as a tag not found, and its check would end
// without a word.
constexpr const char* kTags[] = {"Name", "Creator", "Description", "Image", "Type", "Install", "Data"};

// Folds the ASCII letters alone, whatever the locale, and leaves other bytes as they are. The sets
// of paths hold text folded this way, so whatever is looked up in them must go through here as
// well.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

std::string Quoted(std::string_view text) { return std::string("'").append(text).append("'"); }

// Cuts at the last backslash: 'a\b\c' gives 'a\b', and a path without one gives an empty string.
std::string ParentOf(const std::string& path) {
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// The line of `bytes` at which `offset` stands, as editors count lines (after CR LF, LF or CR).
std::size_t EditorLineAt(std::string_view bytes, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t at = 0; at < offset && at < bytes.size(); ++at) {
    // A CR followed by LF is passed over and the LF counted, so the pair makes one line end. The
    // byte at the offset itself is not counted: for the second LF of 'a CR LF b LF' the answer is
    // 2, the line which that LF ends.
    if (bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n'))) ++line;
  }
  return line;
}

// The name's extension, the text after its last dot, when it has one.
std::optional<std::string_view> ExtensionOf(std::string_view name) {
  // A dot at the very start makes no extension, while a dot at the very end gives an empty one,
  // which callers must tell apart from none: 'pic.jpeg' gives 'jpeg', 'pic.' gives an empty text.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::string_view NameOf(std::string_view source) {
  const std::size_t slash = source.rfind('\\');
  return slash == std::string_view::npos ? source : source.substr(slash + 1);
}

class PackageChecker {
 public:
  PackageChecker(Session& session, const std::optional<std::string>& gameFolder)
      : session_(session), fs_(session.fs), gameFolder_(gameFolder) {}

  // Serves one call per checker, as the findings are moved out. The checks that need a tag look at
  // its found flag themselves, so one bad tag does not keep the others from being checked.
  std::vector<Finding> Run() {
    // Text in another encoding has no tag to read.
    if (!ReadConfig() || !CheckEncoding()) return std::move(findings_);
    text_ = RebuildText(bytes_);
    for (const char* tag : kTags) ReadTag(tag);
    CheckName();
    CheckTexts();
    CheckType();
    CheckPicture();
    CheckScriptLines();
    CheckTemplate();
    CheckUncopiedFiles();
    if (gameFolder_) CheckTable();
    if (gameFolder_) CheckJournal();
    return std::move(findings_);
  }

 private:
  // A tag that is missing or cannot be cut keeps found false and an empty value. Its line may be
  // known all the same, since it is set before the value is cut.
  struct Tag {
    bool found = false;
    std::size_t line = 0;  // of the opening tag
    std::string value;
  };

  void Add(Severity severity, std::string file, std::size_t line, std::string text) {
    findings_.push_back({severity, std::move(file), line, std::move(text)});
  }
  void AddConfig(Severity severity, std::size_t line, std::string text) {
    Add(severity, kConfigFile, line, std::move(text));
  }

  bool ReadConfig() {
    if (!fs_.IsOrdinaryFile(session_.configPath)) {
      AddConfig(Severity::kError, 0,
                fs_.IsFolder(session_.configPath) ? "Config.dat is a folder, not the package description"
                                                  : "the package description Config.dat does not exist");
      return false;
    }
    try {
      bytes_ = fs_.ReadFile(session_.configPath);
    } catch (const RuntimeError& error) {
      AddConfig(Severity::kError, 0, std::string("Config.dat cannot be read: ") + error.what());
      return false;
    }
    return true;
  }

  bool CheckEncoding() {
    const std::string_view bytes = bytes_;
    // UTF-16 without a byte-order mark is told by its zero bytes: plain Latin text has one in
    // every two, and a quarter is enough here. A file of 8 bytes with 2 zeros is refused, with 1
    // it is not. The test for more than none keeps an empty file out, for which 0 >= 0 would hold.
    const auto zeros = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
        (zeros > 0 && zeros * 4 >= bytes.size())) {
      AddConfig(
          Severity::kError, 0,
          "the file is UTF-16 text; save it as 8-bit text (ANSI) with CR LF line ends, or no tag can be "
          "read");
      return false;
    }
    // Only a warning, and the check goes on: the mark stands before the first tag and does not
    // keep the tags from being found.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
      AddConfig(Severity::kWarning, 1, "the file begins with a UTF-8 byte-order mark; save it without one");
    }
    // Reports the first lone LF and stops there, so that a file with Unix line ends gives one
    // finding and not one for each line. The tags are still read afterwards.
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
      if (at > 0 && bytes[at - 1] == '\r') continue;
      AddConfig(Severity::kError, EditorLineAt(bytes, at),
                "this line ends with LF alone; the installer reads only CR LF line ends, so it runs together "
                "with the next (save the file with Windows line ends)");
      break;
    }
    return true;
  }

  // The line of the rebuilt text at which `offset` stands.
  std::size_t LineAt(std::size_t offset) const {
    std::size_t line = 1;
    for (std::size_t at = text_.find(kCrLf); at != std::string::npos && at < offset;
         at = text_.find(kCrLf, at + 2)) {
      ++line;
    }
    return line;
  }

  void ReadTag(const std::string& name) {
    // Makes the tag's entry before anything can fail, so that a missing tag is in the map with
    // found false.
    Tag& tag = tags_[name];
    const std::string opening = "<" + name + ">";
    const std::size_t first = text_.find(opening);
    if (first == std::string::npos) {
      const bool opens = name != "Install" && name != "Data";
      AddConfig(
          Severity::kError, 0,
          "the tag <" + name + "> is missing; " +
              (opens ? "the installer does not open without it" : "the item cannot be installed without it"));
      return;
    }
    tag.line = LineAt(first);
    const std::size_t again = text_.find(opening, first + opening.size());
    if (again != std::string::npos) {
      AddConfig(Severity::kWarning, LineAt(again),
                "<" + name + "> is given again; only the first one counts");
    }
    const std::size_t closing = text_.find("</" + name + ">", first + opening.size());
    // A closing tag that comes after the second opening one belongs to that second one. In
    // '<Name>A<Name>B</Name>' the second opening stands at 7 and the closing at 14, so the first
    // tag counts as unclosed.
    if (closing == std::string::npos || (again != std::string::npos && closing > again)) {
      AddConfig(Severity::kError, tag.line, "<" + name + "> has no closing </" + name + ">");
    }
    // Runs even after the findings above; whether the tag counts as found is decided by the cut
    // and not by them.
    TagCut cut = CutTag(text_, name);
    if (cut.status == TagCut::Status::kTooShort) {
      AddConfig(Severity::kError, tag.line,
                "the value of <" + name + "> is too short to read: put <" + name + "> and </" + name +
                    "> on lines of their own with the value between them");
      return;
    }
    tag.found = cut.status == TagCut::Status::kFound;
    tag.value = std::move(cut.value);
  }

  void CheckName() {
    const Tag& name = tags_["Name"];
    if (!name.found) return;
    // The tests go from the plainest fault to the subtlest, and only the first that applies is
    // reported. The last one tries the name with an empty entry, so that nothing but the name can
    // fail it.
    if (name.value.empty()) {
      AddConfig(Severity::kError, name.line,
                "the name is empty; the ledger finds an installed item by its name");
    } else if (name.value.find_first_of("\r\n") != std::string::npos) {
      AddConfig(Severity::kError, name.line, "the name has several lines; it must be one line");
    } else if (!RecordReadsBack(name.value, "")) {
      AddConfig(
          Severity::kError, name.line,
          "the ledger could not read this name back: it must not end in " + std::string(kRecordSeparator));
    }
  }

  void CheckTexts() {
    for (const char* name : {"Creator", "Description"}) {
      const Tag& tag = tags_[name];
      if (tag.found && tag.value.empty())
        AddConfig(Severity::kWarning, tag.line, std::string("<") + name + "> is empty");
    }
  }

  void CheckType() {
    const Tag& type = tags_["Type"];
    if (!type.found) return;
    // The whole value must be the one digit; a blank after it is enough to fail. In that case
    // itemType_ stays empty and CheckTable has no section to look in.
    if (type.value == "0" || type.value == "1" || type.value == "2") {
      itemType_ = type.value[0] - '0';
      return;
    }
    AddConfig(
        Severity::kError, type.line + 1,
        "the type is " + Quoted(type.value) +
            "; it must be 0 (a fighter), 1 (a weapon) or 2 (a background), with nothing else on the line");
  }

  void CheckPicture() {
    const Tag& image = tags_["Image"];
    if (!image.found) return;
    // The value is expected on the line below its opening tag, hence the 1 added.
    const std::size_t line = image.line + 1;
    if (image.value.empty()) {
      AddConfig(Severity::kError, line, "no picture is named");
      return;
    }
    // Must come before the path is put together, or a value with '..' would make the checks below
    // look outside the package folder.
    if (!StaysInside(image.value)) {
      AddConfig(Severity::kError, line, "the picture's path leads out of the package folder Files");
      return;
    }
    const std::string path = session_.filesPath + "\\" + image.value;
    // Noted even if the picture turns out to be missing or unreadable, so that CheckUncopiedFiles
    // does not report the same file again as uncopied.
    picture_ = Lower(image.value);
    if (fs_.IsFolder(path)) {
      AddConfig(Severity::kError, line, "the picture Files\\" + image.value + " is a folder, not a file");
    } else if (!fs_.IsOrdinaryFile(path)) {
      AddConfig(Severity::kError, line, "the picture Files\\" + image.value + " does not exist");
    } else {
      try {
        // The window itself loads the picture, which finds a file that is there but cannot be
        // shown.
        session_.window.SetPicture(path);
      } catch (const RuntimeError& error) {
        AddConfig(Severity::kError, line, std::string("the picture cannot be shown: ") + error.what());
      }
    }
  }

  void CheckScriptLines() {
    const Tag& install = tags_["Install"];
    if (!install.found) return;
    if (install.value.empty()) {
      AddConfig(Severity::kWarning, install.line, "the copy script is empty: the install copies no file");
      return;
    }
    const std::vector<std::string> lines = SplitAt(install.value, kCrLf);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].empty()) CheckScriptLine(lines[i], install.line + 1 + i);
    }
  }

  void CheckScriptLine(const std::string& text, std::size_t line) {
    const std::optional<ScriptLine> parsed = ParseLine(text);
    if (!parsed) {
      // Splits the refused line again only to word the finding: a single piece means the separator
      // is absent, otherwise one side is taken to be empty.
      const std::vector<std::string> pieces = SplitAt(text, kScriptSeparator);
      if (pieces.size() < 2) {
        AddConfig(Severity::kError, line, "no \" , \" between the source and the destination");
      } else {
        AddConfig(Severity::kError, line,
                  std::string("the ") + (pieces[0].empty() ? "source" : "destination") + " is empty");
      }
      return;
    }
    const ScriptLine& parts = *parsed;
    // The checks below join both paths to real folders, so a line that leads out ends here. If
    // both sides do, the finding names the source.
    if (!StaysInside(parts.source) || !StaysInside(parts.destination)) {
      AddConfig(Severity::kError, line,
                std::string("the ") + (StaysInside(parts.source) ? "destination" : "source") +
                    " leads out of its folder ('..' or ':' in the path)");
      return;
    }
    if (!JournalPathOf(parts.destination)) {
      AddConfig(Severity::kError, line,
                "the destination holds a control character, which the installer cannot record for the "
                "uninstall");
      return;
    }
    CheckOwnFileDestinations(parts, line);
    const std::string source = session_.filesPath + "\\" + parts.source;
    const std::string shown = "Files\\" + parts.source;
    // The install goes by what the package holds; older installers of this kind go by the name alone.
    const LineKind kind = KindIn(fs_, session_.filesPath, parts.source);
    // False when the name suggests the other kind than the package holds, such as a file called
    // 'readme' without an extension. The install copies it correctly; the warnings below are for
    // the older installers.
    const bool namedForItsKind = KindOf(parts.source) == kind;
    const std::string_view name = NameOf(parts.source);
    if (kind == LineKind::kFile) {
      AddConfig(Severity::kNote, line,
                Quoted(parts.source) + " is copied as a file to " + Quoted(parts.destination));
      if (!fs_.IsOrdinaryFile(source)) {
        AddConfig(Severity::kError, line, shown + " does not exist");
      } else {
        // Only a source that exists is noted as copied, by its path below Files.
        copied_.insert(Lower(parts.source));
        if (!namedForItsKind) {
          AddConfig(Severity::kWarning, line,
                    Quoted(name) +
                        " is copied as the file it is, but older installers of this kind go by the name "
                        "and take it for a folder, copying nothing; a name that ends in a dot and three "
                        "characters (like 'pic.jpg') works with all of them");
        }
      }
      CheckFileDestination(parts, line);
      return;
    }
    AddConfig(Severity::kNote, line,
              Quoted(parts.source) + " is taken as a folder: its files are copied into " +
                  Quoted(parts.destination));
    if (!fs_.IsFolder(source)) {
      const std::optional<std::string_view> extension = ExtensionOf(name);
      // An extension of three characters would have made this a file line, so it is left out here.
      // 'pic.jpeg' gets this hint besides the error that the folder does not exist.
      if (extension && !extension->empty() && extension->size() != 3) {
        AddConfig(Severity::kWarning, line,
                  Quoted(name) +
                      " looks like a file's name, but a source that is not in Files is judged by its name, "
                      "and only a dot and three characters at its end make a file line");
      }
      AddConfig(Severity::kError, line, "the folder " + shown + " does not exist");
      // Still called, without files, so that the destination is noted in madeFolders_; otherwise
      // each later line that copies into it would be reported as well.
      CheckFolderDestination(parts, line, {});
      return;
    }
    if (!namedForItsKind) {
      AddConfig(Severity::kWarning, line,
                Quoted(name) +
                    " is copied as the folder it is, but older installers of this kind take a name that ends "
                    "in a dot and three characters for a file, and their copy fails");
    }
    const std::vector<std::string> files = fs_.ListFiles(source);
    // Holds the files directly in the folder, not those of its sub-folders: these are reported as
    // uncopied later, unless a line of their own copies them.
    for (const std::string& file : files) copied_.insert(Lower(parts.source + "\\" + file));
    for (const std::string& hidden : fs_.ListHidden(source)) {
      AddConfig(Severity::kWarning, line, shown + "\\" + hidden + " is hidden and is not copied");
    }
    for (const std::string& entry : fs_.ListEntries(source)) {
      // ListFiles gave the files that are copied, so an entry that is not among them is taken for
      // a sub-folder.
      if (std::find(files.begin(), files.end(), entry) == files.end()) {
        AddConfig(Severity::kWarning, line,
                  "the sub-folder " + shown + "\\" + entry + " is not copied; give it a line of its own");
      }
    }
    CheckFolderDestination(parts, line, files);
  }

  // The installer's own files are refused, as the install refuses them; the shared ledger and the table
  // are written by older installers of this kind, and lose the records or entries of other items.
  void CheckOwnFileDestinations(const ScriptLine& parts, std::size_t line) {
    // Without a game folder the destinations are compared by name alone; with one, links are
    // followed too.
    for (const OwnFileWrite& write : OwnFilesWritten(fs_, parts, session_.filesPath, gameFolder_)) {
      if (write.file == OwnFile::kJournal || write.file == OwnFile::kLock) {
        AddConfig(Severity::kError, line,
                  Quoted(write.destination) + " would write " + OwnFileWords(write.file) +
                      ", which no package may change: the install refuses the package");
      } else {
        AddConfig(Severity::kWarning, line,
                  Quoted(write.destination) + " overwrites " + OwnFileWords(write.file) +
                      "; older installers allow it, but it drops the other items' records and entries");
      }
    }
  }

  // What of the game folder the installer refuses or leaves alone: a table, ledger or lock that a link
  // leads out of the game folder, and files in the journal that it did not write.
  void CheckJournal() {
    if (auto outside = SharedFileOutside(fs_, *gameFolder_)) Add(Severity::kError, *gameFolder_, 0, *outside);
    try {
      // A journal that cannot be read gives a warning and ends this check alone; the findings so
      // far are kept.
      for (const std::string& file : ForeignEntries(fs_, *gameFolder_)) {
        Add(Severity::kWarning, JournalFolder(*gameFolder_) + "\\" + file, 0,
            "this is no entry that the installer wrote (it names a path outside the game folder, a name its "
            "uninstall does not make, or is not an entry at all): no install or uninstall acts on it; "
            "remove it");
      }
    } catch (const RuntimeError& error) {
      Add(Severity::kWarning, JournalFolder(*gameFolder_), 0,
          std::string("the installer's journal cannot be read: ") + error.what());
    }
  }

  // With a game folder: the folder that is to hold the copy is there, and what the copy replaces.
  void CheckFileDestination(const ScriptLine& parts, std::size_t line) {
    if (!gameFolder_) return;
    const std::string target = *gameFolder_ + "\\" + parts.destination;
    // The folder has to be there already or be made by a line further up, since the script is
    // checked from top to bottom. A folder line for 'Data\New' allows a later copy to
    // 'Data\New\a.txt', but not an earlier one.
    const std::string folder = ParentOf(target);
    if (!fs_.IsFolder(folder) && !madeFolders_.contains(Lower(folder))) {
      AddConfig(Severity::kError, line,
                "the game folder has no folder " + Quoted(ParentOf(parts.destination)) + " to copy " +
                    Quoted(parts.source) + " into");
    } else if (fs_.IsOrdinaryFile(target)) {
      AddConfig(Severity::kWarning, line, "the install replaces " + target);
    }
  }

  void CheckFolderDestination(const ScriptLine& parts, std::size_t line,
                              const std::vector<std::string>& files) {
    if (!gameFolder_) return;
    const std::string target = *gameFolder_ + "\\" + parts.destination;
    if (!fs_.Exists(target)) {
      // Only the last folder of the path is made, so its parent must exist or come from an earlier
      // line.
      if (!fs_.IsFolder(ParentOf(target)) && !madeFolders_.contains(Lower(ParentOf(target)))) {
        AddConfig(Severity::kError, line,
                  "the game folder has no folder " + Quoted(ParentOf(parts.destination)) + " to make " +
                      Quoted(parts.destination) + " in");
      }
      // Noted even after the error above, so that one missing parent is not reported again for
      // each line that copies into this folder.
      madeFolders_.insert(Lower(target));
      return;
    }
    if (!fs_.IsFolder(target)) {
      AddConfig(Severity::kError, line, target + " is a file, not a folder to copy into");
      return;
    }
    // Only a folder that is there already can hold files to replace, so this is reached for an
    // existing target alone.
    for (const std::string& file : files) {
      if (fs_.IsOrdinaryFile(target + "\\" + file)) {
        AddConfig(Severity::kWarning, line, "the install replaces " + target + "\\" + file);
      }
    }
  }

  void CheckTemplate() {
    const Tag& data = tags_["Data"];
    if (!data.found) return;
    if (data.value.find("<id>") == std::string::npos) {
      AddConfig(Severity::kWarning, data.line, "the entry has no <id>: every install writes the same lines");
    }
    const std::vector<std::string> lines = SplitAt(data.value, kCrLf);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) {
        AddConfig(
            Severity::kWarning, data.line + 1 + i,
            "an empty line in the entry: the ledger keeps no empty lines, so the uninstall leaves it in "
            "the table");
      }
    }
    // Tried with a fixed name and id 1, because the package may have no readable name and a free
    // id is looked up only in CheckTable. The item's own name is tested in CheckName, so a failure
    // here points to the entry's lines.
    if (!RecordReadsBack("item", MakeEntry(data.value, 1))) {
      AddConfig(Severity::kError, data.line,
                "a line of the entry ends in " + std::string(kRecordSeparator) +
                    ", which would cut the item's record in the ledger in two");
    }
  }

  // In the order of their paths, whatever order the file system lists them in.
  void CheckUncopiedFiles() {
    // Remembers where the new findings start, so that the sort leaves the earlier ones in the
    // order of their checks.
    const std::size_t first = findings_.size();
    ListUncopied(session_.filesPath, "");
    std::sort(findings_.begin() + static_cast<std::ptrdiff_t>(first), findings_.end(),
              [](const Finding& a, const Finding& b) { return a.file < b.file; });
  }

  // Walks the sub-folders too, with relative as the path below Files: entry 'a.txt' in 'Sub'
  // becomes 'Sub\a.txt', the form in which copied_ and picture_ hold their paths.
  void ListUncopied(const std::string& folder, const std::string& relative) {
    for (const std::string& entry : fs_.ListEntries(folder)) {
      const std::string path = relative.empty() ? entry : relative + "\\" + entry;
      if (fs_.IsFolder(folder + "\\" + entry)) {
        ListUncopied(folder + "\\" + entry, path);
        continue;
      }
      const std::string key = Lower(path);
      // The description is passed over only at the top of Files; a Config.dat in a sub-folder is
      // reported like any other file.
      if (key == "config.dat" || key == picture_ || copied_.contains(key)) continue;
      Add(Severity::kWarning, "Files\\" + path, 0, "no line of the copy script copies this file");
    }
  }

  void CheckTable() {
    // Without a valid type there is no section to search, and the type has been reported by then.
    if (!itemType_) return;
    const std::string tablePath = TablePath(*gameFolder_);
    std::unique_ptr<FileView> table;
    try {
      table = fs_.ViewFile(tablePath);
    } catch (const RuntimeError& error) {
      Add(Severity::kError, tablePath, 0, std::string("the game's table cannot be read: ") + error.what());
      return;
    }
    // The text and the line range point into the view, so table has to live until the end of this
    // method.
    const std::string_view bytes = table->Bytes();
    const LineRange lines(bytes);
    const Section section = SectionOf(*itemType_);
    if (!HasHeadLine(lines, *itemType_)) {
      Add(Severity::kError, tablePath, 0,
          "the table has no line beginning with " + std::string(section.head) + " for the item's section");
      return;
    }
    const std::optional<int> id = FindFreeId(lines, *itemType_);
    if (!id) {
      Add(Severity::kError, tablePath, 0,
          "every id of the " + std::string(section.head) + " section is taken");
      return;
    }
    const Tag& data = tags_["Data"];
    const std::string entry = MakeEntry(data.value, *id);
    // Puts the entry into a copy of the table in memory and compares the two texts to find the
    // line it would follow. The file itself is not written; if the entry cannot be placed, the
    // line stays 0.
    const std::optional<SplicedText> written = TableWithEntry(bytes, *itemType_, entry);
    const std::size_t after = written ? ChangedLines(bytes, written->Joined()).afterLine : 0;
    Add(Severity::kNote, tablePath, after,
        "the item gets id " + std::to_string(*id) + " in the " + std::string(section.head) +
            " section; its entry goes after this line");
    const Tag& name = tags_["Name"];
    if (name.found && LedgerHoldsRecord(fs_, *gameFolder_, name.value)) {
      Add(Severity::kWarning, LedgerPath(*gameFolder_), 0,
          "the item is installed in this game folder already; only Uninstall is offered");
    }
  }

  Session& session_;
  FileSystem& fs_;
  std::optional<std::string> gameFolder_;
  std::vector<Finding> findings_;
  std::string bytes_;
  std::string text_;
  std::map<std::string, Tag> tags_;
  std::optional<int> itemType_;
  std::string picture_;
  // Lower-case paths below Files, filled by the script lines and read by ListUncopied.
  std::set<std::string> copied_;
  // Lower-case full paths, game folder included, of the folders that script lines would make.
  // Their form differs from that of copied_.
  std::set<std::string> madeFolders_;
};

}  // namespace

// Each call starts with a new checker, so no tags or folders carry over from one package to the
// next.
std::vector<Finding> CheckPackage(Session& session, const std::optional<std::string>& gameFolder) {
  return PackageChecker(session, gameFolder).Run();
}

std::size_t CountOf(const std::vector<Finding>& findings, Finding::Severity severity) {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(),
                    [&](const Finding& finding) { return finding.severity == severity; }));
}

}  // namespace bnx
