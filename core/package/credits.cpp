/*
 * Supplies the credit texts and link targets from build settings. The credit line and the site
 * address are stored scrambled and restored on each call, while the other values are returned as
 * they are.
 */
#include "core/package/credits.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "implementation_settings.hpp"

namespace bnx {
namespace {

constexpr std::uint8_t kScrambleKey = 0x5A;

template <std::size_t N>
struct Scrambled {
  std::array<char, N> bytes{};
};

// Runs at compile time, so only the scrambled bytes of the credit line are in the program.
template <std::size_t N>
consteval Scrambled<N> Scramble(const char (&text)[N]) {
  Scrambled<N> out;
  for (std::size_t i = 0; i < N; ++i) {
    // The key cycles through seven values, 0x5A to 0x60, by position, so index 8 uses 0x5B.
    // Unscramble must use the same sequence, since a second XOR with the same value restores the
    // byte.
    out.bytes[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) ^ (kScrambleKey + i % 7));
  }
  return out;
}

template <std::size_t N>
std::string Unscramble(const Scrambled<N>& s) {
  std::string text;
  text.reserve(N - 1);
  // Stops before the last byte, the scrambled terminating zero, which does not belong in the
  // string.
  for (std::size_t i = 0; i + 1 < N; ++i) {
    text.push_back(static_cast<char>(static_cast<std::uint8_t>(s.bytes[i]) ^ (kScrambleKey + i % 7)));
  }
  return text;
}

constexpr std::uint32_t Fnv1a(const char* text) {
  std::uint32_t hash = 2166136261u;
  for (; *text != '\0'; ++text) {
    hash = (hash ^ static_cast<std::uint8_t>(*text)) * 16777619u;
  }
  return hash;
}

constexpr auto kCreditLine = Scramble(BNX_CREDIT_LINE);
constexpr auto kSiteUrl = Scramble(BNX_MAKER_SITE_URL);
constexpr std::uint32_t kSiteUrlChecksum = Fnv1a(BNX_MAKER_SITE_URL);

std::string CheckedSiteUrl() {
  std::string url = Unscramble(kSiteUrl);
  // The checksum is computed from the plain address at compile time. If the restored text hashes
  // differently, both site links get an empty target.
  return Fnv1a(url.c_str()) == kSiteUrlChecksum ? url : std::string();
}

}  // namespace

std::string CreditLine() { return Unscramble(kCreditLine); }
std::string AuthorCredit() { return BNX_AUTHOR_CREDIT; }
std::string AuthorEmail() { return BNX_AUTHOR_EMAIL; }
std::string SiteHost() { return BNX_MAKER_SITE_HOST; }
std::string CheatCode() { return BNX_CHEAT_CODE; }

std::string CreditLinkTarget() { return CheckedSiteUrl(); }
std::string WebsiteLinkTarget() { return CheckedSiteUrl(); }
std::string EmailLinkTarget() { return std::string("mailto:") + BNX_AUTHOR_EMAIL; }

}  // namespace bnx
