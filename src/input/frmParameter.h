#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <array>
#include <functional>
#include <vector>

#include "state/init.h"

namespace q7 {

class Q7App;

/// The first-stage parameter window: where the satellite starts, how the first
/// stage sends it off and from where the globe is seen.
class frmParameter : public QDialog {
  Q_OBJECT

 public:
  explicit frmParameter(Q7App& app, QWidget* parent = nullptr);

  /// The texts of the entry boxes as typed.
  ParameterEntries entries() const;
  /// Puts texts into the entry boxes.
  void setEntries(const ParameterEntries& e);
  /// Puts a whole launch in: the position and first-stage boxes from `e`,
  /// both check boxes cleared; the view point boxes stay.
  void setLaunch(const ParameterEntries& e);
  /// Asked first when OK is pressed: false holds the launch back (the
  /// guard tells the user why).
  std::function<bool()> beforeOK;

  /// Reads and checks the entries into the state: 0 valid, 1 rejected (its
  /// message shown).
  std::int16_t para_chk();

  /// The menu bar above the window's design area, made on first use: the
  /// window grows by its height and every control keeps its place in the
  /// area below it.
  QMenuBar* menuBar();
  /// Height of the menu bar (px).
  static constexpr int kMenuHeight = 22;

  /// Every box that takes a number.
  std::vector<QLineEdit*> numberBoxes() const;
  /// Sizes the open preset list to its longest name.
  void fitPresetList();

  // Handlers.
  void chkQV_Click();
  void cmdReset_Click();
  void cmdConfirm_Click();
  void cmdOK_Click();
  void cmdVersion_Click();
  void cmbOrbit_Click(int item);
  void cmdAzimuth_Click();
  void cmdElevation_Click();
  void cmdHelp_Click();
  void cmdExplan_Click();
  void cmdQuit_Click();

  QGroupBox* fraLocation;
  QLabel* lblLatitude;
  std::array<QLineEdit*, 3> txtLatitude;
  QLabel* lblLongitude;
  std::array<QLineEdit*, 3> txtLongitude;
  QLabel* lblAltitude;
  QLineEdit* txtAltitude;
  QComboBox* cmbOrbit;

  QGroupBox* fraStage1;
  QLabel* lblVelocity;
  QLineEdit* txtVelocity;
  QLabel* lblAzimuth;
  QLineEdit* txtAzimuth;
  QPushButton* cmdAzimuth;
  QLabel* lblElevation;
  QLineEdit* txtElevation;
  QPushButton* cmdElevation;
  QCheckBox* chkQV;
  QCheckBox* chkTLE;

  QGroupBox* fraView;
  QLabel* lblVLatitude;
  std::array<QLineEdit*, 3> txtVLatitude;
  QLabel* lblVLongitude;
  std::array<QLineEdit*, 3> txtVLongitude;

  QPushButton* cmdExplan;
  QPushButton* cmdConfirm;
  QPushButton* cmdReset;
  QPushButton* cmdOK;
  QPushButton* cmdHelp;
  QPushButton* cmdVersion;
  QPushButton* cmdQuit;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  /// Keeps keys and the wheel on the closed preset list from applying a
  /// preset: only a pick from the opened list does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Q7App& app_;
  QMenuBar* menuBar_ = nullptr;
};

}  // namespace q7
