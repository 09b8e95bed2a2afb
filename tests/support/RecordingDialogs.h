#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace q7::test {

/// Records every box shown and answers input boxes from a script.
class RecordingDialogs : public Dialogs {
 public:
  struct Message {
    std::string text;
    MsgIcon icon;
    std::string title;
  };
  struct Input {
    std::string prompt;
    std::string title;
  };

  void message(const std::string& text, MsgIcon icon, const std::string& title) override {
    messages.push_back({text, icon, title});
  }
  std::string input(const std::string& prompt, const std::string& title) override {
    inputs.push_back({prompt, title});
    if (answers.empty()) return {};
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
  bool confirm(const std::string& text, const std::string& title) override {
    questions.push_back({text, MsgIcon::Warning, title});
    return confirmAnswer;
  }
  std::string saveFileName(const std::string& proposed, const std::string& title, const std::string&) override {
    saves.push_back({proposed, MsgIcon::Information, title});
    return saveAnswer;
  }
  /// Recorded with the other save boxes, with the warning icon: a box that
  /// asks nothing about overwriting.
  std::string newFileName(const std::string& proposed, const std::string& title, const std::string&) override {
    saves.push_back({proposed, MsgIcon::Warning, title});
    return saveAnswer;
  }
  void beep() override { ++beeps; }
  std::vector<std::string> openFileNames(const std::string& folder, const std::string& title,
                                         const std::string&) override {
    opens.push_back({folder, MsgIcon::Information, title});
    return openAnswer;
  }

  std::vector<Message> messages;
  std::vector<Input> inputs;
  std::deque<std::string> answers;
  std::vector<Message> questions;
  bool confirmAnswer = true;
  std::vector<Message> saves;  ///< text: the proposed path; icon Warning: a new-file box
  std::string saveAnswer;
  int beeps = 0;
  std::vector<Message> opens;  ///< text: the folder offered
  std::vector<std::string> openAnswer;
};

}  // namespace q7::test
