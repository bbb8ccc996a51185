#include "core/digest.hpp"

// The digest library is the distribution's; the Windows build compiles it into the program.
#if defined(_WIN32)
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

#include <array>
#include <cstdint>
#include <new>

namespace bnx {

struct DigestBuilder::State {
  XXH3_state_t* xxh;
};

DigestBuilder::DigestBuilder() : state_(std::make_unique<State>(State{XXH3_createState()})) {
  if (state_->xxh == nullptr) throw std::bad_alloc();
  XXH3_128bits_reset(state_->xxh);
}

DigestBuilder::~DigestBuilder() { XXH3_freeState(state_->xxh); }

void DigestBuilder::Add(std::string_view bytes) {
  XXH3_128bits_update(state_->xxh, bytes.data(), bytes.size());
}

Digest DigestBuilder::Finish() const {
  const XXH128_hash_t hash = XXH3_128bits_digest(state_->xxh);
  return {hash.high64, hash.low64};
}

Digest DigestOf(std::string_view bytes) {
  const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
  return {hash.high64, hash.low64};
}

Digest DigestOfPieces(const std::vector<std::string_view>& pieces) {
  DigestBuilder digest;
  for (const std::string_view piece : pieces) digest.Add(piece);
  return digest.Finish();
}

std::string DigestText(const Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(32, '0');
  for (int i = 0; i < 16; ++i) {
    text[static_cast<std::size_t>(15 - i)] = kHex[(digest.high >> (4 * i)) & 0xf];
    text[static_cast<std::size_t>(31 - i)] = kHex[(digest.low >> (4 * i)) & 0xf];
  }
  return text;
}

namespace {

// The value of each lower-case hex digit, 16 for every other byte: a journal holds a few digests a file,
// and a listing of many items reads them all.
constexpr std::array<std::uint8_t, 256> kHexValue = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(16);
  for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c)
    values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
  return values;
}();

}  // namespace

std::optional<Digest> ParseDigest(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Digest digest;
  std::uint8_t other = 0;  // 16 once a byte is no digit
  for (std::size_t i = 0; i < 32; ++i) {
    const std::uint8_t value = kHexValue[static_cast<unsigned char>(text[i])];
    other |= value & 16;
    std::uint64_t& half = i < 16 ? digest.high : digest.low;
    half = (half << 4) | value;
  }
  if (other != 0) return std::nullopt;
  return digest;
}

}  // namespace bnx
