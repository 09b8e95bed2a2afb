/*
 * Drives the launch-parameter window through the shared app fixture. It covers layout, fonts and
 * captions against the design, Enter and Escape handling, kana-mode input, the preset list, the
 * target-apogee prompt behind chkQV, reset, version and quit. The fixture's dialogs record every
 * message and input prompt and answer prompts from the queued dialogs.answers. Each test sets
 * those answers before its click and then reads back what the window said.
 */
#include "input/frmParameter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>

#include "globe/frmVPoint.h"
#include "shell/Q7App.h"
#include "trace/frmTrace.h"
#include "support/AppFixture.h"

namespace q7 {
namespace {

// w() is only the fixture's p(), the parameter window, under the short name the other window tests
// use.
class FrmParameter : public test::AppFixture {
 protected:
  frmParameter& w() { return p(); }
};

// One designed control. Its place is relative to its direct parent, so controls inside a frame
// count from the frame's corner. An empty caption or tooltip means none is shown.
struct Control {
  const char* name;
  QRect place;  // in the parent: the window or the frame
  const char* caption;
  const char* tooltip;
};

TEST_F(FrmParameter, ControlsStandWhereTheDesignPutsThem) {
  // Frame members repeat the offsets 16 and 24 and so on because their places count from their
  // frame; the mapTo check below adds the frame's origin to prove they still fit the window.
  const Control controls[] = {
      {"fraLocation", {16, 8, 257, 105}, "位置", ""},
      {"lblLatitude", {16, 24, 97, 17}, "緯度（度・分・秒） =", ""},
      {"txtLatitude_0", {120, 24, 33, 18}, "35", "-90～90度"},
      {"txtLatitude_1", {160, 24, 33, 18}, "0", "0～59分"},
      {"txtLatitude_2", {200, 24, 33, 18}, "0", "0～59秒"},
      {"lblLongitude", {16, 48, 97, 17}, "経度（度・分・秒） =", ""},
      {"txtLongitude_0", {120, 48, 33, 18}, "137", "-180～180度"},
      {"txtLongitude_1", {160, 48, 33, 18}, "0", "0～59分"},
      {"txtLongitude_2", {200, 48, 33, 18}, "0", "0～59秒"},
      {"lblAltitude", {16, 72, 97, 17}, "高度（km） =", ""},
      {"txtAltitude", {120, 72, 73, 18}, "0.0", "0～50000km"},
      {"cmbOrbit", {200, 72, 49, 19}, "-----", "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(17件)"},
      {"fraStage1", {16, 120, 257, 129}, "変数", ""},
      {"lblVelocity", {16, 24, 97, 17}, "速度（km/s） =", ""},
      {"txtVelocity", {120, 24, 73, 18}, "10.000", "0km/sを除く正値"},
      {"lblAzimuth", {16, 48, 97, 17}, "方位角（度） =", ""},
      {"txtAzimuth", {120, 48, 73, 18}, "30.0", "0～360度"},
      {"cmdAzimuth", {200, 48, 41, 17}, "AZ", "方位角視覚化"},
      {"lblElevation", {16, 72, 97, 17}, "仰角（度） =", ""},
      {"txtElevation", {120, 72, 73, 18}, "0.0", "0～90度"},
      {"cmdElevation", {200, 72, 41, 17}, "EL", "仰角視覚化"},
      {"chkQV", {16, 96, 145, 17}, "遠点距離創出速度", "遠点距離創出速度の設定"},
      {"chkTLE", {168, 96, 73, 17}, "TLE作成", "軌道要素ﾃﾞｰﾀのﾌｧｲﾙ保存"},
      {"fraView", {16, 256, 257, 81}, "視点", ""},
      {"lblVLatitude", {16, 24, 97, 17}, "緯度（度・分・秒） =", ""},
      {"txtVLatitude_0", {120, 24, 33, 18}, "15", "-90～90度"},
      {"txtVLatitude_1", {160, 24, 33, 18}, "0", "0～59分"},
      {"txtVLatitude_2", {200, 24, 33, 18}, "0", "0～59秒"},
      {"lblVLongitude", {16, 48, 97, 17}, "経度（度・分・秒） =", ""},
      {"txtVLongitude_0", {120, 48, 33, 18}, "90", "-180～180度"},
      {"txtVLongitude_1", {160, 48, 33, 18}, "0", "0～59分"},
      {"txtVLongitude_2", {200, 48, 33, 18}, "0", "0～59秒"},
      {"cmdExplan", {16, 352, 57, 25}, "explan", "軌道の解説を開く"},
      {"cmdConfirm", {80, 352, 57, 25}, "view", "視点の確認"},
      {"cmdReset", {144, 352, 57, 25}, "reset", "入力値を既定値に戻す"},
      {"cmdOK", {208, 352, 65, 25}, "OK", "入力値で打上げ"},
      {"cmdHelp", {16, 384, 57, 25}, "help", "操作説明書を開く"},
      {"cmdVersion", {80, 384, 57, 25}, "version", "バージョン情報"},
      {"cmdQuit", {208, 384, 65, 25}, "quit", "プログラムを終了"},
  };
  EXPECT_EQ(w().windowTitle(), "Q7 SAT (parameter)");
  EXPECT_EQ(w().size(), QSize(290, 425));
  const QRect client = w().rect();
  for (const auto& c : controls) {
    auto* widget = w().findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->geometry(), c.place) << c.name;
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tooltip)) << c.name;
    // mapTo turns the parent-relative place into window coordinates: txtVelocity at (120, 24)
    // inside fraStage1 at (16, 120) lands at (136, 144), and that whole rectangle must lie inside
    // the client area.
    const QRect inWindow(widget->mapTo(&w(), QPoint(0, 0)), widget->size());
    EXPECT_TRUE(client.contains(inWindow)) << c.name << " is not fully inside the window";
    QString caption;
    // Each widget kind keeps its caption elsewhere: a line edit's text, a button's text, a label's
    // text, a group box's title, a combo box's current text. Any other kind leaves the caption
    // empty. Text boxes must also be right-aligned.
    if (auto* l = qobject_cast<QLineEdit*>(widget)) {
      caption = l->text();
      EXPECT_TRUE(l->alignment() & Qt::AlignRight) << c.name;
    } else if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
      caption = b->text();
    } else if (auto* lb = qobject_cast<QLabel*>(widget)) {
      caption = lb->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(widget)) {
      caption = g->title();
    } else if (auto* cb = qobject_cast<QComboBox*>(widget)) {
      caption = cb->currentText();
    }
    EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.name;
  }
  // Enter in the window goes to view, not OK; the Enter tests below rely on this default.
  EXPECT_TRUE(w().cmdConfirm->isDefault());
  EXPECT_FALSE(w().cmdOK->isDefault());
}

TEST_F(FrmParameter, FontsAreJapaneseFaces) {
  // QFontInfo reports the face actually resolved, not the family asked for, so a Japanese font
  // absent from the system fails here.
  const QFontInfo box(w().txtLatitude[0]->font());
  EXPECT_TRUE(box.family().contains("IPA") || box.family().contains("Noto")) << box.family().toStdString();
  EXPECT_TRUE(w().txtLatitude[0]->font().bold());
  EXPECT_FALSE(w().lblLatitude->font().bold());
  EXPECT_TRUE(w().cmdOK->font().bold());
  EXPECT_DOUBLE_EQ(w().cmdAzimuth->font().pointSizeF(), 8.25);
  EXPECT_DOUBLE_EQ(w().cmbOrbit->font().pointSizeF(), 8.25);
  EXPECT_DOUBLE_EQ(w().txtLatitude[0]->font().pointSizeF(), 9);
}

TEST_F(FrmParameter, EnterInATextBoxPressesView) {
  w().activateWindow();
  QSignalSpy view(w().cmdConfirm, &QPushButton::clicked);
  QSignalSpy ok(w().cmdOK, &QPushButton::clicked);
  // Latitude 95 is outside -90 to 90. The single refusal shows that Enter ran the check behind
  // cmdConfirm, and the box keeps the text as typed.
  w().txtLatitude[0]->setText("95");
  QTest::keyClick(w().txtVelocity, Qt::Key_Return);
  EXPECT_EQ(view.count(), 1);
  EXPECT_EQ(ok.count(), 0);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "緯度(位置)が不正です。");
  EXPECT_EQ(w().txtLatitude[0]->text(), "95");  // left as typed
}

TEST_F(FrmParameter, OnlyAPickFromTheOpenListAppliesAPreset) {
  w().show();
  w().activateWindow();
  QSignalSpy view(w().cmdConfirm, &QPushButton::clicked);
  w().txtVelocity->setText("99");
  // Entries taken before any list handling; a preset applied by mistake would move velocity away
  // from the typed 99.
  const ParameterEntries typed = w().entries();
  // Typing a preset's exact name and pressing Enter starts nothing.
  QComboBox* list = w().cmbOrbit;
  list->setFocus();
  // The exact text of item 6 is typed and confirmed with Enter. That must neither apply the preset
  // nor pass Enter on to the default view button.
  list->lineEdit()->setText(list->itemText(6));
  QTest::keyClick(list->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(view.count(), 0);
  EXPECT_TRUE(list->view()->isVisible()) << "Enter opens the list to pick from";
  list->hidePopup();
  // Arrows and the wheel on the closed list change nothing either.
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) QTest::keyClick(list->lineEdit(), k);
  // One wheel notch down on the closed box. A plain QComboBox steps its current item on arrows and
  // the wheel, so unchanged entries show the window ignores them there.
  QWheelEvent wheel(QPointF(10, 10), list->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(list, &wheel);
  EXPECT_EQ(w().entries().velocity, typed.velocity);
  EXPECT_EQ(w().entries().latitude, typed.latitude);
  EXPECT_TRUE(dialogs.messages.empty());
  // A pick from the opened list, by keys, applies it.
  list->showPopup();
  // Down then Return inside the open popup picks an item, which applies its preset over the typed
  // 99, still without pressing view.
  QTest::keyClick(list->view(), Qt::Key_Down);
  QTest::keyClick(list->view(), Qt::Key_Return);
  EXPECT_NE(w().entries().velocity, "99");
  EXPECT_EQ(view.count(), 0);
}

TEST_F(FrmParameter, EnterOnAFocusedButtonPressesThatButton) {
  w().show();
  QApplication::setActiveWindow(&w());
  w().cmdOK->setFocus();
  // Enter on a focused OK presses OK even though view is the default, so the flight opens and the
  // view point window stays shut.
  QTest::keyClick(w().cmdOK, Qt::Key_Return);
  EXPECT_TRUE(app.flightOpen()) << "Enter on OK launches";
  EXPECT_FALSE(app.vpointWindow().isVisible()) << "and does not open the view point";
}

TEST_F(FrmParameter, KanaModeNumbersShowAsTheyAreMeant) {
  // What a Japanese input method commits in kana mode, shown half-width at once.
  const auto commit = [](QLineEdit* box, const char* text) {
    box->clear();
    // A commit string is how an input method hands over finished text. The full-width digits, the
    // long-vowel mark and the ideographic full stop must come out as -137 and 7.75.
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(text));
    QCoreApplication::sendEvent(box, &event);
  };
  commit(w().txtLongitude[0], "ー１３７");
  EXPECT_EQ(w().txtLongitude[0]->text(), "-137");
  commit(w().txtVelocity, "７。７５");
  EXPECT_EQ(w().txtVelocity->text(), "7.75");
  // para_chk returns 0 when every entry passes and the state then holds the converted values, so
  // the half-width text, not the raw commit, reached the checker.
  EXPECT_EQ(w().para_chk(), 0);
  EXPECT_EQ(app.state().site_lon, -137);
  EXPECT_EQ(app.state().launch_speed, 7.75);
}

TEST_F(FrmParameter, PresetListIsReadable) {
  QComboBox* list = w().cmbOrbit;
  const QFontMetrics metrics(list->view()->font());
  for (int i = 0; i < list->count(); ++i) {
    // The popup's minimum width must fit the widest preset name in the popup's own font, while the
    // closed box below keeps its designed 49 pixels.
    EXPECT_GE(list->view()->minimumWidth(), metrics.horizontalAdvance(list->itemText(i))) << i;
  }
  EXPECT_EQ(list->width(), 49);  // the closed box keeps its place and size
  w().cmbOrbit_Click(2);
  // With the cursor at 0 a long preset name shows its beginning in the narrow box. The tooltip
  // gains the picked name as a second line.
  EXPECT_EQ(list->lineEdit()->cursorPosition(), 0) << "the start of the name shows";
  EXPECT_EQ(list->toolTip(), QString::fromUtf8("衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(17件)\n") + list->itemText(2));
}

TEST_F(FrmParameter, EscapeDoesNotCloseTheWindow) {
  QTest::keyClick(w().txtVelocity, Qt::Key_Escape);
  EXPECT_TRUE(w().isVisible());
}

TEST_F(FrmParameter, OkChecksTheEntriesIntoTheState) {
  w().txtAltitude->setText("300");
  w().txtVelocity->setText("7.8");
  QTest::mouseClick(w().cmdOK, Qt::LeftButton);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(app.state().site_alt, 300);
  EXPECT_EQ(app.state().launch_speed, 7.8);
  // The flight opened by the first OK is closed so that OK can launch again; the second OK, with
  // speed 0, is then refused by the positive-speed rule.
  app.traceWindow().cmdClose->click();
  w().txtVelocity->setText("0");
  QTest::mouseClick(w().cmdOK, Qt::LeftButton);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "速度(第一段)が不正です。");
}

TEST_F(FrmParameter, ChkQVAsksForTheTargetApogee) {
  struct Case {
    const char* answer;
    bool checked;
    size_t messages;
  };
  // An empty answer is Cancel: unchecked, no message. "0" and "abc" are refused with one message
  // each. "42164" checks the box silently.
  const Case cases[] = {{"", false, 0}, {"0", false, 1}, {"abc", false, 1}, {"42164", true, 0}};
  for (const auto& c : cases) {
    // Records are cleared each round so that counts belong to this case. The box is unchecked
    // first so that the click checks it and asks.
    dialogs.messages.clear();
    dialogs.inputs.clear();
    w().chkQV->setChecked(false);
    dialogs.answers = {c.answer};
    QTest::mouseClick(w().chkQV, Qt::LeftButton);
    ASSERT_EQ(dialogs.inputs.size(), 1U) << c.answer;
    EXPECT_EQ(dialogs.inputs[0].prompt, "目標遠点距離(km)の入力");
    EXPECT_EQ(dialogs.inputs[0].title, "目標遠点距離");
    EXPECT_EQ(w().chkQV->isChecked(), c.checked) << c.answer;
    EXPECT_EQ(dialogs.messages.size(), c.messages) << c.answer;
  }
  // The last, accepted answer is the one left in the state.
  EXPECT_EQ(app.state().target_apogee, 42164);
  // Unchecking asks nothing.
  QTest::mouseClick(w().chkQV, Qt::LeftButton);
  EXPECT_FALSE(w().chkQV->isChecked());
  EXPECT_EQ(dialogs.inputs.size(), 1U);
}

TEST_F(FrmParameter, ResetPutsTheDefaultsBack) {
  dialogs.answers = {"42164"};
  QTest::mouseClick(w().chkQV, Qt::LeftButton);
  ASSERT_TRUE(w().chkQV->isChecked());
  w().chkTLE->setChecked(true);
  for (auto* box : w().findChildren<QLineEdit*>()) {
    // The combo box's editable field is itself a QLineEdit child; skipping it keeps the preset box
    // out of the sixteen entry boxes set to 7.
    if (box->parent() != w().cmbOrbit) box->setText("7");
  }
  app.state().site_lat = -3;
  QTest::mouseClick(w().cmdReset, Qt::LeftButton);
  const std::vector<QLineEdit*> order = {
      w().txtLatitude[0],  w().txtLatitude[1],  w().txtLatitude[2],  w().txtLongitude[0],
      w().txtLongitude[1], w().txtLongitude[2], w().txtAltitude,     w().txtVelocity,
      w().txtAzimuth,      w().txtElevation,    w().txtVLatitude[0], w().txtVLatitude[1],
      w().txtVLatitude[2], w().txtVLongitude[0], w().txtVLongitude[1], w().txtVLongitude[2]};
  QStringList texts;
  for (auto* box : order) texts << box->text();
  // Reset restores all sixteen boxes in this order and the state's site latitude. It unchecks
  // chkQV without prompting, while chkTLE keeps its check.
  EXPECT_EQ(texts.join(","), "35,0,0,137,0,0,0.0,10.000,30.0,0.0,15,0,0,90,0,0");
  EXPECT_FALSE(w().chkQV->isChecked());
  EXPECT_TRUE(w().chkTLE->isChecked());
  EXPECT_EQ(app.state().site_lat, 35);
  EXPECT_EQ(dialogs.inputs.size(), 1U);  // unchecking by reset asks nothing
}

TEST_F(FrmParameter, VersionShowsTheAboutBox) {
  QTest::mouseClick(w().cmdVersion, Qt::LeftButton);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].title, "version");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  const std::string& text = dialogs.messages[0].text;
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Q7 SAT (衛星軌道ｼﾐｭﾚｰｼｮﾝ) 4.80");
  // The first line ends at the first CRLF; the search resumes two characters past it to find the
  // end of the second line, and the third line must start with six spaces.
  const auto second = text.find("\r\n", text.find("\r\n") + 2);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.substr(second + 2, 6), "      ");
}

TEST_F(FrmParameter, QuitEndsTheProgram) {
  QTest::mouseClick(w().cmdQuit, Qt::LeftButton);
  EXPECT_TRUE(app.quitRequested());
  EXPECT_FALSE(w().isVisible());
}

TEST_F(FrmParameter, LooksAsDesigned) {
  const QString out = qEnvironmentVariable("Q7_SCREENSHOT_DIR");
  const QImage shot = w().grab().toImage();
  // The grab is divided by its device pixel ratio, so a high-DPI screen still compares against the
  // designed 290 by 425; the picture is saved only when Q7_SCREENSHOT_DIR names a folder.
  EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(290, 425));
  if (!out.isEmpty()) shot.save(out + "/frmParameter.png");
}

}  // namespace
}  // namespace q7
