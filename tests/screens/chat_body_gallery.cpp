#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "theme/active_theme.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"

#include <QScrollBar>
#include <QTest>

// The chat body's states (skeleton, empty, error) and the demo conversation loaded, in both themes.
class ChatBodyGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        ApiSessionFixture fx;
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        fx.service.route("GET", "/conversations/slow", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        fx.service.route("GET", "/conversations/broken", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "boom"); });
        fx.writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), QStringLiteral("access-1"));
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

        const auto shoot = [&](std::optional<QString> id, const QString& name, ConversationView::Showing showing) {
            ChatWidgetConfig config;
            config.conversationId = id;
            config.maxContentWidth = 720;
            config.clock = &fx.clock;
            ChatWidget body(config);
            QVERIFY(testing_kit::showAt(&body, QSize(900, 760)));
            QTRY_COMPARE(body.conversationView()->showing(), showing);
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&body, name + suffix);
        };
        shoot(QStringLiteral("slow"), QStringLiteral("chat_body_skeleton"), ConversationView::Showing::loading);
        shoot(std::nullopt, QStringLiteral("chat_body_empty"), ConversationView::Showing::empty);
        shoot(QStringLiteral("broken"), QStringLiteral("chat_body_error"), ConversationView::Showing::error);
        shoot(QStringLiteral("no-such-chat"), QStringLiteral("chat_body_not_found"), ConversationView::Showing::error);
        shoot(QStringLiteral("demo-conversation"), QStringLiteral("chat_body_demo"), ConversationView::Showing::rows);
    }
};

QUENBY_TEST(ChatBodyGalleryTest)

#include "chat_body_gallery.moc"
