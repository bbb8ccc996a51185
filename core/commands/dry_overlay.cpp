/*
 * Keeps a dry run's changes in a map from path to node and answers questions about files from that
 * map first, then from the inner file system. Find is the centre: it tells whether a node or the
 * machine answers for a path, and under which path the machine knows it. The changing methods edit
 * only the map, so later questions see their effect while the inner file system is just read. A
 * file node holds either its bytes or the machine path they can be read from. Keys are compared
 * byte for byte, so a path has to be spelled the same way in each call.
 */
#include "core/commands/dry_overlay.hpp"

#include <algorithm>

#include "core/errors.hpp"

namespace bnx {
namespace {

using Kind = DryOverlay::Place::Kind;

// A path without a separator gives an empty string, which is what ends the climb in Find.
std::string ParentOf(const std::string& path) {
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

}  // namespace

DryOverlay::Place DryOverlay::Find(const std::string& path) const {
  if (const auto node = nodes_.find(path); node != nodes_.end()) {
    // A folder with a source was moved whole and still lies on the machine at its old path, so the
    // machine answers for it there. A folder the dry run made has no source and is answered from
    // the nodes.
    if (node->second.kind == Kind::kFolder && !node->second.source.empty())
      return {Kind::kInner, node->second.source};
    if (node->second.kind == Kind::kFile && !node->second.bytes && !node->second.source.empty())
      return {Kind::kFile, node->second.source};
    return {node->second.kind, {}};
  }
  // The nearest folder above that the dry run changed decides what is below it.
  for (std::string above = ParentOf(path); !above.empty(); above = ParentOf(above)) {
    const auto node = nodes_.find(above);
    if (node == nodes_.end()) continue;
    // With "G\A" moved to "G\T", "G\T\x.txt" is found as "G\A\x.txt". That result is meant for the
    // inner file system and must not be looked up here again, since "G\A" itself is now marked
    // gone.
    if (node->second.kind == Kind::kFolder && !node->second.source.empty())
      return {Kind::kInner, node->second.source + path.substr(above.size())};
    // Below a folder it made, a file or nothing, only what it made itself is there.
    return {Kind::kGone, {}};
  }
  return {Kind::kInner, path};
}

bool DryOverlay::Exists(const std::string& path) {
  const Place place = Find(path);
  return place.kind == Kind::kInner ? inner_.Exists(place.innerPath) : place.kind != Kind::kGone;
}

bool DryOverlay::IsOrdinaryFile(const std::string& path) {
  const Place place = Find(path);
  return place.kind == Kind::kInner ? inner_.IsOrdinaryFile(place.innerPath) : place.kind == Kind::kFile;
}

bool DryOverlay::IsFileEvenHidden(const std::string& path) {
  const Place place = Find(path);
  return place.kind == Kind::kInner ? inner_.IsFileEvenHidden(place.innerPath) : place.kind == Kind::kFile;
}

bool DryOverlay::IsFolder(const std::string& path) {
  const Place place = Find(path);
  return place.kind == Kind::kInner ? inner_.IsFolder(place.innerPath) : place.kind == Kind::kFolder;
}

// Gives only the start of the range; the caller has to stop at the first key without the prefix.
// The separator is part of the search because a sibling such as "G\A b" sorts between "G\A" and
// "G\A\x".
std::map<std::string, DryOverlay::Node>::iterator DryOverlay::Below(const std::string& folder) {
  return nodes_.lower_bound(folder + "\\");
}

std::vector<std::string> DryOverlay::List(const std::string& folder, bool foldersToo) {
  const Place place = Find(folder);
  std::vector<std::string> names;
  if (place.kind == Kind::kInner) {
    names = foldersToo ? inner_.ListEntries(place.innerPath) : inner_.ListFiles(place.innerPath);
  } else if (place.kind != Kind::kFolder) {
    return names;
  }
  // What the dry run took away goes; what it made directly in the folder comes.
  std::erase_if(names, [&](const std::string& name) {
    // The names may come from a moved folder's old place, but the nodes are looked up below the
    // path asked for, where changes after the move are kept.
    const auto node = nodes_.find(folder + "\\" + name);
    return node != nodes_.end() &&
           (node->second.kind == Kind::kGone || (!foldersToo && node->second.kind == Kind::kFolder));
  });
  const std::string prefix = folder + "\\";
  for (auto node = Below(folder); node != nodes_.end() && node->first.starts_with(prefix); ++node) {
    const std::string name = node->first.substr(prefix.size());
    // Only direct children count: a node "G\A\B\c" leaves "B\c" when listing "G\A" and is passed
    // over.
    if (name.find('\\') != std::string::npos || node->second.kind == Kind::kGone) continue;
    if (!foldersToo && node->second.kind != Kind::kFile) continue;
    // A file the dry run wrote over one of the machine's is in the list already and must not
    // appear twice.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::vector<std::string> DryOverlay::ListHidden(const std::string& folder) {
  const Place place = Find(folder);
  // The overlay has no hidden entries of its own, so only a folder the machine answers for can
  // have some.
  if (place.kind != Kind::kInner) return {};
  std::vector<std::string> names = inner_.ListHidden(place.innerPath);
  std::erase_if(names, [&](const std::string& name) {
    const auto node = nodes_.find(folder + "\\" + name);
    return node != nodes_.end() && node->second.kind == Kind::kGone;
  });
  return names;
}

std::optional<Digest> DryOverlay::DigestFile(const std::string& path) {
  const auto node = nodes_.find(path);
  if (node != nodes_.end() && node->second.kind == Kind::kFile) {
    // The digest is worked out at the first request and kept in the node. A later change to the
    // path puts a new node in place, so an old digest cannot outlive its bytes.
    if (!node->second.digest) {
      node->second.digest = node->second.bytes ? std::optional<Digest>(DigestOf(*node->second.bytes))
                                               : inner_.DigestFile(node->second.source);
    }
    return node->second.digest;
  }
  const Place place = Find(path);
  return place.kind == Kind::kInner ? inner_.DigestFile(place.innerPath) : std::nullopt;
}

std::string DryOverlay::ReadFile(const std::string& path) {
  const auto node = nodes_.find(path);
  if (node != nodes_.end() && node->second.kind == Kind::kFile && node->second.bytes)
    return *node->second.bytes;
  const Place place = Find(path);
  // A file node that gets this far has no bytes of its own, so its inner path is the source to
  // read.
  if (place.kind == Kind::kInner || place.kind == Kind::kFile) return inner_.ReadFile(place.innerPath);
  throw RuntimeError("Cannot read the file '" + path + "': there is no such file.");
}

// Drops the nodes below, and since the new node has no source, Find reports whatever the machine
// has below the path as gone. It therefore suits only a path where no folder stands yet.
void DryOverlay::MakeFolder(const std::string& path) {
  nodes_.erase(Below(path), nodes_.lower_bound(path + "]"));  // ']' follows '\' in byte order
  nodes_[path] = Node{Kind::kFolder, std::nullopt, {}, std::nullopt};
}

void DryOverlay::CopyFile(const std::string& from, const std::string& to, std::optional<Digest> digest) {
  Node copy{Kind::kFile, std::nullopt, {}, digest};
  const auto node = nodes_.find(from);
  if (node != nodes_.end() && node->second.kind == Kind::kFile && node->second.bytes) {
    copy.bytes = node->second.bytes;
  } else {
    // The source is resolved to a machine path at once: after copying A to B and B to C, C points
    // to A, and deleting or rewriting B in the dry run does not affect it.
    copy.source = Find(from).innerPath;
  }
  nodes_[to] = std::move(copy);
}

void DryOverlay::WriteFile(const std::string& path, std::string bytes) {
  nodes_[path] = Node{Kind::kFile, std::move(bytes), {}, std::nullopt};
}

// The path keeps a node marked gone; merely erasing its node would let the machine's file show
// through again.
void DryOverlay::Delete(const std::string& path) {
  nodes_[path] = Node{Kind::kGone, std::nullopt, {}, std::nullopt};
}

bool DryOverlay::RemoveFolder(const std::string& path) {
  if (!IsFolder(path) || !List(path, true).empty() || !ListHidden(path).empty()) return false;
  // The nodes below can go because the mark on the folder answers for everything under it.
  nodes_.erase(Below(path), nodes_.lower_bound(path + "]"));
  Delete(path);
  return true;
}

void DryOverlay::Move(const std::string& from, const std::string& to) {
  const Place place = Find(from);
  const auto node = nodes_.find(from);
  // A node the dry run made is copied as it is. Anything the machine answers for gets a new node
  // with its machine path, so a folder moved from A to B and then to C still has A as its source.
  Node moved = node != nodes_.end() && place.kind != Kind::kInner
                   ? node->second
                   : Node{inner_.IsFolder(place.innerPath) ? Kind::kFolder : Kind::kFile, std::nullopt,
                          place.innerPath, std::nullopt};
  // What the dry run made below a folder moves with it.
  std::vector<std::pair<std::string, Node>> below;
  // Marks for deleted files move along too. Without them, a file deleted from the folder before
  // the move would reappear at the new place, read from the source.
  for (auto at = Below(from); at != nodes_.end() && at->first.starts_with(from + "\\");) {
    below.emplace_back(to + at->first.substr(from.size()), at->second);
    at = nodes_.erase(at);
  }
  Delete(from);
  nodes_[to] = std::move(moved);
  for (auto& [path, child] : below) nodes_[path] = std::move(child);
}

}  // namespace bnx
