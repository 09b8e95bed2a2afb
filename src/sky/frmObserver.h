#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

#include "platform/Dialogs.h"
#include "sky/passes.h"

namespace q7 {

/// The observer remembered in the settings (observer_lat, observer_lon,
/// observer_height, decimal degrees and km); Tokyo when none is stored or the
/// stored one cannot be used.
Observer storedObserver();
/// Stores the observer; the failure's message, "" when stored.
std::string storeObserver(const Observer& o);

/// 「観測地」: where the class watches from, as a place of the list or typed in
/// degrees, minutes and seconds; OK checks and stores it.
class frmObserver : public QDialog {
  Q_OBJECT

 public:
  frmObserver(Dialogs& dialogs, QWidget* parent = nullptr);

  /// The observer the boxes show, or "" and the reason they cannot be used.
  bool read(Observer& o, std::string& why) const;
  void show(const Observer& o);

  QComboBox* cboPlace;
  std::array<QLineEdit*, 3> txtLatitude;
  std::array<QLineEdit*, 3> txtLongitude;
  QLineEdit* txtHeight;
  QLabel* lblNote;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 signals:
  /// OK stored a new observer.
  void observerChanged();

 private:
  void cmdOK_Click();
  Dialogs& dialogs_;
};

}  // namespace q7
