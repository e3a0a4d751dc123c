#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/messaging/messaging_page.h"
#include "theme/active_theme.h"
#include "toolkit/preferences.h"
#include "view_models/messaging/messaging_inbox_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Screens of the direct-message inbox (loaded, empty, error, loading) in both themes, against the
// stand-in service (written only when QUENBY_SHOTS_DIR is set).
class MessagingGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        Preferences::instance().useFile(QString());
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        QTemporaryDir dir;
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        ActiveTheme::instance().setDark(dark, false);
        const QString theme = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        for (const QString& state : { QStringLiteral("loaded"), QStringLiteral("empty"), QStringLiteral("error"), QStringLiteral("loading") }) {
            ApiSessionFixture fx(false);
            seedMessaging(fx.service, LocalHost::General);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            if (state == QLatin1String("empty")) {
                for (const char* path : { "/social-messaging/conversations", "/whatsapp/messaging/conversations" })
                    fx.service.route("GET", path, [](const StandInRequest&, StandInReply& reply) {
                        reply.sendData(QJsonObject { { "data", QJsonArray {} } });
                    });
            } else if (state == QLatin1String("error")) {
                fx.service.route("GET", "/sm-accounts/", [](const StandInRequest&, StandInReply& reply) {
                    reply.sendError(503, QStringLiteral("Service unavailable"));
                });
            }
            MessagingConversationCache cache;
            MessagingPage page(nullptr, &cache, false);
            if (state != QLatin1String("loading"))
                fx.run(page.model()->loadAccounts());
            page.rebuild();
            QVERIFY(testing_kit::showAt(&page, QSize(1100, 900)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("messaging_inbox_") + state + theme);
        }
        {
            ApiSessionFixture fx(false);
            seedMessaging(fx.service, LocalHost::General);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            MessagingConversationCache cache;
            MessagingPage page(nullptr, &cache, false);
            fx.run(page.model()->loadAccounts());
            page.rebuild();
            QVERIFY(testing_kit::showAt(&page, QSize(420, 800)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("messaging_inbox_narrow") + theme);
        }
    }
};

QUENBY_TEST(MessagingGalleryTest)
#include "messaging_gallery.moc"
