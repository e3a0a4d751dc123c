#include "test_registry.h"
#include "widget_helpers.h"

#include "models/chat/chat_resume_event.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "utils/json_writer.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/presentation_edit_proposal_card.h"
#include "widgets/proposals/presentation_proposal_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

std::unique_ptr<PresentationEditProposalCard> deckEditCard(const QByteArray& json)
{
    const auto payload = PresentationEditProposalPayloadV1::fromJson(QJsonDocument::fromJson(json).object());
    if (!payload)
        return nullptr;
    return std::make_unique<PresentationEditProposalCard>(*payload, QStringLiteral("Here's the change I'm proposing"));
}

QString deckEditSentence(QWidget* card)
{
    return card->findChild<QLabel*>(QStringLiteral("deckEditChange"))->text();
}

ElegantTextField* deckEditField(QWidget* card)
{
    return card->findChild<ElegantTextField*>(QStringLiteral("deckEditPosition"));
}

void deckEditType(QWidget* card, const QString& text)
{
    deckEditField(card)->controller()->setText(text);
}

QByteArray deckEditAnswer(const PresentationEditProposalCard& card)
{
    return card.composeEditedSpec().toOrderedJson().toJson();
}

} // namespace

class PresentationEditProposalCardTest : public QObject {
    Q_OBJECT

private slots:
    void addAtTheEndThenAtATypedPosition()
    {
        auto card = deckEditCard(R"({"artifactId":"d1","operation":"add","proposalIndexId":"p","summary":"s","after":{"bulletCount":2}})");
        QVERIFY(card);
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 400)));
        QCOMPARE(card->findChild<QLabel*>("proposalHeroTitle")->text(), QStringLiteral("New slide"));
        QCOMPARE(deckEditSentence(card.get()), QStringLiteral("Adding a new slide at the end."));
        QCOMPARE(deckEditField(card.get())->text(), QString());
        QCOMPARE(deckEditField(card.get())->params().hint, std::optional<QString>("End of deck"));
        QCOMPARE(deckEditAnswer(*card), QByteArray(R"({"artifactId":"d1","operation":"add","slideIndex":null,"toIndex":null})"));

        ElegantTextField* field = deckEditField(card.get());
        testing_kit::typeText(field->editor(), QStringLiteral("3"));
        QCOMPARE(deckEditSentence(card.get()), QStringLiteral("Adding a new slide at position 3."));
        QCOMPARE(deckEditAnswer(*card), QByteArray(R"({"artifactId":"d1","operation":"add","slideIndex":2,"toIndex":null})"));
        // Typing keeps the field (and its focus): only the sentence follows.
        QCOMPARE(deckEditField(card.get()), field);
        QVERIFY(field->editor()->hasFocus());

        deckEditType(card.get(), QStringLiteral("0"));
        QCOMPARE(deckEditSentence(card.get()), QStringLiteral("Adding a new slide at the end."));
        QVERIFY(!card->editedSlideIndex());
    }

    void letterIsNotTaken()
    {
        auto card = deckEditCard(R"({"artifactId":"d1","operation":"add","proposalIndexId":"p"})");
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 400)));
        testing_kit::typeText(deckEditField(card.get())->editor(), QStringLiteral("4x"));
        QCOMPARE(deckEditField(card.get())->text(), QStringLiteral("4"));
        QCOMPARE(card->editedSlideIndex(), std::optional<qint64>(3));
    }

    // Only an added slide may fall back to "the end": elsewhere an unreadable entry keeps the proposal.
    void unreadableEntryKeepsTheProposedPosition_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sentence");
        const QByteArray replace = R"({"artifactId":"d","operation":"replace","proposalIndexId":"p","slideIndex":3,"before":{"heading":"Old"}})";
        const QByteArray remove = R"({"artifactId":"d","operation":"remove","proposalIndexId":"p","slideIndex":2})";
        const QByteArray move = R"({"artifactId":"d","operation":"reorder","proposalIndexId":"p","slideIndex":1,"toIndex":4,"before":{"heading":"Intro"}})";
        QTest::newRow("replace cleared") << replace << "" << QByteArray(R"({"artifactId":"d","operation":"replace","slideIndex":3,"toIndex":null})")
                                         << "Replacing slide 4 (\"Old\") with new content.";
        QTest::newRow("replace 0") << replace << "0" << QByteArray(R"({"artifactId":"d","operation":"replace","slideIndex":3,"toIndex":null})")
                                   << "Replacing slide 4 (\"Old\") with new content.";
        QTest::newRow("replace 2") << replace << "2" << QByteArray(R"({"artifactId":"d","operation":"replace","slideIndex":1,"toIndex":null})")
                                   << "Replacing slide 2 (\"Old\") with new content.";
        QTest::newRow("remove too large") << remove << "99999999999999999999"
                                          << QByteArray(R"({"artifactId":"d","operation":"remove","slideIndex":2,"toIndex":null})") << "Removing slide 3.";
        QTest::newRow("move cleared") << move << "" << QByteArray(R"({"artifactId":"d","operation":"reorder","slideIndex":1,"toIndex":4})")
                                      << "Moving slide 2 (\"Intro\") to position 5.";
        QTest::newRow("move to 2") << move << "2" << QByteArray(R"({"artifactId":"d","operation":"reorder","slideIndex":1,"toIndex":1})")
                                   << "Moving slide 2 (\"Intro\") to position 2.";
    }
    void unreadableEntryKeepsTheProposedPosition()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, typed);
        auto card = deckEditCard(json);
        QVERIFY(card);
        deckEditType(card.get(), typed);
        QTEST(deckEditAnswer(*card), "answer");
        QTEST(deckEditSentence(card.get()), "sentence");
    }

    void moveEditsOnlyTheTarget()
    {
        auto card = deckEditCard(R"({"artifactId":"d","operation":"reorder","proposalIndexId":"p","slideIndex":1,"before":{"heading":"Intro"}})");
        QCOMPARE(deckEditSentence(card.get()), QStringLiteral("Moving slide 2 (\"Intro\")."));
        QCOMPARE(card->findChild<InteractiveProposalCard*>()->fieldKeys(), (QStringList {"change", "toIndex"}));
        deckEditType(card.get(), QStringLiteral("5"));
        QCOMPARE(deckEditSentence(card.get()), QStringLiteral("Moving slide 2 (\"Intro\") to position 5."));
        QCOMPARE(deckEditAnswer(*card), QByteArray(R"({"artifactId":"d","operation":"reorder","slideIndex":1,"toIndex":4})"));
    }

    // Through the host: the registered card answers the confirm with the edited payload only.
    void hostSendsTheEditedPayload()
    {
        installPresentationProposalCards();
        Message message;
        message.id = QStringLiteral("m1");
        message.conversationId = QStringLiteral("c1");
        message.interruptId = QStringLiteral("int-1");
        message.metadata = QJsonObject {{"payload", QJsonDocument::fromJson(R"({"artifactId":"d","operation":"add","proposalIndexId":"p",
            "reasoning":"r","after":{"heading":"Offer"}})").object()}};
        HitlPayloadController controller;
        std::unique_ptr<QWidget> body(media_payload_kinds::renderPresentationEditProposalBody(nullptr, message, controller));
        auto* card = qobject_cast<PresentationEditProposalCard*>(body.get());
        QVERIFY(card);
        deckEditType(card, QStringLiteral("3"));
        const ChatResumeEventPtr event = media_payload_kinds::composePresentationEditProposalConfirmEvent(nullptr, message, controller);
        QCOMPARE(QJsonDocument::fromJson(event->toJson().toJson()).object().value("editedPayload").toArray(),
                 (QJsonArray {QJsonObject {{"artifactId", "d"}, {"operation", "add"}, {"slideIndex", 2}, {"toIndex", QJsonValue::Null}}}));

        // A strict key of the wrong type shows the host's line instead of a card.
        message.metadata = QJsonObject {{"payload", QJsonDocument::fromJson(R"({"artifactId":"d","operation":"add","proposalIndexId":"p",
            "slideIndex":"2"})").object()}};
        body.reset(media_payload_kinds::renderPresentationEditProposalBody(nullptr, message, controller));
        QVERIFY(!qobject_cast<PresentationEditProposalCard*>(body.get()));
    }
};

QUENBY_TEST(PresentationEditProposalCardTest)
#include "presentation_edit_proposal_card_test.moc"
