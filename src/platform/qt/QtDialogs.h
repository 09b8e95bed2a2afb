#pragma once
#include <QWidget>

#include "platform/Dialogs.h"

namespace q7 {

/// Message and input boxes with QMessageBox and QInputDialog.
class QtDialogs : public Dialogs {
 public:
  void message(const std::string& text, MsgIcon icon, const std::string& title) override;
  std::string input(const std::string& prompt, const std::string& title) override;
  void beep() override;
};

}  // namespace q7
