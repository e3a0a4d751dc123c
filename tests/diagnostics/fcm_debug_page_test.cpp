#include "test_registry.h"

#include "diagnostics_fixture.h"
#include "widget_helpers.h"

#include "pages/debug/fcm_debug_page.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QPushButton* pageTestButton(FCMDebugPage& page, const QString& name)
{
    return page.findChild<QPushButton*>(name);
}

bool pageTestShows(const QWidget& page, const QString& text)
{
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class FCMDebugPageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<DiagnosticsFixture>(); }
    void cleanup() { fx_.reset(); }

    void openingRunsDiagnosticsAndLoadsHistory()
    {
        FCMDebugPage page;
        QTRY_COMPARE(page.logLines().size(), 7);
        QCOMPARE(page.logLines().mid(0, 2), (QStringList {QStringLiteral("\U0001F4CA Running initial FCM diagnostics..."),
                                                          QStringLiteral("\U0001F4CB Loading failed notifications history...")}));
        const QStringList rest = page.logLines().mid(2);
        const QStringList diagnostics {
            QStringLiteral("\u2705 Initial diagnostics complete"), QStringLiteral("\U0001F4F1 Build mode: null"),
            QStringLiteral("\U0001F527 Platform: desktop"), QStringLiteral("\u26a0\ufe0f FCM token not available"),
        };
        const auto at = rest.indexOf(diagnostics.first());
        QVERIFY(at >= 0);
        QCOMPARE(rest.mid(at, 4), diagnostics);
        QVERIFY(rest.contains(QStringLiteral("\u2705 Loaded 0 failed notification records")));
        QVERIFY(pageTestShows(page, QStringLiteral("No failed notifications recorded")));
        QVERIFY(!page.isBusy());
    }

    void platformActionsEndInTheirErrorLines()
    {
        FCMDebugPage page;
        QTRY_VERIFY(!page.isBusy());
        const int before = page.logLines().size();
        pageTestButton(page, QStringLiteral("requestPermissions"))->click();
        QCOMPARE(page.logLines().at(before), QStringLiteral("\U0001F514 Requesting notification permissions..."));
        QVERIFY(page.logLines().at(before + 1).startsWith(QStringLiteral("\u274c Error requesting permissions: ")));

        pageTestButton(page, QStringLiteral("tester_CONTENT_READY"))->click();
        QTRY_COMPARE(page.logLines().size(), before + 4);
        QCOMPARE(page.logLines().at(before + 2), QStringLiteral("\U0001F514 Testing CONTENT_READY notification locally..."));
        QVERIFY(page.logLines().at(before + 3).startsWith(QStringLiteral("\u274c Error creating test notification: ")));

        pageTestButton(page, QStringLiteral("registerDevice"))->click();
        QTRY_COMPARE(page.logLines().last(), QStringLiteral("\u2705 Device registration request sent"));
    }

    // While the test notification is out, everything but the title bar waits.
    void busyWhileSendingTestNotification()
    {
        fx_->service.route("POST", "/push-notification/send-test", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendData(QJsonObject {{QStringLiteral("messageId"), QStringLiteral("m1")}}); });
        });
        FCMDebugPage page;
        QTRY_VERIFY(!page.isBusy());
        QSignalSpy finished(&page, &FCMDebugPage::actionFinished);
        pageTestButton(page, QStringLiteral("sendTest"))->click();
        QVERIFY(page.isBusy());
        for (const char* name : {"registerDevice", "verifyCredentials", "requestPermissions", "clearHistory", "tester_ONBOARDING"})
            QVERIFY2(!pageTestButton(page, QLatin1String(name))->isEnabled(), name);
        QVERIFY(page.findChild<QToolButton*>(QStringLiteral("refresh"))->isEnabled());
        QVERIFY(finished.wait());
        QVERIFY(!page.isBusy());
        QVERIFY(pageTestButton(page, QStringLiteral("sendTest"))->isEnabled());
        QCOMPARE(page.logLines().mid(page.logLines().size() - 2),
                 (QStringList {QStringLiteral("\u2705 Test notification sent successfully"),
                               QStringLiteral("\U0001F4CA Server response: {\"data\":{\"messageId\":\"m1\"},\"status\":\"success\"}")}));
        const auto sent = fx_->service.lastRequest()->json().toObject();
        QCOMPARE(sent, (QJsonObject {{QStringLiteral("deviceToken"), QJsonValue()}, {QStringLiteral("platform"), QStringLiteral("ANDROID")},
                                     {QStringLiteral("environment"), QJsonValue()}}));

        // A refused verification says so.
        fx_->service.route("POST", "/push-notification/verify-credentials", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(503, QStringLiteral("no credentials"));
        });
        pageTestButton(page, QStringLiteral("verifyCredentials"))->click();
        QVERIFY(finished.wait());
        QCOMPARE(page.logLines().mid(page.logLines().size() - 2),
                 (QStringList {QStringLiteral("\u274c Server credentials verification failed"),
                               QStringLiteral("\u274c Error: HTTP 503: no credentials")}));
    }

    void historyRecords()
    {
        Preferences::instance().setValue(QString::fromLatin1(NotificationService::kFailedNotificationsKey),
            QStringList {QStringLiteral("{\"notification\":{\"title\":\"Digest\",\"body\":\"Your digest\"},\"error\":\"no route\","
                                        "\"timestamp\":\"2025-03-04T05:06:07Z\",\"messageId\":\"m-1\"}"),
                         QStringLiteral("{\"notification\":{},\"error\":\"bad payload\"}")});
        FCMDebugPage page;
        QTRY_COMPARE(page.failedNotifications().size(), 2);
        for (const char* text : {"Digest", "Your digest", "Error: no route", "Time: 4/3 5:6", "ID: m-1", "Unknown notification",
                                 "Error: bad payload", "ID: Unknown"})
            QVERIFY2(pageTestShows(page, QLatin1String(text)), text);
        QVERIFY(page.logLines().contains(QStringLiteral("\u2705 Loaded 2 failed notification records")));

        testing_kit::showAt(&page, QSize(720, 1400));
        testing_kit::saveShot(&page, QStringLiteral("fcm_debug_page_light"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x1C, 0x1B, 0x19));
        dark.setColor(QPalette::Base, QColor(0x28, 0x27, 0x24));
        dark.setColor(QPalette::WindowText, QColor(0xF2, 0xEF, 0xE8));
        dark.setColor(QPalette::Text, QColor(0xF2, 0xEF, 0xE8));
        dark.setColor(QPalette::Button, QColor(0x33, 0x32, 0x2E));
        dark.setColor(QPalette::ButtonText, QColor(0xF2, 0xEF, 0xE8));
        page.setPalette(dark);
        testing_kit::saveShot(&page, QStringLiteral("fcm_debug_page_dark"));

        pageTestButton(page, QStringLiteral("clearHistory"))->click();
        QTRY_VERIFY(pageTestShows(page, QStringLiteral("No failed notifications recorded")));
        QVERIFY(!Preferences::instance().contains(QString::fromLatin1(NotificationService::kFailedNotificationsKey)));
        QCOMPARE(page.logLines().last(), QStringLiteral("\u2705 Failed notifications history cleared"));
    }

    void recordTimeLine_data()
    {
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("line");
        QTest::newRow("UTC marker shows UTC values") << "2025-12-01T09:05:00Z" << "Time: 1/12 9:5";
        QTest::newRow("without a zone the time as written") << "2025-07-15T23:59:59" << "Time: 15/7 23:59";
        QTest::newRow("no timestamp uses now") << "" << "Time: 2/1 3:4";
    }
    void recordTimeLine()
    {
        QFETCH(QString, timestamp);
        QFETCH(QString, line);
        QJsonObject record;
        if (!timestamp.isEmpty())
            record.insert(QStringLiteral("timestamp"), timestamp);
        QCOMPARE(FCMDebugPage::recordTimeLine(record, QDateTime(QDate(2025, 1, 2), QTime(3, 4))), line);
    }

private:
    std::unique_ptr<DiagnosticsFixture> fx_;
};

QUENBY_TEST(FCMDebugPageTest)
#include "fcm_debug_page_test.moc"
