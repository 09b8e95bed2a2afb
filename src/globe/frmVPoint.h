#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/Dialogs.h"
#include "platform/qt/PictureBox.h"
#include "state/SimState.h"

namespace q7 {

/// What the view point window asks of the application around it.
class ViewPointHost {
 public:
  virtual const SimState& state() const = 0;
  virtual Dialogs& dialogs() = 0;
  /// Draws the globe on a surface seen from (lat, lon), deg.
  virtual void drawGlobe(int surface, double lat, double lon) = 0;
  /// A checked view longitude (deg) set: into the state and the first-stage
  /// window's boxes as `texts`.
  virtual void setViewLongitude(double lon, const std::array<std::string, 3>& texts) = 0;
  virtual void viewPointClosed() = 0;

 protected:
  ~ViewPointHost() = default;
};

/// The view point window: the globe seen from the view point; each click on
/// the picture turns the view 5 degrees east.
class frmVPoint : public QWidget {
  Q_OBJECT

 public:
  explicit frmVPoint(ViewPointHost& app, QWidget* parent = nullptr);

  std::array<std::string, 3> longitudeTexts() const;

  void picVPoint_Click();
  void cmdSet_Click();
  void cmdReset_Click();
  void cmdClose_Click();

  PictureBox* picVPoint;
  QLabel* lblLongitude;
  std::array<QLineEdit*, 3> txtLongitude;
  QPushButton* cmdSet;
  QPushButton* cmdReset;
  QPushButton* cmdClose;
  QPlainTextEdit* txtComment;

  // Working values of the longitude check (deg).
  double vp_lon = 0;
  double vp_deg = 0;
  double vp_min = 0;
  double vp_sec = 0;
  std::int16_t vp_bad = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool checkLongitude();
  ViewPointHost& app_;
};

}  // namespace q7
