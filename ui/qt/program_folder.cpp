#include "ui/qt/program_folder.hpp"

#include <unistd.h>

#include <QCoreApplication>

#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

std::string ProgramFolder(const char* link) {
  // The file system's bytes as they are: Qt's own answer is decoded as UTF-8 and loses any other byte.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link, path.data(), path.size());
    if (length < 0) {
      path = QCoreApplication::instance() != nullptr ? PathBytes(QCoreApplication::applicationFilePath())
                                                     : std::string();
      break;
    }
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);  // cut short: ask again with room to spare
  }
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace bnx::qt
