#include "test_registry.h"

#include "event_helpers.h"
#include "widget_helpers.h"

#include "models/pending_action/email_send_routing_controller.h"
#include "theme/ui/elegant/ask/ask_date_field.h"
#include "theme/ui/elegant/ask/ask_review_field_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

AskReviewField reviewFieldOf(const char* json)
{
    const auto field = AskField::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
    return *field->as<AskReviewField>();
}

const char* const kReviewPayment = R"({"kind":"review","preview":{"kind":"payment","title":"Pay the printer",
  "meta":[{"label":"Amount","value":"$1,250.00","kind":"number","min":1,"max":2000},
          {"label":"Due","value":"5 March 2025","kind":"date","min":"2025-03-01","max":"2025-03-31"},
          {"label":"Reference","value":"INV-22"}],
  "body":"Thanks for the quick turnaround."},
  "editable":[{"id":"note","label":"Note To Self","value":""}]})";

// Replaces the text of an inline field of the review by typing, as a person does.
void reviewRetype(QWidget* field, const QString& text)
{
    auto* editor = static_cast<ElegantTextField*>(field)->editor();
    testing_kit::pressKey(editor, Qt::Key_A, Qt::ControlModifier);
    testing_kit::typeText(editor, text);
}

} // namespace

class AskReviewFieldTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    QList<AskAnswer> answers_;
    AskReviewFieldWidget* review_ = nullptr;

    // The card stores every reported answer and passes it back, as the ask card does.
    AskReviewFieldWidget* show(const AskReviewField& field, std::optional<AskAnswer> answer = std::nullopt, bool multiStep = false,
                               AskStakes stakes = AskStakes::normal, std::optional<QString> submitLabel = std::nullopt)
    {
        window_ = std::make_unique<QWidget>();
        answers_.clear();
        review_ = new AskReviewFieldWidget(field, answer,
            [this](const AskAnswer& next) {
                answers_.append(next);
                review_->setAnswer(next);
            },
            stakes, true, multiStep, submitLabel, window_.get());
        review_->setGeometry(0, 0, 600, 700);
        testing_kit::showAt(window_.get(), QSize(620, 720));
        return review_;
    }

private slots:
    void cleanup() { window_.reset(); }

    void editingTheBodyThenApproving()
    {
        auto* review = show(reviewFieldOf(kReviewPayment));
        QCOMPARE(review->keys(), (QStringList {"title", "meta:amount", "meta:due", "meta:reference", "body", "note"}));
        QCOMPARE(review->original(QStringLiteral("meta:amount")), QStringLiteral("1250"));
        QCOMPARE(review->original(QStringLiteral("meta:due")), QStringLiteral("2025-03-05"));
        QCOMPARE(review->dayField(QStringLiteral("meta:due"))->label(), QStringLiteral("Wed, 5 Mar 2025"));
        QCOMPARE(review->approveButton()->params().label, QStringLiteral("Approve"));

        reviewRetype(review->bodyField(), QStringLiteral("  Thanks again!  "));
        ElegantTextField* note = nullptr;
        for (ElegantTextField* field : review->findChildren<ElegantTextField*>()) {
            if (field->accessibleName() == QLatin1String("note to self"))
                note = field;
        }
        QVERIFY(note);
        reviewRetype(note, QStringLiteral("Call them"));
        QTRY_VERIFY(!answers_.isEmpty());
        QCOMPARE(review->editedNames(), QStringLiteral("message, note to self"));
        QVERIFY(review->editedLabel()->isVisible());
        QCOMPARE(review->approveLabel(), QStringLiteral("Approve with edits"));

        testing_kit::click(review->approveButton());
        QCOMPARE(answers_.last().decision, std::optional<QString>(QStringLiteral("approve")));
        QCOMPARE(answers_.last().edits->value(QStringLiteral("body")), QStringLiteral("Thanks again!"));
        QCOMPARE(answers_.last().edits->size(), 2);
        QVERIFY(!answers_.last().routing);
        QVERIFY(review->decidedLine()->isVisible());
        QCOMPARE(review->decidedLabel()->text(), QStringLiteral("Approved with edits"));
        QVERIFY(!review->actionsLine()->isVisible());
    }

    // A number above the line's maximum blocks approving; a blank one says "Enter a number."; an untouched
    // line never blocks.
    void numberLinesBlockApproving()
    {
        auto* review = show(reviewFieldOf(kReviewPayment));
        QVERIFY(!review->blocked());
        ElegantNumberField* amount = review->numberField(QStringLiteral("meta:amount"));
        QVERIFY(amount);
        testing_kit::typeText(amount->field()->editor(), QStringLiteral("0"));
        QCOMPARE(review->part(QStringLiteral("meta:amount"))->text(), QStringLiteral("12500"));
        QVERIFY(review->blocked());
        QVERIFY(!review->approveButton()->isEnabledAction());
        review->approve();
        QVERIFY(!answers_.last().decision);

        review->part(QStringLiteral("meta:amount"))->setText(QString());
        review->setAnswer(answers_.last());
        QVERIFY(review->blocked());
        QCOMPARE(review->changed().first(), (std::pair<QString, QString> {"meta:amount", ""}));

        review->part(QStringLiteral("meta:amount"))->setText(QStringLiteral(" 1250 "));
        review->setAnswer(answers_.last());
        QVERIFY(!review->blocked());
        QVERIFY(review->changed().isEmpty());
        QCOMPARE(review->approveLabel(), QStringLiteral("Approve"));
    }

    void routingReplacesRecipientLines()
    {
        auto* review = show(reviewFieldOf(R"({"kind":"review","preview":{"kind":"email-reply","title":"Re: order",
            "meta":[{"label":" To ","value":"ann@x.io"},{"label":"FROM","value":"me@x.io"},{"label":"Subject","value":"Order"}],
            "body":"Hello","routing":{"sendingMailbox":{"address":"me@x.io","provider":"google"},"recipients":{"to":["ann@x.io"],"cc":[]}}}})"));
        QVERIFY(review->routingCard());
        QVERIFY(review->routingCard()->isVisible());
        QVERIFY(!review->metaRow(QStringLiteral("meta:to")));
        QVERIFY(!review->metaRow(QStringLiteral("meta:from")));
        QVERIFY(review->metaRow(QStringLiteral("meta:subject")));
        QVERIFY(review->keys().contains(QStringLiteral("meta:to")));

        review->routingController()->addAddress(QStringLiteral("bo@x.io"), true);
        QTRY_VERIFY(!answers_.isEmpty());
        const QJsonObject recipients = answers_.last().routing->value(QStringLiteral("operatorRecipients")).toObject();
        QCOMPARE(recipients.value(QStringLiteral("cc")).toArray().size(), 1);
        QVERIFY(!answers_.last().routing->contains(QStringLiteral("operatorMailboxChoice")));

        review->approve();
        QCOMPARE(answers_.last().decision, std::optional<QString>(QStringLiteral("approve")));
        QVERIFY(answers_.last().edits->isEmpty());
        QVERIFY(answers_.last().routing);
    }

    void labelsAndTones_data()
    {
        QTest::addColumn<bool>("multiStep");
        QTest::addColumn<int>("stakes");
        QTest::addColumn<QString>("submitLabel");
        QTest::addColumn<QString>("label");
        QTest::newRow("one step irreversible") << false << int(AskStakes::irreversible) << QString() << "Approve, cannot be undone";
        QTest::newRow("one step with a submit label") << false << int(AskStakes::money) << "Pay it" << "Pay it";
        QTest::newRow("several steps") << true << int(AskStakes::irreversible) << "Pay it" << "Approve";
    }
    void labelsAndTones()
    {
        QFETCH(bool, multiStep);
        QFETCH(int, stakes);
        QFETCH(QString, submitLabel);
        QFETCH(QString, label);
        auto* review = show(reviewFieldOf(R"({"kind":"review","preview":{"body":"Hi"}})"), std::nullopt, multiStep,
                            AskStakes(stakes), submitLabel.isEmpty() ? std::nullopt : std::optional<QString>(submitLabel));
        QCOMPARE(review->approveButton()->params().label, label);
        QVERIFY(review->bodyField());
        QVERIFY(!review->contentColumn()->isVisible()); // the body stands beside the icon
    }

    void declineThenChangeKeepsTheEdits()
    {
        AskAnswer start;
        start.edits = QMap<QString, QString> {{QStringLiteral("body"), QStringLiteral("Edited before")}};
        auto* review = show(reviewFieldOf(kReviewPayment), start);
        QCOMPARE(review->part(QStringLiteral("body"))->text(), QStringLiteral("Edited before"));
        QCOMPARE(review->editedNames(), QStringLiteral("message"));

        testing_kit::click(review->declineButton());
        QCOMPARE(answers_.last().decision, std::optional<QString>(QStringLiteral("decline")));
        QVERIFY(!answers_.last().edits);
        QCOMPARE(review->decidedLabel()->text(), QStringLiteral("Declined"));
        QVERIFY(!review->editedLabel()->isVisible());

        testing_kit::click(review->changeButton());
        QVERIFY(!answers_.last().decision);
        QCOMPARE(answers_.last().edits->value(QStringLiteral("body")), QStringLiteral("Edited before"));
        QVERIFY(review->actionsLine()->isVisible());

        review->setCardEnabled(false);
        review->decline();
        QVERIFY(!answers_.last().decision);
        QVERIFY(!review->declineButton()->isEnabledAction());
    }
};

QUENBY_TEST(AskReviewFieldTest)

#include "ask_review_field_test.moc"
