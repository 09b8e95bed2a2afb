/*
 * Runs a lesson for one student at a time and keeps the parameter window, the flight and the
 * results file in step with it. The constructor builds the widgets and hooks the parameter
 * window's first-stage OK to firstStageOK, so a running lesson can put the step's launch in first
 * or ask for the prediction first. cmdStart_Click creates run_ (a LessonRun on a copy of the
 * chosen lesson), and showStep lays out each step. The flight reports back through burnReached and
 * orbitDecided; the LessonNews that run_ returns is shown by showNews, and a Done verdict goes to
 * showDone, which writes the run's rows at once. CSV text the disk refused stays in unsaved_ until
 * cmdSave or cmdSaveAs writes it, and finish drops run_ after keeping its summary.
 */
#include "lesson/frmLesson.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdio>

#include "input/frmParameter.h"
#include "lesson/check.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Forward.h"

namespace q7 {

namespace {
// The window has this one size: setFixedSize in the constructor keeps the student from resizing
// it.
constexpr QSize kClientSize{480, 680};

// QString::fromStdString reads the bytes as UTF-8, which is how the Japanese texts below reach the
// widgets.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Plain text, so a lesson's question or explanation containing < or & shows as typed instead of
// being taken as rich text; word wrap keeps long lines inside the fixed width.
QLabel* wrapped(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  return l;
}

}  // namespace

frmLesson::frmLesson(LessonHost& app, std::string lessonsFolder, std::string resultsFolder, QWidget* parent)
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
  // Styled as a link; reload sets its text and hides it whenever there is nothing for the teacher.
  cmdErrors = designButton(this, "cmdErrors", {}, "", "先生向けの一覧を開く", font());
  cmdErrors->setFlat(true);
  cmdErrors->setStyleSheet("text-align: left; color: #0B3DA0; text-decoration: underline;");
  layout->addWidget(cmdErrors);
  auto* startRow = new QHBoxLayout;
  cmdStart = designButton(this, "cmdStart", {}, "始める(&S)", "選んだレッスンを始める", font());
  cmdCheck = designButton(this, "cmdCheck", {}, "レッスンの点検（先生用）(&K)",
                          "すべてのレッスンファイルを読み、打上げを飛ばして答えと比べる", font());
  startRow->addWidget(cmdStart, 1);
  startRow->addWidget(cmdCheck);
  layout->addLayout(startRow);
  lblStep = wrapped(this, "lblStep");
  layout->addWidget(lblStep);
  lblQuestion = wrapped(this, "lblQuestion");
  // Four lines are kept even for a short question, so the row below does not jump from step to
  // step.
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
  lblStatus->setMinimumHeight(3 * lblStatus->fontMetrics().lineSpacing());
  lblStatus->setStyleSheet("color: #0B3DA0;");
  layout->addWidget(lblStatus);
  lstTries = new QListWidget(this);
  lstTries->setObjectName("lstTries");
  lstTries->setMaximumHeight(96);
  lstTries->setFocusPolicy(Qt::NoFocus);
  // A long try wraps within the window rather than scrolling sideways.
  lstTries->setWordWrap(true);
  lstTries->setTextElideMode(Qt::ElideNone);
  lstTries->setResizeMode(QListView::Adjust);
  lstTries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(lstTries);
  auto* actions = new QHBoxLayout;
  cmdGiveUp = designButton(this, "cmdGiveUp", {}, "答えを見る(&A)", "探すのをやめて答えと解説を見る", font());
  cmdRestart = designButton(this, "cmdRestart", {}, "打上げからやり直す(&R)",
                            "飛行を閉じ、このステップの打上げ条件をパラメータ画面に入れ直す", font());
  actions->addWidget(cmdGiveUp);
  actions->addWidget(cmdRestart);
  actions->addStretch(1);
  layout->addLayout(actions);
  lblResult = wrapped(this, "lblResult");
  lblResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A long explanation in a window shrunk to a small screen scrolls below
  // its verdict instead of running under 次へ.
  scrResult = new QScrollArea(this);
  scrResult->setObjectName("scrResult");
  scrResult->setWidgetResizable(true);
  scrResult->setFrameShape(QFrame::NoFrame);
  scrResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrResult->setWidget(lblResult);
  // The verdict and the start of the explanation in sight; the lessons list
  // gives way to them.
  scrResult->setMinimumHeight(7 * lblResult->fontMetrics().lineSpacing());
  // Two lines plus the frame: with its maximum of 130 this lets the list shrink so the result
  // area, which has the layout's only stretch, gets the height.
  lstLessons->setMinimumHeight(2 * lstLessons->fontMetrics().lineSpacing() + 2 * lstLessons->frameWidth());
  // Stretch 1 gives all the leftover height to the result area.
  layout->addWidget(scrResult, 1);
  auto* saveRow = new QHBoxLayout;
  cmdSave = designButton(this, "cmdSave", {}, "もう一度保存(&V)", "同じフォルダにもう一度保存する", font());
  cmdSaveAs = designButton(this, "cmdSaveAs", {}, "ほかの場所に保存(&F)…", "保存する場所を選ぶ", font());
  saveRow->addWidget(cmdSave);
  saveRow->addWidget(cmdSaveAs);
  saveRow->addStretch(1);
  layout->addLayout(saveRow);
  cmdNext = designButton(this, "cmdNext", {}, "次へ(&N)", "次のステップへ", font());
  layout->addWidget(cmdNext);
  tmrLesson = new QTimer(this);
  tmrLesson->setObjectName("tmrLesson");
  // A quarter-second poll: tmrLesson_Timer watches for the flight to be closed so a pending launch
  // can be put in.
  tmrLesson->setInterval(250);

  connect(cmdStart, &QPushButton::clicked, this, &frmLesson::cmdStart_Click);
  connect(cmdCheck, &QPushButton::clicked, this, &frmLesson::cmdCheck_Click);
  connect(cmdErrors, &QPushButton::clicked, this, &frmLesson::cmdErrors_Click);
  connect(cmdPredict, &QPushButton::clicked, this, &frmLesson::cmdPredict_Click);
  connect(cmdNext, &QPushButton::clicked, this, &frmLesson::cmdNext_Click);
  connect(cmdGiveUp, &QPushButton::clicked, this, &frmLesson::cmdGiveUp_Click);
  connect(cmdRestart, &QPushButton::clicked, this, &frmLesson::cmdRestart_Click);
  connect(cmdSave, &QPushButton::clicked, this, &frmLesson::cmdSave_Click);
  connect(cmdSaveAs, &QPushButton::clicked, this, &frmLesson::cmdSaveAs_Click);
  // Enter in the prediction box does what the button does; cmdPredict_Click guards against the
  // wrong phase itself.
  connect(txtPrediction, &QLineEdit::returnPressed, this, &frmLesson::cmdPredict_Click);
  connect(tmrLesson, &QTimer::timeout, this, &frmLesson::tmrLesson_Timer);
  // These appear only as a step needs them; showStep and showDone turn the right ones on again.
  for (QWidget* w : std::initializer_list<QWidget*>{txtPrediction, cmbChoice, lblUnit, cmdPredict, lstTries, cmdGiveUp,
                                                    cmdRestart, cmdSave, cmdSaveAs, cmdNext}) {
    w->setVisible(false);
  }
  // The pointer is kept so the destructor can unhook beforeOK; while the hook is set, a false from
  // firstStageOK stops the parameter window's OK.
  parameter_ = &app_.parameterWindow();
  parameter_->beforeOK = [this] { return firstStageOK(); };
  // Fills the lessons list and the teacher link from the folder.
  reload();
}

frmLesson::~frmLesson() {
  // Without this the parameter window would call a lambda holding a pointer to a destroyed window.
  if (parameter_) parameter_->beforeOK = nullptr;
}

void frmLesson::reload() {
  // Presets come from the application's state so lesson files can name them; read errors and
  // notices both go to the teacher's list.
  const LessonFolder read = readLessons(lessonsFolder_, lessonPresets(app_.state()));
  lessons_ = read.lessons;
  teacherLines_ = read.errors;
  teacherLines_.insert(teacherLines_.end(), read.notices.begin(), read.notices.end());
  lstLessons->clear();
  for (const Lesson& l : lessons_) lstLessons->addItem(qs(l.title + " — " + l.description));
  int current = lessons_.empty() ? -1 : 0;
  // After a re-read, the selection stays on the running lesson's file; otherwise the first row, or
  // -1 (nothing selected) for an empty folder.
  for (size_t i = 0; running() && i < lessons_.size(); ++i) {
    if (lessons_[i].file == run_->lesson().file) current = static_cast<int>(i);
  }
  lstLessons->setCurrentRow(current);
  std::string link;
  // Only one link is shown: read errors win over notices, notices over an empty folder.
  if (!read.errors.empty()) {
    link = "先生へ: 読めないレッスンが " + std::to_string(read.errors.size()) + " 件あります";
  } else if (!read.notices.empty()) {
    link = "先生へ: 新しい版の付属レッスンが " + std::to_string(read.notices.size()) + " 件あります";
  } else if (lessons_.empty()) {
    link = "先生へ: レッスンがありません（" + lessonsFolder_ + "）";
    teacherLines_.push_back(lessonsFolder_ + " フォルダにレッスンのファイル（.txt）がありません。");
  }
  cmdErrors->setText(qs(link));
  cmdErrors->setVisible(!link.empty());
}

void frmLesson::cmdErrors_Click() { showTeacher(u8("先生へ"), teacherLines_); }

void frmLesson::cmdCheck_Click() {
  // The check flies its launches on this thread, so the window does not respond until it returns.
  const LessonCheck c = checkLessonFolder(lessonsFolder_, app_.state());
  std::vector<std::string> lines = c.lines;
  // The verdict on the whole folder goes above the per-file lines.
  lines.insert(lines.begin(), c.ok ? "すべてのレッスンを使えます。" : "× のついたところを直してください。");
  showTeacher(u8("レッスンの点検"), lines);
}

void frmLesson::showTeacher(const QString& title, const std::vector<std::string>& lines) {
  // Built on first use and reused; each call only replaces the title and the text.
  if (frmTeacher == nullptr) {
    frmTeacher = new QDialog(this);
    frmTeacher->setObjectName("frmTeacher");
    frmTeacher->resize(640, 420);
    auto* l = new QVBoxLayout(frmTeacher);
    txtTeacher = new QPlainTextEdit(frmTeacher);
    txtTeacher->setObjectName("txtTeacher");
    txtTeacher->setReadOnly(true);
    txtTeacher->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    l->addWidget(txtTeacher);
    QPushButton* close = designButton(frmTeacher, "cmdClose", {}, "閉じる(&C)", "", font());
    connect(close, &QPushButton::clicked, frmTeacher, &QDialog::close);
    l->addWidget(close, 0, Qt::AlignRight);
  }
  frmTeacher->setWindowTitle(u8("Q7 SAT (lesson) — ") + title);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  txtTeacher->setPlainText(qs(text));
  showInFront(*frmTeacher);
}

// The name of the OK that decides the current step's stage, as stageOK gives it; used in the
// instructions.
std::string frmLesson::when() const { return stageOK(run_->step().stage); }

// False both with no run and with a run whose last step is done.
bool frmLesson::running() const { return run_.has_value() && !run_->over(); }

void frmLesson::cmdStart_Click() {
  // The name goes into the results, so a blank or spaces-only name is refused.
  if (txtName->text().trimmed().isEmpty()) {
    app_.dialogs().message("名前を入れてください。", MsgIcon::Error, "error");
    return;
  }
  const int row = lstLessons->currentRow();
  if (row < 0 || row >= static_cast<int>(lessons_.size())) {
    app_.dialogs().message("レッスンを選んでください。", MsgIcon::Error, "error");
    return;
  }
  // Another lesson ends this one as closing the window does: asked first.
  if (running()) {
    // Cancelling keeps the current lesson running and starts nothing.
    if (!app_.dialogs().confirm("レッスンを終わりにしますか？" + whereResults(), "Q7 SAT")) return;
    finish();
  }
  // Results the disk refused are not dropped for a new lesson's.
  if (!unsaved_.empty()) {
    app_.dialogs().message("保存できていない結果があります。「もう一度保存」か「ほかの場所に保存」で保存してから始めてください。",
                           MsgIcon::Error, "error");
    return;
  }
  // A copy: reading the folder again changes nothing here.
  run_.emplace(lessons_[static_cast<size_t>(row)], txtName->text().trimmed().toStdString());
  // The focus never falls back onto the name with its text selected (a key
  // typed would replace it): the box takes it only when clicked.
  txtName->deselect();
  // finish restores StrongFocus for the next student.
  txtName->setFocusPolicy(Qt::ClickFocus);
  // A new run starts with no file path and no failure remembered, so its rows are not mixed with
  // the last student's file.
  resultsPath_.clear();
  unsaved_.clear();
  saveFailed_ = false;
  showStep();
}

void frmLesson::closeFlight() {
  // Closing is asked only when a flight is open.
  if (app_.flightOpen()) app_.closeFlight();
}

void frmLesson::applyLaunch() {
  // A step without a launch of its own (null) leaves the boxes as they are, yet the run is still
  // told the launch is put so it stops waiting.
  const LessonStep* from = run_->launchStep();
  if (from != nullptr) putLaunch(*from);
  run_->launchPut();
}

void frmLesson::putLaunch(const LessonStep& s) {
  frmParameter& p = app_.parameterWindow();
  // The preset is chosen before setLaunch, so the step's own entries are what the boxes end up
  // holding.
  if (s.preset.empty()) {
    // A launch of the step's own: the box no longer names the preset of an
    // earlier step, as after reset.
    p.clearPresetName();
  } else {
    // Matched by the combo's item text; a preset name found nowhere leaves the combo unchanged,
    // and the entries are still put.
    for (int i = 0; i < p.cmbOrbit->count(); ++i) {
      if (p.cmbOrbit->itemText(i).toStdString() != s.preset) continue;
      // As a pick from the opened list shows it.
      p.cmbOrbit->setCurrentIndex(i);
      app_.choosePreset(i);
      // Shows the start of a long preset name rather than its end.
      p.cmbOrbit->lineEdit()->setCursorPosition(0);
      break;
    }
  }
  p.setLaunch(*s.entries);
}

std::string frmLesson::nextAction() const {
  const LessonStep& s = run_->step();
  // Until the prediction is decided that is the only thing to do, whatever the step's kind.
  if (run_->phase() == LessonRun::Phase::Predicting) return "予想を入れて「予想を決める」を押しましょう。";
  if (s.predict()) return "予想: " + predictionText(s, run_->prediction()) + "。" + when() + "を押して確かめましょう。";
  return "値を入れて" + when() + "を押しましょう。";
}

void frmLesson::showStep() {
  const Lesson& l = run_->lesson();
  const LessonStep& s = run_->step();
  // Shown 1-based: index 0 of 5 steps reads 1 / 5.
  lblStep->setText(qs(l.title + "　ステップ " + std::to_string(run_->stepIndex() + 1) + " / " +
                      std::to_string(l.steps.size()) + (s.predict() ? "（予想）" : "（探す）")));
  lblQuestion->setText(qs(s.question));
  lblResult->clear();
  cmdNext->setVisible(false);
  cmdRestart->setVisible(false);
  cmdGiveUp->setVisible(false);
  lstTries->clear();
  lstTries->setVisible(!s.predict());
  // The launch is typed in for the student, as a preset would be: nothing
  // is checked yet. Under a running flight the boxes stay as they are until
  // it is closed.
  if (run_->launchPending() && !app_.flightOpen()) applyLaunch();
  const bool predict = s.predict();
  const bool choice = predict && s.choice();
  txtPrediction->clear();
  txtPrediction->setEnabled(true);
  txtPrediction->setVisible(predict && !choice);
  cmbChoice->clear();
  for (const std::string& c : s.choices) cmbChoice->addItem(qs(c));
  cmbChoice->setEnabled(true);
  cmbChoice->setVisible(choice);
  lblUnit->setText(qs(s.unit));
  lblUnit->setVisible(predict && !choice);
  cmdPredict->setEnabled(true);
  cmdPredict->setVisible(predict);
  std::string status = nextAction();
  // The timer puts the launch in once the student closes the old flight, so the status says how.
  if (run_->launchPending()) {
    status += "いまの飛行を軌道画面の close で閉じると、このステップの打上げ条件がパラメータ画面に入ります。";
    tmrLesson->start();
  }
  lblStatus->setText(qs(status));
  // Settles the sizes after the visibility changes above, before the focus moves into another
  // window.
  layout()->activate();
  if (predict) {
    focusPrediction();
  } else if (s.stage == 1 && !app_.flightOpen()) {
    focusFreeValue();
  }
}

void frmLesson::focusFreeValue() {
  // A first-stage search starts in the first-stage window, in the box of
  // the first value the question leaves free (the speed without a free line).
  frmParameter& p = app_.parameterWindow();
  const LessonStep& s = run_->step();
  // 3 is the speed box in the order of boxes below, used when the step has no free line or its
  // line frees nothing.
  int k = 3;
  for (int v = 0; s.free && v < kLaunchValues; ++v) {
    if ((*s.free)[static_cast<size_t>(v)]) {
      k = v;
      break;
    }
  }
  // The order must match the launch-value indices used by free: latitude, longitude, altitude,
  // speed, azimuth, elevation.
  QLineEdit* const boxes[kLaunchValues] = {p.txtLatitude[0], p.txtLongitude[0], p.txtAltitude,
                                           p.txtVelocity,    p.txtAzimuth,      p.txtElevation};
  bringForward(p);
  boxes[k]->setFocus();
  // Selected, so the first key typed replaces the value instead of adding to it.
  boxes[k]->selectAll();
}

void frmLesson::focusPrediction() {
  // Typed digits go to the prediction, also when closing the last flight
  // just handed the focus to another window.
  const auto focus = [this] {
    // The deferred call may run after the prediction was decided or the lesson ended; then it does
    // nothing.
    if (!running() || run_->phase() != LessonRun::Phase::Predicting) return;
    bringForward(*this);
    if (run_->step().choice()) {
      cmbChoice->setFocus();
    } else {
      txtPrediction->setFocus();
    }
  };
  focus();
  // Runs again after the pending events, after any activation that closing a flight causes.
  QTimer::singleShot(0, this, focus);
}

void frmLesson::tmrLesson_Timer() {
  // Nothing to wait for any more: the lesson ended or the launch was put some other way.
  if (!running() || !run_->launchPending()) {
    tmrLesson->stop();
    return;
  }
  // Keeps polling while the old flight is still open.
  if (app_.flightOpen()) return;
  tmrLesson->stop();
  applyLaunch();
  // The launch is in: there is nothing left to start over.
  cmdRestart->setVisible(false);
  lblStatus->setText(qs("打上げ条件をパラメータ画面に入れました。" + nextAction()));
  // The keyboard, which the closed flight handed to the first-stage OK, goes
  // where the student types next.
  if (run_->phase() == LessonRun::Phase::Predicting) {
    focusPrediction();
  } else if (!run_->step().predict() && run_->step().stage == 1) {
    focusFreeValue();
  }
}

bool frmLesson::firstStageOK() {
  // Outside a lesson the parameter window's OK works as usual.
  if (!running()) return true;
  frmParameter& p = app_.parameterWindow();
  // The run decides from the typed entries and the chkQV box whether this OK may fly.
  switch (run_->firstStageOK(p.entries(), p.chkQV->isChecked())) {
    case LessonRun::OK::PutLaunch:
      // The boxes still hold what the last flight left: the step's launch first.
      tmrLesson->stop();
      applyLaunch();
      lblStatus->setText(qs("打上げ条件をパラメータ画面に入れました。" + nextAction()));
      app_.dialogs().message("このステップの打上げ条件をパラメータ画面に入れました。確かめてから、もう一度 OK を押しましょう。",
                             MsgIcon::Information, "information");
      // False cancels this OK; the student checks the boxes and presses it again.
      return false;
    case LessonRun::OK::PredictFirst:
      app_.dialogs().message("先に予想を入れて、レッスンの画面の「予想を決める」を押しましょう。", MsgIcon::Information,
                             "information");
      focusPrediction();
      return false;
    // Fly lets the OK go ahead and start the flight.
    case LessonRun::OK::Fly: break;
  }
  return true;
}

void frmLesson::cmdPredict_Click() {
  // Enter in the box also lands here, so a decided or ended prediction is ignored.
  if (!running() || run_->phase() != LessonRun::Phase::Predicting) return;
  const LessonStep& s = run_->step();
  // A choice step takes the combo's text; a number is turned to half-width, so digits typed in
  // full width count.
  const std::string typed = s.choice() ? cmbChoice->currentText().toStdString()
                                       : toHalfWidthNumber(txtPrediction->text().trimmed().toStdString());
  // The run refuses a text that is not a number and leaves the phase as it was.
  if (!run_->predict(typed)) {
    app_.dialogs().message("予想を数で入れてください。", MsgIcon::Error, "error");
    return;
  }
  // A decided prediction can no longer be changed for this step.
  txtPrediction->setEnabled(false);
  cmbChoice->setEnabled(false);
  cmdPredict->setEnabled(false);
  std::string status = nextAction();
  if (run_->launchPending()) status += "いまの飛行を軌道画面の close で閉じると、このステップの打上げ条件がパラメータ画面に入ります。";
  lblStatus->setText(qs(status));
  // The next thing to do is in another window: the focus goes there, never
  // to the name box.
  if (s.stage == 1 && !app_.flightOpen()) {
    frmParameter& p = app_.parameterWindow();
    bringForward(p);
    p.cmdOK->setFocus();
  } else if (app_.flightOpen() && run_->launchPending()) {
    // The open flight is not this step's: the way on is to close it, which
    // 打上げからやり直す does with the step's launch (Enter in the flight's
    // window would start the old flight).
    cmdRestart->setVisible(true);
    cmdRestart->setFocus();
  } else if (app_.flightOpen()) {
    app_.raiseFlight();
  } else {
    cmdRestart->setFocus();
  }
}

void frmLesson::burnReached(const SimState& state) {
  // Only the first character of fire_point, the burn point's letter, is passed on; an empty one is
  // ignored.
  if (running() && !state.fire_point.empty()) run_->burnReached(state.fire_point[0]);
}

void frmLesson::orbitDecided(const SimState& state, int stage, bool collided) {
  if (!running()) return;
  // The outcome goes to the run with the time of this moment for the results row.
  const LessonNews news = run_->orbitDecided(outcomeOf(state, stage, collided), timeText());
  showNews(news);
}

void frmLesson::showNews(const LessonNews& news) {
  switch (news.kind) {
    // Nothing to show, so the window is not raised either.
    case LessonNews::Kind::None: return;
    case LessonNews::Kind::Status:
      lblStatus->setText(qs(news.status));
      cmdRestart->setVisible(news.offerRestart);
      break;
    case LessonNews::Kind::Try:
      lstTries->addItem(qs(news.tryLine));
      lstTries->scrollToBottom();
      lblStatus->setText(qs(news.status));
      cmdGiveUp->setVisible(news.offerGiveUp);
      cmdRestart->setVisible(news.offerRestart);
      break;
    case LessonNews::Kind::Done:
      if (!news.tryLine.empty()) {
        lstTries->addItem(qs(news.tryLine));
        lstTries->scrollToBottom();
      }
      showDone(news.result);
      break;
  }
  // A verdict, or why there is none, is never left under another window:
  // also not under the flight's window, which the window manager puts on
  // top when it first takes the keyboard, after the orbit is decided.
  if (isVisible()) {
    showInFront(*this);
    // Raised again after the pending events, in case something else came on top meanwhile.
    QTimer::singleShot(0, this, [this] { raise(); });
    // The filter waits for the flight window's activation; when the flight already has the
    // keyboard, none is installed.
    if (!flightActive()) qApp->installEventFilter(this);
  }
}

bool frmLesson::flightActive() {
  // The flight window is found by its object name frmTrace among the top-level widgets.
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "frmTrace" && w->isVisible() && w->isActiveWindow()) return true;
  }
  return false;
}

bool frmLesson::eventFilter(QObject* watched, QEvent* event) {
  // Removed on the first activation of the flight window, so it acts once for each piece of news.
  if (event->type() == QEvent::WindowActivate && watched->objectName() == "frmTrace") {
    qApp->removeEventFilter(this);
    // A verdict takes the keyboard to 次へ; a word on a flight that does not
    // count only shows above it, the keyboard staying with the flight.
    QTimer::singleShot(0, this, [this] {
      raise();
      // Only showDone makes 次へ visible, so status and try news leave the keyboard with the flight.
      if (!cmdNext->isVisible()) return;
      activateWindow();
      cmdNext->setFocus();
    });
  }
  // The event is never consumed; the flight window activates as usual.
  return QWidget::eventFilter(watched, event);
}

std::string frmLesson::timeText() const {
  const LocalDateTime now = app_.clock().now();
  // A four-digit year gives 19 characters plus the terminator, well within 32.
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  return time;
}

void frmLesson::cmdGiveUp_Click() {
  if (!running()) return;
  // Giving up comes back as news and goes the same way as a flight's verdict.
  showNews(run_->giveUp(timeText()));
}

void frmLesson::showDone(const std::string& text) {
  lblResult->setText(qs(text));
  // A new verdict is shown from its top even if the last explanation was scrolled.
  scrResult->verticalScrollBar()->setValue(0);
  lblStatus->clear();
  cmdPredict->setVisible(false);
  cmdGiveUp->setVisible(false);
  cmdRestart->setVisible(false);
  // The last step says 結果 instead: index 4 of 5 steps gives 5 < 5, false.
  cmdNext->setText(run_->stepIndex() + 1 < run_->lesson().steps.size() ? u8("次へ(&N)") : u8("結果(&N)"));
  cmdNext->setVisible(true);
  // The step's row is on the disk before anything else happens.
  store();
  bringForward(*this);
  cmdNext->setFocus();
}

void frmLesson::cmdRestart_Click() {
  // A done step has nothing to start over; 次へ is the way on.
  if (!running() || run_->phase() == LessonRun::Phase::Done) return;
  closeFlight();
  const LessonStep* from = run_->launchStep();
  if (from != nullptr) putLaunch(*from);
  // The run is told after the launch is in the boxes, so its waiting state matches what the boxes
  // hold.
  run_->restart();
  cmdRestart->setVisible(false);
  const std::string start = from != nullptr ? "打上げ条件をパラメータ画面に入れました。" : "飛行を閉じました。";
  if (run_->phase() == LessonRun::Phase::Predicting) {
    lblStatus->setText(qs(start + "予想を入れて「予想を決める」を押してから飛ばしましょう。"));
  } else {
    // A first stage is decided by the parameter window's OK alone; later stages go on up to their
    // own OK.
    lblStatus->setText(
        qs(start + "パラメータ画面の OK から" + (run_->step().stage == 1 ? "" : when() + "まで") + "進めましょう。"));
  }
}

void frmLesson::cmdNext_Click() {
  if (!running() || run_->phase() != LessonRun::Phase::Done) return;
  // next returns false after the last step, which ends the lesson.
  if (run_->next()) {
    // A step with a launch of its own starts a new flight: the finished
    // step's flight, whose figures might answer the next question, is closed.
    if (run_->step().entries) closeFlight();
    showStep();
  } else {
    finish();
  }
}

void frmLesson::finish() {
  tmrLesson->stop();
  // Undoes the ClickFocus set when the lesson started.
  txtName->setFocusPolicy(Qt::StrongFocus);
  txtName->deselect();
  lblStep->setText(u8("おわり"));
  lblQuestion->clear();
  lblStatus->clear();
  lstTries->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{txtPrediction, cmbChoice, lblUnit, cmdPredict, lstTries, cmdGiveUp,
                                                    cmdRestart, cmdNext}) {
    w->setVisible(false);
  }
  // Kept before run_ is dropped; showSaved and later saves show the summary without a run.
  summary_ = run_->summary() + "\n";
  lastScore_ = run_->score();
  run_.reset();
  showSaved();
  // The next student starts from the list, never inside the last name.
  lstLessons->setFocus();
}

void frmLesson::store() {
  // Nothing to store before the first answered step.
  if (!run_ || run_->rows().empty()) return;
  // All rows of the run are turned into CSV each time, so unsaved_ holds the whole file's text
  // until a write succeeds.
  unsaved_ = resultsCsv(run_->rows());
  std::string message;
  // The path is passed by reference with the message; after a success whereResults and showSaved
  // show it.
  const FileError e = storeResults(resultsFolder_, resultsFileName(app_.clock().now()), unsaved_, resultsPath_, message);
  if (e == FileError::None) {
    unsaved_.clear();
    saveFailed_ = false;
    return;
  }
  // Kept for whereResults and showSaved, which repeat it after the box is gone.
  saveMessage_ = message;
  if (!saveFailed_) {
    // Said once; the next steps try again without a box each time.
    app_.dialogs().message(message + "\r\n「もう一度保存」か「ほかの場所に保存」を押してください。", MsgIcon::Error, "error");
  }
  saveFailed_ = true;
  // From now on the student can retry at once, during the lesson as well as at its end.
  cmdSave->setVisible(true);
  cmdSaveAs->setVisible(true);
}

void frmLesson::showSaved() {
  const bool saved = unsaved_.empty();
  // Three endings: nothing stored, stored with its path, or text the disk still refuses.
  if (resultsPath_.empty() && saved) {
    lblResult->setText(qs(summary_));
  } else if (saved) {
    lblResult->setText(qs(summary_ + "結果を " + resultsPath_ + " に保存しました。"));
  } else {
    lblResult->setText(qs(summary_ + saveMessage_ + "\n先生に知らせて、もう一度保存するか、ほかの場所に保存しましょう。"));
  }
  cmdSave->setVisible(!saved);
  cmdSaveAs->setVisible(!saved);
}

void frmLesson::save(const std::string& folder, const std::string& name, bool fresh) {
  // Save As passes fresh so the path of an earlier file is forgotten before writing to the chosen
  // place; a retry keeps it.
  if (fresh) resultsPath_.clear();
  std::string message;
  const FileError e = storeResults(folder, name, unsaved_, resultsPath_, message);
  if (e == FileError::None) {
    unsaved_.clear();
    saveFailed_ = false;
  } else {
    saveMessage_ = message;
    app_.dialogs().message(message + "\r\n「もう一度保存」か「ほかの場所に保存」を押してください。", MsgIcon::Error, "error");
  }
  // During a lesson only the buttons follow the result; after finish the result text is redone as
  // well.
  if (running()) {
    cmdSave->setVisible(!unsaved_.empty());
    cmdSaveAs->setVisible(!unsaved_.empty());
  } else {
    showSaved();
  }
}

void frmLesson::cmdSave_Click() {
  // With nothing unsaved there is nothing to write.
  if (unsaved_.empty()) return;
  save(resultsFolder_, resultsFileName(app_.clock().now()), false);
}

void frmLesson::cmdSaveAs_Click() {
  if (unsaved_.empty()) return;
  const std::string name = resultsFileName(app_.clock().now());
  // With no results folder the dialog opens in the current directory.
  const std::string folder = resultsFolder_.empty() ? QDir::currentPath().toStdString() : resultsFolder_;
  // A save never replaces another: a name already taken gets a number, and
  // the box says so instead of asking whether to overwrite.
  const std::string chosen = app_.dialogs().newFileName(
      folder + "/" + name, "結果の保存（同じ名前のファイルがあれば、名前に番号を付けて保存します）", "CSV (*.csv)");
  if (chosen.empty()) return;
  // Split at the last '/': with no slash the folder is empty and the whole text is the file name.
  const size_t slash = chosen.find_last_of('/');
  std::string file = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  // A name without the extension gets it: "class3" becomes "class3.csv"; the compare is
  // case-sensitive, so "a.CSV" becomes "a.CSV.csv".
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".csv") != 0) file += ".csv";
  save(slash == std::string::npos ? "" : chosen.substr(0, slash), file, true);
}

std::string frmLesson::whereResults() const {
  // Unsaved text comes first, with the disk's own message.
  if (!unsaved_.empty()) return saveMessage_;
  if (resultsPath_.empty()) return "まだ記録された結果はありません。";
  return "ここまでの結果は " + resultsPath_ + " に保存してあります。";
}

void frmLesson::programQuits() {
  // Only a running lesson has anything to tell.
  if (!running()) return;
  tmrLesson->stop();
  app_.dialogs().message("レッスンの途中で終了します。" + whereResults(), MsgIcon::Information, "information");
}

void frmLesson::closeEvent(QCloseEvent* event) {
  // With no lesson, or while the program quits, the window closes without asking.
  if (!running() || app_.quitRequested()) {
    event->accept();
    return;
  }
  if (!app_.dialogs().confirm("レッスンを終わりにしますか？" + whereResults(), "Q7 SAT")) {
    // Ignored: the window stays open and the lesson goes on.
    event->ignore();
    return;
  }
  event->accept();
  // Steps not answered stay out of the results.
  finish();
}

void summarizeClassResults(Dialogs& dialogs, const std::string& folder) {
  // With no folder the file dialog opens in the current directory.
  const std::string from = folder.empty() ? QDir::currentPath().toStdString() : folder;
  const std::vector<std::string> paths = dialogs.openFileNames(from, "集計する結果ファイル", "CSV (lesson_*.csv *.csv)");
  if (paths.empty()) return;
  std::vector<ResultsFile> files;
  std::vector<std::string> errors;
  for (const std::string& p : paths) {
    ResultsFile f;
    // find_last_of gives npos when there is no '/', and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    f.name = p.substr(p.find_last_of('/') + 1);
    // Files over kResultsMaxBytes are refused; the message puts that together with a missing file.
    const FileError e = readBytes(p, f.bytes, kResultsMaxBytes);
    if (e != FileError::None) {
      errors.push_back(f.name + ": 読めません（" +
                       (e == FileError::PermissionDenied ? "読む権限がありません" : "見つからないか 1 MB を超えています") + "）");
      continue;
    }
    files.push_back(std::move(f));
  }
  // The unreadable files' lines go in with the files for the summary.
  const std::vector<std::string> lines = summarizeResults(files, errors);
  // Cancelling this dialog writes nothing, yet the unreadable files are still reported below.
  const std::string out = dialogs.saveFileName(from + "/class.csv", "集計の保存", "CSV (*.csv)");
  if (!out.empty()) {
    const FileError e = writeLines(out, lines);
    // A failed write goes first in the list, ahead of the unreadable files.
    if (e != FileError::None) errors.insert(errors.begin(), out + " に集計を保存できませんでした。");
  }
  if (!errors.empty()) {
    // One box lists every line, each on its own line.
    std::string text = "読めなかったファイルがあります（集計には入っていません）。";
    for (const std::string& e : errors) text += "\r\n" + e;
    dialogs.message(text, MsgIcon::Warning, "warning");
  }
}

}  // namespace q7
