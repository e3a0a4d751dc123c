#include "test_registry.h"
#include "widget_helpers.h"

#include "../diagnostics/diagnostics_fixture.h"

#include "pages/debug/fcm_debug_page.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <memory>

// The developer page for push notifications paints from the design tokens in both themes; its log stays
// a dark terminal either way.
class FCMDebugPageLookTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<DiagnosticsFixture>(); }
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        fx_.reset();
    }

    void followsTheTheme()
    {
        Preferences::instance().setValue(QString::fromLatin1(NotificationService::kFailedNotificationsKey),
            QStringList { QStringLiteral("{\"notification\":{\"title\":\"Digest\",\"body\":\"Your digest\"},\"error\":\"no route\","
                                         "\"timestamp\":\"2025-03-04T05:06:07Z\",\"messageId\":\"m-1\"}") });
        FCMDebugPage page;
        QTRY_COMPARE(page.failedNotifications().size(), 1);
        QTRY_VERIFY(!page.isBusy());
        QVERIFY(testing_kit::showAt(&page, QSize(720, 1400)));

        QLabel* error = nullptr;
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("Error: no route"))
                error = label;
        }
        QVERIFY(error);
        auto* record = page.findChild<QWidget*>(QStringLiteral("failedRecord"));
        auto* log = page.findChild<QListWidget*>(QStringLiteral("logView"));
        QVERIFY(record && log);
        const QColor terminal = AppTheme::darkTheme().orloTokens->bg;

        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            QCOMPARE(error->palette().color(QPalette::WindowText), AppTheme::errorTextClr(&page));
            const QImage card = record->grab().toImage();
            QCOMPARE(card.pixelColor(card.width() / 2, card.height() - 3), AppTheme::errorBg(&page));
            QCOMPARE(log->palette().color(QPalette::Base), terminal);
            auto* button = page.findChild<QWidget*>(QStringLiteral("registerDevice"));
            QCOMPARE(button->palette().color(QPalette::Button), AppTheme::of(&page).palette().color(QPalette::Button));
            const QImage shot = page.grab().toImage();
            QCOMPARE(shot.pixelColor(2, shot.height() - 2), AppTheme::bg(&page));
            testing_kit::saveShot(&page, dark ? QStringLiteral("fcm_debug_page_tokens_dark") : QStringLiteral("fcm_debug_page_tokens_light"));
        }
    }

private:
    std::unique_ptr<DiagnosticsFixture> fx_;
};

QUENBY_TEST(FCMDebugPageLookTest)

#include "fcm_debug_page_look_test.moc"
