/*
 * Loads Qt's own Japanese base translations from the given folder, or from Qt's translations path
 * when none is given, and installs them on the application.
 */
#include "platform/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace q7 {

QTranslator* installQtTranslations(QCoreApplication& app, const QString& folder) {
  const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  // Parenting to app keeps the translator alive while installed; on a failed load or install it is
  // deleted at once and null tells the caller.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"), where) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace q7
