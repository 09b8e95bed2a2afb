// Message boxes never interpret their text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "platform/qt/QtDialogs.h"
#include "platform/qt/Translations.h"

namespace q7 {
namespace {

TEST(MessageBox, ShowsMarkupAsTyped) {
  const QString text = QString::fromUtf8("<a href=\"http://example.org/\">5.0 ここからダウンロード</a>");
  const auto box = makeMessageBox(text, MsgIcon::Information, "information", nullptr);
  // The box's text format alone doesn't prove literal display, so the inner label is checked below
  // as well.
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text(), text);
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  EXPECT_EQ(box->windowTitle(), "information");
  // The label that shows it takes the text literally: no link to follow.
  const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), text);
}

TEST(MessageBox, IconsFollowTheKind) {
  // Error maps to QMessageBox::Critical rather than a same-named value, so each kind is checked
  // against its icon.
  EXPECT_EQ(makeMessageBox("x", MsgIcon::Error, "error", nullptr)->icon(), QMessageBox::Critical);
  EXPECT_EQ(makeMessageBox("x", MsgIcon::Warning, "exclamation", nullptr)->icon(), QMessageBox::Warning);
}

TEST(QtTranslations, StandardButtonsSpeakJapaneseAndTitlesStay) {
  // A folder without the translation file must yield null; checking this first means no stray
  // translator affects the button text later.
  EXPECT_EQ(installQtTranslations(*qApp, "/nonexistent-folder"), nullptr) << "no file: the dialogs stay as they are";
  QTranslator* ja = installQtTranslations(*qApp);
  // Skipping rather than failing keeps the test usable where the Japanese Qt catalogue is absent.
  if (ja == nullptr) GTEST_SKIP() << "qtbase_ja.qm is not installed (Debian package qt6-translations-l10n)";
  const auto box = makeMessageBox("x", MsgIcon::Error, "error", nullptr);
  box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  // Qt's Japanese for it is キャンセル; what counts is that Qt's own text is used.
  const QString cancel = box->button(QMessageBox::Cancel)->text();
  EXPECT_NE(cancel, "Cancel");
  // Qt's own lookup in the QPlatformTheme context ties the button to Qt's translation.
  EXPECT_EQ(cancel, QCoreApplication::translate("QPlatformTheme", "Cancel"));
  EXPECT_TRUE(cancel.contains(QString::fromUtf8("キャンセル"))) << cancel.toStdString();
  // The given title stays untranslated while the translator is active.
  EXPECT_EQ(box->windowTitle(), "error");
  // The translator is removed before it is deleted, so later tests never see a dangling one.
  QCoreApplication::removeTranslator(ja);
  delete ja;
}

}  // namespace
}  // namespace q7
