#pragma once
#include <QMessageBox>
#include <QWidget>
#include <memory>

#include "platform/Dialogs.h"

namespace q7 {

/// Message and input boxes with QMessageBox and QInputDialog.
class QtDialogs : public Dialogs {
 public:
  void message(const std::string& text, MsgIcon icon, const std::string& title) override;
  std::string input(const std::string& prompt, const std::string& title) override;
  bool confirm(const std::string& text, const std::string& title) override;
  std::string saveFileName(const std::string& proposed, const std::string& title,
                           const std::string& filter) override;
  std::string newFileName(const std::string& proposed, const std::string& title,
                          const std::string& filter) override;
  void beep() override;
  std::vector<std::string> openFileNames(const std::string& folder, const std::string& title,
                                         const std::string& filter) override;
};

/// A message box with one OK button. Its text is always plain text: some
/// messages carry words from outside (a version list, a file name), and
/// those must never turn into links or markup.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MsgIcon icon, const QString& title,
                                            QWidget* parent);

}  // namespace q7
