#include "ui/qt/text_bytes.hpp"

#include <QFile>
#include <QStringDecoder>

#include "platform/posix_file_system.hpp"

namespace bnx::qt {

QString FromBytes(const std::string& bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(view);
}

QString DisplayText(const std::string& bytes) {
  QString text = FromBytes(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString NativePath(const std::string& installerPath) {
  const std::string native = ResolvePosixPath(installerPath);
  return QFile::decodeName(QByteArray(native.data(), static_cast<qsizetype>(native.size())));
}

}  // namespace bnx::qt
