#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "models/pending_action/email_send_routing_controller.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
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

QuestionCardDateTimeV1 askGallerySpec(const QString& value, const QString& zone)
{
    QuestionCardDateTimeV1 spec;
    spec.value = value;
    spec.timeZone = zone;
    return spec;
}

EmailSendRouting askGalleryRouting(const char* json)
{
    return *EmailSendRouting::fromPayload(QJsonDocument::fromJson(QByteArray(json)).object());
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
                                 "routing_settled", "routing_connect"})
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
                auto spec = askGallerySpec(QStringLiteral("2025-03-04T15:05:00"), QStringLiteral("America/New_York"));
                spec.suggested = {QuestionCardDateTimePart::time};
                spec.hint = QStringLiteral("I'll send the invite as soon as you confirm.");
                column->addWidget(new DateTimeQuestion({}, spec, false, true, {}));
            } else if (name == "date_question_bounds") {
                auto spec = askGallerySpec(QStringLiteral("2025-03-01"), QStringLiteral("Asia/Tokyo"));
                spec.dateOnly = true;
                spec.suggested = {QuestionCardDateTimePart::date};
                spec.min = QStringLiteral("2025-03-04");
                column->addWidget(new DateTimeQuestion({}, spec, false, true, {}));
                auto late = askGallerySpec(QStringLiteral("2025-03-04T09:00:00"), QStringLiteral("Mars/Olympus"));
                late.min = QStringLiteral("2025-03-04T15:05:00");
                column->addWidget(new DateTimeQuestion({}, late, true, true, {}));
            } else if (name == "date_time_unreadable") {
                column->addWidget(new DateTimeQuestion({}, askGallerySpec(QStringLiteral("soon"), QStringLiteral("Europe/Paris")),
                                                       false, true, {}));
            } else if (name == "routing_pick") {
                controller = std::make_unique<EmailSendRoutingController>(askGalleryRouting(
                    R"({"mailboxChoice":{"reason":"no_mailbox","candidates":[{"connectionId":"a","address":"ops@northwind.example","provider":"google"},)"
                    R"({"connectionId":"b","address":"sales@northwind.example","provider":"microsoft","isDefault":true}]},)"
                    R"("recipients":{"to":["ann@client.example","bo@client.example"],"cc":["cy@client.example"]}})"));
                controller->setTicked(QStringLiteral("bo@client.example"), false, false);
                auto* card = new EmailSendRoutingCard(controller.get(), true, false);
                column->addWidget(card);
                card->openAdd(EmailSendRoutingController::AddTarget::cc);
            } else if (name == "routing_settled") {
                controller = std::make_unique<EmailSendRoutingController>(askGalleryRouting(
                    R"({"sendingMailbox":{"address":"ops@northwind.example","provider":"google"},"connectionId":"a",)"
                    R"("recipients":{"to":[],"cc":[]}})"));
                column->addWidget(new EmailSendRoutingCard(controller.get(), true, false));
            } else {
                controller = std::make_unique<EmailSendRoutingController>(askGalleryRouting(
                    R"({"mailboxChoice":{"reason":"source_mailbox_unavailable"},"recipients":{"to":["ann@client.example"]}})"));
                column->addWidget(new EmailSendRoutingCard(controller.get(), true, true));
            }
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(620, 640)));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("ask_") + name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
    }
};

QUENBY_TEST(AskControlsGalleryTest)

#include "ask_controls_gallery.moc"
