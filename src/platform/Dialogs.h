#pragma once
#include <string>
#include <vector>

namespace q7 {

enum class MsgIcon { Error, Warning, Information };

/// Modal boxes the program shows. The window side implements it with real
/// message and input boxes; tests use a recorder with scripted answers.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  /// A message box with one OK button; returns when it is closed.
  virtual void message(const std::string& text, MsgIcon icon, const std::string& title) = 0;
  /// An input box with an empty default; the text entered, "" on Cancel.
  virtual std::string input(const std::string& prompt, const std::string& title) = 0;
  /// A question box with "はい" and "いいえ"; true for yes. "いいえ" is
  /// the default, so a stray Enter changes nothing.
  virtual bool confirm(const std::string& text, const std::string& title) = 0;
  /// A save-file box proposing `proposed` (a path); the path chosen, "" on
  /// Cancel.
  virtual std::string saveFileName(const std::string& proposed, const std::string& title,
                                   const std::string& filter) = 0;
  /// A save-file box for a file that never replaces another (the caller
  /// picks a new name beside one that exists): the box asks nothing about
  /// overwriting. The path chosen, "" on Cancel.
  virtual std::string newFileName(const std::string& proposed, const std::string& title, const std::string& filter) {
    return saveFileName(proposed, title, filter);
  }
  virtual void beep() = 0;
  /// An open-file box for several files in `folder`; the paths chosen, none
  /// on Cancel.
  virtual std::vector<std::string> openFileNames(const std::string& folder, const std::string& title,
                                                 const std::string& filter) {
    (void)folder;
    (void)title;
    (void)filter;
    return {};
  }
};

}  // namespace q7
