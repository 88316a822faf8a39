// Starting LibreOffice for an export and reaching it through a UNO pipe.
#include "sheet/spreadsheet/OfficeObjects.h"
#include "sheet/spreadsheet/OfficeTesting.h"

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
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace modVBA_Excel {

namespace {

const QString kSource = QStringLiteral("LibreOffice Calc");
// A cold start with a new profile takes a few seconds; a machine under load a good deal more.
constexpr int kStartTimeoutMs = 60000;

// A process of the office started last, held by a pidfd: its number may go to another
// process once it has ended, the pidfd never does, so nothing else is ever waited for or
// signalled in its place.
struct OwnProcess {
  int fd = -1;
  qint64 pid = 0;
};

struct OfficeRun {
  bool headless = false;
  QString profileDir;
  QList<OwnProcess> processes;  // headless: the processes of the office started last
  qint64 office = 0;            // headless: the process that serves its pipe
  int officeFd = -1;            // its pidfd (one of processes)
  QString pipe;                 // the pipe of the office started last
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

// How an office listens for the program on a pipe (its --accept and --unaccept argument).
QString acceptString(const QString& pipe) {
  return QStringLiteral("pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe);
}

// Where the office's pipe of a name lives: a Unix socket under /tmp, named after the user.
QString pipeSocketPath(const QString& pipe) {
  return QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe);
}

// The system's pidfd calls (Linux 5.3 on), called directly: the C library's header for them
// does not declare them for C++.
int openPidfd(qint64 pid) { return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)); }
void killByPidfd(int fd) { ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0); }

// Whether a process held by its pidfd has ended (a zombie that nobody reaped has ended).
bool ended(int fd, int waitMs = 0) {
  pollfd p{fd, POLLIN, 0};
  const int n = ::poll(&p, 1, waitMs);
  return n != 0;  // readable once it has ended; an error counts as gone
}

// The mark every process of an office carries in its command line: its pipe's name, drawn at
// random for that office alone.
QByteArray markOf(const QString& pipe) { return "pipe,name=" + pipe.toLatin1() + ';'; }

bool carriesMark(qint64 pid, const QByteArray& mark) {
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
  return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(mark);
}

// Takes hold of a process that carries the mark. Its command line is read again after the
// pidfd is opened and the process is seen alive after that reading, so the line read was that
// process's own and not that of a later process given the same number.
int holdProcess(qint64 pid, const QByteArray& mark) {
  if (!carriesMark(pid, mark)) return -1;
  const int fd = openPidfd(pid);
  if (fd < 0) return -1;
  if (!carriesMark(pid, mark) || ended(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The running processes of the office with this pipe (the launcher and the office itself).
QList<OwnProcess> processesOf(const QString& pipe) {
  const QByteArray mark = markOf(pipe);
  QList<OwnProcess> out;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    bool isPid = false;
    const qint64 pid = e.toLongLong(&isPid);
    if (!isPid || pid == QCoreApplication::applicationPid()) continue;
    const int fd = holdProcess(pid, mark);
    if (fd >= 0) out << OwnProcess{fd, pid};
  }
  return out;
}

// Adds the processes not held yet; the pidfds of those already held are kept.
void holdAll(QList<OwnProcess>& held, const QList<OwnProcess>& found) {
  for (const OwnProcess& p : found) {
    bool known = false;
    for (const OwnProcess& h : std::as_const(held)) known = known || h.pid == p.pid;
    if (known) ::close(p.fd);
    else held << p;
  }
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

// The held process listening on the pipe's socket; none when no process of this office does.
const OwnProcess* pipeServer(const QString& pipe, const QList<OwnProcess>& candidates) {
  // The socket's inode, from the kernel's table of Unix sockets.
  QFile table(QStringLiteral("/proc/net/unix"));
  if (!table.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray path = QFile::encodeName(pipeSocketPath(pipe));
  QByteArray inode;
  for (const QByteArray& raw : table.readAll().split('\n')) {
    const QList<QByteArray> f = raw.simplified().split(' ');
    if (f.size() >= 8 && f.at(7) == path) inode = f.at(6);
  }
  if (inode.isEmpty()) return nullptr;
  const QByteArray socket = "socket:[" + inode + "]";
  for (const OwnProcess& p : candidates) {
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(p.pid);
    bool serves = false;
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      char target[64];
      const ssize_t n = ::readlink(QFile::encodeName(fdDir + QLatin1Char('/') + fd).constData(), target, sizeof target);
      serves = serves || (n > 0 && QByteArray(target, int(n)) == socket);
    }
    // Read while the held process was alive: the table was its own.
    if (serves && !ended(p.fd)) return &p;
  }
  return nullptr;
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
  // The processes held since the start, and any the office started again under the same
  // pipe since then; each is waited for and, when it does not end, killed alone by its pidfd.
  holdAll(r.processes, processesOf(r.pipe));
  const QDeadlineTimer deadline(30000);
  for (const OwnProcess& p : std::as_const(r.processes)) {
    if (!ended(p.fd, int(deadline.remainingTime()))) {
      killByPidfd(p.fd);
      ended(p.fd, 10000);
    }
    ::close(p.fd);
  }
  r.processes.clear();
  r.office = 0;
  r.officeFd = -1;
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
  // A reference left from an earlier connection to the same office would stand for its object
  // on this connection too, bound to the ended one: none is kept.
  else r.last.clear();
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
  args << QStringLiteral("--accept=") + acceptString(pipe);

  QProcess office;
  office.setProgram(dir + QStringLiteral("/soffice"));
  office.setArguments(args);
  office.setStandardOutputFile(QProcess::nullDevice());
  office.setStandardErrorFile(QProcess::nullDevice());
  // The program keeps no hold on the office it hands the workbook to; tests end theirs, found
  // by their pipe's name.
  if (!office.startDetached())
    throw DbError(ErrCannotStart,
                  QStringLiteral("無法啟動 LibreOffice Calc（%1）").arg(office.program()), kSource);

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
          holdAll(r.processes, processesOf(pipe));
          const OwnProcess* server = pipeServer(pipe, r.processes);
          if (!server)
            throw DbError(ErrCannotStart, QStringLiteral("LibreOffice Calc 的連線不屬於本次啟動的程序"), kSource);
          r.office = server->pid;
          r.officeFd = server->fd;
        }
        r.last = context;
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

void Office::StopListening() {
  OfficeRun& r = run();
  if (r.headless || r.pipe.isEmpty()) return;
  // A launcher hands the request to the running office (the one with the user's profile) and
  // ends once the office has taken it.
  QProcess office;
  office.setProgram(programDir() + QStringLiteral("/soffice"));
  office.setArguments({QStringLiteral("--unaccept=") + acceptString(r.pipe)});
  office.setStandardOutputFile(QProcess::nullDevice());
  office.setStandardErrorFile(QProcess::nullDevice());
  office.start();
  office.waitForFinished(kStartTimeoutMs);
  r.last.clear();
}

void Testing::UseHeadlessOffice(const QString& profileDir) {
  QDir().mkpath(profileDir);
  run().headless = true;
  run().profileDir = QDir(profileDir).absolutePath();
}

void Testing::EndOffice() { endHeadlessOffice(); }

qint64 Testing::OfficeProcess() { return run().office; }

int Testing::HoldOfficeProcess() { return run().officeFd >= 0 ? ::fcntl(run().officeFd, F_DUPFD_CLOEXEC, 0) : -1; }

QString Testing::OfficePipe() { return run().pipe; }

css::uno::Reference<css::uno::XComponentContext> Testing::LastOffice() { return run().last; }

css::uno::Reference<css::uno::XComponentContext> Testing::CurrentOffice() {
  OfficeRun& r = run();
  if (r.last.is() && r.officeFd >= 0 && !ended(r.officeFd)) return r.last;
  return Office::Start();
}

}  // namespace modVBA_Excel
