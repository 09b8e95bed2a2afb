// The windows as a class meets them: small screens, the keyboard only,
// either Japanese font, two copies in one folder.
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include "globe/frmVPoint.h"
#include "input/frmParameter2.h"
#include "lesson/frmLesson.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/RunningCopy.h"
#include "support/AppFixture.h"
#include "trace/frmGraph.h"
#include "trace/frmSatView.h"

namespace q7 {
namespace {

class Classroom : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
  Instruments& in() { return *instruments; }
  static QRect onScreen(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }
  /// The trace window's controls as they stand on the screen.
  std::vector<QWidget*> traceControls() {
    std::vector<QWidget*> v = {t().cmdSatView, t().cmd3DZoom, t().cmdStart, t().cmdStop, t().cmdClose,
                               t().cmdQuit,    t().chkRange,  t().chkShrink};
    for (QRadioButton* o : t().optStage2) v.push_back(o);
    for (QLineEdit* box : t().findChildren<QLineEdit*>()) v.push_back(box);
    return v;
  }
  /// Arms the immediate burn and flies to it: the further-stage window opens.
  void toTheBurn() {
    QTest::mouseClick(t().optStage2[0], Qt::LeftButton);
    for (int i = 0; i < 5 && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
  }
};

TEST_F(Classroom, EveryWindowKeepsClearOfTheTraceControlsAndTheFirstStageOKAtEachScreenSize) {
  instruments->lessonsFolder = std::string(Q7_DATA_DIR) + "/lessons";
  // Screens less a 30 px taskbar.
  for (const QRect free : {QRect(0, 0, 1024, 738), QRect(0, 0, 1280, 690), QRect(0, 0, 1366, 738),
                           QRect(0, 0, 1920, 1050)}) {
    const std::string at = std::to_string(free.width()) + ": ";
    app.freeArea = free;
    in().showLessons();
    launch();
    countdown();
    t().cmdSatView->click();
    t().cmd3DZoom->click();
    in().showGraph();
    toTheBurn();
    ASSERT_TRUE(app.hasParameter2Window()) << at;
    std::vector<std::pair<const char*, QWidget*>> windows = {
        {"satellite view", &app.satViewWindow()}, {"3D zoom", &app.zoomWindow()},
        {"graph", in().graphWindow()},           {"lesson", in().lessonWindow()},
        {"second stage", &app.parameter2Window()}};
    EXPECT_TRUE(free.contains(t().frameGeometry())) << at << "trace window";
    for (const auto& [name, w] : windows) {
      ASSERT_TRUE(w->isVisible()) << at << name;
      const QRect r = w->frameGeometry();
      EXPECT_TRUE(free.contains(r)) << at << name << " is wholly on screen";
      EXPECT_FALSE(r.intersects(onScreen(p().cmdOK))) << at << name << " covers the first-stage OK";
      for (QWidget* c : traceControls()) {
        EXPECT_FALSE(r.intersects(onScreen(c))) << at << name << " covers " << c->objectName().toStdString();
      }
    }
    // The further stage opened with the keyboard in its speed box.
    EXPECT_EQ(app.parameter2Window().focusWidget(), app.parameter2Window().txtVelocityN) << at;
    t().cmdClose->click();
    in().lessonWindow()->close();
    in().graphWindow()->close();
    settle();
  }
}

TEST_F(Classroom, WindowsBeforeAFlightOpenBesideTheFirstStageWindow) {
  app.freeArea = QRect(0, 0, 1024, 738);
  p().show();
  p().cmdConfirm->click();
  ASSERT_TRUE(app.hasVPointWindow());
  const QRect vpoint = app.vpointWindow().frameGeometry();
  EXPECT_FALSE(vpoint.intersects(p().frameGeometry()));
  EXPECT_TRUE(app.freeArea.contains(vpoint));
  app.vpointWindow().close();
  settle();
  p().cmdAzimuth->click();
  p().cmdElevation->click();
  const QRect az = app.azimuthWindow().frameGeometry();
  const QRect el = app.elevationWindow().frameGeometry();
  EXPECT_FALSE(az.intersects(el));
  EXPECT_FALSE(az.intersects(onScreen(p().cmdOK)));
  EXPECT_FALSE(el.intersects(onScreen(p().cmdOK)));
}

TEST_F(Classroom, TheSecondStageTakesTheKeyboardBackFromADoubleClick) {
  launch();
  countdown();
  toTheBurn();
  ASSERT_TRUE(app.hasParameter2Window());
  // The second click of a double click lands in the trace window.
  QApplication::setActiveWindow(&t());
  QTRY_COMPARE(QApplication::activeWindow(), &app.parameter2Window());
  EXPECT_EQ(app.parameter2Window().focusWidget(), app.parameter2Window().txtVelocityN);
  // Typed speed goes to the speed box.
  app.parameter2Window().txtVelocityN->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "3");
  EXPECT_EQ(app.parameter2Window().txtVelocityN->text(), "3");
}

TEST_F(Classroom, EnterNeverEndsAFlightUnlessCloseHasTheFocus) {
  launch();
  QApplication::setActiveWindow(&t());
  EXPECT_EQ(t().focusWidget(), t().cmdStart) << "the trace window opens with the focus on start";
  countdown();
  // Each kind of control that takes the focus; Enter there keeps the flight.
  for (QWidget* w : std::initializer_list<QWidget*>{t().optStage2[3], t().optStage2[0], t().chkRange, t().chkShrink,
                                                    t().cmdStop, t().cmd3DZoom}) {
    QApplication::setActiveWindow(&t());
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(app.hasTraceWindow()) << w->objectName().toStdString();
    EXPECT_TRUE(t().isVisible()) << w->objectName().toStdString();
  }
  EXPECT_FALSE(t().optStage2[0]->isChecked()) << "Enter arms no burn";
  QApplication::setActiveWindow(&t());
  t().cmdClose->setFocus();
  QTest::keyClick(t().cmdClose, Qt::Key_Return);
  EXPECT_FALSE(app.hasTraceWindow() && t().isVisible()) << "Enter on close closes";
}

TEST_F(Classroom, EnterOnAnOptionOrACheckBoxChangesNeitherWindowsNorFocus) {
  launch();
  countdown();
  const auto shown = [] {
    std::vector<QWidget*> v;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) v.push_back(w);
    }
    return v;
  };
  std::vector<QAbstractButton*> boxes = {t().chkRange, t().chkShrink};
  for (QRadioButton* o : t().optStage2) boxes.push_back(o);
  for (QAbstractButton* w : boxes) {
    const std::string name = w->objectName().toStdString();
    QApplication::setActiveWindow(&t());
    w->setFocus();
    const std::vector<QWidget*> before = shown();
    const bool checked = w->isChecked();
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown(), before) << name;
    EXPECT_EQ(QApplication::activeWindow(), &t()) << name;
    EXPECT_EQ(QApplication::focusWidget(), w) << name;
    EXPECT_EQ(w->isChecked(), checked) << name;
  }
}

TEST_F(Classroom, ADoubleClickedOKLeavesTheKeyboardOnStart) {
  p().show();
  QApplication::setActiveWindow(&p());
  p().cmdOK->setFocus();
  QTest::mouseClick(p().cmdOK, Qt::LeftButton);
  ASSERT_TRUE(app.hasTraceWindow());
  EXPECT_FALSE(p().cmdOK->isEnabled());
  // The second click lands on the greyed OK and brings its window forward.
  QApplication::setActiveWindow(&p());
  QTRY_COMPARE(QApplication::activeWindow(), &t());
  EXPECT_EQ(t().focusWidget(), t().cmdStart);
}

TEST_F(Classroom, AfterAFlightTheKeyboardReturnsToTheFirstStageControlLastUsed) {
  p().show();
  // OK pressed with the keyboard.
  QApplication::setActiveWindow(&p());
  p().cmdOK->setFocus();
  QTest::keyClick(p().cmdOK, Qt::Key_Space);
  ASSERT_TRUE(app.flightOpen());
  t().cmdClose->click();
  settle();
  EXPECT_EQ(p().focusWidget(), p().cmdOK);
  // OK run from the speed box's window (Enter goes to view there, so OK
  // comes from a click that leaves the focus where it was).
  p().txtVelocity->setFocus();
  p().cmdOK->click();
  ASSERT_TRUE(app.flightOpen());
  t().cmdClose->click();
  settle();
  EXPECT_EQ(p().focusWidget(), p().txtVelocity);
}

TEST_F(Classroom, OnASmallScreenTheWheelAndPageKeysNeverScrollTheButtonsAway) {
  app.freeArea = QRect(0, 0, 1280, 690);
  launch();
  auto* area = t().findChild<QScrollArea*>("scrollFit");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
  const int bottom = area->verticalScrollBar()->value();
  ASSERT_GT(bottom, 0);
  QApplication::setActiveWindow(&t());
  QTest::keyClick(t().cmdStart, Qt::Key_PageUp);
  QTest::keyClick(t().cmdStart, Qt::Key_Home);
  EXPECT_EQ(area->verticalScrollBar()->value(), bottom);
  const QPointF at(100, 100);
  QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(area->viewport(), &wheel);
  EXPECT_EQ(area->verticalScrollBar()->value(), bottom);
  // The scroll bar itself still moves it.
  area->verticalScrollBar()->setValue(0);
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

TEST_F(Classroom, MinimisingASmallWindowLeavesTheTraceWindowAndItsButtonRestoresIt) {
  launch();
  countdown();
  t().cmdSatView->click();
  frmSatView& s = app.satViewWindow();
  ASSERT_NE(s.windowHandle(), nullptr);
  // Not tied to the trace window: a window manager minimises a window's
  // transients with it and the window with them.
  EXPECT_EQ(s.windowHandle()->transientParent(), nullptr);
  s.showMinimized();
  EXPECT_TRUE(s.isMinimized());
  EXPECT_FALSE(t().isMinimized());
  t().cmdSatView->click();
  EXPECT_FALSE(s.isMinimized());
  EXPECT_TRUE(s.isVisible());
}

TEST_F(Classroom, TheTimeWarpShowsInTheTraceWindowWhenNotOne) {
  launch();
  countdown();
  EXPECT_EQ(t().windowTitle(), "Q7 SAT (orbit)");
  EXPECT_FALSE(t().lblWarp->isVisibleTo(&t()));
  in().faster();
  in().faster();
  EXPECT_EQ(t().windowTitle(), "Q7 SAT (orbit) 時間×5");
  EXPECT_TRUE(t().lblWarp->isVisibleTo(&t()));
  EXPECT_EQ(t().lblWarp->text(), "時間×5");
  // Above the time value, inside the 2D view.
  EXPECT_TRUE(t().pic2D->rect().contains(t().lblWarp->geometry()));
  in().setWarp(1);
  EXPECT_EQ(t().windowTitle(), "Q7 SAT (orbit)");
  EXPECT_FALSE(t().lblWarp->isVisibleTo(&t()));
}

TEST_F(Classroom, TheInstrumentsExplainThemselves) {
  launch();
  countdown();
  EXPECT_FALSE(t().lblArrows->isVisibleTo(&t()));
  in().setVectors(true);
  t().tmrTrace_Timer();
  EXPECT_TRUE(t().lblArrows->isVisibleTo(&t())) << "the arrows come with their legend";
  EXPECT_FALSE(t().lblArrows->toolTip().isEmpty());
  EXPECT_TRUE(t().pic2D->rect().contains(t().lblArrows->geometry()));
  in().setVectors(false);
  EXPECT_FALSE(t().lblArrows->isVisibleTo(&t()));
  // The graph: each panel title and the references explain themselves.
  in().showGraph();
  frmGraph* g = in().graphWindow();
  ASSERT_NE(g, nullptr);
  // Each panel's title and its legend entries, where the graph draws them.
  const std::vector<frmGraph::PanelPlace> places = g->panelPlaces();
  ASSERT_EQ(places.size(), 4U);
  const QString energy = g->toolTipAt(places[1].title.center());
  const QString momentum = g->toolTipAt(places[2].title.center());
  const QString drift = g->toolTipAt(places[3].title.center());
  EXPECT_TRUE(energy.startsWith("比エネルギー：")) << energy.toStdString();
  EXPECT_TRUE(momentum.startsWith("比角運動量：")) << momentum.toStdString();
  EXPECT_TRUE(drift.startsWith("数値積分のずれ：")) << drift.toStdString();
  EXPECT_TRUE(drift.contains("ppm"));
  // The second legend entry of the momentum panel is its reference.
  ASSERT_GE(places[2].legend.size(), 2U);
  EXPECT_TRUE(g->toolTipAt(places[2].legend[1].center()).startsWith("基準 √(μL)"))
      << g->toolTipAt(places[2].legend[1].center()).toStdString();
  for (const QString& tip : {energy, momentum, drift}) EXPECT_FALSE(tip.contains('\n'));
}

TEST_F(Classroom, DuringAFlightTheFirstStageWindowSaysItsBoxesAreForTheNextLaunch) {
  const auto* notice = p().findChild<QLabel*>("lblNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "値を入れて OK で打上げます");
  launch();
  EXPECT_EQ(notice->text(), "飛行中：この画面の値は次の打上げ用です");
  // Below the menu bar, above the design area.
  EXPECT_LE(notice->geometry().bottom(), p().findChild<QWidget*>("designArea")->y());
  t().cmdClose->click();
  EXPECT_EQ(notice->text(), "値を入れて OK で打上げます");
}

TEST_F(Classroom, TheMenuBarShowsAllFourMenusWithEitherFont) {
  for (const char* family : {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"}) {
    QFont font(family);
    font.setPointSizeF(9);
    font.setBold(true);
    p().menuBar()->setFont(font);
    p().fitMenuBar();
    QMenuBar* bar = p().menuBar();
    const auto* more = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    EXPECT_TRUE(more == nullptr || !more->isVisibleTo(bar)) << family << ": no »";
    for (QAction* a : bar->actions()) {
      const QRect r = bar->actionGeometry(a);
      EXPECT_FALSE(r.isEmpty()) << family << " " << a->text().toStdString();
      EXPECT_TRUE(bar->rect().contains(r)) << family << " " << a->text().toStdString();
      EXPECT_GE(r.height(), QFontMetrics(font).height()) << family << " " << a->text().toStdString();
    }
    // The design area keeps its size below the bar.
    const QWidget* area = p().findChild<QWidget*>("designArea");
    EXPECT_EQ(area->size(), QSize(290, 425)) << family;
    EXPECT_GE(area->y(), bar->height()) << family;
    EXPECT_EQ(p().height(), area->y() + 425) << family;
    EXPECT_GE(p().width(), 290) << family;
  }
}

TEST_F(Classroom, LabelsKeepTheirEndsInAWideFont) {
  // A first-stage label, 97 px wide, in the widest allowed face.
  QLabel label(QString::fromUtf8("緯度（度・分・秒） ="));
  label.setGeometry(16, 24, 97, 17);
  QFont noto("Noto Sans CJK JP");
  noto.setPointSizeF(9);
  label.setFont(noto);
  fitCaption(&label);
  EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(label.text()), 97);
  // As large as the labels beside it: its letters narrowed, not made smaller.
  EXPECT_EQ(label.font().pointSizeF(), 9);
  EXPECT_GE(label.font().stretch(), 80);
  EXPECT_LT(label.font().stretch(), 100);
  // A fire-point option's caption keeps clear of the next option's circle,
  // 56 px on, at the labels' size.
  QRadioButton option(QString::fromUtf8("近地点"));
  option.setGeometry(248, 652, 56, 12);
  option.setFont(noto);
  fitCaption(&option);
  const int circle = option.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &option) +
                     option.style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &option);
  EXPECT_LE(circle + QFontMetrics(option.font()).horizontalAdvance(option.text()) + 4, 56);
  EXPECT_EQ(option.font().pointSizeF(), 9);
  // One that fits keeps its font.
  QLabel fits(QString::fromUtf8("高度（km） ="));
  fits.setGeometry(16, 72, 97, 17);
  fits.setFont(noto);
  fitCaption(&fits);
  EXPECT_EQ(fits.font().pointSizeF(), 9);
}

/// Rows (top, bottom, inclusive, in device pixels) and the rightmost column
/// of the ink in `image`: blue (an option's caption) or, with `dark`, any
/// dark pixel (a black label's); top -1 where there is none.
struct Ink {
  int top = -1;
  int bottom = -1;
  int right = -1;
};
Ink inkOf(const QImage& image, bool dark) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const bool inked = dark ? std::max({c.red(), c.green(), c.blue()}) < 128
                              : c.blue() - std::max(c.red(), c.green()) >= 60;
      if (!inked) continue;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

/// A caption's ink as its control draws it at `scale`, and the same text's
/// ink drawn alone with room all round.
std::pair<Ink, Ink> shownAndWhole(QWidget& control, const QString& text, double scale, bool dark) {
  QImage shown(control.size() * scale, QImage::Format_RGB32);
  shown.setDevicePixelRatio(scale);
  shown.fill(Qt::white);
  control.render(&shown);
  QImage free(QSize(control.width() + 40, 60) * scale, QImage::Format_RGB32);
  free.setDevicePixelRatio(scale);
  free.fill(Qt::white);
  {
    QPainter p(&free);
    p.setFont(control.font());
    p.setPen(dark ? QColor(Qt::black) : QColor(0, 0, 255));
    p.drawText(QPointF(20, 40), text);
  }
  return {inkOf(shown, dark), inkOf(free, dark)};
}

TEST_F(Classroom, CaptionsInTwelvePixelRowsShowWholeAtTheirSizeInEitherFontAtEitherScale) {
  launch();
  for (const char* family : {"IPAPGothic", "Noto Sans CJK JP"}) {
    for (const double scale : {1.0, 1.5}) {
      const std::string at = std::string(family) + " ×" + std::to_string(scale) + " ";
      // The fire-point options, at the 9 points of the window's labels.
      for (size_t i = 0; i < t().optStage2.size(); ++i) {
        QRadioButton* o = t().optStage2[i];
        QFont font(family);
        font.setPointSizeF(9);
        o->setFont(font);
        fitCaption(o);
        const std::string what = at + o->text().toStdString();
        EXPECT_EQ(o->font().pointSizeF(), 9) << what;
        const auto [in, whole] = shownAndWhole(*o, o->text(), scale, false);
        ASSERT_GE(in.top, 0) << what;
        EXPECT_EQ(in.bottom - in.top, whole.bottom - whole.top) << what << ": rows " << in.top << "–" << in.bottom;
        // Its end keeps clear of the next option's circle.
        if (i + 1 < t().optStage2.size()) {
          QRadioButton* next = t().optStage2[i + 1];
          QStyleOptionButton opt;
          opt.initFrom(next);
          const int circle =
              next->x() + next->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, next).left();
          EXPECT_LT(o->x() + in.right / scale + 2, circle) << what;
        }
      }
      // The two values' labels above them.
      for (const char* name : {"lblFPA", "lblAZM"}) {
        auto* l = t().findChild<QLabel*>(name);
        QFont font(family);
        font.setPointSizeF(8.25);
        font.setBold(true);
        l->setFont(font);
        const auto [in, whole] = shownAndWhole(*l, l->text(), scale, true);
        ASSERT_GE(in.top, 0) << at << name;
        EXPECT_EQ(in.bottom - in.top, whole.bottom - whole.top) << at << name << ": rows " << in.top << "–" << in.bottom;
      }
    }
  }
}

TEST_F(Classroom, SmallerPoints) {
  // Reset clears the preset's name.
  p().cmbOrbit->setCurrentIndex(2);
  app.choosePreset(2);
  p().cmdReset->click();
  EXPECT_EQ(p().cmbOrbit->currentText(), "-----");
  // Without a viewer, one message names every document.
  launcher.succeed = false;
  p().cmdExplan->click();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text.rfind("文書を開けませんでした。", 0), 0U);
  EXPECT_EQ(std::count(dialogs.messages[0].text.begin(), dialogs.messages[0].text.end(), '\n'), 4);
  // The flight log says where it went.
  dialogs.messages.clear();
  launch();
  countdown();
  t().tmrTrace_Timer();
  const std::string log = (folder / "log.csv").string();
  dialogs.saveAnswer = log;
  in().saveFlightLog();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "飛行記録を " + log + " に保存しました。");
  // Option captions are as large as the value labels.
  EXPECT_GE(t().optStage2[0]->font().pointSizeF(), 8.25);
  EXPECT_LE(QFontMetrics(t().optStage2[0]->font()).horizontalAdvance(t().optStage2[0]->text()) + 16, 56);
}

TEST(SecondCopy, SaysSoOffersTheRunningOneAndNeverFalsely) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("q7_copy_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const QString folder = QString::fromStdString(dir.string());
  test::RecordingDialogs dialogs;
  int fronted = 0;
  {
    RunningCopy first;
    EXPECT_FALSE(RunningCopy::secondCopyLeaves(first, folder, dialogs)) << "the first copy runs";
    EXPECT_TRUE(dialogs.questions.empty());
    first.listen([&fronted] { ++fronted; });
    RunningCopy second;
    dialogs.confirmAnswer = true;
    EXPECT_TRUE(RunningCopy::secondCopyLeaves(second, folder, dialogs));
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(dialogs.questions[0].text.rfind("このフォルダーでは Q7 SAT がすでに動いています。", 0), 0U);
    QTRY_COMPARE(fronted, 1);
    // Declined: it ends without calling.
    dialogs.confirmAnswer = false;
    RunningCopy third;
    EXPECT_TRUE(RunningCopy::secondCopyLeaves(third, folder, dialogs));
    QTest::qWait(50);
    EXPECT_EQ(fronted, 1);
  }
  // The first has ended: a new copy runs, and no one answers a call.
  dialogs.questions.clear();
  RunningCopy next;
  EXPECT_FALSE(RunningCopy::secondCopyLeaves(next, folder, dialogs));
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_FALSE(RunningCopy::callFront(folder, 200));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace q7
