#pragma once
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sky/sky.h"
#include "platform/qt/PictureBox.h"
#include "platform/Dialogs.h"

namespace q7 {

/// What the satellites window asks of the application around it.
class SatellitesHost {
 public:
  virtual Dialogs& dialogs() = 0;
  /// The moment the satellites are shown at: the flight's while one is
  /// open, else now.
  virtual SkyTime skyMoment() const = 0;
  virtual bool skyFlying() const = 0;
  /// The user asks for another file.
  virtual void chooseSatelliteFile() = 0;
  /// Satellites were loaded, shown or hidden: the views draw them anew.
  virtual void skyChanged() = 0;
  /// The list was emptied: its file is not opened again by itself.
  virtual void forgetSatelliteFile() = 0;
  /// A read the window began has ended: `ok` when its satellites are the
  /// ones shown now, false after its message or when it was stopped.
  virtual void satelliteFileRead(const std::string& path, bool ok) = 0;
  /// The showing window needs more room than it was placed in (the notes
  /// below the list, a read's progress, wider columns): the host places it
  /// anew from its design size (the property q7designSize).
  virtual void satellitesOutgrown() = 0;

 protected:
  ~SatellitesHost() = default;
};

/// The satellites window: real satellites read from a file of element sets,
/// one row each (name, number, epoch and age, period, perigee and apogee
/// heights, inclination, where it is now, a box to show or hide it), and the
/// entries of the file that could not be read. It holds the sky the views
/// draw.
class frmSatellites : public QWidget {
  Q_OBJECT

 public:
  explicit frmSatellites(SatellitesHost& host, QWidget* parent = nullptr);
  ~frmSatellites() override;

  /// Begins reading a file of element sets in place of the satellites
  /// shown. The file is read and its satellites made ready beside the
  /// window, which stays in use meanwhile and shows how far the read has
  /// come with a button to stop it; the host hears the end
  /// (satelliteFileRead). A read under way is stopped first.
  void openFile(const std::string& path);
  /// A read is under way.
  bool reading() const { return read_ != nullptr; }
  /// Stops the read under way; the satellites shown stay.
  void stopReading();
  /// The file shown ("" for none).
  const std::string& file() const { return file_; }

  /// Flies the satellites to the host's moment and updates the rows (only
  /// while the window shows).
  void refresh();

  Sky& sky() { return sky_; }
  /// Most satellites listed from one file; the rest are named as not read.
  static constexpr size_t kMaxListed = 10000;
  /// A file with more satellites than this opens with all of them hidden:
  /// the teacher picks the ones to show.
  static constexpr size_t kShownAtOpen = 30;
  /// A satellite's colour on the views, and beside its name in the list.
  static QColor colourOf(size_t index);
  /// The marks of one view as a picture box lays them over its picture:
  /// each satellite's lines and marker in its colour, with its name (its
  /// number when the set has none).
  static OverlayLayer layerOf(const Sky& sky, const std::vector<SkyMarks>& marks);

  /// Columns of the list.
  enum Column { ColShown, ColName, ColNumber, ColEpoch, ColAge, ColPeriod, ColPerigee, ColApogee, ColInclination,
                ColLatitude, ColLongitude, ColHeight, ColState, ColumnCount };

  QLabel* lblFile;
  QLabel* lblTime;
  QTableWidget* grdSatellites;
  QLabel* lblFaults;
  QListWidget* lstFaults;
  QPushButton* cmdOpen;
  QPushButton* cmdShowAll;
  QPushButton* cmdHideAll;
  QPushButton* cmdClear;
  QPushButton* cmdClose;
  /// How far a read has come, and the button that stops it (shown only
  /// while one is under way).
  QProgressBar* barRead;
  QPushButton* cmdStop;
  /// Moves the satellites on with the clock while no flight is open.
  QTimer* tmrNow;
  /// Follows a read under way.
  QTimer* tmrRead;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Read;
  /// The read under way has ended: its satellites shown, or its message.
  void readEnded();
  /// The list's buttons as the satellites shown and a read under way allow.
  void enableButtons();
  void fillRows();
  void updateRows();
  void setAllShown(bool shown);
  void setCell(int row, int column, const std::string& text);
  /// Width (px) a column needs for `text`.
  int textWidth(int column, const QString& text) const;
  /// Widens a column to a text that no longer fits.
  void fitColumn(int column, const QString& text);
  /// Width (px) at which every column shows: the columns' measured widths
  /// with the list's frame, its scroll bar and the window's margins.
  int widthForColumns() const;
  /// Takes the rows' and notes' new room: the design size widens to every
  /// column, and a showing window that has grown past its place, or is
  /// narrower than its columns wanted when it was placed, is placed anew.
  void fitToContents();
  /// Has the host place the window anew once the event under way is done.
  void placeAnew();

  SatellitesHost& host_;
  Sky sky_;
  std::string file_;
  /// The read under way (shared with the thread that reads), and that thread.
  std::shared_ptr<Read> read_;
  std::thread reader_;
  bool filling_ = false;
  /// The design width the window was last placed at, or sized to.
  int placedWidth_ = 0;
  /// A new place is asked for and not yet given.
  bool placing_ = false;
  /// Rows whose satellite was shown at the last update: a hidden one is
  /// cleared once, then left alone.
  std::vector<char> wasShown_;
};

}  // namespace q7
