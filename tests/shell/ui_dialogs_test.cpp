// Message boxes never interpret their text.
#include <gtest/gtest.h>

#include <QLabel>

#include "platform/qt/QtDialogs.h"

namespace q7 {
namespace {

TEST(MessageBox, ShowsMarkupAsTyped) {
  const QString text = QString::fromUtf8("<a href=\"http://example.org/\">5.0 ここからダウンロード</a>");
  const auto box = makeMessageBox(text, MsgIcon::Information, "information", nullptr);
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
  EXPECT_EQ(makeMessageBox("x", MsgIcon::Error, "error", nullptr)->icon(), QMessageBox::Critical);
  EXPECT_EQ(makeMessageBox("x", MsgIcon::Warning, "exclamation", nullptr)->icon(), QMessageBox::Warning);
}

}  // namespace
}  // namespace q7
