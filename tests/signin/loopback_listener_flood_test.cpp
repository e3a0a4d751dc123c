#include "test_registry.h"

#include "services/auth/browser_sign_in.h"
#include "task_outcome.h"
#include "toolkit/fake_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

const QString kFloodTestState = QStringLiteral("Flood0State1Flood2State3Flood4St");

int floodTestOpenDescriptors()
{
    // Less the one that lists the folder.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()) - 1;
}

// Idle connections to the listener that never send a byte, as a hostile local program would open them.
class FloodClients {
public:
    FloodClients() = default;
    FloodClients(const FloodClients&) = delete;
    FloodClients& operator=(const FloodClients&) = delete;
    ~FloodClients() { closeAll(); }

    // Opens up to `count` connections; stops early when the process is out of descriptors.
    int open(quint16 port, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
                ::close(fd);
                break;
            }
            fds_.push_back(fd);
        }
        return int(fds_.size());
    }

    // How many of them the listener has closed.
    int closedByListener() const
    {
        int closed = 0;
        for (const int fd : fds_) {
            char byte = 0;
            const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                ++closed;
        }
        return closed;
    }

    void closeAll()
    {
        for (const int fd : fds_)
            ::close(fd);
        fds_.clear();
    }

private:
    std::vector<int> fds_;
};

// Lowers the process's descriptor limit while it exists.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ok_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool ok() const { return ok_; }

private:
    rlimit saved_ {};
    bool ok_ = false;
};

// One request the way a browser sends it; what came back before the listener closed the connection.
QByteArray floodTestExchange(quint16 port, const QByteArray& target)
{
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&socket, target] {
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&socket, &answer] { answer += socket.readAll(); });
    QSignalSpy ended(&socket, &QTcpSocket::disconnected);
    QSignalSpy failed(&socket, &QTcpSocket::errorOccurred);
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    (void)QTest::qWaitFor([&] { return !ended.isEmpty() || !failed.isEmpty(); }, 5000);
    return answer + socket.readAll();
}

} // namespace

// The loopback listener under a flood of idle connections from another local program: it keeps only a
// few open, gives each a few seconds to send its request, survives running out of descriptors, and the
// browser's real callback still gets through.
class LoopbackListenerFloodTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        DesktopAuthTransport::resetForTest();
        DesktopAuthTransport::setWindowToFront([] {});
    }
    void cleanup() { DesktopAuthTransport::resetForTest(); }

    void idleConnectionsAreCappedAndTimedOut()
    {
        constexpr int kFlood = 40;
        constexpr int kKept = LoopbackAuthListener::kMaxOpenConnections;
        FakeClock clock;
        auto listener = LoopbackAuthListener::bind(kFloodTestState, &clock);
        QVERIFY(listener);
        auto waiting = startTaskOutcome(listener->waitForCallback());
        const int before = floodTestOpenDescriptors();

        FloodClients flood;
        QCOMPARE(flood.open(listener->port(), kFlood), kFlood);
        // Past the cap the oldest go as newer ones come.
        QTRY_COMPARE(flood.closedByListener(), kFlood - kKept);
        QVERIFY2(floodTestOpenDescriptors() <= before + kFlood + kKept + 2, qPrintable(QString::number(floodTestOpenDescriptors() - before)));
        QVERIFY(!waiting->done);

        // The rest get a few seconds to send a request head.
        clock.advance(LoopbackAuthListener::kRequestHeadTimeoutMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(flood.closedByListener(), kFlood - kKept);
        clock.advance(1);
        QTRY_COMPARE(flood.closedByListener(), kFlood);
        QVERIFY(!waiting->done);

        const QByteArray target = "/?code=c1&state=" + kFloodTestState.toLatin1();
        QVERIFY(floodTestExchange(listener->port(), target).startsWith("HTTP/1.1 302 "));
        QTRY_VERIFY(waiting->done);
        QVERIFY(waiting->value);
        QCOMPARE(waiting->value->query(), QStringLiteral("code=c1&state=") + kFloodTestState);
    }

    void runningOutOfDescriptorsDoesNotEndTheWait()
    {
        constexpr int kFlood = 40;
        FakeClock clock;
        auto listener = LoopbackAuthListener::bind(kFloodTestState, &clock);
        QVERIFY(listener);
        auto waiting = startTaskOutcome(listener->waitForCallback());
        {
            // Room for the flood's own ends and a handful of accepted ones, no more.
            DescriptorLimit limit(rlim_t(floodTestOpenDescriptors() + kFlood + 6));
            QVERIFY(limit.ok());
            FloodClients flood;
            QCOMPARE(flood.open(listener->port(), kFlood), kFlood);
            // Accepting fails for want of descriptors: the oldest idle connection is given up to free one.
            QTRY_VERIFY(flood.closedByListener() > 0 || waiting->done);
            QVERIFY(!waiting->done);
            // ... and accepting goes on.
            const int closed = flood.closedByListener();
            clock.advance(LoopbackAuthListener::kAcceptRetryMs);
            QTRY_VERIFY(flood.closedByListener() > closed);
            QVERIFY(!waiting->done);
        }
        // The flood ends; the callback that follows is taken.
        clock.advance(LoopbackAuthListener::kAcceptRetryMs);
        const QByteArray target = "/?code=c2&state=" + kFloodTestState.toLatin1();
        QVERIFY(floodTestExchange(listener->port(), target).startsWith("HTTP/1.1 302 "));
        QTRY_VERIFY(waiting->done);
        QVERIFY(waiting->value);
        QCOMPARE(waiting->value->query(), QStringLiteral("code=c2&state=") + kFloodTestState);
    }
};

QUENBY_TEST(LoopbackListenerFloodTest)
#include "loopback_listener_flood_test.moc"
