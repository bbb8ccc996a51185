#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What every fuzz target shares: its properties abort the process when they fail, so that libFuzzer
// keeps the input as a crash, and its real files live in a scratch folder of the process.
namespace bnx::fuzz {

[[noreturn]] void Fail(const char* what, const char* file, int line);

#define BNX_FUZZ_CHECK(condition) ((condition) ? void(0) : ::bnx::fuzz::Fail(#condition, __FILE__, __LINE__))

// The input cut into at most `count` fields at the byte 0x1E (record separator); the last field keeps
// the rest, separators included. Fewer bytes give fewer fields, padded with empty ones.
std::vector<std::string_view> Fields(const std::uint8_t* data, std::size_t size, std::size_t count);

// An empty folder `name` in the process's scratch folder below the system's temporary folder; the
// scratch folder is removed when the process ends normally.
std::filesystem::path FreshFolder(const std::string& name);

// A native path as the installer writes it: folders joined with "\".
std::string InstallerPath(const std::filesystem::path& native);

}  // namespace bnx::fuzz
