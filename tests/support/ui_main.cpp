#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/Fonts.h"
#include "support/OwnSettings.h"

int main(int argc, char** argv) {
  const q7::test::OwnSettings settings;
  // Without a set platform, the tests draw offscreen, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Fonts are substituted before any test builds a window.
  q7::installFontSubstitutions();
  return RUN_ALL_TESTS();
}
