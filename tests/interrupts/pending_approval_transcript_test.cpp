// A run of adjacent interrupts in a real transcript: the chat body shows it as one group at its first
// message, and answering the active member moves the group on to the next waiting one.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/interrupts/multi_item_hitl_card.h"
#include "widgets/interrupts/pending_approval_group.h"

#include "theme/ui/elegant/fields/elegant_segmented_control.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

namespace {

QJsonObject transcriptRunMember(const QString& id, const QJsonObject& state)
{
    QJsonObject metadata { { "type", "interrupt" }, { "interruptId", id } };
    for (auto it = state.begin(); it != state.end(); ++it)
        metadata.insert(it.key(), it.value());
    return { { "id", id }, { "conversationId", "c2" }, { "content", "Approve " + id }, { "type", "interrupt" }, { "direction", "INBOUND" },
             { "metadata", metadata }, { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs) } };
}

} // namespace

class PendingApprovalTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void answeringTheActiveMemberMovesTheGroupOn()
    {
        ApiSessionFixture fx;
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::Assistant);
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        ChatWidgetConfig config;
        config.conversationId = QString::fromLatin1(kChatDemoConversationId);
        config.clock = &fx.clock;
        ChatWidget body(config);
        QVERIFY(testing_kit::showAt(&body, QSize(900, 700)));
        ConversationView* view = body.conversationView();
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);

        // The run: an expired request, a pending one and a pending multi-item request.
        auto* group = qobject_cast<PendingApprovalGroup*>(view->rowOf(QStringLiteral("demo-m115")));
        QVERIFY(group);
        QCOMPARE(group->statusLine(), QStringLiteral("2 of 3 still waiting"));
        QCOMPARE(group->activeIndex(), 1);

        QVERIFY(QCoro::waitFor(body.chatService()->sendInterruptResponse(QStringLiteral("demo-m116"), QStringLiteral("APPROVE"))));
        QTRY_VERIFY(qobject_cast<PendingApprovalGroup*>(view->rowOf(QStringLiteral("demo-m115"))) != group);
        group = qobject_cast<PendingApprovalGroup*>(view->rowOf(QStringLiteral("demo-m115")));
        QVERIFY(group);
        QCOMPARE(group->activeIndex(), 2);
        QCOMPARE(group->statusLine(), QStringLiteral("1 of 3 still waiting"));
        QVERIFY(qobject_cast<MultiItemHitlCard*>(group->memberView(2)) || group->memberView(2)->findChild<MultiItemHitlCard*>());
        QVERIFY(group->memberView(2)->isVisibleTo(group));
        QTRY_VERIFY(!body.chatService()->isStreaming());
    }

    void aReloadThatOnlyChangesAResolutionRedrawsTheGroup()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        auto messages = std::make_shared<QJsonArray>(QJsonArray {
            transcriptRunMember("r1", { { "interruptStatus", "PENDING" } }),
            transcriptRunMember("r2", { { "interruptStatus", "RESOLVED" }, { "resolutionKind", "refining" } }) });
        fx.service.route("GET", "/conversations/:id", [messages](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", request.param("id") }, { "title", "Run" }, { "messages", *messages },
                                         { "totalMessages", messages->size() } });
        });
        ChatWidgetConfig config;
        config.conversationId = QStringLiteral("c2");
        config.clock = &fx.clock;
        ChatWidget body(config);
        QVERIFY(testing_kit::showAt(&body, QSize(900, 700)));
        ConversationView* view = body.conversationView();
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);
        auto* group = qobject_cast<PendingApprovalGroup*>(view->rowOf(QStringLiteral("r1")));
        QVERIFY(group);
        QCOMPARE(group->segments()->params().options.at(1).label, QStringLiteral("2"));

        // The second member is still resolved, now done: the same status with another resolution.
        (*messages)[1] = transcriptRunMember("r2", { { "interruptStatus", "RESOLVED" }, { "resolutionKind", "approved" } });
        QCoro::waitFor(body.chatService()->loadMessages());
        QTRY_VERIFY(qobject_cast<PendingApprovalGroup*>(view->rowOf(QStringLiteral("r1"))) != group);
        group = qobject_cast<PendingApprovalGroup*>(view->rowOf(QStringLiteral("r1")));
        QVERIFY(group);
        QCOMPARE(group->segments()->params().options.at(1).label, QStringLiteral("2 ✓"));
    }
};

QUENBY_TEST(PendingApprovalTranscriptTest)
#include "pending_approval_transcript_test.moc"
