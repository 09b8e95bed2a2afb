#include "shell/Q7App.h"

#include <QApplication>
#include <QWidget>

#include "input/frmParameter.h"
#include "shell/About.h"
#include "state/init.h"
#include "state/start.h"

namespace q7 {

Q7App::Q7App(Dialogs& dialogs, const Clock& clock, Launcher& launcher)
    : dialogs_(dialogs), clock_(clock), launcher_(launcher) {}

Q7App::~Q7App() = default;

frmParameter& Q7App::parameterWindow() {
  if (!parameter_) parameter_ = std::make_unique<frmParameter>(*this);
  return *parameter_;
}

void Q7App::Main() {
  startState(state_);
  parameterWindow();
  init();
  parameterWindow().show();
}

void Q7App::init() {
  q7::init(state_);
  frmParameter& w = parameterWindow();
  w.setEntries(initTexts(state_).parameter);
  w.chkQV->setChecked(false);
}

void Q7App::showAbout() { dialogs_.message(aboutText(), MsgIcon::Information, "version"); }

void Q7App::quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::exit(0);
}

}  // namespace q7
