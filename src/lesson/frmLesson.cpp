#include "lesson/frmLesson.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cstdio>

#include "input/frmParameter.h"
#include "input/presets.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "shell/Q7App.h"

namespace q7 {

namespace {
constexpr QSize kClientSize{460, 560};

QString qs(const std::string& s) { return QString::fromStdString(s); }

QLabel* wrapped(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  return l;
}
}  // namespace

frmLesson::frmLesson(Q7App& app, std::string lessonsFolder, std::string resultsFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      app_(app),
      lessonsFolder_(std::move(lessonsFolder)),
      resultsFolder_(std::move(resultsFolder)) {
  setObjectName("frmLesson");
  setWindowTitle("Q7 SAT (lesson)");
  setFixedSize(kClientSize);
  setFont(designFont(kPGothic, 9, false));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(u8("名前"), this), 0, 0);
  txtName = new QLineEdit(this);
  txtName->setObjectName("txtName");
  top->addWidget(txtName, 0, 1);
  layout->addLayout(top);
  lstLessons = new QListWidget(this);
  lstLessons->setObjectName("lstLessons");
  lstLessons->setWordWrap(true);
  lstLessons->setMaximumHeight(130);
  layout->addWidget(lstLessons);
  lblErrors = wrapped(this, "lblErrors");
  lblErrors->setStyleSheet("color: #C00000;");
  layout->addWidget(lblErrors);
  cmdStart = designButton(this, "cmdStart", {}, "始める(&S)", "選んだレッスンを始める", font());
  layout->addWidget(cmdStart);
  lblStep = wrapped(this, "lblStep");
  layout->addWidget(lblStep);
  lblQuestion = wrapped(this, "lblQuestion");
  lblQuestion->setMinimumHeight(4 * lblQuestion->fontMetrics().lineSpacing());
  lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(lblQuestion);
  auto* row = new QHBoxLayout;
  txtPrediction = new QLineEdit(this);
  txtPrediction->setObjectName("txtPrediction");
  showNumbersHalfWidth(txtPrediction);
  cmbChoice = new QComboBox(this);
  cmbChoice->setObjectName("cmbChoice");
  lblUnit = new QLabel(this);
  lblUnit->setObjectName("lblUnit");
  cmdPredict = designButton(this, "cmdPredict", {}, "予想を決める(&P)", "この予想で確かめる", font());
  row->addWidget(txtPrediction);
  row->addWidget(cmbChoice);
  row->addWidget(lblUnit);
  row->addWidget(cmdPredict);
  layout->addLayout(row);
  lblStatus = wrapped(this, "lblStatus");
  lblStatus->setMinimumHeight(2 * lblStatus->fontMetrics().lineSpacing());
  lblStatus->setStyleSheet("color: #0B3DA0;");
  layout->addWidget(lblStatus);
  lblResult = wrapped(this, "lblResult");
  lblResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(lblResult, 1);
  cmdNext = designButton(this, "cmdNext", {}, "次へ(&N)", "次のステップへ", font());
  layout->addWidget(cmdNext);

  connect(cmdStart, &QPushButton::clicked, this, &frmLesson::cmdStart_Click);
  connect(cmdPredict, &QPushButton::clicked, this, &frmLesson::cmdPredict_Click);
  connect(cmdNext, &QPushButton::clicked, this, &frmLesson::cmdNext_Click);
  connect(txtPrediction, &QLineEdit::returnPressed, this, &frmLesson::cmdPredict_Click);
  for (QWidget* w : std::initializer_list<QWidget*>{txtPrediction, cmbChoice, lblUnit, cmdPredict, cmdNext}) {
    w->setVisible(false);
  }
  reload();
}

void frmLesson::reload() {
  std::vector<std::string> errors;
  lessons_ = readLessons(lessonsFolder_, errors);
  lstLessons->clear();
  for (const Lesson& l : lessons_) lstLessons->addItem(qs(l.title + " — " + l.description));
  if (!lessons_.empty()) lstLessons->setCurrentRow(0);
  std::string text;
  for (const std::string& e : errors) text += "読めないレッスン: " + e + "\n";
  if (lessons_.empty() && errors.empty()) text = "レッスンがありません（" + lessonsFolder_ + "）。";
  lblErrors->setText(qs(text));
  lblErrors->setVisible(!text.empty());
}

const LessonStep& frmLesson::step() const { return lessons_[static_cast<size_t>(lesson_)].steps[step_]; }

void frmLesson::cmdStart_Click() {
  if (txtName->text().trimmed().isEmpty()) {
    app_.dialogs().message("名前を入れてください。", MsgIcon::Error, "error");
    return;
  }
  const int row = lstLessons->currentRow();
  if (row < 0 || row >= static_cast<int>(lessons_.size())) {
    app_.dialogs().message("レッスンを選んでください。", MsgIcon::Error, "error");
    return;
  }
  lesson_ = row;
  step_ = 0;
  rows_.clear();
  score_ = 0;
  resultsPath_.clear();
  showStep();
}

void frmLesson::showStep() {
  const Lesson& l = lessons_[static_cast<size_t>(lesson_)];
  const LessonStep& s = step();
  lblStep->setText(qs(l.title + "　ステップ " + std::to_string(step_ + 1) + " / " + std::to_string(l.steps.size()) +
                      (s.kind == LessonStep::Kind::Predict ? "（予想）" : "（探す）")));
  lblQuestion->setText(qs(s.question));
  lblResult->clear();
  cmdNext->setVisible(false);
  prediction_.clear();
  // The launch is typed in for the student, as a preset would be: nothing
  // is checked yet.
  frmParameter& p = app_.parameterWindow();
  if (!s.preset.empty()) {
    for (int i = 0; i < p.cmbOrbit->count(); ++i) {
      if (p.cmbOrbit->itemText(i).toStdString() == s.preset) app_.choosePreset(i);
    }
  } else if (s.entries) {
    ParameterEntries e = *s.entries;
    const ParameterEntries now = p.entries();
    e.vlatitude = now.vlatitude;
    e.vlongitude = now.vlongitude;
    p.setEntries(e);
  }
  const bool predict = s.kind == LessonStep::Kind::Predict;
  const bool choice = predict && !s.choices.empty();
  txtPrediction->clear();
  txtPrediction->setVisible(predict && !choice);
  cmbChoice->clear();
  for (const std::string& c : s.choices) cmbChoice->addItem(qs(c));
  cmbChoice->setVisible(choice);
  lblUnit->setText(qs(s.unit));
  lblUnit->setVisible(predict && !choice);
  cmdPredict->setVisible(predict);
  waiting_ = !predict;
  const std::string when = s.stage == 1 ? "パラメータ画面の OK" : "第" + std::to_string(s.stage) + "段の OK";
  std::string status = predict ? "予想を入れて「予想を決める」を押しましょう。" : "値を入れて" + when + "を押しましょう。";
  if (s.stage == 1 && app_.flightOpen()) status += "（いまの飛行は軌道画面の close で閉じてから）";
  lblStatus->setText(qs(status));
  if (predict && !choice) txtPrediction->setFocus();
  layout()->activate();
}

void frmLesson::cmdPredict_Click() {
  if (lesson_ < 0 || waiting_ || step().kind != LessonStep::Kind::Predict) return;
  const LessonStep& s = step();
  if (s.choices.empty()) {
    const std::string typed = txtPrediction->text().toStdString();
    if (!isNumeric(typed)) {
      app_.dialogs().message("予想を数で入れてください。", MsgIcon::Error, "error");
      return;
    }
    prediction_ = typed;
  } else {
    prediction_ = cmbChoice->currentText().toStdString();
  }
  waiting_ = true;
  txtPrediction->setEnabled(false);
  cmbChoice->setEnabled(false);
  cmdPredict->setEnabled(false);
  const std::string when = s.stage == 1 ? "パラメータ画面の OK" : "第" + std::to_string(s.stage) + "段の OK";
  lblStatus->setText(qs("予想: " + prediction_ + " " + s.unit + "。" + when + "を押して確かめましょう。"));
}

void frmLesson::orbitDecided(const SimState& state, int stage, bool collided) {
  if (lesson_ < 0 || !waiting_ || stage != step().stage) return;
  waiting_ = false;
  const LessonStep& s = step();
  const StepResult r = checkStep(s, prediction_, outcomeOf(state, stage, collided));
  if (r.within) ++score_;
  const LocalDateTime now = app_.clock().now();
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  rows_.push_back({txtName->text().trimmed().toStdString(), lessons_[static_cast<size_t>(lesson_)].title,
                   static_cast<int>(step_) + 1, r, time});
  std::string text;
  if (s.kind == LessonStep::Kind::Predict) text += "予想: " + prediction_ + (s.choices.empty() ? " " + s.unit : "") + "\n";
  text += "結果: " + r.resultText + "\n";
  text += r.within ? "○ 許容範囲内です。\n\n" : "× 許容範囲の外です。\n\n";
  text += s.explanation;
  lblResult->setText(qs(text));
  lblStatus->clear();
  txtPrediction->setEnabled(true);
  cmbChoice->setEnabled(true);
  cmdPredict->setEnabled(true);
  cmdPredict->setVisible(false);
  cmdNext->setText(step_ + 1 < lessons_[static_cast<size_t>(lesson_)].steps.size() ? u8("次へ(&N)") : u8("結果(&N)"));
  cmdNext->setVisible(true);
  show();
  raise();
}

void frmLesson::cmdNext_Click() {
  if (lesson_ < 0) return;
  ++step_;
  if (step_ < lessons_[static_cast<size_t>(lesson_)].steps.size()) {
    showStep();
  } else {
    finish();
  }
}

void frmLesson::finish() {
  const Lesson& l = lessons_[static_cast<size_t>(lesson_)];
  const LocalDateTime now = app_.clock().now();
  char name[64];
  std::snprintf(name, sizeof name, "lesson_%04d%02d%02d-%02d%02d%02d.csv", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  resultsPath_ = resultsFolder_.empty() ? name : resultsFolder_ + "/" + name;
  const FileError e = writeLines(resultsPath_, resultsCsv(rows_));
  std::string text = l.title + "：" + std::to_string(l.steps.size()) + " ステップ中 " + std::to_string(score_) +
                     " ステップが許容範囲内でした。\n";
  if (e == FileError::None) {
    text += "結果を " + resultsPath_ + " に保存しました。";
  } else {
    app_.dialogs().message(resultsPath_ + " に結果を保存できませんでした。(" + std::to_string(errorNumber(e)) + ": " +
                               describe(e) + ")",
                           MsgIcon::Error, "error");
  }
  lblStep->setText(u8("おわり"));
  lblQuestion->clear();
  lblStatus->clear();
  lblResult->setText(qs(text));
  for (QWidget* w : std::initializer_list<QWidget*>{txtPrediction, cmbChoice, lblUnit, cmdPredict, cmdNext}) {
    w->setVisible(false);
  }
  lesson_ = -1;
}

}  // namespace q7
