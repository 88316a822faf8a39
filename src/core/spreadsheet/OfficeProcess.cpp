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
#include <QFileInfo>
#include <QMultiHash>
#include <QProcess>
#include <QRandomGenerator>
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
  QList<qint64> pids;  // headless: the processes of the office started last (launcher and office)
  qint64 office = 0;   // headless: the process that serves its pipe
  QString pipe;        // the pipe of the office started last
  css::uno::Reference<css::uno::XComponentContext> local;
  css::uno::Reference<css::uno::XComponentContext> last;  // headless: the office reached last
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

// Where the office's pipe of a name lives: a Unix socket under /tmp, named after the user.
QString pipeSocketPath(const QString& pipe) {
  return QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe);
}

// Still running; a zombie that nobody reaped counts as gone.
bool alive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const int close = line.lastIndexOf(')');
  return close < 0 || line.mid(close + 2, 1) != "Z";
}

// The processes below a process (children, their children, ...), read from /proc.
QList<qint64> descendants(qint64 root) {
  QMultiHash<qint64, qint64> children;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    bool isPid = false;
    const qint64 pid = e.toLongLong(&isPid);
    if (!isPid) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');  // state, ppid, ...
    if (fields.size() > 1) children.insert(fields.at(1).toLongLong(), pid);
  }
  QList<qint64> out;
  QList<qint64> queue{root};
  while (!queue.isEmpty()) {
    const qint64 p = queue.takeFirst();
    for (const qint64 c : children.values(p))
      if (!out.contains(c)) {
        out << c;
        queue << c;
      }
  }
  return out;
}

// An office pipe's name: drawn at random, so that no other local user can foresee it and
// listen there first, and never one that an earlier office left.
QString drawPipeName() {
  for (;;) {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString name =
        QStringLiteral("orvella_") + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    if (!QFileInfo::exists(pipeSocketPath(name))) return name;
  }
}

// The process listening on the pipe's socket, among the candidates; 0 when none of them.
qint64 pipeServer(const QString& pipe, const QList<qint64>& candidates) {
  // The socket's inode, from the kernel's table of Unix sockets.
  QFile table(QStringLiteral("/proc/net/unix"));
  if (!table.open(QIODevice::ReadOnly)) return 0;
  const QByteArray path = QFile::encodeName(pipeSocketPath(pipe));
  QByteArray inode;
  for (const QByteArray& raw : table.readAll().split('\n')) {
    const QList<QByteArray> f = raw.simplified().split(' ');
    if (f.size() >= 8 && f.at(7) == path) inode = f.at(6);
  }
  if (inode.isEmpty()) return 0;
  const QByteArray socket = "socket:[" + inode + "]";
  for (const qint64 pid : candidates) {
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      char target[64];
      const ssize_t n = ::readlink(QFile::encodeName(fdDir + QLatin1Char('/') + fd).constData(), target, sizeof target);
      if (n > 0 && QByteArray(target, int(n)) == socket) return pid;
    }
  }
  return 0;
}

// Ends the office started last and waits until every one of its processes is gone, so that
// the next one cannot hand its request to an office that is shutting down on the same profile.
void endHeadlessOffice() {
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
  QList<qint64> all = r.pids;
  for (const qint64 pid : std::as_const(r.pids))
    for (const qint64 d : descendants(pid))
      if (!all.contains(d)) all << d;
  const QDeadlineTimer deadline(30000);
  for (const qint64 pid : std::as_const(all)) {
    while (alive(pid) && !deadline.hasExpired()) QThread::msleep(50);
    if (alive(pid)) {
      // The launcher runs in a process group of its own, with the office under it.
      const pid_t group = ::getpgid(static_cast<pid_t>(pid));
      if (group > 0 && group != ::getpgrp()) ::kill(-group, SIGKILL);
      ::kill(static_cast<pid_t>(pid), SIGKILL);
      for (const QDeadlineTimer gone(10000); alive(pid) && !gone.hasExpired();) QThread::msleep(50);
    }
  }
  r.pids.clear();
  r.office = 0;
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
  // Headless, each start has an office of its own: the previous one has ended first.
  if (r.headless) endHeadlessOffice();
  const QString pipe = drawPipeName();
  r.pipe = pipe;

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
        if (r.headless) {
          // The pipe must be served by the office this start launched, not by another one
          // that the launcher handed the request to.
          const QList<qint64> tree = QList<qint64>{pid} + descendants(pid);
          r.office = pipeServer(pipe, tree);
          for (const qint64 p : tree)
            if (!r.pids.contains(p)) r.pids << p;
          if (r.office == 0)
            throw DbError(ErrCannotStart, QStringLiteral("LibreOffice Calc 的連線不屬於本次啟動的程序"), kSource);
          r.last = context;
        }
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

void Testing::EndOffice() { endHeadlessOffice(); }

qint64 Testing::OfficeProcess() { return run().office; }

QString Testing::OfficePipe() { return run().pipe; }

css::uno::Reference<css::uno::XComponentContext> Testing::CurrentOffice() {
  OfficeRun& r = run();
  if (r.last.is() && r.office != 0 && alive(r.office)) return r.last;
  return Office::Start();
}

}  // namespace modVBA_Excel
