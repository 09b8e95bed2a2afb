#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/qt/PictureBox.h"

namespace q7 {

class Q7App;

/// The view point window: the globe seen from the view point; each click on
/// the picture turns the view 5 degrees east.
class frmVPoint : public QWidget {
  Q_OBJECT

 public:
  explicit frmVPoint(Q7App& app, QWidget* parent = nullptr);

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
  Q7App& app_;
};

}  // namespace q7
