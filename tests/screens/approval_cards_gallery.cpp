#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/chat/message.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/fake_clock.h"
#include "widgets/chat/chat_approval_card.h"
#include "widgets/chat/chat_interrupt_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

Message approvalGalleryMessage(const char* json)
{
    return *Message::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

class ApprovalGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

const char* const kApprovalGalleryCard = R"({"id":"m1","conversationId":"demo-conversation","content":"Shall I send it?",
    "messageType":"interrupt","interruptId":"int-1","metadata":{"type":"interrupt","interruptStatus":"PENDING",
    "card":{"version":1,"headline":"E-mail the supplier about the new delivery date",
      "summary":"I'll tell **Harbour Supplies** that the order now arrives on Thursday and ask them to confirm.",
      "action":{"label":"Send e-mail"},
      "fields":[{"key":"to","kind":"text","label":"To","value":"orders@harbour-supplies.example"},
                {"key":"deliverOn","kind":"date","label":"Delivery date","value":"2026-03-05","zone":"Europe/Oslo"}],
      "choices":[{"id":"later","label":"Send tomorrow morning"}]}}})";

const char* const kApprovalGalleryTimes = R"({"id":"m2","content":"Move the team meeting to **Tuesday**?",
    "messageType":"interrupt","metadata":{"type":"interrupt","interruptStatus":"PENDING",
    "editRefused":"That room is taken at 10:00; I kept the old time.",
    "editableFields":[{"key":"start","label":"Start","at":"2026-03-03T09:00:00Z","zone":"Europe/Oslo"}]}})";

} // namespace

// The chat's approval cards: the editable card (a four-slot card, editable times with a refused edit),
// the approval card while it looks its pending action up, and its fallback.
class ApprovalCardsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ApprovalCardsGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    FakeClock clock;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, QWidget* card) {
        ApprovalGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(card);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(620, 900)));
        motion.settle();
        ground.resize(620, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };
    const auto noAnswer = [](const QString&, const QString&, const ChatResumeEventPtr&) {};

    shoot(QStringLiteral("approval_editable_card"),
          new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(approvalGalleryMessage(kApprovalGalleryCard), noAnswer)));
    shoot(QStringLiteral("approval_editable_times"),
          new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(approvalGalleryMessage(kApprovalGalleryTimes), noAnswer)));

    ChatApprovalCardInputs waiting;
    waiting.message = approvalGalleryMessage(kApprovalGalleryCard);
    waiting.clock = &clock;
    // A lookup that is still on its way.
    waiting.lookup = [&clock](QString, QString) -> QCoro::Task<std::optional<QString>> {
        FakeClock* fake = &clock;
        co_await sleepOn(*fake, 3600 * 1000);
        co_return std::nullopt;
    };
    shoot(QStringLiteral("approval_card_waiting"), new ChatApprovalCard(std::move(waiting)));

    ChatApprovalCardInputs fallback;
    fallback.message = approvalGalleryMessage(kApprovalGalleryTimes);
    const Message fallbackMessage = fallback.message;
    fallback.fallback = [fallbackMessage, noAnswer]() -> QWidget* {
        return new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(fallbackMessage, noAnswer));
    };
    shoot(QStringLiteral("approval_card_fallback"), new ChatApprovalCard(std::move(fallback)));
}

QUENBY_TEST(ApprovalCardsGalleryTest)

#include "approval_cards_gallery.moc"
