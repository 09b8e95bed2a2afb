#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "input/para_chk2.h"

namespace q7 {

class Q7App;

/// The further-stage window: the satellite's present speed and direction,
/// and the burn to fire at the armed point.
class frmParameter2 : public QDialog {
  Q_OBJECT

 public:
  explicit frmParameter2(Q7App& app, QWidget* parent = nullptr);

  Stage2Entries entries() const;
  std::int16_t para_chk2();

  void chkCircle_Click();
  void chkBQ_Click();
  void cmdCancel_Click();
  void cmdOK_Click();

  QGroupBox* fraCurrent;
  QLabel* lblVelocityC;
  QLineEdit* txtVelocityC;
  QLabel* lblAzimuthC;
  QLineEdit* txtAzimuthC;
  QLabel* lblElevationC;
  QLineEdit* txtElevationC;
  QGroupBox* fraNew;
  QLabel* lblVelocityN;
  QLineEdit* txtVelocityN;
  QLabel* lblAzimuthN;
  QLineEdit* txtAzimuthN;
  QLabel* lblElevationN;
  QLineEdit* txtElevationN;
  QCheckBox* chkCircle;
  QCheckBox* chkBQ;
  QCheckBox* chkTLE;
  QPushButton* cmdCancel;
  QPushButton* cmdOK;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void setBurnBoxesEnabled(bool on);
  Q7App& app_;
  bool done_ = false;
};

}  // namespace q7
