#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Dialogs.h"
#include "sky/passes.h"
#include "sky/passtexts.h"
#include "state/SimState.h"

namespace q7 {

/// The standard set the program wrote for the flight's present stage.
struct OwnStageSet {
  std::optional<MeanElements> set;  ///< none when none was written for this orbit
  bool pending = false;             ///< still being fitted: its files are not written yet
};

/// What the passes window asks of the application around it.
class PassesHost {
 public:
  virtual Dialogs& dialogs() = 0;
  /// The element sets of the satellites shown beside the flight.
  virtual std::vector<MeanElements> shownSets() = 0;
  /// Now (UTC).
  virtual SkyTime passesNow() const = 0;
  /// Opens the observer window; true when a new observer was stored.
  virtual bool chooseObserver() = 0;
  /// The student's satellite while a flight is open: the flight's state and
  /// its moment (the launch's + the time flown); false without a flight.
  virtual bool ownFlight(SimState& s, SkyTime& moment) = 0;
  /// The standard set the program wrote for the flight's present stage,
  /// or that it is still being fitted.
  virtual OwnStageSet ownStandardSet() = 0;

 protected:
  ~PassesHost() = default;
};

/// 「見える時刻」: when the shown satellites, or the student's own, pass over the observer in the
/// next days (rise, highest point and set in Japan Standard Time, the
/// directions, the highest elevation, whether the eye can see it), and the
/// selected pass on a sky chart that can be saved as a one-page PDF to take
/// outside. The search runs beside the window with a progress bar.
class frmPasses : public QWidget {
  Q_OBJECT

 public:
  explicit frmPasses(PassesHost& host, QWidget* parent = nullptr);
  ~frmPasses() override;

  /// What the search is for: the real satellites shown, or while a flight
  /// is open the student's own satellite, flown as the program flies it or
  /// by SGP4 from its standard set.
  enum Subject { ShownSatellites, OwnFlight, OwnStandardSet };
  /// Offers the student's satellite while a flight is open (the choice
  /// falls back to the shown satellites when the flight ends).
  void syncSubjects();
  /// Starts the search for the chosen satellites: the shown ones from now,
  /// the student's from the flight's moment.
  void find();
  /// True while a search runs, or waits for the student's standard set.
  bool searching() const { return worker_.joinable() || waitingForSet_; }
  /// Waits for a running search to end and shows its result (for tests and
  /// the window's closing).
  void finishSearch();
  /// The search timer: the progress of a running search, or whether the
  /// standard set the search waits for has been written.
  void tmrSearch_Timer();

  /// The chart of the selected pass, `size` px square.
  QImage chartImage(int size) const;
  /// Writes the list and the selected pass's chart as a one-page PDF; the
  /// failure's message, "" when written.
  std::string savePdf(const std::string& path) const;


  /// The list's columns: the core's pass row.
  enum Column { ColName = kPassName, ColRise = kPassRise, ColRiseDir = kPassRiseDir, ColTop = kPassTop,
                ColTopElevation = kPassTopElevation, ColTopDir = kPassTopDir, ColSet = kPassSet,
                ColSetDir = kPassSetDir, ColSeen = kPassSeen, ColumnCount = kPassColumns };

  QLabel* lblObserver;
  QPushButton* cmdObserver;
  QComboBox* cboSatellite;
  QSpinBox* spnDays;
  QSpinBox* spnMinElevation;
  QCheckBox* chkVisibleOnly;
  QPushButton* cmdFind;
  QPushButton* cmdStop;
  QProgressBar* prgSearch;
  QTableWidget* grdPasses;
  QListWidget* lstNotes;
  QLabel* picChart;
  QPushButton* cmdSavePdf;
  QPushButton* cmdClose;
  QTimer* tmrSearch;

 protected:
  void closeEvent(QCloseEvent* e) override;
  /// Enter presses the focused button, else 調べる (the list keeps its
  /// rows: Enter there does nothing); Esc closes the window.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct Row {
    size_t set = 0;
    Pass pass;
  };
  void showObserver();
  void searchDone();
  /// The student's standard set is still being fitted: the search starts
  /// once it is written (or the student stops waiting).
  void waitForOwnSet();
  void stopWaitingForOwnSet();
  void fillRows();
  void showChart();
  void cmdSavePdf_Click();
  /// The chart of one pass drawn in a square.
  void paintChart(class QPainter& p, const QRectF& square, const Row* row) const;
  PassTarget targetOf(size_t index) const;

  PassesHost& host_;
  Observer observer_;
  SkyTime from_;
  Subject subject_ = ShownSatellites;
  std::vector<MeanElements> sets_;
  std::vector<std::string> names_;
  /// The flown path's target when the subject is the flight.
  PassTarget flown_;
  std::vector<PassList> found_;
  std::vector<Row> rows_;
  std::thread worker_;
  std::atomic<size_t> done_{0};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  bool waitingForSet_ = false;
  std::vector<PassList> result_;
};

}  // namespace q7
