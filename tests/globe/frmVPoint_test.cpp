/*
 * Drives the first-stage parameter window and its view-point preview through real mouse clicks on
 * an application fixture. Each case checks which buttons are enabled while the preview is open,
 * and what the preview draws, counted by pixel colour. It also checks how picture clicks step the
 * longitude boxes, how Set writes the longitude back into the parameter window's boxes, and how
 * Reset and closing undo the preview's state. The preview is opened by filling the parameter
 * window's view longitude and clicking its confirm button; the other cases depend on that order.
 */
#include "globe/frmVPoint.h"

#include <gtest/gtest.h>

#include <QTest>

#include "input/frmParameter.h"
#include "platform/RuntimeError.h"
#include "shell/Q7App.h"
#include "support/AppFixture.h"

namespace q7 {
namespace {

class FrmVPoint : public test::AppFixture {
 protected:
  frmVPoint& v() { return app.vpointWindow(); }
  // Writes degrees, minutes and seconds into the parameter window's view-longitude boxes, then
  // clicks confirm, which checks them and opens the preview.
  void openWith(const char* deg, const char* min, const char* sec) {
    p().txtVLongitude[0]->setText(deg);
    p().txtVLongitude[1]->setText(min);
    p().txtVLongitude[2]->setText(sec);
    QTest::mouseClick(p().cmdConfirm, Qt::LeftButton);
  }
  // Clicks at (50, 50), a point inside the picture, which advances the shown longitude.
  void clickPicture() { QTest::mouseClick(v().picVPoint, Qt::LeftButton, {}, QPoint(50, 50)); }
  /// Pixels of the given colour on the preview.
  int count(QRgb rgb) {
    const QImage& img = v().picVPoint->canvas();
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
      // Masking with 0xFFFFFF compares the RGB part only, so the alpha byte of each pixel does not
      // matter.
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(FrmVPoint, ViewOpensThePreview) {
  QTest::mouseClick(p().cmdConfirm, Qt::LeftButton);
  ASSERT_TRUE(app.hasVPointWindow());
  EXPECT_TRUE(v().isVisible());
  EXPECT_EQ(v().windowTitle(), "Q7 SAT (view point)");
  EXPECT_EQ(v().txtLongitude[0]->text(), "90");
  // While the preview is open, confirm, reset and OK are disabled, but quit stays enabled.
  EXPECT_FALSE(p().cmdConfirm->isEnabled());
  EXPECT_FALSE(p().cmdReset->isEnabled());
  EXPECT_FALSE(p().cmdOK->isEnabled());
  EXPECT_TRUE(p().cmdQuit->isEnabled());
  EXPECT_GT(count(0x808080), 500);  // the wireframe
  EXPECT_GT(count(0x00FF00), 0);    // latitude 0 / longitude 0 faces a viewer at 15, 90
  EXPECT_GT(count(0xFF0000), 0);    // the launch site at 35, 137
  const QString out = qEnvironmentVariable("Q7_SCREENSHOT_DIR");
  if (!out.isEmpty()) v().grab().save(out + "/frmVPoint.png");
}

TEST_F(FrmVPoint, InvalidEntryKeepsItClosed) {
  p().txtVLongitude[0]->setText("200");
  QTest::mouseClick(p().cmdConfirm, Qt::LeftButton);
  // A refused entry either never creates the window or leaves it hidden.
  EXPECT_TRUE(!app.hasVPointWindow() || !v().isVisible());
  EXPECT_TRUE(p().cmdConfirm->isEnabled());
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "経度(視点)が不正です。");
}

TEST_F(FrmVPoint, LayoutAndComment) {
  EXPECT_EQ(v().picVPoint->innerSize(), QSize(197, 197));
  EXPECT_EQ(v().picVPoint->toolTip(), "赤円は打上げ地点、緑円は赤道と子午線の交点");
  EXPECT_EQ(v().txtLongitude[1]->geometry(), QRect(120, 240, 33, 18));
  EXPECT_EQ(v().cmdClose->geometry(), QRect(144, 272, 57, 25));
  EXPECT_EQ(v().txtComment->geometry(), QRect(16, 312, 185, 145));
  const QStringList lines = v().txtComment->toPlainText().split('\n');
  ASSERT_GE(lines.size(), 11);
  EXPECT_EQ(lines[0], "【経度の設定方法】");
  EXPECT_EQ(lines[10], QString::fromUtf8("\xE3\x80\x80 交点を表す"));
  // Each direct child of the window must lie wholly inside the window's rectangle.
  for (QWidget* w : v().findChildren<QWidget*>()) {
    if (w->parent() != &v()) continue;
    EXPECT_TRUE(v().rect().contains(w->geometry())) << w->objectName().toStdString();
  }
}

TEST_F(FrmVPoint, ClickTurnsEastAndWraps) {
  struct Case {
    const char *deg, *min;
    const char* shown;
  };
  // Each click adds 5 to the degrees box and keeps the minutes. 178 + 5 = 183 shows −177. 175 + 5
  // = 180 stays 180 when the minutes are zero, but shows −180 when they are 30. 137 + 5 gives 142.
  const Case cases[] = {{"178", "0", "-177"}, {"175", "0", "180"}, {"175", "30", "-180"}, {"137", "30", "142"}};
  for (const auto& c : cases) {
    openWith(c.deg, c.min, "0");
    clickPicture();
    EXPECT_EQ(v().txtLongitude[0]->text(), c.shown) << c.deg << " " << c.min;
    EXPECT_EQ(v().txtLongitude[1]->text(), c.min);
    EXPECT_EQ(app.state().view_lon, std::stod(c.deg) + std::stod(c.min) / 60);  // unchanged
    QTest::mouseClick(v().cmdClose, Qt::LeftButton);
  }
  // −180° 30′ is refused on the next click.
  openWith("175", "30", "0");
  clickPicture();
  dialogs.messages.clear();
  // A second click on −180° 30′ is refused with one message, and the degrees box keeps −180.
  clickPicture();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "経度が不正です。");
  EXPECT_EQ(v().txtLongitude[0]->text(), "-180");
}

TEST_F(FrmVPoint, ClickDrawsTheDegreesOnly) {
  openWith("137", "30", "0");
  clickPicture();
  const QImage clicked = v().picVPoint->canvas();
  // The clicked picture equals a globe drawn at 142° exactly, so the 30 minutes play no part in
  // the drawing.
  app.drawGlobe(0, app.state().view_lat, 142);
  EXPECT_EQ(v().picVPoint->canvas(), clicked);
}

TEST_F(FrmVPoint, SetTakesTheLongitudeOver) {
  openWith("137", "30", "0");
  clickPicture();
  QTest::mouseClick(v().cmdSet, Qt::LeftButton);
  // Set takes the boxes as 142 + 30/60 = 142.5 and copies degrees, minutes and seconds into the
  // parameter window.
  EXPECT_DOUBLE_EQ(app.state().view_lon, 142.5);
  EXPECT_EQ(p().txtVLongitude[0]->text(), "142");
  EXPECT_EQ(p().txtVLongitude[1]->text(), "30");
  EXPECT_EQ(p().txtVLongitude[2]->text(), "0");
}

TEST_F(FrmVPoint, SetWritesBoxesThatReadBackAsTheViewLongitude) {
  struct Case {
    const char *deg, *min, *sec;
    int clicks;
    double lon;  // worked out by hand: ±(d + m/60 + s/3600), after the clicks
  };
  // In each case the boxes that Set writes must pass the parameter window's own check with no
  // message, and must read back as the same longitude.
  const Case cases[] = {
      {"10", "59.9", "0", 0, 10 + 59.9 / 60},           // "##0" made this 60, which is refused
      {"10", "0", "30.25", 0, 10 + 30.25 / 3600},       // was rounded to 30
      {"-3", "30", "0", 1, 2.5},                         // crossing 0°: the boxes read 2° 30′
      {"-0", "30", "0", 0, 0.5},                         // minus zero counts as not negative
      {"179", "59", "59.5", 0, 179 + 59.0 / 60 + 59.5 / 3600},
  };
  for (const Case& c : cases) {
    openWith(c.deg, c.min, c.sec);
    for (int i = 0; i < c.clicks; ++i) clickPicture();
    QTest::mouseClick(v().cmdSet, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(app.state().view_lon, c.lon) << c.deg << " " << c.min << " " << c.sec;
    // The first-stage window accepts what was written and reads the same value.
    dialogs.messages.clear();
    // para_chk returns 0 when every entry is accepted.
    ASSERT_EQ(p().para_chk(), 0) << c.deg << " " << c.min << " " << c.sec;
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_DOUBLE_EQ(app.state().view_lon, c.lon) << c.deg << " " << c.min << " " << c.sec;
    QTest::mouseClick(v().cmdClose, Qt::LeftButton);
    settle();
  }
}

TEST_F(FrmVPoint, ResetGoesBackToTheViewLongitude) {
  openWith("137", "20", "0");
  QTest::mouseClick(v().cmdSet, Qt::LeftButton);
  clickPicture();
  // After Reset the boxes read 137, 0, 0, yet the picture matches a globe drawn at the full 137°
  // 20′ taken over by Set.
  QTest::mouseClick(v().cmdReset, Qt::LeftButton);
  EXPECT_EQ(v().txtLongitude[0]->text(), "137");
  EXPECT_EQ(v().txtLongitude[1]->text(), "0");
  EXPECT_EQ(v().txtLongitude[2]->text(), "0");
  const QImage reset = v().picVPoint->canvas();
  app.drawGlobe(0, app.state().view_lat, 137 + 20.0 / 60);
  EXPECT_EQ(v().picVPoint->canvas(), reset);
}

TEST_F(FrmVPoint, ClosingGivesTheButtonsBack) {
  // Closing through the button and through the window frame must both enable the three buttons
  // again and drop the window.
  for (bool byFrame : {false, true}) {
    QTest::mouseClick(p().cmdConfirm, Qt::LeftButton);
    ASSERT_FALSE(p().cmdOK->isEnabled());
    if (byFrame) {
      v().close();
    } else {
      QTest::mouseClick(v().cmdClose, Qt::LeftButton);
    }
    EXPECT_TRUE(p().cmdConfirm->isEnabled());
    EXPECT_TRUE(p().cmdReset->isEnabled());
    EXPECT_TRUE(p().cmdOK->isEnabled());
    EXPECT_FALSE(app.hasVPointWindow());
  }
}

TEST_F(FrmVPoint, FarSideLaunchSiteLeavesNoRedCircle) {
  // View from the antipode of the launch site.
  p().txtVLatitude[0]->setText("-35");
  // A viewer at −35°, 137 − 180 = −43° faces away from the launch site at 35°, 137°, so no red
  // pixel is drawn.
  openWith("-43", "0", "0");
  EXPECT_EQ(count(0xFF0000), 0);
}

TEST_F(FrmVPoint, MissingModelEndsWithError53) {
  // Pointing the globe model at a missing file makes the confirm handler throw RuntimeError number
  // 53.
  app.globeModelPath = "/nonexistent/planets2.csv";
  try {
    p().cmdConfirm_Click();  // the handler itself: no Qt event is left half-delivered
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

}  // namespace
}  // namespace q7
