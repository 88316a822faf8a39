// Starting LibreOffice for an export and reaching it through a UNO pipe.
#include "core/spreadsheet/OfficeObjects.h"
#include "core/spreadsheet/OfficeTesting.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <signal.h>
#include <unistd.h>

namespace modVBA_Excel {

namespace {

const QString kSource = QStringLiteral("LibreOffice Calc");
// A cold start with a new profile takes a few seconds; a machine under load a good deal more.
constexpr int kStartTimeoutMs = 60000;

struct OfficeRun {
  bool headless = false;
  QString profileDir;
  QList<qint64> pids;  // headless: the office processes started
  css::uno::Reference<css::uno::XComponentContext> local;
  css::uno::Reference<css::uno::XComponentContext> last;  // headless: the office reached last
  int serial = 0;
};

// Never destroyed: releasing remote references after the bridge has gone at exit is unsafe.
OfficeRun& run() {
  static auto* r = new OfficeRun;
  return *r;
}

// Where the office's programs are: UNO_PATH, LibreOffice's own variable, or the installation
// the build was made against.
QString programDir() {
  const QString env = qEnvironmentVariable("UNO_PATH");
  return env.isEmpty() ? QStringLiteral(ORVELLA_OFFICE_PROGRAM_DIR) : env;
}

css::uno::Reference<css::uno::XComponentContext> localContext(const QString& dir) {
  OfficeRun& r = run();
  if (!r.local.is()) {
    // An office that goes away mid-call must cost the call, not the program: without this a
    // write to its closed pipe would end the program.
    ::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
      qputenv("URE_BOOTSTRAP", QFile::encodeName(QStringLiteral("vnd.sun.star.pathname:") + dir +
                                                  QStringLiteral("/fundamentalrc")));
    r.local = cppu::defaultBootstrap_InitialComponentContext();
  }
  return r.local;
}

// Still running; a zombie that nobody reaped counts as gone.
bool alive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const int close = line.lastIndexOf(')');
  return close < 0 || line.mid(close + 2, 1) != "Z";
}

}  // namespace

DbError CaughtOfficeError(const css::uno::Exception& e, int number) {
  QString text = toQ(e.Message);
  if (text.isEmpty()) text = toQ(cppu::getCaughtException().getValueTypeName());
  return DbError(number, text, kSource);
}

css::uno::Reference<css::uno::XComponentContext> Office::Start() {
  OfficeRun& r = run();
  const QString dir = programDir();
  const QString pipe =
      QStringLiteral("orvella_%1_%2").arg(QCoreApplication::applicationPid()).arg(++r.serial);

  // No window of its own: the workbook is loaded hidden and shown at the end. When the
  // user's office is already running, this process hands the request to it and ends.
  QStringList args{QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                   QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck")};
  if (r.headless) {
    args << QStringLiteral("--headless")
         << QStringLiteral("-env:UserInstallation=") +
                QUrl::fromLocalFile(r.profileDir).toString(QUrl::FullyEncoded);
  }
  args << QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe);

  QProcess office;
  office.setProgram(dir + QStringLiteral("/soffice"));
  office.setArguments(args);
  office.setStandardOutputFile(QProcess::nullDevice());
  office.setStandardErrorFile(QProcess::nullDevice());
  qint64 pid = 0;
  if (!office.startDetached(&pid))
    throw DbError(ErrCannotStart,
                  QStringLiteral("無法啟動 LibreOffice Calc（%1）").arg(office.program()), kSource);
  // The program keeps no hold on the office it hands the workbook to; tests end theirs.
  if (r.headless) r.pids << pid;

  try {
    auto resolver = css::bridge::UnoUrlResolver::create(localContext(dir));
    const rtl::OUString url =
        toOU(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    for (;;) {
      try {
        css::uno::Reference<css::uno::XComponentContext> context(resolver->resolve(url),
                                                                 css::uno::UNO_QUERY_THROW);
        if (r.headless) r.last = context;
        return context;
      } catch (const css::connection::NoConnectException&) {
        if (deadline.hasExpired())
          throw DbError(ErrCannotStart, QStringLiteral("LibreOffice Calc 沒有回應"), kSource);
        QThread::msleep(100);
      }
    }
  } catch (const css::uno::Exception& e) {
    throw CaughtOfficeError(e, ErrCannotStart);
  }
}

bool Office::Headless() { return run().headless; }

void Testing::UseHeadlessOffice(const QString& profileDir) {
  QDir().mkpath(profileDir);
  run().headless = true;
  run().profileDir = QDir(profileDir).absolutePath();
}

void Testing::EndOffice() {
  OfficeRun& r = run();
  if (r.last.is()) {
    // Each workbook is closed on its own, so that one that refuses does not keep the office.
    try {
      auto desktop = css::frame::Desktop::create(r.last);
      auto documents = desktop->getComponents()->createEnumeration();
      while (documents->hasMoreElements()) {
        try {
          css::uno::Reference<css::util::XCloseable> doc(documents->nextElement(), css::uno::UNO_QUERY);
          if (doc.is()) doc->close(true);
        } catch (const css::uno::Exception&) {
        }
      }
      desktop->terminate();
    } catch (const css::uno::Exception&) {
      // The office going away takes the connection with it.
    }
    r.last.clear();
  }
  for (qint64 pid : std::as_const(r.pids)) {
    const QDeadlineTimer deadline(30000);
    while (alive(pid) && !deadline.hasExpired()) QThread::msleep(50);
    if (alive(pid)) {
      // The launcher runs in a process group of its own, with the office under it.
      const pid_t group = ::getpgid(static_cast<pid_t>(pid));
      if (group > 0 && group != ::getpgrp()) ::kill(-group, SIGKILL);
      ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
  }
  r.pids.clear();
}

}  // namespace modVBA_Excel
