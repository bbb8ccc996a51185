// The floor of a durable rewrite of the game's two files, the baseline of the whole commands: each file
// read, written whole to a new file beside it, both flushed to the disk, then each renamed over its old
// one. Nothing is parsed or changed.
//   bnx_durable_floor TABLE LEDGER
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string ReadAll(const char* path) {
  std::string bytes;
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return bytes;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return bytes;
}

// Writes the bytes to a new file and flushes it; the open descriptor is returned for the caller to close.
bool WriteNew(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TABLE LEDGER\n", argv[0]);
    return 64;
  }
  const std::string table = ReadAll(argv[1]);
  const std::string ledger = ReadAll(argv[2]);
  const std::string tableNew = std::string(argv[1]) + ".new";
  const std::string ledgerNew = std::string(argv[2]) + ".new";
  if (!WriteNew(tableNew, table) || !WriteNew(ledgerNew, ledger)) return 1;
  if (::rename(tableNew.c_str(), argv[1]) != 0 || ::rename(ledgerNew.c_str(), argv[2]) != 0) return 1;
  return 0;
}
