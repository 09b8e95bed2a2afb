// The lesson window driven as a student drives it, with the first-stage,
// trace and further-stage windows of the running program.
#include "lesson/frmLesson.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLayout>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <iterator>

#include "input/frmParameter2.h"
#include "support/AppFixture.h"

namespace q7 {
namespace {

class Lessons : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
  void SetUp() override {
    test::AppFixture::SetUp();
    lessons = folder / "lessons";
    std::filesystem::create_directories(lessons);
    for (const auto& f : std::filesystem::directory_iterator(std::string(Q7_DATA_DIR) + "/lessons")) {
      std::filesystem::copy_file(f.path(), lessons / f.path().filename());
    }
    instruments->lessonsFolder = lessons.string();
    instruments->resultsFolder = folder.string();
  }
  frmLesson& w() { return *instruments->lessonWindow(); }
  /// Opens the window and starts the lesson of that file.
  void start(const std::string& file) {
    instruments->actLessons->trigger();
    ASSERT_NE(instruments->lessonWindow(), nullptr);
    w().txtName->setText("山田 花子");
    for (size_t i = 0; i < w().lessons().size(); ++i) {
      if (w().lessons()[i].file == file) w().lstLessons->setCurrentRow(static_cast<int>(i));
    }
    w().cmdStart_Click();
  }
  void predict(const char* value) {
    w().txtPrediction->setText(value);
    w().cmdPredict_Click();
  }
  /// The trace window's close, as the student ends a flight.
  void closeFlight() {
    if (app.flightOpen()) t().cmdClose->click();
    settle();
  }
  std::string result() const { return instruments->lessonWindow()->lblResult->text().toStdString(); }
  std::string status() const { return instruments->lessonWindow()->lblStatus->text().toStdString(); }
  std::string readFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path lessons;
  /// Two steps scored, then the program ends by the trace window's quit
  /// button or by the first-stage window's frame: both rows are on the disk.
  void quitAfterTwoSteps(bool frame) {
    start("4_site_and_inclination.txt");
    predict("30");
    launch();
    w().cmdNext_Click();
    predict("9");
    launch();
    const std::string path = w().resultsPath();
    ASSERT_FALSE(path.empty()) << "on the disk from the first scored step";
    dialogs.messages.clear();
    dialogs.confirmAnswer = true;  // "飛行中です。プログラムを終了しますか？"
    if (frame) {
      p().close();
    } else {
      t().cmdQuit->click();
    }
    EXPECT_TRUE(app.quitRequested());
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].text, "レッスンの途中で終了します。ここまでの結果は " + path + " に保存してあります。");
    const std::string csv = readFile(path);
    EXPECT_NE(csv.find(",1,予想,30,30.4,度,○,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",2,予想,9,5.2,度,×,"), std::string::npos) << csv;
  }
};

TEST_F(Lessons, AFindStepIsASearchWithEveryOKATry) {
  start("1_circular_speed.txt");
  EXPECT_EQ(p().txtVelocity->text(), "7");
  EXPECT_EQ(p().focusWidget(), p().txtVelocity) << "the keyboard in the box of the value to find";
  // Try 1: the speed as put in (the orbit meets the Earth).
  launch();
  EXPECT_EQ(result(), "") << "no verdict, no explanation after a miss";
  EXPECT_TRUE(w().waitingForFlight());
  EXPECT_TRUE(w().cmdGiveUp->isVisibleTo(&w()));
  closeFlight();
  // Try 2: a little slow, an ellipse (hand: a = 1/(2/r − v²/μ) = 6745 km, e = 1 − (2a − r)/a = 0.0049).
  p().txtVelocity->setText("7.65");
  launch();
  EXPECT_EQ(result(), "");
  closeFlight();
  // Try 3: the circular speed.
  p().txtVelocity->setText("7.669");
  launch();
  ASSERT_EQ(w().lstTries->count(), 3);
  EXPECT_EQ(w().lstTries->item(0)->text().toStdString(), "1. 変更なし → 離心率 地球に衝突");
  EXPECT_EQ(w().lstTries->item(1)->text().toStdString().rfind("2. 速度 7.65 → 離心率 0.004", 0), 0U)
      << w().lstTries->item(1)->text().toStdString();
  EXPECT_EQ(w().lstTries->item(2)->text().toStdString(), "3. 速度 7.669 → 離心率 0.0001 ○");
  EXPECT_EQ(result().rfind("3 回目で見つけました: 速度 7.669 → 離心率 0.0001\n○ 目標の範囲内です。\n\n円軌道の速さは", 0), 0U)
      << result();
  w().cmdNext_Click();
  // Step 2 puts its own launch in: the finished flight is closed first.
  EXPECT_FALSE(app.flightOpen());
  predict("92");
  launch();
  w().cmdNext_Click();
  EXPECT_EQ(w().score(), 2);
  const std::string csv = readFile(w().resultsPath());
  EXPECT_NE(csv.find("山田 花子,円軌道の速さ,1_circular_speed.txt,1,探す,,0.0001,,○,3,速度 7.669,\"lat 30:24:00, "
                     "lon 130:58:00, alt 400, speed 7.669, azimuth 0, elevation 0\",2021-09-14 13:05:42\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("山田 花子,円軌道の速さ,1_circular_speed.txt,2,予想,92,92.6,分,○,1,,"), std::string::npos) << csv;
}

TEST_F(Lessons, GivingUpShowsTheAnswerAndCountsTheTries) {
  start("1_circular_speed.txt");
  launch();
  closeFlight();
  w().cmdGiveUp->click();
  EXPECT_EQ(result().rfind("答えを見ました（1 回試しました）。目標は離心率 0（±0.002）です。\n\n円軌道の速さは", 0), 0U)
      << result();
  EXPECT_TRUE(w().cmdNext->isVisibleTo(&w()));
}

TEST_F(Lessons, APredictStepScoresOnlyItsOwnLaunch) {
  start("3_kepler_third_law.txt");
  predict("200");
  p().txtVelocity->setText("8.5");  // another launch than the step's
  launch();
  EXPECT_EQ(result(), "") << "no verdict for another launch";
  EXPECT_EQ(status().rfind("ステップの打上げ条件と違います（速度）。この飛行では確かめません。", 0), 0U) << status();
  ASSERT_TRUE(w().cmdRestart->isVisibleTo(&w()));
  w().cmdRestart->click();
  settle();
  EXPECT_FALSE(app.flightOpen());
  EXPECT_EQ(p().txtVelocity->text(), "7.546");
  launch();
  EXPECT_EQ(result().rfind("予想: 200 分\n結果: 97.1 分\n× 許容範囲の外です。\n答え: 97.1 分\n\n", 0), 0U) << result();
}

TEST_F(Lessons, OKBeforePredictingFliesNothing) {
  start("3_kepler_third_law.txt");
  launch();
  EXPECT_FALSE(app.flightOpen()) << "no orbit, no answer before the prediction";
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "先に予想を入れて、レッスンの画面の「予想を決める」を押しましょう。");
  EXPECT_EQ(result(), "");
  predict("97");
  // The next thing to do is the first-stage OK: the name box keeps its text.
  EXPECT_EQ(p().focusWidget(), p().cmdOK);
  EXPECT_EQ(w().txtName->text(), "山田 花子");
  EXPECT_NE(w().focusWidget(), w().txtName);
  EXPECT_FALSE(w().txtName->hasSelectedText());
  launch();
  EXPECT_EQ(result().rfind("予想: 97 分\n結果: 97.1 分\n○", 0), 0U) << result();
}

TEST_F(Lessons, AStepsLaunchSetsTheCheckBoxesToo) {
  // Left ticked from earlier use, the target-apogee box would fly another speed.
  dialogs.answers = {"42164"};
  p().chkQV->click();
  ASSERT_TRUE(p().chkQV->isChecked());
  p().chkTLE->setChecked(true);
  start("3_kepler_third_law.txt");
  EXPECT_FALSE(p().chkQV->isChecked());
  EXPECT_FALSE(p().chkTLE->isChecked());
  predict("97.1");
  launch();
  EXPECT_EQ(result().rfind("予想: 97.1 分\n結果: 97.1 分\n○", 0), 0U) << result();
}

TEST_F(Lessons, AStepStartedDuringAFlightWaitsForItToClose) {
  launch();  // a flight of the student's own
  const QString speed = p().txtVelocity->text();
  start("3_kepler_third_law.txt");
  EXPECT_EQ(p().txtVelocity->text(), speed) << "the boxes under a running flight stay";
  EXPECT_NE(status().find("いまの飛行を軌道画面の close で閉じると"), std::string::npos) << status();
  // The prediction made, the keyboard stays here on the button that closes
  // the old flight and puts the step's launch in.
  w().txtPrediction->setText("97");
  w().cmdPredict_Click();
  EXPECT_TRUE(w().cmdRestart->isVisibleTo(&w()));
  EXPECT_EQ(w().focusWidget(), w().cmdRestart);
  closeFlight();
  w().tmrLesson_Timer();
  EXPECT_EQ(p().txtVelocity->text(), "7.546");
  EXPECT_FALSE(w().tmrLesson->isActive());
  EXPECT_FALSE(w().cmdRestart->isVisibleTo(&w())) << "nothing left to start over";
  // A search waiting the same way: the keyboard to the value to find once
  // the launch is in.
  launch();
  closeFlight();
  launch();
  start("1_circular_speed.txt");
  closeFlight();
  w().tmrLesson_Timer();
  EXPECT_EQ(p().txtVelocity->text(), "7");
  EXPECT_EQ(p().focusWidget(), p().txtVelocity);
}

TEST_F(Lessons, AStepsOwnLaunchClearsTheNameOfAnEarlierStepsPreset) {
  start("6_geostationary.txt");
  EXPECT_EQ(p().cmbOrbit->currentText().toStdString(), "静止トランスファ軌道(遠地点距離42164km)");
  predict("35786");
  launch();
  w().cmdNext_Click();
  settle();
  if (w().tmrLesson->isActive()) w().tmrLesson_Timer();
  EXPECT_EQ(p().txtAltitude->text(), "30000");
  EXPECT_EQ(p().cmbOrbit->currentText(), "-----") << "the boxes hold no preset now";
}

TEST_F(Lessons, AnOutcomePredictionReadsWithoutAStrayBlank) {
  start("2_escape_speed.txt");
  w().cmbChoice->setCurrentText("脱出");
  w().cmdPredict_Click();
  EXPECT_EQ(status(), "予想: 脱出。パラメータ画面の OK を押して確かめましょう。");
  launch();
  EXPECT_EQ(result().rfind("予想: 脱出\n結果: 周回\n× 予想と違います。\n答え: 周回\n", 0), 0U) << result();
}

TEST_F(Lessons, TheSameLaunchTwiceShowsNoAnswerBeforeThePrediction) {
  // Steps 2 and 3 of the site lesson fly the same launch: the figures of
  // step 2's flight would answer step 3.
  start("4_site_and_inclination.txt");
  predict("30");
  launch();
  w().cmdNext_Click();
  predict("5");
  launch();
  EXPECT_NE(t().txtIV->text(), "");
  w().cmdNext_Click();
  EXPECT_FALSE(app.flightOpen());
  EXPECT_EQ(w().lblStep->text().toStdString(), "打上げ場所と軌道傾斜角　ステップ 3 / 3（予想）");
}

TEST_F(Lessons, AReloadedFolderNeverChangesTheRunningLesson) {
  start("3_kepler_third_law.txt");
  predict("97");
  dialogs.confirmAnswer = false;  // the window closed, the lesson kept
  w().close();
  EXPECT_TRUE(w().isVisible());
  EXPECT_TRUE(w().running());
  std::filesystem::remove(lessons / "1_circular_speed.txt");
  std::ofstream(lessons / "0_first.txt") << "title = 新しい\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n";
  instruments->actLessons->trigger();
  EXPECT_EQ(w().lstLessons->currentItem()->text().toStdString().rfind("ケプラーの第三法則", 0), 0U)
      << "the running lesson is the one highlighted";
  launch();
  EXPECT_EQ(result().rfind("予想: 97 分\n結果: 97.1 分\n○", 0), 0U) << result();
  EXPECT_EQ(w().lblStep->text().toStdString(), "ケプラーの第三法則　ステップ 1 / 2（予想）");
}

TEST_F(Lessons, TheHohmannLessonSaysHowToGoOnAfterAnEarlyBurn) {
  start("5_hohmann.txt");
  EXPECT_EQ(p().cmbOrbit->currentText().toStdString(), "種子島から低軌道(高度300km)");
  launch();
  countdown();
  t().optStage2[0]->click();  // at once: the start is the perigee
  t().tmrTrace_Timer();
  ASSERT_TRUE(app.hasParameter2Window());
  dialogs.answers = {"42164"};
  app.parameter2Window().chkBQ->click();
  app.parameter2Window().cmdOK->click();
  EXPECT_EQ(result().rfind("1 回目で見つけました: 第2段の速さ ", 0), 0U) << result();
  w().cmdNext_Click();
  EXPECT_TRUE(app.flightOpen()) << "step 2 goes on with the same flight";
  // The third-stage OK before the prediction.
  t().optStage2[3]->click();
  for (int i = 0; i < 5000 && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
  ASSERT_TRUE(app.hasParameter2Window());
  app.parameter2Window().chkCircle->click();
  app.parameter2Window().cmdOK->click();
  EXPECT_EQ(result(), "");
  EXPECT_EQ(status().rfind("予想を決める前に第二段の画面（第3段）の OK が押されたので、この飛行では確かめられません。", 0), 0U)
      << status();
  ASSERT_TRUE(w().cmdRestart->isVisibleTo(&w()));
  w().cmdRestart->click();
  settle();
  EXPECT_FALSE(app.flightOpen());
  EXPECT_EQ(p().txtVelocity->text(), "7.750") << "step 1's preset again";
  EXPECT_TRUE(w().cmdPredict->isEnabled());
}

TEST_F(Lessons, AFailedSaveCanBeTriedAgain) {
  instruments->resultsFolder = (folder / "results").string();  // not there yet
  start("3_kepler_third_law.txt");
  for (const char* guess : {"97", "275"}) {
    predict(guess);
    launch();
    w().cmdNext_Click();
  }
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text.rfind((folder / "results").string() + "/lesson_20210914-130542.csv に結果を保存できませんでした（フォルダが見つかりません）。", 0), 0U)
      << dialogs.messages[0].text;
  EXPECT_EQ(w().lblStep->text().toStdString(), "おわり");
  ASSERT_TRUE(w().cmdSave->isVisibleTo(&w()));
  std::filesystem::create_directories(folder / "results");
  w().cmdSave->click();
  EXPECT_EQ(w().resultsPath(), (folder / "results" / "lesson_20210914-130542.csv").string());
  EXPECT_FALSE(w().cmdSave->isVisibleTo(&w()));
  EXPECT_NE(readFile(w().resultsPath()).find(",2,予想,275,274.8,分,○,"), std::string::npos);
}

TEST_F(Lessons, SavingElsewhereOntoAFileSaysBeforehandThatANewNameIsUsed) {
  instruments->resultsFolder = (folder / "results").string();  // not there: the save fails
  start("3_kepler_third_law.txt");
  for (const char* guess : {"97", "275"}) {
    predict(guess);
    launch();
    w().cmdNext_Click();
  }
  ASSERT_TRUE(w().cmdSaveAs->isVisibleTo(&w()));
  const std::filesystem::path taken = folder / "mine.csv";
  std::ofstream(taken) << "kept";
  dialogs.saveAnswer = taken.string();
  w().cmdSaveAs->click();
  ASSERT_EQ(dialogs.saves.size(), 1U);
  EXPECT_EQ(dialogs.saves[0].icon, MsgIcon::Warning) << "no overwrite question is asked";
  EXPECT_EQ(dialogs.saves[0].title, "結果の保存（同じ名前のファイルがあれば、名前に番号を付けて保存します）");
  EXPECT_EQ(w().resultsPath(), (folder / "mine_2.csv").string());
  EXPECT_EQ(readFile(taken), "kept");
}

TEST_F(Lessons, TwoStudentsFinishingInTheSameSecondKeepTheirResults) {
  for (const char* name : {"一郎", "二郎"}) {
    closeFlight();
    instruments->actLessons->trigger();
    w().txtName->setText(name);
    w().lstLessons->setCurrentRow(3);
    w().cmdStart_Click();
    for (int k = 0; k < 3; ++k) {
      predict("1");
      launch();
      w().cmdNext_Click();
    }
  }
  EXPECT_EQ(w().resultsPath(), (folder / "lesson_20210914-130542_2.csv").string());
  EXPECT_NE(readFile(folder / "lesson_20210914-130542.csv").find("一郎"), std::string::npos);
  EXPECT_NE(readFile(folder / "lesson_20210914-130542_2.csv").find("二郎"), std::string::npos);
}

TEST_F(Lessons, ManyFaultyFilesAreOneLineForTheTeacher) {
  for (int i = 0; i < 14; ++i) {
    std::ofstream(lessons / ("bad" + std::to_string(i) + ".txt")) << "title = 壊れた\n[step]\nquestion = q\nquantity = mass\n";
  }
  instruments->actLessons->trigger();
  EXPECT_EQ(w().lstLessons->count(), 7);
  EXPECT_EQ(w().cmdErrors->text().toStdString(), "先生へ: 読めないレッスンが 14 件あります");
  w().cmdErrors->click();
  ASSERT_NE(w().txtTeacher, nullptr);
  const std::string all = w().txtTeacher->toPlainText().toStdString();
  for (int i = 0; i < 14; ++i) {
    EXPECT_NE(all.find("bad" + std::to_string(i) + ".txt (行 4): quantity「mass」は使えません"), std::string::npos) << i;
  }
}

TEST_F(Lessons, TheTeachersCheckFromTheWindow) {
  instruments->actLessons->trigger();
  w().cmdCheck->click();
  ASSERT_NE(w().txtTeacher, nullptr);
  const std::string all = w().txtTeacher->toPlainText().toStdString();
  EXPECT_EQ(all.rfind("すべてのレッスンを使えます。\n1_circular_speed.txt: OK", 0), 0U) << all;
}

TEST_F(Lessons, TheClassSummaryFromTheMenu) {
  start("4_site_and_inclination.txt");
  for (int k = 0; k < 3; ++k) {
    predict("30");
    launch();
    w().cmdNext_Click();
  }
  QStringList items;
  for (QAction* a : p().menuBar()->actions()) {
    if (a->text() == "学習(&L)") {
      for (QAction* i : a->menu()->actions()) items << i->text();
    }
  }
  EXPECT_EQ(items, QStringList({"レッスン(&L)…", "結果の集計(&T)…"}));
  dialogs.openAnswer = {w().resultsPath()};
  dialogs.saveAnswer = (folder / "class.csv").string();
  instruments->actSummary->trigger();
  EXPECT_TRUE(dialogs.messages.empty());
  const std::string csv = readFile(folder / "class.csv");
  EXPECT_NE(csv.find("\r\n山田 花子,打上げ場所と軌道傾斜角,4_site_and_inclination.txt,30,30.4 度,○,1,30,5.2 度,×,1,30,8.263 km/s,×,1,1\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\n（○の人数、1 人中）,打上げ場所と軌道傾斜角,4_site_and_inclination.txt,,,1,,,,0,,,,0,,\r\n"),
            std::string::npos)
      << csv;
}

/// Two steps scored, then the program ends by the trace window's quit button
/// or by the first-stage window's frame.

TEST_F(Lessons, QuittingDuringALessonKeepsEveryScoredStep) { quitAfterTwoSteps(false); }
TEST_F(Lessons, ClosingTheFirstStageWindowDuringALessonKeepsEveryScoredStep) { quitAfterTwoSteps(true); }

TEST_F(Lessons, StartingAnotherLessonAsksFirstAndNeverDropsUnsavedResults) {
  instruments->resultsFolder = (folder / "results").string();  // not there yet: the save fails
  start("3_kepler_third_law.txt");
  predict("97");
  launch();
  closeFlight();
  ASSERT_TRUE(w().running());
  const std::string title = w().run()->lesson().title;
  // The student says no: the lesson goes on.
  dialogs.confirmAnswer = false;
  start("1_circular_speed.txt");
  ASSERT_EQ(dialogs.questions.size(), 1U);
  EXPECT_EQ(dialogs.questions[0].text.rfind("レッスンを終わりにしますか？", 0), 0U) << dialogs.questions[0].text;
  ASSERT_TRUE(w().running());
  EXPECT_EQ(w().run()->lesson().title, title);
  // Yes: it ends, but its unsaved row keeps the next lesson waiting.
  dialogs.confirmAnswer = true;
  dialogs.messages.clear();
  start("1_circular_speed.txt");
  EXPECT_FALSE(w().running());
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_NE(dialogs.messages[0].text.find("保存できていない結果があります"), std::string::npos) << dialogs.messages[0].text;
  // Saved, the next lesson starts.
  std::filesystem::create_directories(folder / "results");
  w().cmdSave->click();
  start("1_circular_speed.txt");
  ASSERT_TRUE(w().running());
  EXPECT_NE(w().run()->lesson().title, title);
  EXPECT_NE(readFile((folder / "results" / "lesson_20210914-130542.csv").string()).find(",1,予想,97,97.1,分,○,"),
            std::string::npos);
}

TEST_F(Lessons, ClosingTheLessonWindowEndsTheLessonWhenTheStudentSaysSo) {
  start("3_kepler_third_law.txt");
  predict("97");
  launch();
  dialogs.confirmAnswer = true;
  w().close();
  ASSERT_EQ(dialogs.questions.size(), 1U);
  EXPECT_EQ(dialogs.questions[0].text,
            "レッスンを終わりにしますか？ここまでの結果は " + w().resultsPath() + " に保存してあります。");
  EXPECT_FALSE(w().running());
  EXPECT_FALSE(w().isVisible());
  closeFlight();
  // The first-stage OK is free again: nothing points to a hidden window.
  dialogs.messages.clear();
  launch();
  EXPECT_TRUE(app.flightOpen());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_NE(readFile(w().resultsPath()).find(",1,予想,97,97.1,分,○,"), std::string::npos);
}

TEST_F(Lessons, APredictionDueBringsTheHiddenWindowBackWithTheFocusInTheBox) {
  start("3_kepler_third_law.txt");
  predict("97");
  launch();
  w().cmdNext_Click();
  EXPECT_EQ(w().focusWidget(), w().txtPrediction) << "after 次へ the digits go to the prediction";
  dialogs.confirmAnswer = false;
  w().close();
  w().hide();  // as a window manager's minimise leaves it
  launch();
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().focusWidget(), w().txtPrediction);
}

TEST_F(Lessons, TheVerdictIsNeverUnderTheTraceWindow) {
  // The lesson opened before any flight, then OK: where the trace window
  // lands was known when the lesson window was placed. Where the screen has
  // room beside the first-stage window's OK the two never meet; on smaller
  // screens (the first-stage and trace windows leave less than the lesson's
  // smallest width free) the verdict brings the lesson to the front.
  for (const QRect free : {QRect(0, 0, 1024, 738), QRect(0, 0, 1280, 690), QRect(0, 0, 1366, 738),
                           QRect(0, 0, 1920, 1050)}) {
    const std::string at = std::to_string(free.width()) + "×" + std::to_string(free.height() + 30);
    app.freeArea = free;
    start("3_kepler_third_law.txt");
    predict("97");
    launch();
    ASSERT_TRUE(app.flightOpen()) << at;
    ASSERT_TRUE(w().cmdNext->isVisibleTo(&w())) << at;
    const QRect trace = t().frameGeometry();
    EXPECT_EQ(w().focusWidget(), w().cmdNext) << at;
    for (QWidget* part : std::initializer_list<QWidget*>{w().lblResult, w().cmdNext, w().lblStatus}) {
      const QRect r(part->mapToGlobal(QPoint(0, 0)), part->size());
      if (free.width() >= 1366) {
        EXPECT_FALSE(r.intersects(trace)) << at << ": " << part->objectName().toStdString() << " under the trace window";
      }
      EXPECT_TRUE(free.contains(r)) << at << ": " << part->objectName().toStdString();
    }
    closeFlight();
    dialogs.confirmAnswer = true;
    w().close();
    settle();
  }
}

TEST_F(Lessons, LongTextsWrapInTheWindowAtItsSmallest) {
  // At 1024×768 with a taskbar the lesson window opens at its smallest. The
  // seventh lesson's tries fit its width and its long explanation scrolls
  // below the verdict rather than running under 次へ.
  app.freeArea = QRect(0, 0, 1024, 738);
  app.flight().state().flattening = true;  // as 飛行 → 地球の扁平（J2）を入れる, leaving the settings alone
  start("7_sun_synchronous.txt");
  ASSERT_LT(w().width(), 480) << "the smallest window";
  EXPECT_EQ(p().focusWidget(), p().txtAzimuth) << "the value the question leaves free";
  for (const char* azimuth : {"100", "98.2"}) {
    closeFlight();
    p().txtAzimuth->setText(azimuth);
    launch();
  }
  ASSERT_EQ(w().lstTries->count(), 2);
  ASSERT_TRUE(w().cmdNext->isVisibleTo(&w()));
  w().layout()->activate();
  QApplication::processEvents();
  EXPECT_EQ(w().lstTries->horizontalScrollBar()->maximum(), 0);
  for (int i = 0; i < w().lstTries->count(); ++i) {
    EXPECT_LE(w().lstTries->visualItemRect(w().lstTries->item(i)).right(), w().lstTries->viewport()->width()) << i;
  }
  const QLabel* result = w().lblResult;
  EXPECT_LE(result->width(), w().scrResult->viewport()->width());
  EXPECT_GE(result->height(), result->heightForWidth(result->width())) << "the whole explanation can be scrolled to";
  EXPECT_EQ(w().scrResult->verticalScrollBar()->value(), 0) << "the verdict first";
  EXPECT_LE(w().scrResult->geometry().bottom(), w().cmdNext->geometry().top());
}

}  // namespace
}  // namespace q7
