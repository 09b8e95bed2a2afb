#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "lesson/lesson.h"

namespace q7 {

class Q7App;

/// The lesson window: the student picks a lesson and types a name; each
/// step puts a launch into the first-stage window (or asks for one), takes
/// the prediction, and when the program knows the answer shows it beside the
/// prediction with the explanation. At the end: the score and a results
/// file for the teacher.
class frmLesson : public QWidget {
  Q_OBJECT

 public:
  frmLesson(Q7App& app, std::string lessonsFolder, std::string resultsFolder, QWidget* parent = nullptr);

  /// Reads the lessons folder again and lists what it found.
  void reload();
  void cmdStart_Click();
  void cmdPredict_Click();
  void cmdNext_Click();
  /// An orbit was decided in the program.
  void orbitDecided(const SimState& s, int stage, bool collided);

  const std::vector<Lesson>& lessons() const { return lessons_; }
  const std::string& resultsPath() const { return resultsPath_; }
  int score() const { return score_; }

  QLineEdit* txtName;
  QListWidget* lstLessons;
  QLabel* lblErrors;
  QPushButton* cmdStart;
  QLabel* lblStep;
  QLabel* lblQuestion;
  QLineEdit* txtPrediction;
  QComboBox* cmbChoice;
  QLabel* lblUnit;
  QPushButton* cmdPredict;
  QLabel* lblStatus;
  QLabel* lblResult;
  QPushButton* cmdNext;

 private:
  void showStep();
  void finish();
  const LessonStep& step() const;

  Q7App& app_;
  std::string lessonsFolder_;
  std::string resultsFolder_;
  std::vector<Lesson> lessons_;
  int lesson_ = -1;
  size_t step_ = 0;
  bool waiting_ = false;
  std::string prediction_;
  std::vector<ResultRow> rows_;
  int score_ = 0;
  std::string resultsPath_;
};

}  // namespace q7
