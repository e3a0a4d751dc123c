// The ask card's state: seeding and reseeding by identity, the send condition as answers arrive, locking
// while the answers are sent, Ctrl+Enter, direct commit of a lone decision (and what happens when it is
// not sent), the decline of a lone date-and-time question and the footer notes.
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "theme/ui/elegant/ask/ask_step_field_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "toolkit/completer.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

QJsonObject cardJson(const QByteArray& text) { return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object(); }

AskV2 cardAsk(const QByteArray& json)
{
    const auto ask = AskV2::fromJson(cardJson(json));
    if (!ask)
        qFatal("unreadable ask %s", json.constData());
    return *ask;
}

AskAnswer cardAnswer(const QByteArray& json) { return *AskAnswer::fromJson(cardJson(json)); }

// An ask of three steps: a yes/no that gates a review, and a required text.
const QByteArray kGatedAsk =
    "{'title': 'Send the order?', 'steps': ["
    "{'id': 'go', 'prompt': 'Order now?', 'field': {'kind': 'yesno'}},"
    "{'id': 'check', 'prompt': 'The order', 'showIf': {'step': 'go', 'anyOf': ['yes']},"
    " 'field': {'kind': 'review', 'preview': {'body': 'Tulips'}, 'editable': [{'id': 'memo', 'label': 'Memo'}]}},"
    "{'id': 'note', 'prompt': 'Note', 'field': {'kind': 'text'}}]}";

// Records every call and answers with the completer handed out for it.
struct CardSends {
    QList<AskAnswers> calls;
    QList<Completer<bool>> results;
    std::function<QCoro::Task<bool>(AskAnswers)> callback()
    {
        return [this](AskAnswers answers) {
            calls.append(answers);
            results.append(Completer<bool>());
            return results.last().wait();
        };
    }
};

} // namespace

class AskCardTest : public QObject {
    Q_OBJECT
private slots:
    void canSubmitFollowsTheVisibleRequiredSteps()
    {
        CardSends sends;
        AskCard card({cardAsk(kGatedAsk), sends.callback(), {}, false});
        QCOMPARE(card.shownStepIds(), (QStringList{"go", "note"}));
        QVERIFY(!card.submitButton()->isEnabledAction());
        QCOMPARE(card.footerNote(), QStringLiteral("2 questions left"));

        card.recordChange(QStringLiteral("go"), cardAnswer("{'yes': true}"));
        QCOMPARE(card.shownStepIds(), (QStringList{"go", "check", "note"}));
        QCOMPARE(card.footerNote(), QStringLiteral("2 questions left"));
        card.recordChange(QStringLiteral("note"), cardAnswer("{'text': 'Before 9'}"));
        QVERIFY(!card.submitButton()->isEnabledAction());
        card.recordChange(QStringLiteral("check"), cardAnswer("{'edits': {'memo': 'x'}}"));
        QCOMPARE(card.footerNote(), QStringLiteral("Approve or decline above"));
        QVERIFY(!card.submitButton()->isEnabledAction());
        card.recordChange(QStringLiteral("check"), cardAnswer("{'decision': 'approve', 'edits': {'memo': 'x'}}"));
        QVERIFY(card.submitButton()->isEnabledAction());
        QCOMPARE(card.footerNote(), QString());

        // Saying no hides the review: it no longer blocks, and its answer is kept but not sent.
        card.recordChange(QStringLiteral("go"), cardAnswer("{'yes': false}"));
        QCOMPARE(card.shownStepIds(), (QStringList{"go", "note"}));
        QVERIFY(card.submitButton()->isEnabledAction());
        QVERIFY(card.allAnswers().contains(QStringLiteral("check")));
        card.submitButton()->activate();
        QCOMPARE(sends.calls.size(), 1);
        QCOMPARE(sends.calls.first().toJsonBytes(), QByteArray("{\"go\":{\"yes\":false},\"note\":{\"text\":\"Before 9\"}}"));
        sends.results.first().complete(true);
    }

    void locksUntilTheSendResolves()
    {
        CardSends sends;
        AskCard card({cardAsk(kGatedAsk), sends.callback(), {}, false});
        card.recordChange(QStringLiteral("go"), cardAnswer("{'yes': false}"));
        card.recordChange(QStringLiteral("note"), cardAnswer("{'text': 'x'}"));
        card.submit();
        QVERIFY(card.isSubmitting());
        QVERIFY(!card.submitButton()->isEnabledAction());
        card.submit();                                                  // a double press
        card.recordChange(QStringLiteral("note"), cardAnswer("{'text': 'changed'}")); // ignored while sending
        QCOMPARE(sends.calls.size(), 1);
        QCOMPARE(card.allAnswers().value(QStringLiteral("note"))->text, QStringLiteral("x"));

        sends.results.first().complete(false);
        QTRY_VERIFY(!card.isSubmitting());
        QVERIFY(card.submitButton()->isEnabledAction());
        card.submit();
        QCOMPARE(sends.calls.size(), 2);
        sends.results.last().complete(true);
        testing_kit::drainEvents();
        QVERIFY(card.isSubmitting()); // accepted: stays locked for the caller to replace it
    }

    void ctrlEnterSubmitsFromInsideTheCard()
    {
        CardSends sends;
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'n', 'prompt': 'p', 'field': {'kind': 'text'}}]}");
        AskCard card({ask, sends.callback(), {{"n", cardAnswer("{'text': 'hello'}")}}, false});
        auto* edit = new QLineEdit(&card);
        QVERIFY(testing_kit::showAt(&card, QSize(480, 320)));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(sends.calls.size(), 1);
        QCOMPARE(sends.calls.first().toJsonBytes(), QByteArray("{\"n\":{\"text\":\"hello\"}}"));
        sends.results.first().complete(true);
    }

    void busyLocksAndItsEndUnlocks()
    {
        CardSends sends;
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'n', 'prompt': 'p', 'field': {'kind': 'text'}}]}");
        AskCard card({ask, sends.callback(), {{"n", cardAnswer("{'text': 'x'}")}}, false});
        card.submit();
        card.setArgs({ask, sends.callback(), {}, true});
        auto* field = qobject_cast<AskStepFieldWidget*>(card.stepWidget(QStringLiteral("n")));
        QVERIFY(field && !field->isCardEnabled());
        QVERIFY(card.submitButton()->params().busy);
        card.setArgs({ask, sends.callback(), {}, false}); // the caller gave up
        QVERIFY(!card.isSubmitting());
        QVERIFY(field->isCardEnabled());
        QVERIFY(card.submitButton()->isEnabledAction());
        sends.results.first().complete(false);
    }

    void reseedsOnlyForAnotherQuestion()
    {
        CardSends sends;
        AskCard card({cardAsk(kGatedAsk), sends.callback(), {}, false});
        card.recordChange(QStringLiteral("note"), cardAnswer("{'text': 'mine'}"));
        QWidget* before = card.stepWidget(QStringLiteral("note"));

        // Same title and step ids: the answers and the controls stay.
        card.setArgs({cardAsk(QByteArray(kGatedAsk).replace("Order now?", "Order today?")), sends.callback(),
                      {{"note", cardAnswer("{'text': 'late'}")}}, false});
        QCOMPARE(card.allAnswers().value(QStringLiteral("note"))->text, QStringLiteral("mine"));
        QCOMPARE(card.stepWidget(QStringLiteral("note")), before);
        QCOMPARE(card.generation(), 0);

        // One more step: everything starts afresh.
        const QByteArray longer = QByteArray(kGatedAsk).replace("]}", ",{'id': 'extra', 'prompt': 'p', 'optional': true, 'field': {'kind': 'text'}}]}");
        card.setArgs({cardAsk(longer), sends.callback(), {}, false});
        QCOMPARE(card.generation(), 1);
        QVERIFY(!card.isTouched());
        QVERIFY(!card.allAnswers().contains(QStringLiteral("note")));
        QCOMPARE(card.stepWidget(QStringLiteral("note"))->objectName(), QStringLiteral("ask-step-1-note"));
    }

    void lateInitialAnswersOnlyWhileUntouched()
    {
        const AskV2 ask = cardAsk(kGatedAsk);
        AskCard card({ask, {}, {}, false});
        card.setArgs({ask, {}, {{"note", cardAnswer("{'text': 'saved'}")}}, false});
        QCOMPARE(card.allAnswers().value(QStringLiteral("note"))->text, QStringLiteral("saved"));
        QCOMPARE(card.generation(), 1);

        AskCard touched({ask, {}, {}, false});
        touched.recordChange(QStringLiteral("go"), cardAnswer("{'yes': true}"));
        touched.setArgs({ask, {}, {{"note", cardAnswer("{'text': 'saved'}")}}, false});
        QVERIFY(!touched.allAnswers().contains(QStringLiteral("note")));
    }

    void seedsStartingAnswers_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("seeded");
        const char* defaults = "'options': [{'value': 'a', 'label': 'A'}, {'value': 'b', 'label': 'B', 'default': true}, {'value': 'c', 'label': 'C', 'default': true}]}";
        QTest::newRow("many defaults") << "{'kind': 'choice', 'mode': 'many', " + QByteArray(defaults) << QByteArray("{'values':['b','c']}");
        QTest::newRow("one default") << "{'kind': 'choice', " + QByteArray(defaults) << QByteArray("{'values':['b']}");
        QTest::newRow("no default") << QByteArray("{'kind': 'choice', 'options': [{'value': 'a', 'label': 'A'}]}") << QByteArray();
        QTest::newRow("range at min") << QByteArray("{'kind': 'range', 'min': 2, 'max': 9}") << QByteArray("{'number':2}");
        QTest::newRow("range initial") << QByteArray("{'kind': 'range', 'min': 2, 'max': 9, 'initial': 4.5}") << QByteArray("{'number':4.5}");
        QTest::newRow("number initial") << QByteArray("{'kind': 'number', 'initial': 12}") << QByteArray("{'number':12}");
        QTest::newRow("rank order") << QByteArray("{'kind': 'rank', 'options': [{'value': 'x', 'label': 'X'}, {'value': 'y', 'label': 'Y'}]}")
                                    << QByteArray("{'order':['x','y']}");
        QTest::newRow("blank text") << QByteArray("{'kind': 'text', 'initial': '   '}") << QByteArray();
        QTest::newRow("text keeps its space") << QByteArray("{'kind': 'text', 'initial': ' hi'}") << QByteArray("{'text':'hi'}");
        QTest::newRow("wall clock in its zone") << QByteArray("{'kind': 'datetime', 'spec': {'value': '2025-07-05T15:07', 'timeZone': 'Europe/London'}}")
                                                << QByteArray("{'dateTime':'2025-07-05T15:07:00+01:00'}");
        QTest::newRow("instant shown in its zone") << QByteArray("{'kind': 'datetime', 'spec': {'value': '2025-01-05T15:07:00Z', 'timeZone': 'Asia/Tokyo'}}")
                                                   << QByteArray("{'dateTime':'2025-01-06T00:07:00+09:00'}");
        QTest::newRow("unreadable moment") << QByteArray("{'kind': 'datetime', 'spec': {'value': 'soon', 'timeZone': 'UTC'}}") << QByteArray();
        QTest::newRow("rating") << QByteArray("{'kind': 'rating', 'scale': 5}") << QByteArray();
    }
    void seedsStartingAnswers()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, seeded);
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 's', 'prompt': 'p', 'field': " + field + "}]}");
        AskCard card({ask, {}, {}, false});
        const auto answer = card.allAnswers().value(QStringLiteral("s"));
        QCOMPARE(answer ? answer->toJsonBytes() : QByteArray(), QByteArray(seeded).replace('\'', '"'));
        if (QByteArray(QTest::currentDataTag()) == "text keeps its space")
            QCOMPARE(answer->text, QStringLiteral(" hi")); // seeded untrimmed; only the wire form trims
        // An answer the caller already holds wins over the starting one.
        AskCard given({ask, {}, {{"s", cardAnswer("{'yes': true}")}}, false});
        QCOMPARE(given.allAnswers().value(QStringLiteral("s"))->yes, true);
    }

    void aLoneDecisionIsSentAtOnce()
    {
        CardSends sends;
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'go', 'prompt': 'p', 'field': {'kind': 'yesno'}}]}");
        AskCard card({ask, sends.callback(), {}, false});
        QVERIFY(card.directCommit());
        QVERIFY(card.footerNote().isEmpty());
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("askCardFooter"))->isVisibleTo(&card));
        card.recordChange(QStringLiteral("go"), cardAnswer("{'yes': true}"));
        QCOMPARE(sends.calls.size(), 1);
        QCOMPARE(sends.calls.first().toJsonBytes(), QByteArray("{\"go\":{\"yes\":true}}"));

        // Refused: nothing reads as decided, the card says so, and the same choice sends again.
        sends.results.first().complete(false);
        QTRY_VERIFY(!card.isSubmitting());
        QVERIFY(card.allAnswers().value(QStringLiteral("go"))->isEmpty());
        QCOMPARE(card.failureLine(), QLatin1String(AskCard::kRefusedLine));
        card.recordChange(QStringLiteral("go"), cardAnswer("{'yes': true}"));
        QCOMPARE(sends.calls.size(), 2);
        QVERIFY(card.failureLine().isEmpty());
        sends.results.last().complete(true);
    }

    void aRefusedReviewKeepsItsEdits()
    {
        CardSends sends;
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'r', 'prompt': 'p', 'field': {'kind': 'review', 'preview': {'body': 'b'},"
                                  " 'editable': [{'id': 'memo', 'label': 'Memo'}]}}]}");
        AskCard card({ask, sends.callback(), {}, false});
        card.recordChange(QStringLiteral("r"), cardAnswer("{'edits': {'memo': 'new'}}"));
        QVERIFY(sends.calls.isEmpty()); // edits alone wait for the decision
        card.recordChange(QStringLiteral("r"), cardAnswer("{'decision': 'approve', 'edits': {'memo': 'new'}}"));
        QCOMPARE(sends.calls.size(), 1);
        sends.results.first().complete(false);
        QTRY_VERIFY(!card.isSubmitting());
        const AskAnswer kept = *card.allAnswers().value(QStringLiteral("r"));
        QCOMPARE(kept.decision, std::nullopt);
        QCOMPARE(kept.edits, (QMap<QString, QString>{{"memo", "new"}}));
        auto* field = qobject_cast<AskStepFieldWidget*>(card.stepWidget(QStringLiteral("r")));
        QVERIFY(field && field->answer() && !field->answer()->decision);
    }

    void aLoneDecisionCannotBeMadeWithNowhereToSendIt()
    {
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'r', 'prompt': 'p', 'field': {'kind': 'review', 'preview': {'body': 'b'}}}]}");
        AskCard card({ask, {}, {}, false});
        auto* field = qobject_cast<AskStepFieldWidget*>(card.stepWidget(QStringLiteral("r")));
        QVERIFY(field && !field->isCardEnabled());
        CardSends sends;
        card.setArgs({ask, sends.callback(), {}, false});
        QVERIFY(field->isCardEnabled());
    }

    void theYesButtonSendsOnlyWhereItCan()
    {
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'go', 'prompt': 'Pause the posts?', 'field': {'kind': 'yesno'}}]}");
        const auto yesOf = [](AskCard& card) -> ElegantRowAction* {
            for (auto* action : card.stepWidget(QStringLiteral("go"))->findChildren<ElegantRowAction*>())
                if (action->params().label == QLatin1String("Yes"))
                    return action;
            return nullptr;
        };
        AskCard streaming({ask, {}, {}, false});
        QVERIFY(yesOf(streaming));
        QVERIFY(!yesOf(streaming)->isEnabledAction()); // nothing could send it: it cannot be chosen

        CardSends sends;
        AskCard card({ask, sends.callback(), {}, false});
        QVERIFY(yesOf(card)->isEnabledAction());
        yesOf(card)->activate();
        QCOMPARE(sends.calls.size(), 1);
        QCOMPARE(sends.calls.first().toJsonBytes(), QByteArray("{\"go\":{\"yes\":true}}"));
        sends.results.first().complete(true);
    }

    void aStepThatHidesItselfGoesSafely()
    {
        // The step's own answer decides whether it shows: answering it otherwise removes the control that
        // is reporting the answer.
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'a', 'prompt': 'p', 'field': {'kind': 'yesno'}},"
                                  " {'id': 'b', 'prompt': 'p', 'showIf': {'step': 'b', 'anyOf': ['yes']}, 'field': {'kind': 'yesno'}}]}");
        AskCard card({ask, {}, {{"b", cardAnswer("{'yes': true}")}}, false});
        QPointer<QWidget> field = card.stepWidget(QStringLiteral("b"));
        QVERIFY(field);
        auto* step = qobject_cast<AskStepFieldWidget*>(field.data());
        QVERIFY(step);
        card.recordChange(QStringLiteral("b"), cardAnswer("{'yes': false}"));
        QVERIFY(field); // still alive while its callback returns
        QCOMPARE(card.shownStepIds(), QStringList {"a"});
        QTRY_VERIFY(!field);
    }

    void declinesALoneDateTimeQuestion()
    {
        CardSends sends;
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'when', 'prompt': 'p', 'field': {'kind': 'datetime',"
                                  " 'spec': {'value': '2025-03-05T15:07', 'timeZone': 'UTC', 'cancelLabel': 'Not now'}}}]}");
        AskCard card({ask, sends.callback(), {}, false});
        QVERIFY(card.declineButton()->isVisibleTo(&card));
        QCOMPARE(card.declineButton()->params().label, QStringLiteral("Not now"));
        card.declineButton()->activate();
        QVERIFY(card.isDeclining());
        QCOMPARE(sends.calls.size(), 1);
        QCOMPARE(sends.calls.first().toJsonBytes(), QByteArray("{\"when\":{\"yes\":false}}"));
        sends.results.first().complete(false);
        QTRY_VERIFY(!card.isDeclining());
    }

    void notesWhatIsMissing()
    {
        const AskV2 ask = cardAsk("{'title': 'T', 'steps': [{'id': 'c', 'prompt': 'p', 'field': {'kind': 'choice', 'mode': 'many', 'min': 2,"
                                  " 'options': [{'value': 'a', 'label': 'A'}, {'value': 'b', 'label': 'B'}]}},"
                                  "{'id': 'n', 'prompt': 'p', 'field': {'kind': 'number', 'max': 10}}]}");
        AskCard card({ask, {}, {}, false});
        QCOMPARE(card.footerNote(), QStringLiteral("2 questions left"));
        card.recordChange(QStringLiteral("c"), cardAnswer("{'values': ['a']}"));
        QCOMPARE(card.footerNote(), QStringLiteral("Pick at least 2 above"));
        card.recordChange(QStringLiteral("c"), cardAnswer("{'values': ['a', 'b']}"));
        QCOMPARE(card.footerNote(), QStringLiteral("1 question left"));
        card.recordChange(QStringLiteral("n"), cardAnswer("{'number': 11}"));
        QCOMPARE(card.footerNote(), QStringLiteral("Check the figure above"));
        QCOMPARE(card.submitButton()->params().label, QStringLiteral("Send answers"));
    }
};

QUENBY_TEST(AskCardTest)
#include "ask_card_test.moc"
