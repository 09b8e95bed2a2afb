#pragma once
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "platform/qt/PictureBox.h"

namespace q7 {

/// The application that unloads an indicator once it has closed.
class IndicatorHost {
 public:
  virtual void indicatorClosed(QObject* window) = 0;

 protected:
  ~IndicatorHost() = default;
};

/// A compass with the launch azimuth as a red ray; closes itself after 3 s.
class frmAzimuth : public QDialog {
  Q_OBJECT

 public:
  explicit frmAzimuth(IndicatorHost& app, QWidget* parent = nullptr);
  /// Draws the ray for an azimuth in degrees (counter-clockwise from east).
  void draw(double azimuth);
  void tmrAzimuth_Timer();

  PictureBox* picAzimuth;
  Shape* shaAzimuth;
  QLabel* lblN;
  QLabel* lblE;
  QLabel* lblS;
  QLabel* lblW;
  QTimer* tmrAzimuth;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  IndicatorHost& app_;
};

/// The launch site on the Earth's rim with the elevation as a red ray;
/// closes itself after 3 s.
class frmElevation : public QDialog {
  Q_OBJECT

 public:
  explicit frmElevation(IndicatorHost& app, QWidget* parent = nullptr);
  /// Draws the ray for an elevation in degrees above the horizontal.
  void draw(double elevation);
  void tmrElevation_Timer();

  PictureBox* picElevation;
  Shape* shaElevation;
  LineItem* linElevation1;
  LineItem* linElevation2;
  QLabel* lbl00;
  QLabel* lbl90;
  QTimer* tmrElevation;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  IndicatorHost& app_;
};

}  // namespace q7
