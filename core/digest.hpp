#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A content digest (XXH3, 128 bits) that tells whether a file still holds exactly the bytes that were
// written to it: the journal keeps one for every file an install writes or replaces.
namespace bnx {

struct Digest {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  bool operator==(const Digest&) const = default;
};

// A digest of bytes that arrive piece by piece, as a copy reads them.
class DigestBuilder {
 public:
  DigestBuilder();
  ~DigestBuilder();
  DigestBuilder(const DigestBuilder&) = delete;
  DigestBuilder& operator=(const DigestBuilder&) = delete;

  void Add(std::string_view bytes);
  Digest Finish() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

Digest DigestOf(std::string_view bytes);
// The digest of the bytes that `pieces` hold one after another.
Digest DigestOfPieces(const std::vector<std::string_view>& pieces);

// 32 lower-case hexadecimal digits, the high half first.
std::string DigestText(const Digest& digest);
// The digest that DigestText wrote; none for any other text.
std::optional<Digest> ParseDigest(std::string_view text);

}  // namespace bnx
