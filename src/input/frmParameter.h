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
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "state/SimState.h"
#include "state/init.h"

namespace q7 {

/// What the first-stage window asks of the application around it.
class ParameterHost {
 public:
  virtual SimState& state() = 0;
  virtual Dialogs& dialogs() = 0;
  /// The default launch back in the state and the boxes.
  virtual void init() = 0;
  /// The view point window, opened on the checked entries.
  virtual void showViewPoint() = 0;
  virtual void firstStageOK() = 0;
  virtual void showAbout() = 0;
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  virtual void choosePreset(int item) = 0;
  virtual void showAzimuth() = 0;
  virtual void showElevation() = 0;
  virtual void openDocuments(const std::vector<std::string>& paths) = 0;
  virtual bool flightOpen() const = 0;

 protected:
  ~ParameterHost() = default;
};

/// The first-stage parameter window: where the satellite starts, how the first
/// stage sends it off and from where the globe is seen.
class frmParameter : public QDialog {
  Q_OBJECT

 public:
  explicit frmParameter(ParameterHost& app, QWidget* parent = nullptr);

  /// The texts of the entry boxes as typed.
  ParameterEntries entries() const;
  /// Puts texts into the entry boxes.
  void setEntries(const ParameterEntries& e);
  /// The preset box names no preset ("-----"): its values are not a preset's.
  void clearPresetName();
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
  /// Least height of the menu bar (px).
  static constexpr int kMenuHeight = 22;
  /// Makes the menu bar as wide and high as its menus need in the font at
  /// hand (after menus were added): the window grows by that, the design
  /// area keeps its size below the bar and a notice line.
  void fitMenuBar();
  /// The notice line under the menu bar: during a flight it says that the
  /// boxes are for the next launch.
  void showFlightNotice(bool flying);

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
  ParameterHost& app_;
  QMenuBar* menuBar_ = nullptr;
  QLabel* lblNotice_ = nullptr;
};

}  // namespace q7
