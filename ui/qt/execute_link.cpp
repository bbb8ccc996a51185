/*
 * Hands a non-empty address to Qt's desktop services and passes on whether they reported success.
 */
#include "ui/qt/execute_link.hpp"

#include <QDesktopServices>
#include <QUrl>

#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

bool ExecuteLink(const std::string& url) {
  if (url.empty()) return false;
  return QDesktopServices::openUrl(QUrl(FromBytes(url)));
}

}  // namespace bnx::qt
