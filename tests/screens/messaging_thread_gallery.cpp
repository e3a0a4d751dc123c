#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_messaging.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/messaging/conversation_messages_page.h"
#include "services/messaging/messaging_thread_conversation_data_source.h"
#include "state/floating_composer_session.h"
#include "theme/active_theme.h"
#include "widgets/chat/conversation_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// Screens of one direct-message thread (a Messenger thread with messages both ways, and the error view) in
// both themes, against the stand-in service (written only when QUENBY_SHOTS_DIR is set).
class MessagingThreadGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        ActiveTheme::instance().setDark(dark, false);
        const QString theme = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        for (const QString& state : { QStringLiteral("loaded"), QStringLiteral("error") }) {
            ApiSessionFixture fx(false);
            seedMessaging(fx.service, LocalHost::General);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            fx.service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) {
                reply.sendData(QJsonObject { { "items", QJsonArray {} } });
            });
            if (state == QLatin1String("error")) {
                fx.service.route("GET", "/social-messaging/conversations/:cid/messages", [](const StandInRequest&, StandInReply& reply) {
                    reply.sendError(503, QStringLiteral("Service unavailable"));
                });
            }
            ConversationMessagesPageParams params;
            params.conversationId = QString::fromLatin1(seed_messaging::kFacebookThread);
            params.pageId = QString::fromLatin1(seed_messaging::kPageId);
            params.recipientId = QStringLiteral("psid-dana");
            params.name = QStringLiteral("Dana Whitfield");
            FloatingComposerSession session;
            ConversationMessagesPage page(params, &session);
            QVERIFY(testing_kit::showAt(&page, QSize(1000, 720)));
            if (state == QLatin1String("error"))
                QTRY_COMPARE(page.view()->showing(), ConversationView::Showing::error);
            else
                QTRY_COMPARE(page.view()->rowIds().size(), 4);
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("messaging_thread_") + state + theme);
        }
    }
};

QUENBY_TEST(MessagingThreadGalleryTest)

#include "messaging_thread_gallery.moc"
