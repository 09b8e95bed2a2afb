#pragma once
#include <QApplication>

namespace q7 {

/// The application object: an error that no handler catches is shown with
/// its number and text, and the program ends.
class Q7Application : public QApplication {
 public:
  Q7Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  /// Shows the error box and ends the program.
  static void fatal(int number, const QString& text);
};

}  // namespace q7
