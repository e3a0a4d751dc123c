#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "models/pending_action/email_send_routing_controller.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/ask/ask_step_field_widget.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/question_card/date_time_question.h"
#include "utils/zoned_moment.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

class AskControlsGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

QuestionCardDateTimeV1 askControlsGallerySpec(const QString& value, const QString& zone)
{
    QuestionCardDateTimeV1 blueprint;
    blueprint.value = value;
    blueprint.timeZone = zone;
    return blueprint;
}

EmailSendRouting askControlsGalleryRouting(const char* json)
{
    return *EmailSendRouting::fromPayload(QJsonDocument::fromJson(QByteArray(json)).object());
}

AskStep askControlsGalleryStep(const char* json)
{
    return *AskStep::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

AskAnswer askControlsGalleryAnswer(const char* json)
{
    return *AskAnswer::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Steps shown together in one picture, each with the answer it starts from.
QList<std::pair<const char*, const char*>> askControlsGallerySteps(const QString& name)
{
    if (name == "fields_choices")
        return {
            {R"({"id":"a","prompt":"Which days work?","optional":true,"help":"Pick as many as you like.","field":{"kind":"choice","mode":"many","max":2,"allowOther":true,"options":[{"value":"mon","label":"Monday"},{"value":"tue","label":"Tuesday"},{"value":"wed","label":"Wednesday"}]}})",
             R"({"values":["mon","tue","wed"],"other":"Friday morning"})"},
            {R"({"id":"b","prompt":"Which template?","field":{"kind":"choice","presentation":"dropdown","options":[{"value":"a","label":"Warm intro"},{"value":"b","label":"Short follow-up"}]}})",
             R"({"values":["b"]})"},
            {R"({"id":"c","prompt":"Tone","field":{"kind":"choice","presentation":"segmented","options":[{"value":"warm","label":"Warm"},{"value":"neutral","label":"Neutral"},{"value":"firm","label":"Firm"}]}})",
             R"({"values":["warm"]})"},
        };
    if (name == "fields_list")
        return {
            {R"({"id":"d","prompt":"What should I do with the lead?","field":{"kind":"choice","allowOther":true,"options":[{"value":"call","label":"Call them","description":"Today, before 5 PM","group":"Reach out","icon":"call"},{"value":"mail","label":"Send the proposal","group":"Reach out","badge":"Draft ready"},{"value":"wait","label":"Wait a week"},{"value":"drop","label":"Close the lead","tone":"destructive","group":"Stop"}]}})",
             R"({"values":["mail"]})"},
            {R"({"id":"e","prompt":"Pick a cover","field":{"kind":"choice","options":[{"value":"x","label":"Sunrise","image":{"url":"http://127.0.0.1:9/none.png","alt":"Sunrise"}},{"value":"y","label":"Harbour","badge":"New","image":{"url":"http://127.0.0.1:9/none2.png"}}]}})",
             R"({"values":["y"]})"},
        };
    if (name == "fields_inputs")
        return {
            {R"({"id":"f","prompt":"What should the note say?","field":{"kind":"text","multiline":true}})", R"({})"},
            {R"({"id":"g","prompt":"Budget","field":{"kind":"number","currency":"USD","min":100,"max":2000,"step":100}})", R"({"number":1200})"},
            {R"({"id":"h","prompt":"How sure are you?","field":{"kind":"range","min":0,"max":10,"labels":["Not at all","Completely"]}})", R"({"number":7})"},
            {R"({"id":"i","prompt":"How did the call go?","field":{"kind":"rating","scale":5,"labels":["Badly","Great"]}})", R"({"number":4})"},
        };
    if (name == "fields_more")
        return {
            {R"({"id":"j","prompt":"Put these in order","field":{"kind":"rank","options":[{"value":"a","label":"Price","description":"What it costs"},{"value":"b","label":"Speed"},{"value":"c","label":"Quality"}]}})",
             R"({"order":["b","a","c"]})"},
            {R"({"id":"k","prompt":"Send the reminder too?","field":{"kind":"yesno"}})", R"({"yes":true})"},
            {R"({"id":"l","prompt":"Attach the signed contract","field":{"kind":"file","accept":["pdf","docx"],"max":3}})",
             R"({"files":["Signed contract.pdf","Addendum.docx"]})"},
        };
    if (name == "fields_datetime")
        return {
            {R"({"id":"m","prompt":"When should I book it?","field":{"kind":"datetime","spec":{"value":"2025-03-04T15:05:00","timeZone":"America/New_York","suggested":["date"],"min":"2025-03-04T09:00:00"}}})", R"({})"},
            {R"({"id":"n","prompt":"Delete the old campaign?","field":{"kind":"yesno","tone":"destructive","yesLabel":"Delete it"}})", R"({})"},
        };
    const char* review = R"({"id":"r","prompt":"Check the reply before I send it","field":{"kind":"review","preview":{"kind":"email-reply","title":"Re: Spring order",
        "meta":[{"label":"Amount","value":"$1,250.00","kind":"number","max":2000},{"label":"Due","value":"5 March 2025","kind":"date"},{"label":"To","value":"ann@client.example"}],
        "body":"Hi Ann, thanks for the order. It ships on Friday.",
        "routing":{"sendingMailbox":{"address":"ops@northwind.example","provider":"google"},"recipients":{"to":["ann@client.example"],"cc":["bo@client.example"]}}},
        "editable":[{"id":"sig","label":"Sign-off","value":"Best, Dana"}]}})";
    if (name == "review_open")
        return {{review, R"({"edits":{"body":"Hi Ann, thanks for the order. It ships on Thursday."}})"}};
    return {{review, R"({"decision":"approve","edits":{"body":"Hi Ann, it ships on Thursday."}})"}};
}

} // namespace

// With QUENBY_SHOTS_DIR set, saves the date-time question and the send-routing card in both themes.
class AskControlsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ZonedMoment::setDeviceZone(QTimeZone("Europe/London")); }
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        ZonedMoment::setDeviceZone(std::nullopt);
    }

    void shots_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"date_time_question", "date_question_bounds", "date_time_unreadable", "routing_pick",
                                 "routing_settled", "routing_connect", "fields_choices",
                                 "fields_list", "fields_inputs", "fields_more", "fields_datetime", "review_open", "review_decided"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void shots()
    {
        QFETCH(QString, name);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            AskControlsGalleryPage page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            std::unique_ptr<EmailSendRoutingController> controller;
            if (name == "date_time_question") {
                auto blueprint = askControlsGallerySpec(QStringLiteral("2025-03-04T15:05:00"), QStringLiteral("America/New_York"));
                blueprint.suggested = {QuestionCardDateTimePart::time};
                blueprint.hint = QStringLiteral("I'll send the invite as soon as you confirm.");
                column->addWidget(new DateTimeQuestion({}, blueprint, false, true, {}));
            } else if (name == "date_question_bounds") {
                auto blueprint = askControlsGallerySpec(QStringLiteral("2025-03-01"), QStringLiteral("Asia/Tokyo"));
                blueprint.dateOnly = true;
                blueprint.suggested = {QuestionCardDateTimePart::date};
                blueprint.min = QStringLiteral("2025-03-04");
                column->addWidget(new DateTimeQuestion({}, blueprint, false, true, {}));
                auto late = askControlsGallerySpec(QStringLiteral("2025-03-04T09:00:00"), QStringLiteral("Mars/Olympus"));
                late.min = QStringLiteral("2025-03-04T15:05:00");
                column->addWidget(new DateTimeQuestion({}, late, true, true, {}));
            } else if (name == "date_time_unreadable") {
                column->addWidget(new DateTimeQuestion({}, askControlsGallerySpec(QStringLiteral("soon"), QStringLiteral("Europe/Paris")),
                                                       false, true, {}));
            } else if (name == "routing_pick") {
                controller = std::make_unique<EmailSendRoutingController>(askControlsGalleryRouting(
                    R"({"mailboxChoice":{"reason":"no_mailbox","candidates":[{"connectionId":"a","address":"ops@northwind.example","provider":"google"},)"
                    R"({"connectionId":"b","address":"sales@northwind.example","provider":"microsoft","isDefault":true}]},)"
                    R"("recipients":{"to":["ann@client.example","bo@client.example"],"cc":["cy@client.example"]}})"));
                controller->setTicked(QStringLiteral("bo@client.example"), false, false);
                auto* card = new EmailSendRoutingCard(controller.get(), true, false);
                column->addWidget(card);
                card->openAdd(EmailSendRoutingController::AddTarget::cc);
            } else if (name == "routing_settled") {
                controller = std::make_unique<EmailSendRoutingController>(askControlsGalleryRouting(
                    R"({"sendingMailbox":{"address":"ops@northwind.example","provider":"google"},"connectionId":"a",)"
                    R"("recipients":{"to":[],"cc":[]}})"));
                column->addWidget(new EmailSendRoutingCard(controller.get(), true, false));
            } else if (name == "routing_connect") {
                controller = std::make_unique<EmailSendRoutingController>(askControlsGalleryRouting(
                    R"({"mailboxChoice":{"reason":"source_mailbox_unavailable"},"recipients":{"to":["ann@client.example"]}})"));
                column->addWidget(new EmailSendRoutingCard(controller.get(), true, true));
            } else {
                const auto steps = askControlsGallerySteps(name);
                for (const auto& [step, answer] : steps) {
                    const bool lone = steps.size() == 1 || QByteArray(step).contains("destructive");
                    column->addWidget(new AskStepFieldWidget(askControlsGalleryStep(step), askControlsGalleryAnswer(answer), {}, AskStakes::normal,
                                                             true, !lone, std::nullopt));
                    column->addSpacing(20);
                }
            }
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(620, name.startsWith(QLatin1String("fields")) || name.startsWith(QLatin1String("review")) ? 980 : 640)));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("ask_") + name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
    }
};

QUENBY_TEST(AskControlsGalleryTest)

#include "ask_controls_gallery.moc"
