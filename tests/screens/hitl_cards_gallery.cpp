#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/chat/message.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/chat/chat_message_bubble_builder.h"
#include "widgets/interrupts/ask_card_message.h"
#include "widgets/interrupts/multi_item_hitl_card.h"
#include "widgets/interrupts/pending_approval_group.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class HitlCardsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

Message hitlGalleryMessage(const QByteArray& json)
{
    return *Message::fromJson(QJsonDocument::fromJson(json).object());
}

QJsonArray hitlGalleryPosts()
{
    QJsonArray posts;
    for (const char* name : { "Ann Berg", "Bo Lind", "Cy Moss", "Dee Park", "Eli Roth" })
        posts.append(QJsonObject { { "name", name }, { "handle", QString::fromLatin1(name).split(' ').first().toLower() },
                                   { "text", "Thanks for coming to the harbour festival, see you in spring!" } });
    return posts;
}

MultiItemHitlCardParams hitlGalleryMultiItem()
{
    MultiItemHitlCardParams params;
    params.interruptId = QStringLiteral("int-1");
    params.header = QStringLiteral("Three things from the **spring plan** need your decision.");
    params.mandateContext = QJsonObject { { "name", "Thank every festival guest" } };
    params.editRefused = QStringLiteral("I couldn't apply your last edit: the send time was in the past.");
    params.items = {
        QJsonObject { { "id", "posts" }, { "summary", "Send thank-you posts" }, { "defaultAction", "approve" },
                      { "payload", QJsonObject { { "posts", hitlGalleryPosts() }, { "csvUrl", "https://files.example/review.csv" } } } },
        QJsonObject { { "id", "reply" }, { "summary", "Reply to the supplier" }, { "defaultAction", "approve" },
                      { "detail", "Confirm the **new delivery date** and thank them." },
                      { "editableFields", QJsonArray { QJsonObject { { "key", "sendAt" }, { "label", "Send at" }, { "at", "2026-03-02T09:00:00Z" } } } } },
        QJsonObject { { "id", "budget" }, { "summary", "Raise the weekly cap" }, { "defaultAction", "rework" } },
    };
    return params;
}

// A pending multi-item interrupt, an answered one and a question, as the transcript holds them.
Message hitlGalleryMember(int index, const char* state)
{
    return hitlGalleryMessage(QStringLiteral(R"({"id":"g%1","content":"Step %1 of the weekly posts","type":"interrupt",
        "direction":"INBOUND","createdAt":"2026-03-05T15:0%1:00Z","metadata":{"type":"interrupt","interruptId":"run-%1",%2,
        "headline":"Post for %3",
        "items":[{"id":"mon","summary":"Monday's post"},{"id":"wed","summary":"Wednesday's post","defaultAction":"approve"}]}})")
                                  .arg(index)
                                  .arg(QLatin1String(state), QStringList { "the shop", "the café", "the harbour", "the school", "the market" }.at(index - 1))
                                  .toUtf8());
}

} // namespace

// The multi-item card, the pending approval group in both of its switchers and the ask message.
class HitlCardsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void HitlCardsGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, int width, const std::function<void(QVBoxLayout*)>& fill,
                           const std::function<void(QWidget*)>& after = {}) {
        HitlCardsGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        fill(column);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(width, 1600)));
        if (after)
            after(&ground);
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        ground.resize(width, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    shoot(QStringLiteral("hitl_multi_item"), 900, [](QVBoxLayout* column) { column->addWidget(new MultiItemHitlCard(hitlGalleryMultiItem())); },
          [](QWidget* ground) {
              auto* card = ground->findChild<MultiItemHitlCard*>();
              card->toggleExpanded(QStringLiteral("posts"));
              card->toggleExpanded(QStringLiteral("reply"));
              card->setDecision(QStringLiteral("reply"), QStringLiteral("approve"));
              if (auto* feedback = card->findChild<ElegantTextField*>(QStringLiteral("multiItemFeedback:2")))
                  testing_kit::typeText(feedback->editor(), QStringLiteral("Keep it under 500 a week."));
          });

    shoot(QStringLiteral("hitl_multi_item_narrow"), 560, [](QVBoxLayout* column) {
        MultiItemHitlCardParams params = hitlGalleryMultiItem();
        params.editRefused.reset();
        params.items.removeLast();
        column->addWidget(new MultiItemHitlCard(params));
    });

    const ChatBubbleHostConfig host {};
    const ChatMessageBubbleBuilder builder(host, nullptr);
    const auto member = [builder](const Message& message) { return builder.buildMessageBubble(message, 0, 1); };

    shoot(QStringLiteral("hitl_group_segmented"), 720, [&](QVBoxLayout* column) {
        const QList<Message> members { hitlGalleryMember(1, R"("interruptStatus":"RESOLVED","resolution":"approved")"),
                                       hitlGalleryMember(2, R"("interruptStatus":"PENDING")"),
                                       hitlGalleryMember(3, R"("interruptStatus":"RESOLVED","resolutionKind":"failed")") };
        column->addWidget(new PendingApprovalGroup(members, member));
        auto* answered = new PendingApprovalGroup(members, member);
        answered->choose(2);
        column->addWidget(answered);
    });

    shoot(QStringLiteral("hitl_group_select"), 720, [&](QVBoxLayout* column) {
        QList<Message> members;
        for (int i = 1; i <= 5; ++i)
            members.append(hitlGalleryMember(i, i == 1 ? R"("interruptStatus":"RESOLVED","resolutionKind":"declined")" : R"("interruptStatus":"PENDING")"));
        column->addWidget(new PendingApprovalGroup(members, member));
    });

    {
        // The select with its menu open.
        HitlCardsGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        QList<Message> members;
        for (int i = 1; i <= 5; ++i)
            members.append(hitlGalleryMember(i, i <= 2 ? R"("interruptStatus":"RESOLVED","resolutionKind":"approved")" : R"("interruptStatus":"PENDING")"));
        auto* group = new PendingApprovalGroup(members, member);
        column->addWidget(group);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(720, 560)));
        group->select()->open();
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, QStringLiteral("hitl_group_select_open") + suffix);
        while (OverlayHost::of(&ground)->dismissTop()) { }
        QVERIFY(testing_kit::drainEvents());
    }

    shoot(QStringLiteral("hitl_ask_message"), 640, [](QVBoxLayout* column) {
        column->addWidget(new AskCardMessage(hitlGalleryMessage(R"({"id":"q1","content":"How much can you spend?","type":"interrupt",
            "metadata":{"type":"interrupt","interruptStatus":"PENDING","payloadKind":"ask-v2","payload":{"title":"Budget"}}})"), nullptr));
        AskCardHooks::instance().askCard = [](const AskCardInputs&) { return AskCardBuild { nullptr, true }; };
        column->addWidget(new AskCardMessage(hitlGalleryMessage(R"({"id":"q2","content":"Pick a slot","type":"interrupt",
            "metadata":{"type":"interrupt","interruptStatus":"PENDING","payloadKind":"question-card-v1","payload":{"kind":"hologram"}}})"), nullptr));
        AskCardHooks::instance().askCard = {};
    });
}

QUENBY_TEST(HitlCardsGalleryTest)
#include "hitl_cards_gallery.moc"
