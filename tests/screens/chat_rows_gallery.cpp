#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/chat/message.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "utils/operator_zone.h"
#include "widgets/chat/assistant_answer_body.h"
#include "widgets/chat/message_hover_actions.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/chat/user_message_bubble.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

Message rowsGalleryMessage(const char* json)
{
    return *Message::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

class RowsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

// The transcript rows: user bubbles with attachments, answers with receipts, every resolved bar.
class ChatRowsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ChatRowsGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, int width, const std::function<void(QVBoxLayout*)>& fill,
                           const std::function<void(QWidget*)>& after = {}) {
        RowsGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        fill(column);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(width, 1400)));
        if (after)
            after(&ground);
        motion.settle();
        ground.resize(width, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    QTemporaryDir dir;
    QImage photo(QSize(480, 320), QImage::Format_ARGB32);
    photo.fill(QColor::fromHsl(28, 140, 150));
    {
        QPainter p(&photo);
        p.setBrush(QColor::fromHsl(200, 90, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(280, 60, 160, 160));
    }
    const QString photoPath = dir.filePath(QStringLiteral("storefront.png"));
    photo.save(photoPath);

    shoot(QStringLiteral("chat_rows_user") , 640, [&](QVBoxLayout* column) {
        UserBubbleHost host;
        host.signedInUserId = QStringLiteral("me");
        host.editAndResume = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
        Message text = rowsGalleryMessage(R"({"id":"u1","content":"Can you draft a reply to the supplier about the late delivery?",
            "metadata":{"role":"user"},"sentBy":"me","createdAt":"2026-03-05T15:07:00Z"})");
        column->addWidget(new UserMessageRow(text, host));

        Message one = rowsGalleryMessage(R"({"id":"u2","content":"Here is the new storefront.","metadata":{"role":"user"},
            "sentBy":"me","createdAt":"2026-03-05T15:09:00Z"})");
        Attachment image;
        image.id = QStringLiteral("a1");
        image.fileName = QStringLiteral("storefront.png");
        image.fileType = AttachmentFileType::IMAGE;
        image.localPath = photoPath;
        image.size = 182000;
        one.attachments = QList<Attachment> { image };
        column->addWidget(new UserMessageRow(one, host));

        Message three = rowsGalleryMessage(R"({"id":"u3","content":"The numbers for Q3, and the deck.","metadata":{"role":"user"},
            "sentBy":"u2","senderName":"Priya","createdAt":"2026-03-05T16:21:00Z"})");
        Attachment pdf;
        pdf.id = QStringLiteral("a2");
        pdf.fileName = QStringLiteral("Q3 report.pdf");
        pdf.fileType = AttachmentFileType::DOCUMENT;
        pdf.size = 2400000;
        Attachment sheet = pdf;
        sheet.id = QStringLiteral("a3");
        sheet.fileName = QStringLiteral("figures.xlsx");
        three.attachments = QList<Attachment> { image, pdf, sheet };
        column->addWidget(new UserMessageRow(three, host));

        Message chip = rowsGalleryMessage(R"({"id":"u4","content":"","metadata":{"role":"user"},"sentBy":"me",
            "createdAt":"2026-03-05T16:30:00Z"})");
        chip.attachments = QList<Attachment> { pdf };
        column->addWidget(new UserMessageRow(chip, host));

        column->addWidget(new UserMessageRow(rowsGalleryMessage(R"({"id":"u5","content":"Move the supplier call to Friday morning, and ask them to bring the updated price list so we can compare it with the other quote before the weekend.","metadata":{"role":"user"},"sentBy":"me","createdAt":"2026-03-05T16:40:00Z"})"), host));
    }, [](QWidget* ground) {
        // The first row as the pointer sees it, and the second one being edited.
        const QList<MessageHoverActions*> hovers = ground->findChildren<MessageHoverActions*>();
        if (!hovers.isEmpty()) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(hovers.first(), &enter);
        }
        const QList<EditableUserMessageBubble*> bubbles = ground->findChildren<EditableUserMessageBubble*>();
        if (!bubbles.isEmpty())
            bubbles.last()->startEdit();
    });

    shoot(QStringLiteral("chat_rows_answer"), 680, [&](QVBoxLayout* column) {
        column->addWidget(new AssistantAnswerBody(rowsGalleryMessage(R"({"id":"a1","direction":"INBOUND",
            "content":"I sent the invoice and booked the room.\n\n**What actually happened:**\n- Sent invoice INV-7\n- Booked room\n\nAnything else for today?",
            "createdAt":"2026-03-05T15:12:00Z",
            "metadata":{"thinkingDuration":42000,
              "executionReceipts":[{"status":"EXECUTED","label":"Sent invoice","entity":"INV-7"},
                {"status":"EXECUTED","label":"Booked room","entity":"Thursday 10:00"},
                {"status":"DECLINED","label":"Post the offer to the feed"},
                {"status":"FAILED","label":"Refund order 1182","reason":"The card on file has expired."},
                {"status":"UNKNOWN","label":"Update stock count"}],
              "artifacts":[{"artifactId":"f1","kind":"deck","fileName":"Q3 review.pptx","role":"CREATED"}]}})"), false, std::nullopt));
        column->addWidget(new AssistantAnswerBody(rowsGalleryMessage(R"({"id":"a2","direction":"INBOUND",
            "content":"I had started on the summary when the connection dropped.","createdAt":"2026-03-05T15:20:00Z",
            "metadata":{"stoppedByUser":true,"turnFailed":true,"errorMessage":"The assistant took too long to answer."}})"), false, std::nullopt));
        column->addWidget(new AssistantAnswerBody(rowsGalleryMessage(R"({"id":"temp-ai-3","direction":"INBOUND","content":"",
            "status":"PENDING"})"), true, QStringLiteral("Reading your calendar")));
    }, [](QWidget* ground) {
        const QList<MessageHoverActions*> hovers = ground->findChildren<MessageHoverActions*>();
        if (!hovers.isEmpty()) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(hovers.first(), &enter);
        }
    });

    const char* const outcomes[] = {
        R"({"interruptStatus":"EXPIRED"})",
        R"({"interruptStatus":"RESOLVED"})",
        R"({"resolutionKind":"answered"})",
        R"({"resolutionKind":"skipped"})",
        R"({"resolutionKind":"approved"})",
        R"({"resolutionKind":"declined"})",
        R"({"resolutionKind":"acknowledged"})",
        R"({"resolutionKind":"refined"})",
        R"({"resolutionKind":"finalized"})",
        R"({"resolutionKind":"refining"})",
        R"({"resolutionKind":"expired"})",
        R"({"resolutionKind":"superseded"})",
        R"({"resolutionKind":"blocked","resolutionPayload":{"reason":"needs_answer"}})",
        R"({"resolutionKind":"blocked"})",
    };
    const auto bar = [](const QString& content, const char* meta) {
        QJsonObject json { { QStringLiteral("id"), QStringLiteral("i") }, { QStringLiteral("content"), content },
                           { QStringLiteral("createdAt"), QStringLiteral("2026-03-05T15:07:00Z") } };
        QJsonObject metadata = QJsonDocument::fromJson(QByteArray(meta)).object();
        metadata.insert(QStringLiteral("type"), QStringLiteral("interrupt"));
        json.insert(QStringLiteral("metadata"), metadata);
        return *Message::fromJson(json);
    };
    shoot(QStringLiteral("chat_rows_resolved_outcomes"), 420, [&](QVBoxLayout* column) {
        column->setSpacing(4);
        for (const char* meta : outcomes)
            column->addWidget(new ResolvedInterruptBar(bar(QString(), meta)));
    });
    shoot(QStringLiteral("chat_rows_resolved_details"), 560, [&](QVBoxLayout* column) {
        ResolvedBarHost host;
        host.sendRetryResponse = [](const QString&) {};
        column->addWidget(new ResolvedInterruptBar(bar(QStringLiteral("Post the spring offer to the shop's feed and the newsletter."),
            R"({"interruptStatus":"RESOLVED","resolutionKind":"approved","resolvedBy":"Ann Lee","resolvedAt":"2026-03-05T15:07:00Z",
               "resolutionPayload":{"failed":[{"label":"Newsletter","reason":"The list is locked"},{"label":"Feed post"}]}})"), host));
        column->addWidget(new ResolvedInterruptBar(bar(QStringLiteral("Refund order 1182 to the customer's card."),
            R"({"interruptStatus":"RESOLVED","resolutionKind":"failed","interruptId":"int-7","resolvedBy":"Ann Lee",
               "resolvedAt":"2026-03-05T15:09:00Z","resolutionPayload":{"reason":"The card on file has expired.","canRetry":true}})"), host));
        column->addWidget(new ResolvedInterruptBar(bar(QStringLiteral("Set a goal: reach 200 weekly orders by June."),
            R"({"payloadKind":"goal-proposal-v1","resolutionKind":"approved","resolvedBy":"Ann Lee","resolvedAt":"2026-03-05T15:11:00Z",
               "resolvedEntityIds":["g1","g2"],"resolvedEntityNames":["Reach 200 weekly orders","Open a second location"]})"), host));
        column->addWidget(new ResolvedInterruptBar(bar(QStringLiteral("Watch local news for road works on the high street."),
            R"({"payloadKind":"subject-proposal-v1","resolutionKind":"approved","resolvedBy":"Ann Lee","resolvedAt":"2026-03-05T15:12:00Z",
               "resolvedEntityNames":["High street road works"]})"), host));
        column->addWidget(new ResolvedInterruptBar(bar(QStringLiteral("Should I send the reminder to the three late payers?"),
            R"({"interruptStatus":"EXPIRED","resolutionKind":"superseded","resolvedBy":"Ann"})"), host));
        column->addWidget(new ResolvedInterruptBar(bar(QStringLiteral("Review the draft strategy."),
            R"({"payloadKind":"strategy-draft-v2","resolutionKind":"refining","resolutionPayload":{"refinementNote":"Make it warmer and shorter"}})"), host));
        column->addWidget(new InterruptRetryingRow);
    }, [](QWidget* ground) {
        for (ResolvedInterruptBar* bar : ground->findChildren<ResolvedInterruptBar*>())
            bar->setOpen(true);
    });
}

QUENBY_TEST(ChatRowsGalleryTest)

#include "chat_rows_gallery.moc"
