#pragma once
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "platform/qt/PictureBox.h"

namespace q7 {

class Q7App;

/// The splash window with the galaxy, the program's name and the splash timer.
class frmLaunch : public QDialog {
  Q_OBJECT

 public:
  explicit frmLaunch(Q7App& app, QWidget* parent = nullptr);
  void tmrLaunch_Timer();

  PictureBox* picLaunch;
  QLabel* lblSatellite;
  QTimer* tmrLaunch;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Q7App& app_;
};

/// The splash window with the night sky and the square that counts the seconds.
class frmSatellite : public QDialog {
  Q_OBJECT

 public:
  explicit frmSatellite(Q7App& app, QWidget* parent = nullptr);

  PictureBox* picSatellite;
  Shape* shaCDWN;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Q7App& app_;
};

}  // namespace q7
