#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/FolderLock.h"

namespace q7 {

/// The one running copy of the program in a working folder: it holds the
/// folder's lock and listens on a local socket named after the folder, so
/// that a second copy started there can ask it to come to the front.
class RunningCopy : public QObject {
  Q_OBJECT

 public:
  RunningCopy() = default;
  ~RunningCopy() override;

  /// Tries to claim `folder` for this copy.
  FolderLock::Result claim(const QString& folder);
  /// While the folder is claimed, runs `front` each time a second copy asks.
  void listen(std::function<void()> front);

  /// Asks the copy running in `folder` to come to the front; whether it took
  /// the call within `waitMs`.
  static bool callFront(const QString& folder, int waitMs = 2000);
  /// The socket's name for a folder (per user and folder).
  static QString channelName(const QString& folder);

  /// What a copy does at start-up when the folder is taken: it says so and
  /// offers to bring the running copy to the front. True when this copy
  /// must end; a folder that cannot be locked (nothing written there) is
  /// not a running copy and lets it run; so does a folder that can be
  /// written but not locked, after a word that a second copy there would
  /// go unnoticed.
  static bool secondCopyLeaves(RunningCopy& copy, const QString& folder, Dialogs& dialogs);

 private:
  FolderLock lock_;
  QLocalServer* server_ = nullptr;
  QString folder_;
};

}  // namespace q7
