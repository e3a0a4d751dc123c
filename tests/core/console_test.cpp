#include "test_registry.h"

#include "services/console_log_service.h"
#include "services/file_logger.h"
#include "services/log_message_handler.h"
#include "state/shell_chrome_state.h"
#include "toolkit/fake_clock.h"
#include "toolkit/log_categories.h"
#include "widgets/console/debug_console.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QToolButton>

class ConsoleTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ConsoleLogService::instance().clear(); }

    void capturesLoggedMessagesAndKeepsTheNewest2000()
    {
        QTemporaryDir documents;
        FileLogger::setDocumentsFolder(documents.path());
        auto& service = ConsoleLogService::instance();
        qInfo("printed before the handler");
        LogMessageHandler::install();
        LogMessageHandler::install(); // a second handler would double every line
        QCOMPARE(service.logs().size(), 0);
        for (int i = 1; i <= 2001; ++i)
            qCDebug(lcUi, "line %d", i);
        const auto logs = service.logs();
        QCOMPARE(logs.size(), 2000);
        QCOMPARE(logs.first().message, QStringLiteral("line 2"));
        QCOMPARE(logs.last().message, QStringLiteral("line 2001"));
        QCOMPARE(logs.last().level, LogLevel::Debug);
        QCOMPARE(logs.last().category, QStringLiteral("quenby.ui"));
        qWarning("careful");
        QCOMPARE(service.logs().last().level, LogLevel::Warning);
        QCOMPARE(service.logs().last().category, QStringLiteral("default"));
        service.warn(QStringLiteral("All selected platforms are unsupported"));
        QCOMPARE(service.logs().last().message, QStringLiteral("[Messaging] All selected platforms are unsupported"));
        LogMessageHandler::uninstall();
        qInfo("printed after the handler");
        QCOMPARE(service.logs().last().message, QStringLiteral("[Messaging] All selected platforms are unsupported"));
        FileLogger::setDocumentsFolder(QString());
    }

    void aCategoryMessageReachesTheFileLogOnceMaskedAndTheConsole()
    {
        QTemporaryDir documents;
        FileLogger::setDocumentsFolder(documents.path());
        LogMessageHandler::install();
        qCInfo(lcHttp).noquote() << "[REQUEST] POST /auth/login body={password: hunter2, email: a@b.c}";
        qCWarning(lcAuth).noquote() << "[AUTH_DIAG] refresh failed";
        qCDebug(lcChat).noquote() << "[ChatService] chunk 3";
        // A rule that silences an area silences it everywhere.
        QLoggingCategory::setFilterRules(QStringLiteral("quenby.http.info=false"));
        qCInfo(lcHttp).noquote() << "[REQUEST] GET /silenced";
        QLoggingCategory::setFilterRules(QString());
        // Worker threads log too: the file at once, the console on the service's thread.
        std::unique_ptr<QThread> worker(QThread::create([] { qCCritical(lcUpdate).noquote() << "[UpdateService] worker broke"; }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(ConsoleLogService::instance().logs().size(), 4);
        LogMessageHandler::uninstall();

        QFile file(FileLogger::getLogFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(!text.contains(QStringLiteral("hunter2")));
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // the debug line stays out of the file
        const QRegularExpression entry(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] (.*)$"));
        QStringList texts;
        for (const QString& line : lines) {
            const auto match = entry.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            texts << match.captured(1);
        }
        QCOMPARE(texts, (QStringList {
            QStringLiteral("[INF quenby.http] [REQUEST] POST /auth/login body={password: ***, email: a@b.c}"),
            QStringLiteral("[WRN quenby.auth] [AUTH_DIAG] refresh failed"),
            QStringLiteral("[ERR quenby.update] [UpdateService] worker broke"),
        }));

        const auto logs = ConsoleLogService::instance().logs();
        QStringList categories;
        for (const auto& logged : logs)
            categories << logged.category;
        QCOMPARE(categories, (QStringList {"quenby.http", "quenby.auth", "quenby.chat", "quenby.update"}));
        QCOMPARE(logs[2].level, LogLevel::Debug);
        QCOMPARE(logs[3].level, LogLevel::Error);

        // The console's level chips and text filter work on the categories' messages.
        DebugConsole console({[] {}, 240, {}});
        const auto shown = [&console] {
            QStringList areas;
            for (const auto& visible : console.visibleEntries())
                areas << visible.category;
            return areas;
        };
        QCOMPARE(shown(), categories);
        console.findChild<QToolButton*>(QStringLiteral("chipWRN"))->click();
        QCOMPARE(shown(), (QStringList {"quenby.auth", "quenby.update"}));
        console.findChild<QToolButton*>(QStringLiteral("chipINF"))->click();
        QCOMPARE(shown(), (QStringList {"quenby.http", "quenby.auth", "quenby.update"}));
        console.setFilterText(QStringLiteral("quenby.http"));
        QCOMPARE(shown(), QStringList {"quenby.http"});
        console.findChild<QToolButton*>(QStringLiteral("chipALL"))->click();
        console.setFilterText(QStringLiteral("QUENBY.CHAT"));
        QCOMPARE(shown(), QStringList {"quenby.chat"});
        console.copyAll();
        QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral(" [DBG] quenby.chat: [ChatService] chunk 3")));
        FileLogger::setDocumentsFolder(QString());
    }

    void filtersByLevelAndText_data()
    {
        QTest::addColumn<int>("level"); // -1: all
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("WRN shows warnings and errors") << int(LogLevel::Warning) << QString()
                                                       << QStringList {QStringLiteral("w Timeout"), QStringLiteral("e TIMEOUT"), QStringLiteral("e other")};
        QTest::newRow("ERR with text in any case") << int(LogLevel::Error) << QStringLiteral("timeout")
                                                   << QStringList {QStringLiteral("e TIMEOUT")};
        QTest::newRow("all with text") << -1 << QStringLiteral("TimeOut")
                                       << QStringList {QStringLiteral("d timeout"), QStringLiteral("i timeout"), QStringLiteral("w Timeout"), QStringLiteral("e TIMEOUT")};
    }
    void filtersByLevelAndText()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QDateTime now = QDateTime::currentDateTime();
        const QList<ConsoleLogEntry> entries {
            {QStringLiteral("d timeout"), LogLevel::Debug, now}, {QStringLiteral("i timeout"), LogLevel::Info, now},
            {QStringLiteral("w Timeout"), LogLevel::Warning, now}, {QStringLiteral("e TIMEOUT"), LogLevel::Error, now},
            {QStringLiteral("e other"), LogLevel::Error, now},
        };
        QStringList shown;
        const auto minimum = level < 0 ? std::nullopt : std::optional<LogLevel>(LogLevel(level));
        for (const auto& entry : filterConsoleEntries(entries, minimum, text))
            shown << entry.message;
        QCOMPARE(shown, expected);
        QCOMPARE(formatConsoleTime(QDateTime(QDate(2024, 1, 1), QTime(9, 5, 3, 7))), QStringLiteral("09:05:03.007"));
    }

    void toolbarChipsCopyAndClear()
    {
        auto& service = ConsoleLogService::instance();
        service.info(QStringLiteral("hello"));
        service.error(QStringLiteral("boom"));
        DebugConsole console({[] {}, 240, {}});
        auto* wrn = console.findChild<QToolButton*>(QStringLiteral("chipWRN"));
        QVERIFY(wrn);
        wrn->click();
        QCOMPARE(console.levelFilter(), std::optional<LogLevel>(LogLevel::Warning));
        QCOMPARE(console.visibleEntries().size(), 1);
        wrn->click();
        QCOMPARE(console.levelFilter(), std::nullopt);
        QCOMPARE(console.visibleEntries().size(), 2);

        console.copyAll();
        QVERIFY(console.isCopied());
        const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(copied.size(), 2);
        QVERIFY(copied[1].endsWith(QStringLiteral(" [ERR] [Messaging] boom")));

        service.warn(QStringLiteral("arrives while open"));
        QCOMPARE(console.visibleEntries().size(), 3);
        DebugConsole second({[] {}, 240, {}});
        console.clearAll();
        QCOMPARE(console.visibleEntries().size(), 0);
        QCOMPARE(second.visibleEntries().size(), 3); // until its next re-filter
    }

    void copiedStateLastsFromTheLatestCopy()
    {
        ConsoleLogService::instance().info(QStringLiteral("hello"));
        FakeClock clock;
        DebugConsole console({[] {}, 240, {}});
        console.setClock(&clock);
        auto* copy = console.findChild<QToolButton*>(QStringLiteral("copyAll"));
        QVERIFY(copy);
        copy->click();
        QVERIFY(console.isCopied());
        QCOMPARE(copy->toolTip(), QStringLiteral("Copied!"));
        clock.advance(1000);
        copy->click(); // the second copy starts the 1.5 s again
        clock.advance(1000);
        QVERIFY(console.isCopied());
        clock.advance(499);
        QVERIFY(console.isCopied());
        clock.advance(1);
        QVERIFY(!console.isCopied());
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy all"));
        QCOMPARE(clock.pendingTimerCount(), 0);
    }

    void resizeIsClamped()
    {
        QCOMPARE(DebugConsole::resizedHeight(240, -100), 340.0);
        QCOMPARE(DebugConsole::resizedHeight(240, -1000), 600.0);
        QCOMPARE(DebugConsole::resizedHeight(240, 1000), 120.0);
    }

    void mountDocksOrCovers()
    {
        QWidget page;
        page.resize(900, 700);
        auto* mount = new DebugConsoleMount(&page);
        page.show();
        ShellChromeState::consoleVisible().setValue(false);
        QVERIFY(!mount->isVisible());
        ShellChromeState::toggleConsole();
        QVERIFY(mount->isVisible());
        QCOMPARE(mount->geometry(), QRect(0, 700 - 240, 900, 240));
        mount->console()->params().onHeightChanged(300);
        QCOMPARE(ShellChromeState::consoleHeight().value(), 300.0);
        QCOMPARE(mount->geometry(), QRect(0, 400, 900, 300));

        page.resize(500, 700);
        QCOMPARE(mount->geometry(), QRect(0, 0, 500, 700));
        QVERIFY(!mount->console()->params().onHeightChanged);

        if (!qEnvironmentVariableIsEmpty("QUENBY_SHOTS")) {
            ConsoleLogService::instance().info(QStringLiteral("[MAIN] 🎉 Running app..."));
            ConsoleLogService::instance().warn(QStringLiteral("Loading conversations for platforms: a, b"));
            ConsoleLogService::instance().error(QStringLiteral("Error loading conversations: timeout"));
            page.resize(900, 500);
            mount->console()->selectLevel(LogLevel::Info);
            QCoreApplication::processEvents();
            QDir().mkpath(qEnvironmentVariable("QUENBY_SHOTS"));
            page.grab().save(qEnvironmentVariable("QUENBY_SHOTS") + QStringLiteral("/console_docked.png"));
        }
        mount->console()->params().onClose();
        QVERIFY(!mount->isVisible());
        ShellChromeState::consoleHeight().setValue(ShellChromeState::kDefaultConsoleHeight);
    }
};

QUENBY_TEST(ConsoleTest)

#include "console_test.moc"
