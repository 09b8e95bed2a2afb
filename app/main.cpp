#include "platform/qt/Fonts.h"
#include "platform/qt/Q7Application.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtLauncher.h"
#include "shell/Q7App.h"

int main(int argc, char** argv) {
  q7::Q7Application application(argc, argv);
  q7::installFontSubstitutions();
  q7::QtDialogs dialogs;
  q7::SystemClock clock;
  q7::QtLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  app.Main();
  return q7::Q7Application::exec();
}
