#include "lesson/frmLesson.h"

#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cstdio>

#include "input/frmParameter.h"
#include "lesson/check.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"

namespace q7 {

namespace {
constexpr QSize kClientSize{480, 680};

QString qs(const std::string& s) { return QString::fromStdString(s); }

QLabel* wrapped(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  return l;
}

std::string stageOK(int stage) {
  return stage == 1 ? "パラメータ画面の OK " : "第二段の画面（第" + std::to_string(stage) + "段）の OK ";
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
  layout->addWidget(lblResult, 1);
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
  connect(txtPrediction, &QLineEdit::returnPressed, this, &frmLesson::cmdPredict_Click);
  connect(tmrLesson, &QTimer::timeout, this, &frmLesson::tmrLesson_Timer);
  for (QWidget* w : std::initializer_list<QWidget*>{txtPrediction, cmbChoice, lblUnit, cmdPredict, lstTries, cmdGiveUp,
                                                    cmdRestart, cmdSave, cmdSaveAs, cmdNext}) {
    w->setVisible(false);
  }
  parameter_ = &app_.parameterWindow();
  parameter_->beforeOK = [this] { return firstStageOK(); };
  reload();
}

frmLesson::~frmLesson() {
  if (parameter_) parameter_->beforeOK = nullptr;
}

void frmLesson::reload() {
  const LessonFolder read = readLessons(lessonsFolder_, lessonPresets(app_.state()));
  lessons_ = read.lessons;
  teacherLines_ = read.errors;
  teacherLines_.insert(teacherLines_.end(), read.notices.begin(), read.notices.end());
  lstLessons->clear();
  for (const Lesson& l : lessons_) lstLessons->addItem(qs(l.title + " — " + l.description));
  int current = lessons_.empty() ? -1 : 0;
  for (size_t i = 0; running_ && i < lessons_.size(); ++i) {
    if (lessons_[i].file == running_->file) current = static_cast<int>(i);
  }
  lstLessons->setCurrentRow(current);
  std::string link;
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
  const LessonCheck c = checkLessonFolder(lessonsFolder_, app_.state());
  std::vector<std::string> lines = c.lines;
  lines.insert(lines.begin(), c.ok ? "すべてのレッスンを使えます。" : "× のついたところを直してください。");
  showTeacher(u8("レッスンの点検"), lines);
}

void frmLesson::showTeacher(const QString& title, const std::vector<std::string>& lines) {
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
  frmTeacher->show();
  frmTeacher->raise();
}

const LessonStep& frmLesson::step() const { return running_->steps[step_]; }

const LessonStep* frmLesson::launchStep() const {
  for (size_t k = step_ + 1; k-- > 0;) {
    if (running_->steps[k].entries) return &running_->steps[k];
  }
  return nullptr;
}

std::string frmLesson::when() const { return stageOK(step().stage); }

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
  running_ = lessons_[static_cast<size_t>(row)];  // a copy: reading the folder again changes nothing here
  // The focus never falls back onto the name with its text selected (a key
  // typed would replace it): the box takes it only when clicked.
  txtName->deselect();
  txtName->setFocusPolicy(Qt::ClickFocus);
  step_ = 0;
  rows_.clear();
  score_ = 0;
  resultsPath_.clear();
  unsaved_.clear();
  flightLaunch_.reset();
  showStep();
}

void frmLesson::closeFlight() {
  if (app_.flightOpen()) app_.closeFlight();
}

void frmLesson::applyLaunch() {
  launchPending_ = false;
  const LessonStep& s = step();
  if (!s.entries) return;
  putLaunch(s);
}

void frmLesson::putLaunch(const LessonStep& s) {
  frmParameter& p = app_.parameterWindow();
  if (!s.preset.empty()) {
    for (int i = 0; i < p.cmbOrbit->count(); ++i) {
      if (p.cmbOrbit->itemText(i).toStdString() != s.preset) continue;
      // As a pick from the opened list shows it.
      p.cmbOrbit->setCurrentIndex(i);
      app_.choosePreset(i);
      p.cmbOrbit->lineEdit()->setCursorPosition(0);
      break;
    }
  }
  p.setLaunch(*s.entries);
}

void frmLesson::showStep() {
  const Lesson& l = *running_;
  const LessonStep& s = step();
  lblStep->setText(qs(l.title + "　ステップ " + std::to_string(step_ + 1) + " / " + std::to_string(l.steps.size()) +
                      (s.predict() ? "（予想）" : "（探す）")));
  lblQuestion->setText(qs(s.question));
  lblResult->clear();
  cmdNext->setVisible(false);
  cmdRestart->setVisible(false);
  cmdGiveUp->setVisible(false);
  cmdSave->setVisible(false);
  cmdSaveAs->setVisible(false);
  lstTries->clear();
  lstTries->setVisible(!s.predict());
  tries_.clear();
  prediction_.clear();
  // The launch is typed in for the student, as a preset would be: nothing
  // is checked yet. Under a running flight the boxes stay as they are until
  // it is closed.
  launchPending_ = s.entries.has_value();
  if (launchPending_ && !app_.flightOpen()) applyLaunch();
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
  phase_ = predict ? Phase::Predicting : Phase::Flying;
  std::string status = predict ? "予想を入れて「予想を決める」を押しましょう。" : "値を入れて" + when() + "を押しましょう。";
  if (launchPending_) {
    status += "いまの飛行を軌道画面の close で閉じると、このステップの打上げ条件がパラメータ画面に入ります。";
    tmrLesson->start();
  }
  lblStatus->setText(qs(status));
  if (predict && !choice) {
    txtPrediction->setFocus();
  } else if (choice) {
    cmbChoice->setFocus();
  }
  layout()->activate();
}

void frmLesson::tmrLesson_Timer() {
  if (!running_ || !launchPending_) {
    tmrLesson->stop();
    return;
  }
  if (app_.flightOpen()) return;
  tmrLesson->stop();
  applyLaunch();
  lblStatus->setText(qs(phase_ == Phase::Predicting
                            ? "打上げ条件をパラメータ画面に入れました。予想を入れて「予想を決める」を押しましょう。"
                            : "打上げ条件をパラメータ画面に入れました。値を入れて" + when() + "を押しましょう。"));
}

bool frmLesson::firstStageOK() {
  frmParameter& p = app_.parameterWindow();
  if (running_ && launchPending_) {
    // The boxes still hold what the last flight left: the step's launch first.
    tmrLesson->stop();
    applyLaunch();
    app_.dialogs().message("このステップの打上げ条件をパラメータ画面に入れました。確かめてから、もう一度 OK を押しましょう。",
                           MsgIcon::Information, "information");
    return false;
  }
  if (running_ && phase_ == Phase::Predicting && (step().stage == 1 || step().entries)) {
    app_.dialogs().message("先に予想を入れて、レッスンの画面の「予想を決める」を押しましょう。", MsgIcon::Information,
                           "information");
    activateWindow();
    raise();
    return false;
  }
  okLaunch_ = p.entries();
  okQV_ = p.chkQV->isChecked();
  return true;
}

void frmLesson::cmdPredict_Click() {
  if (!running_ || phase_ != Phase::Predicting) return;
  const LessonStep& s = step();
  if (!s.choice()) {
    const std::string typed = toHalfWidthNumber(txtPrediction->text().trimmed().toStdString());
    if (!isNumeric(typed)) {
      app_.dialogs().message("予想を数で入れてください。", MsgIcon::Error, "error");
      return;
    }
    prediction_ = typed;
  } else {
    prediction_ = cmbChoice->currentText().toStdString();
  }
  phase_ = Phase::Flying;
  txtPrediction->setEnabled(false);
  cmbChoice->setEnabled(false);
  cmdPredict->setEnabled(false);
  lblStatus->setText(qs("予想: " + predictionText(s, prediction_) + "。" + when() + "を押して確かめましょう。"));
  // The next thing to do is in another window: the focus goes there, never
  // to the name box.
  if (s.stage == 1 && !app_.flightOpen()) {
    frmParameter& p = app_.parameterWindow();
    p.raise();
    p.activateWindow();
    p.cmdOK->setFocus();
  } else if (app_.flightOpen()) {
    app_.raiseFlight();
  } else {
    cmdRestart->setFocus();
  }
}

void frmLesson::orbitDecided(const SimState& state, int stage, bool collided) {
  if (stage == 1) {
    flightLaunch_ = okLaunch_;
    flightQV_ = okQV_;
  }
  if (!running_ || (phase_ != Phase::Predicting && phase_ != Phase::Flying)) return;
  const LessonStep& s = step();
  if (phase_ == Phase::Predicting) {
    if (stage < s.stage) return;
    // The answer came before the prediction: this flight cannot score the step.
    lblStatus->setText(qs("予想を決める前に" + stageOK(stage) +
                          "が押されたので、この飛行では確かめられません。「打上げからやり直す」で飛行を閉じて打上げ条件を入れ直し、"
                          "予想を決めてから飛ばしましょう。"));
    cmdRestart->setVisible(true);
    return;
  }
  if (stage < s.stage) return;
  if (stage > s.stage) {
    lblStatus->setText(qs("このステップは" + when() + "で確かめますが、いまは第" + std::to_string(stage) +
                          "段です。「打上げからやり直す」で飛行を閉じ、打上げからやり直しましょう。"));
    cmdRestart->setVisible(true);
    return;
  }
  if (s.predict() && s.entries && (!flightLaunch_ || flightQV_ || !sameLaunch(s, *flightLaunch_))) {
    lblStatus->setText(qs("ステップの打上げ条件と違います。この飛行では確かめません。「打上げからやり直す」で"
                          "打上げ条件を入れ直して飛ばしましょう。"));
    cmdRestart->setVisible(true);
    return;
  }
  const OrbitOutcome o = outcomeOf(state, stage, collided);
  if (s.predict()) {
    scoreStep(o);
  } else {
    findTry(o);
  }
}

std::string frmLesson::timeText() const {
  const LocalDateTime now = app_.clock().now();
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  return time;
}

void frmLesson::addRow(const StepResult& r, int tries, const std::string& found) {
  const LessonStep& s = step();
  ResultRow row;
  row.student = txtName->text().trimmed().toStdString();
  row.lesson = running_->title;
  row.file = running_->file;
  row.step = static_cast<int>(step_) + 1;
  row.find = !s.predict();
  row.result = r;
  row.tries = tries;
  row.found = found;
  if (flightLaunch_ && (s.stage == 1 || s.entries || launchStep() != nullptr)) row.launch = launchText(*flightLaunch_);
  row.time = timeText();
  rows_.push_back(std::move(row));
  if (r.within) ++score_;
}

void frmLesson::scoreStep(const OrbitOutcome& o) {
  const LessonStep& s = step();
  const StepResult r = checkStep(s, prediction_, o);
  addRow(r, 1, "");
  std::string text = "予想: " + predictionText(s, prediction_) + "\n";
  text += "結果: " + r.resultText + "\n";
  text += r.within ? "○ 許容範囲内です。\n" : "× 許容範囲の外です。\n";
  if (!s.answer.empty()) text += "答え: " + predictionText(s, s.answer) + "\n";
  showDone(text + "\n" + s.explanation);
}

void frmLesson::findTry(const OrbitOutcome& o) {
  const LessonStep& s = step();
  Try t;
  t.result = checkStep(s, "", o);
  if (s.stage == 1) {
    if (flightLaunch_) t.typed = s.entries ? launchChanges(*s.entries, *flightLaunch_) : launchText(*flightLaunch_);
    if (flightQV_) t.typed += "（遠点距離創出速度）";
  } else {
    t.typed = "第" + std::to_string(s.stage) + "段の速さ " + formatNumber(o.speed, "#0.000") + " km/s";
  }
  if (flightLaunch_) t.launch = launchText(*flightLaunch_);
  tries_.push_back(t);
  const int n = static_cast<int>(tries_.size());
  lstTries->addItem(qs(std::to_string(n) + ". " + t.typed + " → " + quantityLabel(s.quantity) + " " + t.result.resultText +
                       (t.result.within ? " ○" : "")));
  lstTries->scrollToBottom();
  if (!t.result.within) {
    // A further stage burns once per flight: another try starts from the launch.
    lblStatus->setText(qs("目標にまだ届きません（" + std::to_string(n) + " 回目）。" +
                          (s.stage == 1 ? "値を変えて、もう一度パラメータ画面の OK を押しましょう（いまの飛行は軌道画面の close で閉じてから）。"
                                        : "「打上げからやり直す」で打上げから飛ばし、値を変えてもう一度" + when() + "を押しましょう。")));
    cmdGiveUp->setVisible(true);
    cmdRestart->setVisible(s.stage != 1);
    return;
  }
  addRow(t.result, n, t.typed);
  showDone(std::to_string(n) + " 回目で見つけました: " + t.typed + " → " + quantityLabel(s.quantity) + " " +
           t.result.resultText + "\n○ 目標の範囲内です。\n\n" + s.explanation);
}

void frmLesson::cmdGiveUp_Click() {
  if (!running_ || phase_ != Phase::Flying || step().predict()) return;
  const LessonStep& s = step();
  StepResult r = tries_.empty() ? StepResult{} : tries_.back().result;
  r.within = false;
  addRow(r, static_cast<int>(tries_.size()), "");
  const std::string target = plainNumber(s.target) + (s.unit.empty() ? "" : " " + s.unit);
  showDone("答えを見ました（" + std::to_string(tries_.size()) + " 回試しました）。目標は" + quantityLabel(s.quantity) +
           " " + target + "（±" + plainNumber(s.tolerance) + "）です。\n\n" + s.explanation);
}

void frmLesson::showDone(const std::string& text) {
  phase_ = Phase::Done;
  lblResult->setText(qs(text));
  lblStatus->clear();
  cmdPredict->setVisible(false);
  cmdGiveUp->setVisible(false);
  cmdRestart->setVisible(false);
  cmdNext->setText(step_ + 1 < running_->steps.size() ? u8("次へ(&N)") : u8("結果(&N)"));
  cmdNext->setVisible(true);
  show();
  raise();
  cmdNext->setFocus();
}

void frmLesson::cmdRestart_Click() {
  if (!running_ || phase_ == Phase::Done || phase_ == Phase::Idle) return;
  closeFlight();
  flightLaunch_.reset();
  const LessonStep* from = launchStep();
  if (from != nullptr) putLaunch(*from);
  launchPending_ = false;
  cmdRestart->setVisible(false);
  const std::string start = from != nullptr ? "打上げ条件をパラメータ画面に入れました。" : "飛行を閉じました。";
  if (phase_ == Phase::Predicting) {
    lblStatus->setText(qs(start + "予想を入れて「予想を決める」を押してから飛ばしましょう。"));
  } else {
    lblStatus->setText(qs(start + "パラメータ画面の OK から" + (step().stage == 1 ? "" : when() + "まで") + "進めましょう。"));
  }
}

void frmLesson::cmdNext_Click() {
  if (!running_ || phase_ != Phase::Done) return;
  ++step_;
  if (step_ < running_->steps.size()) {
    // A step with a launch of its own starts a new flight: the finished
    // step's flight, whose figures might answer the next question, is closed.
    if (step().entries) closeFlight();
    showStep();
  } else {
    finish();
  }
}

void frmLesson::finish() {
  tmrLesson->stop();
  launchPending_ = false;
  phase_ = Phase::Idle;
  txtName->setFocusPolicy(Qt::StrongFocus);
  lblStep->setText(u8("おわり"));
  lblQuestion->clear();
  lblStatus->clear();
  lstTries->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{txtPrediction, cmbChoice, lblUnit, cmdPredict, lstTries, cmdGiveUp,
                                                    cmdRestart, cmdNext}) {
    w->setVisible(false);
  }
  summary_ = running_->title + "：" + std::to_string(running_->steps.size()) + " ステップ中 " +
             std::to_string(score_) + " ステップができました。\n";
  unsaved_ = resultsCsv(rows_);
  save(resultsFolder_, resultsFileName(app_.clock().now()));
  running_.reset();
}

void frmLesson::save(const std::string& folder, const std::string& name) {
  const std::string summary = summary_;
  std::string path;
  std::string message;
  const FileError e = saveResults(folder, name, unsaved_, path, message);
  const bool saved = e == FileError::None;
  if (saved) {
    resultsPath_ = path;
    unsaved_.clear();
    lblResult->setText(qs(summary + "結果を " + path + " に保存しました。"));
  } else {
    app_.dialogs().message(message + "\r\n「もう一度保存」か「ほかの場所に保存」を押してください。", MsgIcon::Error, "error");
    lblResult->setText(qs(summary + message + "\n先生に知らせて、もう一度保存するか、ほかの場所に保存しましょう。"));
  }
  cmdSave->setVisible(!saved);
  cmdSaveAs->setVisible(!saved);
}

void frmLesson::cmdSave_Click() {
  if (unsaved_.empty()) return;
  save(resultsFolder_, resultsFileName(app_.clock().now()));
}

void frmLesson::cmdSaveAs_Click() {
  if (unsaved_.empty()) return;
  const std::string name = resultsFileName(app_.clock().now());
  const std::string folder = resultsFolder_.empty() ? QDir::currentPath().toStdString() : resultsFolder_;
  // A save never replaces another: a name already taken gets a number, and
  // the box says so instead of asking whether to overwrite.
  const std::string chosen = app_.dialogs().newFileName(
      folder + "/" + name, "結果の保存（同じ名前のファイルがあれば、名前に番号を付けて保存します）", "CSV (*.csv)");
  if (chosen.empty()) return;
  const size_t slash = chosen.find_last_of('/');
  std::string file = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".csv") != 0) file += ".csv";
  save(slash == std::string::npos ? "" : chosen.substr(0, slash), file);
}

void summarizeClassResults(Dialogs& dialogs, const std::string& folder) {
  const std::string from = folder.empty() ? QDir::currentPath().toStdString() : folder;
  const std::vector<std::string> paths = dialogs.openFileNames(from, "集計する結果ファイル", "CSV (lesson_*.csv *.csv)");
  if (paths.empty()) return;
  std::vector<ResultsFile> files;
  std::vector<std::string> errors;
  for (const std::string& p : paths) {
    ResultsFile f;
    f.name = p.substr(p.find_last_of('/') + 1);
    const FileError e = readBytes(p, f.bytes, kResultsMaxBytes);
    if (e != FileError::None) {
      errors.push_back(f.name + ": 読めません（" +
                       (e == FileError::PermissionDenied ? "読む権限がありません" : "見つからないか 1 MB を超えています") + "）");
      continue;
    }
    files.push_back(std::move(f));
  }
  const std::vector<std::string> lines = summarizeResults(files, errors);
  const std::string out = dialogs.saveFileName(from + "/class.csv", "集計の保存", "CSV (*.csv)");
  if (!out.empty()) {
    const FileError e = writeLines(out, lines);
    if (e != FileError::None) errors.insert(errors.begin(), out + " に集計を保存できませんでした。");
  }
  if (!errors.empty()) {
    std::string text = "読めなかったファイルがあります（集計には入っていません）。";
    for (const std::string& e : errors) text += "\r\n" + e;
    dialogs.message(text, MsgIcon::Warning, "warning");
  }
}

}  // namespace q7
