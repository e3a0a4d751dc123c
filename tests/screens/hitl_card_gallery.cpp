#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/chat/message.h"
#include "services/chat/chat_service.h"
#include "state/app_lifecycle.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"
#include "widgets/chat/chat_row_label.h"
#include "widgets/interrupts/hitl_interrupt_card.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

class HitlGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

// A plain body for the kinds whose own bodies live elsewhere: the proposal's title.
QWidget* hitlGalleryBody(QWidget*, const Message& message, HitlPayloadController&)
{
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    const QJsonObject item = payload.isArray() ? payload.toArray().first().toObject() : payload.toObject();
    auto* label = new ChatRowLabel(item.value(QStringLiteral("title")).toString(QStringLiteral("Connect your account")), { 15, 600 },
                                   [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setWordWrap(true);
    return label;
}

Message hitlGalleryMessage(const QString& id, const QString& kind, const char* payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(payload));
    const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    Message message;
    message.id = QStringLiteral("m-") + id;
    message.interruptId = id;
    message.conversationId = QStringLiteral("c1");
    message.metadata = QJsonObject { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "payloadKind", kind }, { "payload", value } };
    return message;
}

} // namespace

// The interrupt card host in each of its situations.
class HitlCardGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void HitlCardGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    ApiSessionFixture fixture(false);
    QTemporaryDir folder;
    Preferences::instance().useFile(folder.filePath(QStringLiteral("preferences.ini")));
    fixture.writeSecure(QStringLiteral("access_token"), QStringLiteral("access-1"));
    fixture.writeSecure(QStringLiteral("token_expires_at"), QString::number(QDateTime::currentMSecsSinceEpoch() + 3600 * 1000));
    QPointer<StandInStream> stream;
    fixture.service.route("POST", "/conversation/respond", [&stream](const StandInRequest&, StandInReply& reply) { stream = reply.startStream(); });

    registerDefaultPayloadKinds();
    auto& registry = PayloadKindRegistry::instance();
    const auto confirm = [](QWidget*, const Message& message, HitlPayloadController&) {
        return ChatResumeEventPtr(std::make_shared<ConfirmProposalEventV1>(message.interruptId.value_or(message.id)));
    };
    registry.registerKind(ChatPayloadKind::goalProposalV1, hitlGalleryBody, confirm,
                          { .refineEvent = [](QWidget*, const Message& m, HitlPayloadController&, const QString& text) {
                                return ChatResumeEventPtr(std::make_shared<RefineProposalEventV1>(m.id, text));
                            } });
    registry.registerKind(ChatPayloadKind::connectionPrerequisiteV1, hitlGalleryBody, confirm);

    ChatService idle;
    ChatService busy;
    FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
    AppLifecycle lifecycle;
    const HitlCardEnvironment environment { &clock, &Preferences::instance(), &lifecycle };
    const auto goal = hitlGalleryMessage(QStringLiteral("g1"), QStringLiteral("goal-proposal-v1"),
        R"([{"title":"Grow repeat orders by 10% this quarter","why":{"title":"Repeat buyers bring 60% of your sales","cadence":"Weekly check-ins match your reports"}}])");

    const auto shoot = [&](const QString& name, const std::function<void(QVBoxLayout*)>& fill, const std::function<void(QWidget*)>& after = {}) {
        HitlGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        fill(column);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(560, 1400)));
        if (after)
            after(&ground);
        motion.settle();
        ground.resize(560, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    shoot(QStringLiteral("hitl_card_approval"), [&](QVBoxLayout* column) {
        column->addWidget(new HITLInterruptCard(goal, ChatPayloadKind::goalProposalV1, &idle, environment));
        auto* noted = new HITLInterruptCard(hitlGalleryMessage(QStringLiteral("g2"), QStringLiteral("goal-proposal-v1"), R"({"title":"Post three times a week"})"),
                                            ChatPayloadKind::goalProposalV1, &idle, environment);
        noted->setNoteOpen(true);
        noted->noteController()->setText(QStringLiteral("Skip the bank holiday week."));
        column->addWidget(noted);
    });

    QVERIFY(QCoro::waitFor(busy.sendMessageStreamed(QStringLiteral("And the budget?"))));
    shoot(QStringLiteral("hitl_card_next_up"), [&](QVBoxLayout* column) {
        column->addWidget(new HITLInterruptCard(goal, ChatPayloadKind::goalProposalV1, &busy, environment));
    });

    shoot(QStringLiteral("hitl_card_broadcast"), [&](QVBoxLayout* column) {
        column->addWidget(new HITLInterruptCard(hitlGalleryMessage(QStringLiteral("b1"), QStringLiteral("broadcast-batch-approval-v1"),
            R"({"sagaId":"s1","title":"Opening-day reminder","totalPosts":1,"reviewState":"AWAITING_REVIEW","channelSummary":[{"platform":"whatsapp","count":1,"mode":"dm"}],
                "singleItemPreview":{"platform":"whatsapp","targetLabel":"Ann Lee","text":"Hi Ann, we open the new shop on Saturday at 9. Come by for a coffee on us!",
                "media":[{"type":"video"},{"type":"pdf"}]}})"), ChatPayloadKind::broadcastBatchApprovalV1, &idle, environment));
        column->addWidget(new HITLInterruptCard(hitlGalleryMessage(QStringLiteral("b2"), QStringLiteral("broadcast-batch-approval-v1"),
            R"({"sagaId":"s2","title":"Spring sale launch","totalPosts":4,"flaggedCount":1,"reviewState":"AWAITING_REVIEW",
                "channelSummary":[{"platform":"x","count":3,"mode":"post"},{"platform":"email","count":1,"mode":"dm"}]})"),
            ChatPayloadKind::broadcastBatchApprovalV1, &idle, environment));
    });

    shoot(QStringLiteral("hitl_card_connect"), [&](QVBoxLayout* column) {
        column->addWidget(new HITLInterruptCard(hitlGalleryMessage(QStringLiteral("c1"), QStringLiteral("connection-prerequisite-v1"),
            R"({"title":"Connect LinkedIn to post the launch","provider":"linkedin"})"), ChatPayloadKind::connectionPrerequisiteV1, &idle, environment));
        auto* chosen = new HITLInterruptCard(hitlGalleryMessage(QStringLiteral("c2"), QStringLiteral("connection-prerequisite-v1"),
            R"({"title":"Pick the mailbox I should send from","provider":"google","action":"choose_default"})"),
            ChatPayloadKind::connectionPrerequisiteV1, &idle, environment);
        chosen->connectNow(); // after "Open Defaults": the follow-up line
        column->addWidget(chosen);
        column->addWidget(new HITLInterruptCard(hitlGalleryMessage(QStringLiteral("u1"), QStringLiteral("magazine-issue-proposal-v1"), "{}"),
                                                ChatPayloadKind::magazineIssueProposalV1, &idle, environment));
    });

    if (stream)
        stream->finish();
}

QUENBY_TEST(HitlCardGalleryTest)

#include "hitl_card_gallery.moc"
