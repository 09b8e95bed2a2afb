#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/PictureBox.h"
#include "trace/orbit.h"

namespace q7 {

class Flight;

/// The Earth as seen from the satellite, with its radio coverage.
class frmSatView : public QDialog {
  Q_OBJECT

 public:
  explicit frmSatView(Flight& flight, QWidget* parent = nullptr);
  void cmdClose_Click();

  PictureBox* picSatView;
  Shape* shaOO;
  Shape* shaMH;
  QLabel* lblSatVelocity;
  QLabel* lblSatAltitude;
  QPushButton* cmdClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Escape closes the window as its close button does.
  void reject() override;

 private:
  Flight& flight_;
};

/// A close-up of the Earth from the view point, with the satellite, its
/// radius vector, its projection and its radio coverage.
class frm3DZoom : public QDialog {
  Q_OBJECT

 public:
  explicit frm3DZoom(Flight& flight, QWidget* parent = nullptr);
  void cmdClose_Click();
  /// The satellite at one point of the path (hidden behind the Earth);
  /// `centre` is the view's centre pixel, where the radius line starts.
  void plot(const OrbitPlot& plot, double centre);
  /// The satellite's projection on the globe: a black dot.
  void drawProjection(double x, double y);

  PictureBox* pic3DZoom;
  Shape* sha3Z;
  LineItem* linR;
  Shape* shaOO;
  Shape* shaMH;
  QLabel* lblRArea;
  QLabel* lblARatio;
  QPushButton* cmdClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Escape closes the window as its close button does.
  void reject() override;

 private:
  Flight& flight_;
};

}  // namespace q7
