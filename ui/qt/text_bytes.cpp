#include "ui/qt/text_bytes.hpp"

#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace bnx::qt {

namespace {

QByteArrayView View(const std::string& bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The decoded text, or nothing when the bytes are no UTF-8 (a sequence cut off at the end included).
std::optional<QString> DecodeUtf8(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(View(bytes));  // the decoder works only when its result is taken
  if (utf8.hasError()) return std::nullopt;
  return text;
}

}  // namespace

bool IsUtf8(const std::string& bytes) { return DecodeUtf8(bytes).has_value(); }

QString FromBytes(const std::string& bytes) {
  if (auto text = DecodeUtf8(bytes)) return *text;
  return QString::fromLatin1(View(bytes));
}

QString DisplayText(const std::string& bytes) {
  QString text = FromBytes(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string PathBytes(const QString& shown, const std::string& given) {
  if (FromBytes(given) == shown) return given;
  if (!IsUtf8(given)) {
    // Characters beyond Latin-1 become "?" here, and the text then shows otherwise: UTF-8 it is.
    std::string latin1 = shown.toLatin1().toStdString();
    if (FromBytes(latin1) == shown) return latin1;
  }
  return PathBytes(shown);
}

}  // namespace bnx::qt
