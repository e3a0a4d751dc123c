#include "test_registry.h"

#include "secure_store_fakes.h"

#include "platform/keychain_secure_store_backend.h"
#include "services/secure_storage.h"
#include "toolkit/fake_clock.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class SecureStorageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SerializedSecureStorage::setSlowOperationSink({}); }

    void runsQueuedOperationsInCallOrder()
    {
        auto* backend = new ScriptedSecureStoreBackend();
        SerializedSecureStorage storage {std::unique_ptr<SecureStoreBackend>(backend)};
        backend->holdNext = true;
        auto write = storage.write(QStringLiteral("user_id"), QStringLiteral("u1"));
        auto read = storage.read(QStringLiteral("user_id"));
        auto remove = storage.remove(QStringLiteral("user_id"));
        auto readAfter = storage.read(QStringLiteral("user_id"));
        // The held write keeps everything behind it waiting.
        QCoreApplication::processEvents();
        QCOMPARE(backend->journal, QStringList {QStringLiteral("start write user_id")});
        backend->releaseHeld();

        QCOMPARE(QCoro::waitFor(read).value, std::optional<QString>(QStringLiteral("u1")));
        QVERIFY(QCoro::waitFor(remove).ok);
        QCOMPARE(QCoro::waitFor(readAfter).value, std::nullopt);
        QVERIFY(QCoro::waitFor(write).ok);
        QCOMPARE(backend->journal,
                 (QStringList {QStringLiteral("start write user_id"), QStringLiteral("end write user_id"),
                               QStringLiteral("start read user_id"), QStringLiteral("end read user_id"),
                               QStringLiteral("start delete user_id"), QStringLiteral("end delete user_id"),
                               QStringLiteral("start read user_id"), QStringLiteral("end read user_id")}));
    }

    void failureReachesOnlyItsCaller()
    {
        auto* backend = new ScriptedSecureStoreBackend();
        SerializedSecureStorage storage {std::unique_ptr<SecureStoreBackend>(backend)};
        backend->entries.insert(QStringLiteral("access_token"), QStringLiteral("old"));
        backend->failNextWrite = QStringLiteral("store locked");
        auto write = storage.write(QStringLiteral("access_token"), QStringLiteral("new"));
        auto read = storage.read(QStringLiteral("access_token"));
        const auto writeReply = QCoro::waitFor(write);
        QVERIFY(!writeReply.ok);
        QCOMPARE(writeReply.error, QStringLiteral("store locked"));
        const auto readReply = QCoro::waitFor(read);
        QVERIFY(readReply.ok);
        QCOMPARE(readReply.value, std::optional<QString>(QStringLiteral("old")));
        QVERIFY(QCoro::waitFor(storage.remove(QStringLiteral("never_written"))).ok);
    }

    void reportsSlowOperationOnce_data()
    {
        QTest::addColumn<qint64>("holdMs");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("held 7 s reports once, at 5 s")
            << qint64(7000)
            << QStringList {QStringLiteral("[SecureStorage] read(refresh_token) still running after 5s — every later "
                                           "secure-storage call is waiting behind it")};
        QTest::newRow("held 4 s reports nothing") << qint64(4000) << QStringList {};
    }
    void reportsSlowOperationOnce()
    {
        QFETCH(qint64, holdMs);
        QFETCH(QStringList, reports);
        QStringList received;
        SerializedSecureStorage::setSlowOperationSink([&received](const QString& text) { received << text; });
        FakeClock time;
        auto* backend = new ScriptedSecureStoreBackend();
        SerializedSecureStorage storage {std::unique_ptr<SecureStoreBackend>(backend)};
        storage.setClock(&time);
        backend->holdNext = true;
        auto read = storage.read(QStringLiteral("refresh_token"));
        time.advance(holdMs);
        backend->releaseHeld();
        QVERIFY(QCoro::waitFor(read).ok);
        time.advance(60000);
        QCOMPARE(received, reports);
    }

    // Without a D-Bus session the platform store is missing: the user is told and secrets stay in memory.
    void fallsBackToMemoryWithoutAStore()
    {
        if (qEnvironmentVariableIsSet("QUENBY_KEYRING_SESSION"))
            QSKIP("a keyring session is up");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenby-test-bus");
        auto* backend = new KeychainSecureStoreBackend(QStringLiteral("quenby-test"));
        SerializedSecureStorage storage {std::unique_ptr<SecureStoreBackend>(backend)};
        QSignalSpy told(&storage, &SerializedSecureStorage::storeUnavailable);
        QVERIFY(QCoro::waitFor(storage.write(QStringLiteral("access_token"), QStringLiteral("t1"))).ok);
        QCOMPARE(told.count(), 1);
        QVERIFY(backend->isUsingMemory());
        QCOMPARE(QCoro::waitFor(storage.read(QStringLiteral("access_token"))).value, std::optional<QString>(QStringLiteral("t1")));
        QVERIFY(QCoro::waitFor(storage.deleteAll()).ok);
        QCOMPARE(QCoro::waitFor(storage.read(QStringLiteral("access_token"))).value, std::nullopt);
        QCOMPARE(told.count(), 1);
    }

    // Whether a session bus may be reachable is read from the environment; only where none can be does
    // the store skip straight to memory.
    void seesWhetherABusCanBeReached_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("nothing") << QStringList {} << true;
        QTest::newRow("bus address") << QStringList { QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/x") } << false;
        QTest::newRow("display to start one on") << QStringList { QStringLiteral("DISPLAY=:0") } << false;
        QTest::newRow("runtime folder without a bus") << QStringList { QStringLiteral("XDG_RUNTIME_DIR=/nonexistent-run") } << true;
        QTest::newRow("empty address") << QStringList { QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") } << true;
    }
    void seesWhetherABusCanBeReached()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("only Linux reaches its secure store over a session bus");
#endif
        QFETCH(QStringList, variables);
        QFETCH(bool, unreachable);
        QProcessEnvironment environment(QProcessEnvironment::InheritFromParent);
        environment.clear();
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QCOMPARE(KeychainSecureStoreBackend::unreachableBusReason(environment).has_value(), unreachable);

        QTemporaryDir runtime;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QFile bus(runtime.filePath(QStringLiteral("bus")));
        QVERIFY(bus.open(QIODevice::WriteOnly));
        bus.close();
        QVERIFY(!KeychainSecureStoreBackend::unreachableBusReason(environment)); // the bus socket is there
    }
};

// The real platform store. Runs only inside a session with an unlocked keyring
// (QUENBY_KEYRING_SESSION=1; see the keychain test command in the report).
class KeychainStoreTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripsThroughTheKeyring()
    {
        if (!qEnvironmentVariableIsSet("QUENBY_KEYRING_SESSION"))
            QSKIP("needs a D-Bus session with an unlocked keyring (QUENBY_KEYRING_SESSION=1)");
        auto* backend = new KeychainSecureStoreBackend(QStringLiteral("quenby-keychain-test"));
        SerializedSecureStorage storage {std::unique_ptr<SecureStoreBackend>(backend)};
        QSignalSpy told(&storage, &SerializedSecureStorage::storeUnavailable);
        const QString key = QStringLiteral("quick_signin_display");
        auto write = storage.write(key, QStringLiteral("Ada ✓"));
        auto read = storage.read(key);
        auto remove = storage.remove(key);
        auto readAfter = storage.read(key);
        const auto written = QCoro::waitFor(write);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(QCoro::waitFor(read).value, std::optional<QString>(QStringLiteral("Ada ✓")));
        QVERIFY(QCoro::waitFor(remove).ok);
        QCOMPARE(QCoro::waitFor(readAfter).value, std::nullopt);
        QVERIFY(QCoro::waitFor(storage.remove(key)).ok);
        QVERIFY(!backend->isUsingMemory());
        QCOMPARE(told.count(), 0);
    }
};

QUENBY_TEST(SecureStorageTest)
QUENBY_TEST(KeychainStoreTest)

#include "secure_storage_test.moc"
