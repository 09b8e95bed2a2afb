/*
 * Keeps one copy of the program per working folder. claim takes the folder's lock, and listen then
 * opens a local socket named after the folder. A later copy that finds the lock busy in
 * secondCopyLeaves reaches the running copy through callFront. claim must come first, because
 * listen does nothing without the lock.
 */
#include "platform/qt/RunningCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <unistd.h>

namespace q7 {

RunningCopy::~RunningCopy() {
  if (server_ != nullptr) server_->close();
}

QString RunningCopy::channelName(const QString& folder) {
  const QString canonical = QDir(folder).canonicalPath();
  // The canonical path lets different spellings of one folder meet on one socket; the user id
  // keeps users apart, and only 16 hex digits of the SHA-1 are kept.
  const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QString("q7sat-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

FolderLock::Result RunningCopy::claim(const QString& folder) {
  folder_ = folder;
  return lock_.acquire(QDir(folder).absolutePath().toStdString());
}

void RunningCopy::listen(std::function<void()> front) {
  // Without the lock, or when already listening, nothing happens.
  if (!lock_.held() || server_ != nullptr) return;
  const QString name = channelName(folder_);
  // Holding the lock, any socket of that name is a crashed copy's.
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) return;  // the program runs on; only the call is lost
  connect(server_, &QLocalServer::newConnection, this, [this, front = std::move(front)] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [s, front] {
        // Any data containing "front" runs the callback; the socket is then closed and freed
        // through deleteLater on disconnect.
        if (s->readAll().contains("front")) front();
        s->disconnectFromServer();
      });
    }
  });
}

bool RunningCopy::callFront(const QString& folder, int waitMs) {
  QLocalSocket s;
  s.connectToServer(channelName(folder));
  if (!s.waitForConnected(waitMs)) return false;
  s.write("front\n");
  const bool sent = s.waitForBytesWritten(waitMs);
  s.disconnectFromServer();
  return sent;
}

bool RunningCopy::secondCopyLeaves(RunningCopy& copy, const QString& folder, Dialogs& dialogs) {
  const FolderLock::Result claimed = copy.claim(folder);
  if (claimed == FolderLock::Result::Unguarded) {
    dialogs.message("このフォルダーでは、Q7 SAT がほかに動いているかどうかを確かめられません（" +
                        std::string(FolderLock::kFileName) + " が使えません）。\r\n"
                        "同じフォルダーで二つ動かすと、互いのファイル（TLE_Q7_1.txt など）を書き換えてしまいます。",
                    MsgIcon::Information, "information");
    return false;
  }
  // Any result other than Busy or Unguarded lets this copy run on.
  if (claimed != FolderLock::Result::Busy) return false;
  const std::string text =
      "このフォルダーでは Q7 SAT がすでに動いています。\r\n"
      "同じフォルダーで二つ動かすと、互いのファイル（TLE_Q7_1.txt など）を書き換えてしまいます。\r\n\r\n"
      "動いている Q7 SAT を前に出しますか？";
  if (dialogs.confirm(text, "Q7 SAT")) callFront(folder);
  return true;
}

}  // namespace q7
