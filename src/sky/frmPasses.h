#pragma once
#include <QCheckBox>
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
#include <string>
#include <thread>
#include <vector>

#include "platform/Dialogs.h"
#include "sky/passes.h"

namespace q7 {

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

 protected:
  ~PassesHost() = default;
};

/// 「見える時刻」: when the shown satellites pass over the observer in the
/// next days (rise, highest point and set in Japan Standard Time, the
/// directions, the highest elevation, whether the eye can see it), and the
/// selected pass on a sky chart that can be saved as a one-page PDF to take
/// outside. The search runs beside the window with a progress bar.
class frmPasses : public QWidget {
  Q_OBJECT

 public:
  explicit frmPasses(PassesHost& host, QWidget* parent = nullptr);
  ~frmPasses() override;

  /// Starts the search for the shown satellites from now.
  void find();
  /// True while a search runs.
  bool searching() const { return worker_.joinable(); }
  /// Waits for a running search to end and shows its result (for tests and
  /// the window's closing).
  void finishSearch();

  /// The chart of the selected pass, `size` px square.
  QImage chartImage(int size) const;
  /// Writes the list and the selected pass's chart as a one-page PDF; the
  /// failure's message, "" when written.
  std::string savePdf(const std::string& path) const;

  enum Column { ColName, ColRise, ColRiseDir, ColTop, ColTopElevation, ColTopDir, ColSet, ColSetDir, ColSeen,
                ColumnCount };

  QLabel* lblObserver;
  QPushButton* cmdObserver;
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

 private:
  struct Row {
    size_t set = 0;
    Pass pass;
  };
  void showObserver();
  void searchDone();
  void fillRows();
  void showChart();
  void cmdSavePdf_Click();
  /// The chart of one pass drawn in a square.
  void paintChart(class QPainter& p, const QRectF& square, const Row* row) const;
  std::vector<std::string> rowTexts(const Row& r) const;

  PassesHost& host_;
  Observer observer_;
  SkyTime from_;
  std::vector<MeanElements> sets_;
  std::vector<PassList> found_;
  std::vector<Row> rows_;
  std::thread worker_;
  std::atomic<size_t> done_{0};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::vector<PassList> result_;
};

}  // namespace q7
