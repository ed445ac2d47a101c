#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavelo::platform {

QString installQtJapanese() {
  // qtbase holds the widgets, the dialogs and print support; the application owns the
  // translator for the rest of its life.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator)) {
    return translator->filePath();
  }
  delete translator;
  return {};
}

}  // namespace tavelo::platform
