#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson.h"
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
  /// The first-stage OK is about to fly: false holds it back.
  bool firstStageOK();

  const std::vector<Lesson>& lessons() const { return lessons_; }
  const std::string& resultsPath() const { return resultsPath_; }
  int score() const { return score_; }
  /// The step waits for a flight (a prediction was made, or a find step).
  bool waitingForFlight() const { return phase_ == Phase::Flying; }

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
  QPushButton* cmdSave;
  QPushButton* cmdSaveAs;
  QPushButton* cmdNext;
  QTimer* tmrLesson;
  /// The teacher's list and check, in a window of their own (built on first use).
  QDialog* frmTeacher = nullptr;
  QPlainTextEdit* txtTeacher = nullptr;

 private:
  enum class Phase { Idle, Predicting, Flying, Done };
  void showStep();
  void applyLaunch();
  void putLaunch(const LessonStep& s);
  void scoreStep(const OrbitOutcome& o);
  void findTry(const OrbitOutcome& o);
  void showDone(const std::string& text);
  void finish();
  void save(const std::string& folder, const std::string& name);
  void showTeacher(const QString& title, const std::vector<std::string>& lines);
  void closeFlight();
  const LessonStep& step() const;
  /// The launch the step's flight starts from: its own, else the nearest
  /// earlier step's (a step that goes on with the same flight).
  const LessonStep* launchStep() const;
  std::string when() const;
  std::string timeText() const;
  void addRow(const StepResult& r, int tries, const std::string& found);

  LessonHost& app_;
  /// The window whose OK the lesson holds back while a prediction is due.
  QPointer<frmParameter> parameter_;
  std::string lessonsFolder_;
  std::string resultsFolder_;
  std::vector<Lesson> lessons_;
  std::vector<std::string> teacherLines_;
  std::optional<Lesson> running_;
  size_t step_ = 0;
  Phase phase_ = Phase::Idle;
  bool launchPending_ = false;
  std::string prediction_;
  /// The launch at the last first-stage OK, and that of the flight it made.
  ParameterEntries okLaunch_;
  bool okQV_ = false;
  std::optional<ParameterEntries> flightLaunch_;
  bool flightQV_ = false;
  struct Try {
    std::string typed;
    std::string launch;
    StepResult result;
  };
  std::vector<Try> tries_;
  std::vector<ResultRow> rows_;
  int score_ = 0;
  std::vector<std::string> unsaved_;
  std::string summary_;
  std::string resultsPath_;
};

/// 学習 → 結果の集計…: asks for results files and for where the class table
/// goes, and writes it.
void summarizeClassResults(Dialogs& dialogs, const std::string& folder);

}  // namespace q7
