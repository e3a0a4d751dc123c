#include "toolkit/error_hooks.h"
#include "startup_test_support.h"
#include "test_registry.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QtTest>

#include <stdexcept>

namespace {

QStringList errorHooksTestStack(int lines)
{
    QStringList stack;
    for (int i = 0; i < lines; ++i)
        stack.append(QStringLiteral("#%1 frame%1").arg(i));
    return stack;
}

QCoro::Task<> errorHooksTestThrowLater()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("lost in a detached task");
}

} // namespace

class ErrorHooksTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        crashEvents_.clear();
        appErrors_.clear();
        appErrorAnswer_ = false;
        ErrorHooks::setCrashEventSink([this](const CaughtError& error) { crashEvents_.append(error.message); });
        ErrorHooks::setAppErrorReporter([this](const CaughtError& error) {
            appErrors_.append(error.message);
            return appErrorAnswer_;
        });
    }
    void cleanup()
    {
        ErrorHooks::setCrashEventSink(nullptr);
        ErrorHooks::setAppErrorReporter(nullptr);
    }

    void toolkitErrorsLogTwelveStackLinesAndBecomeCrashEvents()
    {
        StartupOutputCapture output;
        StartupFileLog log;
        ErrorHooks::onToolkitError({ QStringLiteral("Error"), QStringLiteral("paint failed"), errorHooksTestStack(20) },
            QStringLiteral("widgets library"), QStringLiteral("while painting"));

        const QString stack = errorHooksTestStack(12).join(QLatin1Char('\n'));
        const QString logged = QStringLiteral("[QT_ERROR] paint failed | library=widgets library | context=while painting\n") + stack;
        // One message: once in the file log (an error of the toolkit's category) and once on the output.
        QCOMPARE(log.entries(), QStringList { logged });
        QVERIFY(log.text().contains(QStringLiteral("] [ERR quenby.toolkit] [QT_ERROR] paint failed")));
        QCOMPARE(output.lines().count(logged), 1);
        QCOMPARE(output.lines().filter(QStringLiteral("paint failed")).size(), 1);
        QCOMPARE(crashEvents_, QStringList { QStringLiteral("paint failed") });
        QVERIFY(appErrors_.isEmpty()); // toolkit errors never go to the crash report
    }

    void toolkitErrorWithoutAStack()
    {
        StartupFileLog log;
        ErrorHooks::onToolkitError({ QStringLiteral("Error"), QStringLiteral("layout failed"), {} }, QStringLiteral("w"),
            QStringLiteral("c"));
        QCOMPARE(log.entries().value(0), QStringLiteral("[QT_ERROR] layout failed | library=w | context=c\n<no stack>"));
        QCOMPARE(crashEvents_.size(), 1);
    }

    void platformErrorsGoToTheCrashReportThenToCrashEvents()
    {
        StartupOutputCapture output;
        StartupFileLog log;
        const CaughtError error { QStringLiteral("Error"), QStringLiteral("boom"), errorHooksTestStack(30) };

        // Nobody signed in (the crash report declines): a crash event.
        QVERIFY(ErrorHooks::onPlatformError(error));
        QCOMPARE(appErrors_.size(), 1);
        QCOMPARE(crashEvents_.size(), 1);
        const QString logged = QStringLiteral("[ASYNC_ERROR] boom\n") + errorHooksTestStack(12).join('\n');
        QCOMPARE(log.entries(), QStringList { logged });
        QCOMPARE(output.lines(), QStringList { logged });

        // Signed in and reported: no crash event.
        appErrorAnswer_ = true;
        ErrorHooks::onPlatformError(error);
        QCOMPARE(appErrors_.size(), 2);
        QCOMPARE(crashEvents_.size(), 1);
    }

    void exceptionsOutOfEventsAndDetachedTasksReachTheHooks()
    {
        StartupFileLog log;
        QObject receiver;
        QEvent event(QEvent::User);
        const bool delivered = ErrorHooks::deliverGuarded(&receiver, &event, []() -> bool {
            throw std::logic_error("handler broke");
        });
        QVERIFY(!delivered);
        QCOMPARE(crashEvents_, QStringList { QStringLiteral("handler broke") });
        QVERIFY(log.entries().value(0).startsWith(QStringLiteral("[QT_ERROR] handler broke | library=widgets library")));

        QCoro::waitFor(ErrorHooks::guardDetached(errorHooksTestThrowLater()));
        QCOMPARE(appErrors_, QStringList { QStringLiteral("lost in a detached task") });
        QVERIFY(log.entries().value(1).startsWith(QStringLiteral("[ASYNC_ERROR] lost in a detached task")));
    }

private:
    QStringList crashEvents_;
    QStringList appErrors_;
    bool appErrorAnswer_ = false;
};

QUENBY_TEST(ErrorHooksTest)

#include "error_hooks_test.moc"
