#include "platform/qt/QtLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <QStringList>

namespace q7 {

bool QtLauncher::start(const std::string& program, const std::vector<std::string>& args,
                       bool /*minimized*/, std::function<void()> ended) {
  // A started program opens its own windows as it likes; X11 offers no
  // portable way to ask for a minimised first window.
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  if (!ended) return QProcess::startDetached(QString::fromStdString(program), list);

  auto* process = new QProcess;
  process->setProgram(QString::fromStdString(program));
  process->setArguments(list);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::finished, process, [process, ended] {
    process->deleteLater();
    ended();
  });
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  return true;
}

}  // namespace q7

namespace q7 {

bool QtLauncher::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace q7
