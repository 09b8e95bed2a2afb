#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QAction>
#include <QCheckBox>
#include <QList>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <string>

#include "platform/qt/PictureBox.h"
#include "platform/Dialogs.h"
#include "trace/flight.h"
#include "trace/flight_run.h"
#include "trace/orbit.h"
#include "trace/tick.h"
#include "elements/elements.h"

namespace q7 {

/// What the trace window asks of the application around it.
class TraceHost {
 public:
  virtual Flight& flight() = 0;
  virtual Dialogs& dialogs() = 0;
  /// One timer event of the flight, drawn.
  virtual void traceTick() = 0;
  /// The flight's window has closed: the first stage is free again and the
  /// flight's windows go.
  virtual void enableFirstStageControls() = 0;
  virtual void unloadFlightWindows() = 0;
  virtual void quit() = 0;
  virtual void showSatView() = 0;
  virtual void showZoom() = 0;
  /// The commands of the window's context menu and keys.
  virtual QList<QAction*> traceContextActions() const = 0;
  /// The window became the active window.
  virtual void traceActivated() {}

 protected:
  ~TraceHost() = default;
};

/// The trace window: one flight on the world map, the 3D and the 2D view,
/// with the running values, the countdown and the fire-point options.
class frmTrace : public QDialog {
  Q_OBJECT

 public:
  explicit frmTrace(TraceHost& app, QWidget* parent = nullptr);

  void cmdStart_Click();
  void tmrCD_Timer();
  void cmdStop_Click();
  void cmdClose_Click();
  void cmdQuit_Click();
  void optStage2_Click(int index);
  void cmdSatView_Click();
  void cmd3DZoom_Click();
  void tmrTrace_Timer();

  /// Fits the window into a free area of the screen (logical px): its
  /// design size, or scrolling when that does not fit.
  void fitTo(const QRect& free, QSize frame);

  /// Sets the five fire-point options off and blue.
  void resetOptions();
  /// The velocity and gravity arrows over the 2D view (drawn above the
  /// picture, never into it).
  void showArrows(const OrbitArrows& arrows, bool visible);

  /// Shows the time warp factor in the title and above the time while it
  /// is not 1.
  void showWarp(int factor);

  /// The keyboard for the flight: this window active, on start. For a
  /// double-click's length, `launcher` coming back to the front (the second
  /// click of a double-clicked OK lands on it, greyed) hands it back here.
  void takeKeyboardFrom(QWidget* launcher);

  /// A flight opens: the launch's speeds, the timer's interval, the
  /// fire-point options off; start, close and quit are the buttons to press.
  void openFlight(const std::string& iv, const std::string& rv, int intervalMs);
  /// The speeds after a burn (a burn without speed texts leaves them).
  void showSpeeds(const std::string& iv, const std::string& rv);
  /// The markers of the satellite on the map: shown for an ellipse only.
  void showMapMarkers(bool ellipse);
  /// The satellite's markers on the maps and in the 3D view drawn full in
  /// sunlight, faint in the Earth's shadow.
  void showInSunlight(bool lit);
  /// The orbit's elements after a leg opened.
  void showElements(const ElementTexts& e);
  /// The running values of a tick, the sub-satellite point included.
  void showRunning(const TraceTexts& texts);
  /// One point of the path on the map, the 3D and the 2D view; `centre` is
  /// the 3D view's centre pixel, where the radius line starts.
  void plot(const OrbitPlot& plot, double centre);
  /// The burn point is reached: the run waits for the further stage.
  void pauseForBurn();
  /// The run goes on after the further stage (fired or cancelled): the
  /// options off, stop with the keyboard, the timer running.
  void resumeRun();

  /// Shows a value in one of the value boxes, whole (a long value in a
  /// smaller font, and in the tooltip).
  void showValue(QLineEdit* box, const std::string& text);
  /// The leg's turning rates (driftTexts) on the 2D view; hidden when empty.
  void showDrift(const std::string& node, const std::string& perigee);

  PictureBox* picMap;
  Shape* shaMap;
  Shape* shaMap2;
  QLabel* lblLatitude;
  QLabel* lblLongitude;
  QLabel* lblCD;
  PictureBox* picMapR;
  Shape* shaMapR;
  QLabel* lblLatitudeR;
  QLabel* lblLongitudeR;

  PictureBox* pic3D;
  LineItem* linR;
  Shape* shaOO;
  Shape* shaMH;
  Shape* sha3D;
  QLabel* lbl3D;
  PictureBox* pic2D;
  Shape* sha2D;
  QLabel* lbl2D;
  /// Legend of the velocity and gravity arrows.
  QLabel* lblArrows;
  /// The time warp factor while it is not 1.
  QLabel* lblWarp;
  /// The turning rates of the plane and the perigee while the leg feels
  /// the Earth's flattening.
  QLabel* lblDrift;

  QLineEdit* txtVelocity;
  QLineEdit* txtAltitude;
  QLineEdit* txtR;
  QLineEdit* txtAngle;
  QLineEdit* txtINC;
  QLineEdit* txtLAN;
  QLineEdit* txtE;
  QLineEdit* txtA;
  QLineEdit* txtB;
  QLineEdit* txtL;
  QLineEdit* txtQ;
  QLineEdit* txtPER;
  QLineEdit* txtTime;
  std::array<QLineEdit*, 3> txtT;
  QLineEdit* txtPeriod;
  std::array<QLineEdit*, 3> txtP;
  QLineEdit* txtIV;
  QLineEdit* txtRV;
  QLineEdit* txtFPA;
  QLineEdit* txtAZM;

  std::array<QRadioButton*, 5> optStage2;
  QCheckBox* chkRange;
  QCheckBox* chkShrink;
  QPushButton* cmdSatView;
  QPushButton* cmd3DZoom;
  QPushButton* cmdStart;
  QPushButton* cmdStop;
  QPushButton* cmdClose;
  QPushButton* cmdQuit;
  QTimer* tmrCD;
  QTimer* tmrTrace;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setOptionColour(int index, QColor colour);
  /// Lays the legend, the arrows' scale and the warp out over the 2D view
  /// in their present fonts and texts, none over another.
  void placeViewNotes();
  /// Shaft and head strokes of the velocity (0–2) and gravity (3–5) arrows.
  std::array<LineItem*, 6> arrows_{};
  QLabel* arrowScale_ = nullptr;  ///< the arrows' scale, said on the view while they show

  TraceHost& app_;
  const QFont valueFont_;  ///< the value boxes' design font, built once: they are set at every tick
  bool inTick_ = false;
  QPointer<QWidget> launcher_;    ///< the window the flight was launched from
  QElapsedTimer sinceLaunch_;     ///< how long ago it handed the keyboard over
};

}  // namespace q7
