/*
 * Reads an item type by hand from tag text, with failure reported as an empty optional.
 * ItemTypeOrEnd builds on that reading and turns an empty result into the message and the end of
 * the program with a package-fault verdict.
 */
#include "core/package/item_type.hpp"

#include "core/run/fatal_message.hpp"

namespace bnx {

std::optional<int> ToItemType(std::string_view value) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view number = value.substr(first, value.find_last_not_of(kBlanks) - first + 1);

  bool negative = false;
  if (number.front() == '-' || number.front() == '+') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  // A sign with nothing after it, such as "-", ends here instead of reading as 0.
  if (number.empty()) return std::nullopt;
  // Kept below the first value out of range, so that any number of digits is safe.
  constexpr long kBeyond = 32769;
  long magnitude = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Clamped after each digit: "40000" stops at 32769 and fails the range test, while "-32768"
    // stays below the clamp and passes.
    if (magnitude > kBeyond) magnitude = kBeyond;
  }
  const long result = negative ? -magnitude : magnitude;
  if (result < -32768 || result > 32767) return std::nullopt;
  return static_cast<int>(result);
}

std::string ItemTypeErrorText(std::string_view value) {
  return std::string("The item type '")
      .append(value)
      .append(
          "' in Config.dat is not a whole number from -32768 to 32767; 0 is a fighter, 1 a weapon, 2 a "
          "background.");
}

int ItemTypeOrEnd(Session& session, std::string_view value) {
  if (auto type = ToItemType(value)) return *type;
  ShowErrorAndEnd(session, ItemTypeErrorText(value), Verdict::kPackageFault);
}

}  // namespace bnx
