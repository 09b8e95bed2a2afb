#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "input/para_chk2.h"

namespace q7 {

/// What the further-stage window asks of the application around it.
class FurtherStageHost {
 public:
  virtual SimState& state() = 0;
  virtual Dialogs& dialogs() = 0;
  /// OK, after the entries passed; the two check boxes as they stand.
  virtual void furtherStageOK(bool bqChecked, bool tleChecked) = 0;
  virtual void furtherStageCancel() = 0;

 protected:
  ~FurtherStageHost() = default;
};

/// The further-stage window: the satellite's present speed and direction,
/// and the burn to fire at the armed point.
class frmParameter2 : public QDialog {
  Q_OBJECT

 public:
  explicit frmParameter2(FurtherStageHost& app, QWidget* parent = nullptr);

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
  FurtherStageHost& app_;
  bool done_ = false;
};

}  // namespace q7
