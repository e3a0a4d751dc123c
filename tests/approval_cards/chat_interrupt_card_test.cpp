#include "widgets/markdown/unified_markdown_widget.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/pending_action/card_editor_hooks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

struct InterruptCardSent {
    QString interruptId;
    QString command;
    QByteArray event; // the event's JSON, empty without one
};

// Records the answers and the change operations the editor blocks were given.
struct InterruptCardRig {
    QList<InterruptCardSent> sent;
    CardEditChanged fieldsChanged;
    CardEditChanged timesChanged;

    InterruptCardRig()
    {
        CardEditorHooks::instance().cardFieldsBlock = [this](const CardFieldsBlockInputs& in) -> QWidget* {
            fieldsChanged = in.onChanged;
            auto* block = new QWidget;
            block->setObjectName(QStringLiteral("testFields"));
            return block;
        };
        CardEditorHooks::instance().editableTimesBlock = [this](const EditableTimesBlockInputs& in) -> QWidget* {
            timesChanged = in.onChanged;
            auto* block = new QWidget;
            block->setObjectName(QStringLiteral("testTimes"));
            return block;
        };
    }
    ~InterruptCardRig() { CardEditorHooks::instance() = {}; }

    ChatInterruptCard* card(const QByteArray& metadata, const QString& content = QStringLiteral("Send the e-mail?"))
    {
        Message message;
        message.id = QStringLiteral("m-1");
        message.interruptId = QStringLiteral("int-1");
        message.content = content;
        message.metadata = QJsonDocument::fromJson(QByteArray(metadata).replace('\'', '"')).object();
        return new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(message, [this](const QString& id, const QString& command,
                                                                                          const ChatResumeEventPtr& event) {
            sent.append({ id, command, event ? event->toJson().toJson() : QByteArray() });
        }));
    }
};

const QByteArray kInterruptCardWithFields =
    "{'type': 'interrupt', 'card': {'version': 1, 'headline': 'E-mail the supplier', 'summary': 'About **Thursday**', 'action': {'label': 'Send e-mail'},"
    " 'fields': [{'key': 'to', 'kind': 'text', 'value': 'a@x.example'}, {'key': 'day', 'kind': 'date', 'value': '2026-03-05'}],"
    " 'choices': [{'id': 'later', 'label': 'Send later'}]}}";

} // namespace

class ChatInterruptCardTest : public QObject {
    Q_OBJECT
private slots:
    void approvesWithOnlyTheChangedValues()
    {
        InterruptCardRig rig;
        std::unique_ptr<ChatInterruptCard> card(rig.card(kInterruptCardWithFields));
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 480)));
        QVERIFY(rig.fieldsChanged);

        // Untouched: the command alone.
        testing_kit::click(card->approveButton());
        QCOMPARE(rig.sent.size(), 1);
        QCOMPARE(rig.sent.at(0).command, QStringLiteral("APPROVE"));
        QCOMPARE(rig.sent.at(0).interruptId, QStringLiteral("int-1"));
        QVERIFY(rig.sent.at(0).event.isEmpty());

        // A date moved and moved back is no change; a changed address is sent alone.
        rig.fieldsChanged(QStringLiteral("day"), QStringLiteral("2026-03-06"));
        rig.fieldsChanged(QStringLiteral("day"), QStringLiteral("2026-03-05T00:00:00Z"));
        rig.fieldsChanged(QStringLiteral("to"), QStringLiteral("b@x.example"));
        // Approve and Decline share the row in equal halves, also after Approve was refreshed.
        QCOMPARE(card->approveButton()->width(), card->declineButton()->width());
        QVERIFY(card->approveButton()->width() > card->width() / 3);
        testing_kit::click(card->approveButton());
        QCOMPARE(rig.sent.size(), 2);
        QCOMPARE(rig.sent.at(1).event,
                 QByteArray(R"({"kind":"approve-with-edits-v1","proposalId":"int-1","edits":{"to":"b@x.example"}})"));

        // A choice carries the changes and its id.
        QCOMPARE(card->choiceButtons().size(), 1);
        testing_kit::click(card->choiceButtons().first());
        QCOMPARE(rig.sent.size(), 3);
        QCOMPARE(rig.sent.at(2).event,
                 QByteArray(R"({"kind":"approve-with-edits-v1","proposalId":"int-1","edits":{"to":"b@x.example","__choice":"later"}})"));

        // Decline sends none of the typed values.
        testing_kit::click(card->declineButton());
        QCOMPARE(rig.sent.size(), 4);
        QCOMPARE(rig.sent.at(3).command, QStringLiteral("REJECT"));
        QVERIFY(rig.sent.at(3).event.isEmpty());
    }

    void aChoiceWithoutChangesSendsOnlyItsId()
    {
        InterruptCardRig rig;
        std::unique_ptr<ChatInterruptCard> card(rig.card(kInterruptCardWithFields));
        card->choose(card->inputs().card->choices.first());
        QCOMPARE(rig.sent.size(), 1);
        QCOMPARE(rig.sent.at(0).event, QByteArray(R"({"kind":"approve-with-edits-v1","proposalId":"int-1","edits":{"__choice":"later"}})"));

        // An invalid field holds the choices too.
        rig.fieldsChanged(QStringLiteral("to"), std::nullopt);
        QVERIFY(!card->choiceButtons().first()->isEnabledAction());
        card->choose(card->inputs().card->choices.first());
        QCOMPARE(rig.sent.size(), 1);
    }

    void anInvalidValueHoldsApproveAndChoicesButNotDecline()
    {
        InterruptCardRig rig;
        std::unique_ptr<ChatInterruptCard> card(rig.card(
            "{'editableFields': [{'key': 'start', 'at': '2026-03-02T10:00:00Z', 'label': 'Start'}], 'editRefused': ' That time is taken. '}"));
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 400)));
        QVERIFY(rig.timesChanged);
        QVERIFY(!rig.fieldsChanged);
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("editRefusalNotice")));

        rig.timesChanged(QStringLiteral("start"), std::nullopt);
        QVERIFY(!card->approveButton()->isEnabledButton());
        QVERIFY(card->declineButton()->isEnabledButton());
        testing_kit::click(card->approveButton());
        card->approve();
        QVERIFY(rig.sent.isEmpty());

        // Valid again, at the same instant in another offset: approve sends no event.
        rig.timesChanged(QStringLiteral("start"), QStringLiteral("2026-03-02T11:00:00+01:00"));
        QVERIFY(card->approveButton()->isEnabledButton());
        testing_kit::click(card->approveButton());
        QCOMPARE(rig.sent.size(), 1);
        QVERIFY(rig.sent.at(0).event.isEmpty());
    }

    // What the card shows for each shape of message.
    void showsTheCardOrTheContent()
    {
        InterruptCardRig rig;
        // A card without fields or choices: heading, tag, headline, summary and the two buttons.
        std::unique_ptr<ChatInterruptCard> bare(rig.card("{'card': {'version': 1, 'headline': ' Post it ', 'summary': 'Now', 'action': {'label': 'Publish'}, 'fields': []},"
                                                         " 'editableFields': [{'key': 's', 'at': '2026-03-02'}]}"));
        QVERIFY(bare->findChild<QWidget*>(QStringLiteral("cardActionTag")));
        QCOMPARE(bare->findChild<QLabel*>(QStringLiteral("chatInterruptCardHeadline"))->text(), QStringLiteral("Post it"));
        QVERIFY(!bare->findChild<QWidget*>(QStringLiteral("testFields")));
        QVERIFY(!bare->findChild<QWidget*>(QStringLiteral("testTimes")));
        QVERIFY(bare->choiceButtons().isEmpty());
        QCOMPARE(bare->findChild<QLabel*>(QStringLiteral("chatInterruptCardHeading"))->text(), QStringLiteral("APPROVAL NEEDED"));

        // A card that does not read is no card: the content and the times instead.
        std::unique_ptr<ChatInterruptCard> broken(rig.card("{'card': {'version': '1', 'headline': 'X', 'fields': []},"
                                                           " 'editableFields': [{'key': 's', 'at': '2026-03-02'}]}",
                                                           QStringLiteral("  Move the meeting?  ")));
        QVERIFY(!broken->inputs().card.has_value());
        QVERIFY(broken->findChild<QWidget*>(QStringLiteral("testTimes")));
        QVERIFY(broken->findChild<UnifiedMarkdownWidget*>(QStringLiteral("chatInterruptCardMarkdown"))->content().contains(QStringLiteral("Move the meeting?")));
        QVERIFY(!broken->findChild<QWidget*>(QStringLiteral("editRefusalNotice")));
    }
};

QUENBY_TEST(ChatInterruptCardTest)

#include "chat_interrupt_card_test.moc"
