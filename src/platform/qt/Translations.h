#pragma once
#include <QString>

class QCoreApplication;
class QTranslator;

namespace q7 {

/// Loads Qt's own Japanese translations (qtbase_ja.qm, from Debian's
/// qt6-translations-l10n) from `folder`, by default Qt's translations folder,
/// so that the standard dialogs and buttons (file dialog, Yes/No/Cancel)
/// speak Japanese; window titles the program sets itself stay as they are.
/// Returns the installed translator (owned by `app`), or nullptr when the
/// file is not there (the dialogs then stay in English).
QTranslator* installQtTranslations(QCoreApplication& app, const QString& folder = QString());

}  // namespace q7
