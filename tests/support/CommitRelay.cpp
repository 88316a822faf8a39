/*
 * Relays PostgreSQL connections through a loopback port and can break one exactly at a COMMIT,
 * either before the server gets it or before the client gets the answer. An acceptor thread starts
 * one thread per session, which splits the bytes of both directions into whole messages and passes
 * them on. The test arms a cut, and the first session to see the matching message takes it and
 * ends. The destructor detaches the program from the relay, wakes all threads and joins them
 * before it closes the shared descriptors.
 */
#include "support/CommitRelay.h"

#include <QTest>

#include "base/errors/ErrorReport.h"
#include "data/database/modConn.h"
#include "support/TestSeam.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The first word of the requests a client may send before its start-up message; the server
// answers each with one byte.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssEncRequest = 80877104;

// Reads four bytes in network order; memcpy is used because the offset may be unaligned. The
// caller must have checked that the bytes are there.
quint32 word(const std::string& b, size_t at) {
  quint32 v;
  std::memcpy(&v, b.data() + at, 4);
  return ntohl(v);
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into a
// false result instead of a SIGPIPE that would end the test process.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

// Tries the resolved addresses in turn until one connects, and answers -1 when none does. The
// caller owns the returned socket.
int connectTo(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd >= 0) {
    const int one = 1;
    // The relay passes on many small messages, which would otherwise be held back to be merged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return fd;
}

}  // namespace

// The lock guards what the test and the threads both change: the armed cut, the refusal flags, the
// count and the session list. Host, port, listening socket and wake pipe are set before the
// acceptor starts and stay unchanged until every thread is joined.
struct CommitRelay::Impl {
  std::string host, port;
  int listenFd = -1;
  int listenPort = 0;
  int wake[2] = {-1, -1};  // written once at the end: every thread then stops
  std::mutex lock;
  Cut armed = Cut::None;
  bool refuseAfter = false;
  bool refusing = false;
  int cuts = 0;
  bool routed = false;
  std::vector<std::thread> sessions;
  std::thread acceptor;

  // Whether this COMMIT is the one to cut (one per arming).
  bool takeCut(Cut at) {
    // Disarming, counting and starting to refuse happen under one lock. Two sessions cannot take
    // the same cut, and a client that reconnects at once already meets the refusal.
    std::lock_guard<std::mutex> g(lock);
    if (armed != at) return false;
    armed = Cut::None;
    ++cuts;
    if (refuseAfter) refusing = true;
    return true;
  }

  void accepting() {
    for (;;) {
      // The wake byte is never read, so the pipe stays readable and stops every thread that polls
      // it.
      pollfd p[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0 || (p[1].revents & POLLIN)) return;
      const int client = ::accept(listenFd, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard<std::mutex> g(lock);
      if (refusing) {
        ::close(client);  // as a server that does not answer: the session cannot start
        continue;
      }
      sessions.emplace_back([this, client] { relay(client); });
    }
  }

  // One direction of a session: what was read and not yet passed on.
  struct Stream {
    int from, to;
    bool fromClient;
    std::string pending;
  };
  // Shared by both directions, because a request of the client changes how the next byte of the
  // server is read. One thread serves both, so it needs no lock.
  struct Session {
    bool clientStarting = true;  // start-up messages carry no type byte
    int oneByteAnswers = 0;      // answers of the encryption requests, one byte each
    bool opaque = false;         // the session went encrypted: passed through unread
  };

  // The length of the next whole message of a stream; 0 while it has not all come.
  static size_t nextMessage(const Stream& s, const Session& at) {
    const std::string& b = s.pending;
    if (at.opaque) return b.size();
    // A start-up message begins with its length, which counts itself. Eight bytes are the minimum
    // because pass reads the code at offset 4.
    if (s.fromClient && at.clientStarting) return b.size() >= 8 && b.size() >= word(b, 0) ? word(b, 0) : 0;
    if (!s.fromClient && at.oneByteAnswers > 0) return b.empty() ? 0 : 1;
    // One type byte, then a length that counts itself but not the type. For COMMIT with its
    // closing zero the length is 4 + 7 = 11, so the whole message has 12 bytes.
    return b.size() >= 5 && b.size() >= 1 + size_t(word(b, 1)) ? 1 + word(b, 1) : 0;
  }

  // Reads what came on a stream and passes its whole messages on, so that a COMMIT (the
  // client's query) and its answer (the server's CommandComplete) are recognised. Answers
  // false when the session ends here: closed, failed or cut.
  bool pass(Stream& s, Session& at) {
    char buf[65536];
    const ssize_t n = ::recv(s.from, buf, sizeof buf, 0);
    if (n <= 0) return false;
    s.pending.append(buf, size_t(n));
    // One read can bring several messages or a part of one; an unfinished rest stays in pending
    // until more arrives.
    for (size_t len; (len = nextMessage(s, at)) > 0;) {
      const std::string& b = s.pending;
      if (at.opaque) {
        // passed through unread
      } else if (s.fromClient && at.clientStarting) {
        const quint32 code = word(b, 4);
        // After an encryption request the client is still starting: its next message again has no
        // type byte.
        if (code == kSslRequest || code == kGssEncRequest) ++at.oneByteAnswers;
        else at.clientStarting = false;
      } else if (!s.fromClient && at.oneByteAnswers > 0) {
        --at.oneByteAnswers;
        // N declines encryption and the session goes on readable; after another answer the
        // messages can no longer be told apart.
        if (b[0] != 'N') at.opaque = true;
      } else if (b[0] == (s.fromClient ? 'Q' : 'C') && len == 12 && std::memcmp(b.data() + 5, "COMMIT", 7) == 0 &&
                 takeCut(s.fromClient ? Cut::Commit : Cut::AnswerOfCommit)) {
        // Only the exact text COMMIT gets here; "commit" or "COMMIT;" would be passed on and leave
        // the cut armed.
        return false;  // neither this message nor anything after it is passed on
      }
      if (!writeAll(s.to, b.data(), len)) return false;
      s.pending.erase(0, len);
    }
    return true;
  }

  void relay(int client) {
    const int server = connectTo(host, port);
    if (server < 0) {
      ::close(client);
      return;
    }
    Session at;
    Stream up{client, server, true, {}}, down{server, client, false, {}};
    for (;;) {
      pollfd p[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (::poll(p, 3, -1) < 0 || (p[2].revents & POLLIN)) break;
      // Hang-up and error count as ready so that recv reports the end; otherwise poll would return
      // at once, again and again.
      const short ready = POLLIN | POLLHUP | POLLERR;
      if ((p[0].revents & ready) && !pass(up, at)) break;
      if ((p[1].revents & ready) && !pass(down, at)) break;
    }
    ::close(client);
    ::close(server);
  }
};

CommitRelay::CommitRelay(const QString& serverAddress) : d(new Impl) {
  // Splits at the last colon: "db:5433" gives db and 5433, while "db" gets port 5432.
  const int colon = serverAddress.lastIndexOf(':');
  d->host = (colon > 0 ? serverAddress.left(colon) : serverAddress).toStdString();
  d->port = colon > 0 ? serverAddress.mid(colon + 1).toStdString() : std::string("5432");
  // On this and the later failures listenFd is -1 and no thread runs; listening() tells the test.
  if (::pipe(d->wake) != 0) return;
  d->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back.
  a.sin_port = 0;
  socklen_t alen = sizeof a;
  if (d->listenFd < 0 || ::bind(d->listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(d->listenFd, 16) != 0 || ::getsockname(d->listenFd, reinterpret_cast<sockaddr*>(&a), &alen) != 0) {
    if (d->listenFd >= 0) ::close(d->listenFd);
    d->listenFd = -1;
    return;
  }
  d->listenPort = ntohs(a.sin_port);
  d->acceptor = std::thread([impl = d.get()] { impl->accepting(); });
}

CommitRelay::~CommitRelay() {
  if (d->routed) modConn::Reset();
  if (d->wake[1] >= 0) {
    const char c = 0;
    [[maybe_unused]] const ssize_t w = ::write(d->wake[1], &c, 1);
  }
  // The acceptor goes first, so no session can be added after the list is taken.
  if (d->acceptor.joinable()) d->acceptor.join();
  std::vector<std::thread> sessions;
  {
    std::lock_guard<std::mutex> g(d->lock);
    // Moved out so that the joins run without the lock, which a session may still need in takeCut.
    sessions.swap(d->sessions);
  }
  for (std::thread& t : sessions) t.join();
  if (d->listenFd >= 0) ::close(d->listenFd);
  for (int fd : d->wake)
    if (fd >= 0) ::close(fd);
}

bool CommitRelay::listening() const { return d->listenFd >= 0; }

QString CommitRelay::address() const { return QStringLiteral("127.0.0.1:%1").arg(d->listenPort); }

void CommitRelay::routeProgram() {
  modConn::Setup(address());
  d->routed = true;
}

// Replaces an arming not yet taken. Refusing does not begin here but with the cut itself.
void CommitRelay::arm(Cut cut, bool refuseAfter) {
  std::lock_guard<std::mutex> g(d->lock);
  d->armed = cut;
  d->refuseAfter = refuseAfter;
}

void CommitRelay::setRefusing(bool refusing) {
  std::lock_guard<std::mutex> g(d->lock);
  d->refusing = refusing;
}

int CommitRelay::cuts() const {
  std::lock_guard<std::mutex> g(d->lock);
  return d->cuts;
}

void CommitRelay::addCutRows() {
  QTest::addColumn<int>("cut");
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<QString>("fault");
  QTest::newRow("answer of COMMIT lost") << int(Cut::AnswerOfCommit) << false << QString();
  QTest::newRow("COMMIT lost") << int(Cut::Commit) << false
                               << QStringLiteral("無法連線至資料庫伺服器，請確認伺服器已開啟且網路連線正常後再試一次");
  QTest::newRow("answer of COMMIT lost, server out of reach")
      << int(Cut::AnswerOfCommit) << true
      << QStringLiteral("與資料庫伺服器的連線在儲存時中斷，無法確認資料是否已經儲存，"
                        "請確認伺服器已開啟且網路連線正常後按「重試」查明結果，查明之前請勿再次儲存");
}

void CommitRelay::armSave(TestSeam& seam, int cut, bool refuse, const QString& fault) {
  // Lifts the refusal just before the report is answered, so the queued retry reaches the server
  // again. The handler holds this relay, which must outlive its use by the seam.
  seam.beforeReportAnswer = [this] { setRefusing(false); };
  if (!fault.isEmpty()) seam.reportAnswers << modSystem::ErrReturnRetry;
  arm(Cut(cut), refuse);
}

// Answers an empty string when the save ended as expected, otherwise the first difference as text
// for the failed check. One success message is required in every case, with a single report before
// it only if a fault is expected.
QString CommitRelay::unlikeSaved(const TestSeam& seam, const QString& fault) {
  QStringList shown;
  for (const Modal::Message& m : seam.messages) shown << m.text;
  if (shown != QStringList{QStringLiteral("儲存成功")}) return QStringLiteral("messages: ") + shown.join(" / ");
  if (seam.reports.size() != (fault.isEmpty() ? 0 : 1)) return QStringLiteral("reports: ") + seam.reports.join(" / ");
  if (!fault.isEmpty() && !seam.reports.first().startsWith(modSystem::kFaultLine + fault + QStringLiteral("\r\n")))
    return QStringLiteral("report: ") + seam.reports.first();
  return QString();
}
