/*
 * Keeps each application's settings in an INI file of its own, opened on first use and reused from
 * files_ afterwards. Get and Set both go through For and Key, so they address the same entry.
 * Values that are not UTF-8 are stored as byte arrays, and the stored type tells Get how to turn
 * them back.
 */
#include "ui/qt/qt_settings_store.hpp"

#include <QByteArray>

#include "core/errors.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {
namespace {

const QString kOrganisation = QStringLiteral("bnxItemsInstaller");

QString Key(const std::string& section, const std::string& key) {
  return FromBytes(section) + QLatin1Char('/') + FromBytes(key);
}

}  // namespace

QSettings& QtSettingsStore::For(const std::string& app) {
  auto& file = files_[app];
  if (!file)
    file = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganisation,
                                       FromBytes(app));
  return *file;
}

std::string QtSettingsStore::Get(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& fallback) {
  const QVariant value = For(app).value(Key(section, key));
  // Only a missing entry yields the fallback; a stored empty text is returned as empty.
  if (!value.isValid()) return fallback;
  // Bytes that are no UTF-8 were stored as a byte array and come back unchanged.
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().toStdString();
  return value.toString().toStdString();
}

void QtSettingsStore::Set(const std::string& app, const std::string& section, const std::string& key,
                          const std::string& value) {
  QSettings& file = For(app);
  if (IsUtf8(value)) {
    file.setValue(Key(section, key), QString::fromStdString(value));
  } else {
    file.setValue(Key(section, key), QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  }
  // setValue alone may only change memory; sync writes the file, so that the status below covers
  // this write.
  file.sync();
  if (file.status() != QSettings::NoError) {
    throw RuntimeError("The setting cannot be saved to " + PathBytes(file.fileName()) + ".");
  }
}

void QtSettingsStore::Flush() {
  for (auto& [app, file] : files_) file->sync();
}

}  // namespace bnx::qt
