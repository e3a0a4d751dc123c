#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "theme/ui/elegant/ask/ask_receipt.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/sheets/sheet_question_control.h"
#include "toolkit/completer.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class AskGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

AskV2 askGalleryAsk(const char* json)
{
    return *AskV2::fromJson(QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object());
}

AskAnswer askGalleryAnswer(const char* json)
{
    return *AskAnswer::fromJson(QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object());
}

const char* const kAskGalleryPlan =
    "{'title': 'Plan the spring sale', 'eyebrow': 'Spring sale', 'stakes': 'money',"
    " 'intro': 'Last year the **Saturday** sale sold out by noon.',"
    " 'rule': {'name': 'Spending over 200', 'action': 'ask me first'},"
    " 'steps': [{'id': 'go', 'prompt': 'Shall I run the spring sale this year?', 'field': {'kind': 'yesno', 'yesLabel': 'Run it', 'noLabel': 'Skip it'}},"
    " {'id': 'days', 'prompt': 'Which days?', 'help': 'Pick the days the shop is busiest.', 'showIf': {'step': 'go', 'anyOf': ['yes']},"
    "  'field': {'kind': 'choice', 'mode': 'many', 'min': 2, 'options': [{'value': 'fri', 'label': 'Friday'}, {'value': 'sat', 'label': 'Saturday', 'default': true}, {'value': 'sun', 'label': 'Sunday'}]}},"
    " {'id': 'note', 'prompt': 'Anything I should know?', 'optional': true, 'field': {'kind': 'text', 'multiline': true}}]}";

const char* const kAskGalleryReview =
    "{'title': 'Reply to the supplier', 'stakes': 'irreversible', 'about': {'kind': 'email-reply', 'who': 'Green Valley Growers'},"
    " 'steps': [{'id': 'reply', 'prompt': 'Shall I send this reply?', 'field': {'kind': 'review',"
    "  'preview': {'title': 'Re: Delivery date', 'body': 'Thank you, Friday works for us.'}}}]}";

const char* const kAskGalleryWhen =
    "{'title': 'When should the newsletter go out?', 'steps': [{'id': 'answer', 'prompt': '', 'field': {'kind': 'datetime',"
    " 'spec': {'value': '2026-03-05T09:00:00', 'timeZone': 'Europe/London', 'cancelLabel': 'Not now'}}}]}";

} // namespace

// The ask card: several steps with a rule and an intro, the same card locked while its answers are sent,
// a lone review with its record, a lone date-and-time question, and the receipts the transcript shows.
class AskCardGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void AskCardGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, QWidget* card) {
        AskGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(card);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(620, 1000)));
        motion.settle();
        ground.resize(620, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };
    Completer<bool> never;
    const auto pending = [never](AskAnswers) { return never.wait(); };

    const AskAnswers picked {{"go", askGalleryAnswer("{'yes': true}")}, {"days", askGalleryAnswer("{'values': ['sat']}")}};
    shoot(QStringLiteral("ask_card_steps"), new AskCard({askGalleryAsk(kAskGalleryPlan), pending, picked, false}));

    auto* locked = new AskCard({askGalleryAsk(kAskGalleryPlan), pending,
                                {{"go", askGalleryAnswer("{'yes': true}")}, {"days", askGalleryAnswer("{'values': ['sat', 'sun']}")}}, false});
    locked->submit();
    locked->setArgs({askGalleryAsk(kAskGalleryPlan), pending, {}, true});
    shoot(QStringLiteral("ask_card_locked"), locked);

    shoot(QStringLiteral("ask_card_review"), new AskCard({askGalleryAsk(kAskGalleryReview), pending, {}, false}));
    shoot(QStringLiteral("ask_card_datetime"), new AskCard({askGalleryAsk(kAskGalleryWhen), pending, {}, false}));

    auto* receipts = new QWidget;
    auto* lines = new QVBoxLayout(receipts);
    const auto addReceipt = [&](const char* ask, const AskAnswers& answers) {
        lines->addWidget(new ThemedLabel(AskReceipt::text(askGalleryAsk(ask), answers), [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    };
    addReceipt(kAskGalleryWhen, {{"answer", askGalleryAnswer("{'dateTime': '2026-03-05T15:07:00+00:00'}")}});
    addReceipt(kAskGalleryReview, {{"reply", askGalleryAnswer("{'decision': 'approve', 'edits': {'body': 'x'}}")}});
    addReceipt(kAskGalleryPlan, picked);
    addReceipt("{'title': 'T', 'steps': [{'id': 'c', 'prompt': '', 'field': {'kind': 'choice', 'mode': 'many', 'allowOther': true,"
               " 'options': [{'value': 'a', 'label': 'a'}, {'value': 'b', 'label': 'b'}]}}]}",
               {{"c", askGalleryAnswer("{'values': ['a', 'b'], 'other': 'x'}")}});
    shoot(QStringLiteral("ask_receipts"), receipts);

    auto* questions = new QWidget;
    auto* questionColumn = new QVBoxLayout(questions);
    questionColumn->setSpacing(16);
    QuestionCardArgs radio;
    radio.question = QStringLiteral("Which day suits the newsletter?");
    radio.rationale = QStringLiteral("Thursday had the most opens last month.");
    radio.options = {{"mon", "Monday", std::nullopt}, {"thu", "Thursday", std::nullopt}};
    radio.initialValue = QStringLiteral("thu");
    radio.onSubmit = [never](QuestionResponse) { return never.wait(); };
    questionColumn->addWidget(new QuestionCard(radio));
    QuestionCardArgs when;
    when.kind = QuestionCardKind::datetime;
    when.question = QStringLiteral("When should it go out?");
    questionColumn->addWidget(new QuestionCard(when));
    questionColumn->addWidget(new ProseQuestion({QStringLiteral("How would you describe the shop?"), {}, QStringLiteral("In a sentence or two."),
                                                 QStringLiteral("A flower shop by the harbour"), QStringLiteral("Flowers and plants, mostly local"), 3, 6}));
    shoot(QStringLiteral("question_cards"), questions);

    auto* sheets = new QWidget;
    auto* sheetColumn = new QVBoxLayout(sheets);
    sheetColumn->setSpacing(16);
    SheetQuestion subject;
    subject.answerKey = QStringLiteral("subject");
    subject.choices = {{"maths", "Maths"}, {"art", "Art"}, {"music", "Music"}};
    sheetColumn->addWidget(new SheetQuestionControl(subject, {{"subject", QStringLiteral("art")}}, {}, false));
    SheetQuestion term = subject;
    term.control = QStringLiteral("segmented");
    term.choices = {{"autumn", "Autumn"}, {"spring", "Spring"}, {"summer", "Summer"}};
    sheetColumn->addWidget(new SheetQuestionControl(term, {{"subject", QStringLiteral("spring")}}, {}, false));
    SheetQuestion placed;
    placed.control = QStringLiteral("date");
    placed.answerKey = QStringLiteral("placedOn");
    sheetColumn->addWidget(new SheetQuestionControl(placed, {{"placedOn", QStringLiteral("2026-03-05")}}, {}, true));
    sheetColumn->addWidget(new SheetQuestionControl(placed, {{"placementLater", true}}, {}, true));
    shoot(QStringLiteral("sheet_questions"), sheets);
}

QUENBY_TEST(AskCardGalleryTest)

#include "ask_card_gallery.moc"
