#pragma once

// What the fuzz targets share: a Qt application object (picture plugins and the event pump
// need one), a small installation in a temporary folder whose files a target replaces with
// the fuzzer's bytes, and the real services of a program without a window.
#include "core/catalogue.h"
#include "core/shared_state.h"
#include "platform/headless_services.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavelo::fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// parent/パスデータ.txt, parent/data/共通データ.txt, parent/tavelo/ and its data folder.
class Installation {
 public:
  Installation() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    const QString root = dir_.path();
    QDir(root).mkpath(QStringLiteral("tavelo"));
    QDir(root).mkpath(QStringLiteral("data/tavelo"));
    QDir(root).mkpath(QStringLiteral("data/") + storage::soundFolderName());
    programFolder = root + QStringLiteral("/tavelo");
    dataRoot = root + QStringLiteral("/data/");
    pathFile = root + u'/' + storage::pathFileName();
    configFile = dataRoot + storage::sharedConfigFileName();
    writePathFile(
        storage::encodeSjis(dataRoot + QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n")));
    writeConfigFile(storage::encodeSjis(
        QStringLiteral("4\r\n12345みどり教室\r\n0\r\n\r\n\r\n1234\r\n\r\n\r\n\r\n\r\n")));
  }
  void writePathFile(const QByteArray& bytes) const { writeFile(pathFile, bytes); }
  void writeConfigFile(const QByteArray& bytes) const { writeFile(configFile, bytes); }

  // A state whose folders are this installation's.
  [[nodiscard]] std::unique_ptr<SharedState> state() const {
    auto s = std::make_unique<SharedState>();
    if (storage::loadInstallation(*s, programFolder)) qFatal("the fuzz installation does not load");
    buildLevelCatalogue(*s);
    return s;
  }

  QString programFolder;
  QString dataRoot;
  QString pathFile;
  QString configFile;
  platform::HeadlessServices quiet;

 private:
  QTemporaryDir dir_;
};

inline Installation& installation() {
  static Installation* one = new Installation;
  return *one;
}

}  // namespace tavelo::fuzz
