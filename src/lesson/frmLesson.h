#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/lesson_run.h"
#include "platform/Dialogs.h"
#include "state/SimState.h"
#include "state/helpers.h"
#include "lesson/results.h"

namespace q7 {

class frmParameter;

/// What the lesson window asks of the application around it.
class LessonHost {
 public:
  virtual const SimState& state() const = 0;
  virtual Dialogs& dialogs() = 0;
  virtual const Clock& clock() const = 0;
  /// The first-stage window, whose boxes a step's launch fills.
  virtual frmParameter& parameterWindow() = 0;
  virtual void choosePreset(int item) = 0;
  virtual bool flightOpen() const = 0;
  /// Closes the open flight as its close button does.
  virtual void closeFlight() = 0;
  /// Brings the open flight's window to the front.
  virtual void raiseFlight() = 0;
  /// The program is ending: windows closing now are not the student's doing.
  virtual bool quitRequested() const = 0;

 protected:
  ~LessonHost() = default;
};
class frmParameter;

/// The lesson window: the student picks a lesson and types a name; each
/// step puts a launch into the first-stage window, takes the prediction
/// before the flight (a find step: every OK is a try), and when the program
/// knows the answer shows it beside the prediction with the explanation. At
/// the end: the score and a results file for the teacher.
class frmLesson : public QWidget {
  Q_OBJECT

 public:
  frmLesson(LessonHost& app, std::string lessonsFolder, std::string resultsFolder, QWidget* parent = nullptr);
  ~frmLesson() override;

  /// Reads the lessons folder again and lists what it found; the running
  /// lesson goes on as it was read when it started.
  void reload();
  void cmdStart_Click();
  void cmdPredict_Click();
  void cmdNext_Click();
  /// A find step: the student stops searching and sees the answer.
  void cmdGiveUp_Click();
  /// Puts the step's launch in again (closing the flight) to start over.
  void cmdRestart_Click();
  /// After a failed save: the same folder again, or one the student picks.
  void cmdSave_Click();
  void cmdSaveAs_Click();
  /// The teacher's list: lessons that cannot be read, shipped updates.
  void cmdErrors_Click();
  /// The teacher's check of every lesson file.
  void cmdCheck_Click();
  /// Puts a waiting launch in once the flight it waited for is closed.
  void tmrLesson_Timer();
  /// An orbit was decided in the program.
  void orbitDecided(const SimState& s, int stage, bool collided);
  /// The open flight reached its armed burn point.
  void burnReached(const SimState& s);
  /// The first-stage OK is about to fly: false holds it back.
  bool firstStageOK();
  /// The program quits: a lesson under way says where its results are.
  void programQuits();

  const std::vector<Lesson>& lessons() const { return lessons_; }
  const std::string& resultsPath() const { return resultsPath_; }
  /// ○ steps of the lesson under way, or of the last one.
  int score() const { return run_ ? run_->score() : lastScore_; }
  /// A lesson is under way.
  bool running() const;
  /// The lesson under way (nothing between lessons).
  const std::optional<LessonRun>& run() const { return run_; }
  /// The step waits for a flight (a prediction was made, or a find step).
  bool waitingForFlight() const { return running() && run_->phase() == LessonRun::Phase::Flying; }

  QLineEdit* txtName;
  QListWidget* lstLessons;
  QPushButton* cmdErrors;
  QPushButton* cmdStart;
  QPushButton* cmdCheck;
  QLabel* lblStep;
  QLabel* lblQuestion;
  QLineEdit* txtPrediction;
  QComboBox* cmbChoice;
  QLabel* lblUnit;
  QPushButton* cmdPredict;
  QLabel* lblStatus;
  QListWidget* lstTries;
  QPushButton* cmdGiveUp;
  QPushButton* cmdRestart;
  QLabel* lblResult;
  /// Holds lblResult: a verdict with a long explanation scrolls.
  QScrollArea* scrResult;
  QPushButton* cmdSave;
  QPushButton* cmdSaveAs;
  QPushButton* cmdNext;
  QTimer* tmrLesson;
  /// The teacher's list and check, in a window of their own (built on first use).
  QDialog* frmTeacher = nullptr;
  QPlainTextEdit* txtTeacher = nullptr;

 protected:
  /// The frame's close during a lesson asks whether to end it.
  void closeEvent(QCloseEvent* event) override;
  /// Watches, while a verdict waits for it, for the flight's window to come
  /// up: the window manager puts a new window on top.
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// The flight's window is up and has the keyboard: the window manager
  /// has put it where it goes.
  static bool flightActive();

 private:
  void showStep();
  void applyLaunch();
  void putLaunch(const LessonStep& s);
  void showNews(const LessonNews& news);
  void showDone(const std::string& text);
  /// What the student does next in this step, in a sentence.
  std::string nextAction() const;
  void focusPrediction();
  /// A first-stage search: the keyboard to the box of the value to change.
  void focusFreeValue();
  void finish();
  /// Writes the scored rows so far (a new file at the first, the same file after).
  void store();
  void showSaved();
  void save(const std::string& folder, const std::string& name, bool fresh);
  /// Where the results are, in a sentence.
  std::string whereResults() const;
  void showTeacher(const QString& title, const std::vector<std::string>& lines);
  void closeFlight();
  std::string when() const;
  std::string timeText() const;

  LessonHost& app_;
  /// The window whose OK the lesson holds back while a prediction is due.
  QPointer<frmParameter> parameter_;
  std::string lessonsFolder_;
  std::string resultsFolder_;
  std::vector<Lesson> lessons_;
  std::vector<std::string> teacherLines_;
  std::optional<LessonRun> run_;
  /// The results file's lines not yet on the disk (a save failed).
  std::vector<std::string> unsaved_;
  bool saveFailed_ = false;
  std::string saveMessage_;
  std::string summary_;
  std::string resultsPath_;
  int lastScore_ = 0;
};

/// 学習 → 結果の集計…: asks for results files and for where the class table
/// goes, and writes it.
void summarizeClassResults(Dialogs& dialogs, const std::string& folder);

}  // namespace q7
