#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "reply_screen_test_host.h"
#include "seed_reply_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/screens/reply_screens.h"
#include "platform/url_launcher.h"
#include "state/floating_composer_session.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "toolkit/fake_clock.h"

#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The button named `name` that is shown, or nullptr.
QWidget* replyButton(QWidget* root, const QString& name)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->accessibleName() == name && (qobject_cast<PrimaryButton*>(widget) || qobject_cast<CleanButton*>(widget)))
            return widget;
    }
    return nullptr;
}

bool replyButtonEnabled(QWidget* button)
{
    if (auto* primary = qobject_cast<PrimaryButton*>(button))
        return primary->isEnabledButton();
    if (auto* clean = qobject_cast<CleanButton*>(button))
        return clean->isEnabledButton() && clean->isEnabled();
    return false;
}

// A label, or a chip named by its text, shows `text`.
bool replyShowsText(QWidget* root, const QString& text)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label ? label->text() == text : qobject_cast<ElegantTagChip*>(widget) && widget->accessibleName() == text)
            return true;
    }
    return false;
}

QStringList replyToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

} // namespace

class ReplyScreensTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    QHash<QString, QJsonObject> rows_;
    QList<QUrl> opened_;
    FakeClock toastClock_; // toasts stay queued however slow the run

    // The screen of the stored row `id`, shown at a desktop size.
    std::unique_ptr<ReplyScreenTestHost> open(const QString& id)
    {
        auto host = std::make_unique<ReplyScreenTestHost>(id);
        host->show(rows_.value(id));
        testing_kit::showAt(host.get(), QSize(900, 1400));
        return host;
    }

    QJsonObject lastApproveBody(const QString& id)
    {
        const auto requests = fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/") + id + QStringLiteral("/approve"));
        return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
    }

private slots:
    void initTestCase() { ReplyScreens::install(); }
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        rows_.clear();
        for (const QJsonObject& row : replyScreenRows(QDateTime::currentDateTimeUtc()))
            rows_.insert(row.value("id").toString(), row);
        seedMailboxRouting(fx_->service, LocalHost::General);
        fx_->service.route("GET", "/pending-actions/:id", [this](const StandInRequest& request, StandInReply& reply) {
            const QString id = request.param("id");
            if (!rows_.contains(id))
                return reply.sendError(404, "Not found");
            reply.sendData(rows_.value(id));
        });
        fx_->service.route("POST", "/pending-actions/:id/approve", [this](const StandInRequest& request, StandInReply& reply) {
            QJsonObject row = rows_.value(request.param("id"));
            row.insert("status", "EXECUTED");
            rows_.insert(request.param("id"), row);
            reply.sendData(QJsonObject {{"id", request.param("id")}});
        });
        opened_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_ << url;
            return true;
        });
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&toastClock_);
    }
    void cleanup()
    {
        UrlLauncher::setHandler({});
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    // ---- e-mail replies ----

    void emailOpenRowOffersFieldRoutingAndSend()
    {
        auto host = open(kReplySeedEmail);
        auto* field = host->findChild<ElegantTextField*>("emailReplyField");
        QVERIFY(field);
        QVERIFY(field->text().startsWith("Hi Olivia"));
        QVERIFY(host->findChild<EmailSendRoutingCard*>());
        QVERIFY(replyShowsText(host.get(), "Olivia Hart at Northwind Events"));
        QVERIFY(replyShowsText(host.get(), "2 earlier messages in this thread"));
        QVERIFY(replyButton(host.get(), "Skip"));
        // The first server check runs after the drawing; once it names the mailbox, sending may go ahead.
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-1/sending-mailbox"));
        QTRY_VERIFY(replyButtonEnabled(replyButton(host.get(), "Send reply")));

        testing_kit::click(replyButton(host.get(), "Send reply"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-email-1/approve"));
        const QJsonObject body = lastApproveBody("rp-email-1");
        QVERIFY(body.value("draftText").toString().startsWith("Hi Olivia"));
        QCOMPARE(body.value("operatorRecipients").toObject().value("to").toArray(), QJsonArray {"olivia@northwind.example"});
        QTRY_VERIFY(replyToastTitles().contains("Reply sent"));
        // A quiet reload brings the settled row: the processed card takes the buttons' place.
        QTRY_VERIFY(host->findChild<QWidget*>("processed"));
        QCOMPARE(host->quietLoads, 1);
        QVERIFY(!replyButton(host.get(), "Send reply"));
    }

    void emailSendInFlightPausesTheScreen()
    {
        fx_->service.route("POST", "/pending-actions/rp-email-1/approve", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        auto host = open(kReplySeedEmail);
        QTRY_VERIFY(replyButtonEnabled(replyButton(host.get(), "Send reply")));
        testing_kit::click(replyButton(host.get(), "Send reply"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-email-1/approve"));
        QWidget* sending = replyButton(host.get(), "Sending...");
        QVERIFY(sending && !replyButtonEnabled(sending));
        QVERIFY(!replyButtonEnabled(replyButton(host.get(), "Skip")));
        QVERIFY(!host->findChild<ElegantTextField*>("emailReplyField")->params().enabled);
        QVERIFY(!host->findChild<EmailSendRoutingCard*>()->isEnabledCard());
        // A second press while one send runs starts nothing.
        QCoro::waitFor(ReplyScreens::approveEmailReply(*host));
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rp-email-1/approve").size(), 1);
    }

    void emailRoutingBlockerOrCheckDisablesSend()
    {
        // A lookup that has not answered yet keeps "Send reply" off.
        fx_->service.route("GET", "/pending-actions/rp-email-1/sending-mailbox", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        auto checking = open(kReplySeedEmail);
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-1/sending-mailbox"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!replyButtonEnabled(replyButton(checking.get(), "Send reply")));

        // No one left in To: the routing blocker keeps it off after the check, and pressing does nothing.
        auto blocked = open(kReplySeedEmailBlocked);
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-no-to/sending-mailbox"));
        QVERIFY(testing_kit::drainEvents());
        auto* card = blocked->findChild<EmailSendRoutingCard*>();
        QVERIFY(card && card->controller());
        QTRY_VERIFY(!card->controller()->isChecking());
        QVERIFY(card->controller()->blocker().has_value());
        QVERIFY(!replyButtonEnabled(replyButton(blocked.get(), "Send reply")));
        testing_kit::click(replyButton(blocked.get(), "Send reply"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-email-no-to/approve").isEmpty());
    }

    void emailTypedTextSurvivesNewDrafts()
    {
        auto host = open(kReplySeedEmail);
        auto* field = host->findChild<ElegantTextField*>("emailReplyField");
        field->controller()->setText("My own words");
        QJsonObject row = rows_.value(kReplySeedEmail);
        QJsonObject payload = row.value("payload").toObject();
        payload.insert("draftReplyText", "A newer draft");
        row.insert("payload", payload);
        host->show(row);
        QVERIFY(testing_kit::drainEvents());
        field = host->findChild<ElegantTextField*>("emailReplyField");
        QCOMPARE(field->text(), QStringLiteral("My own words"));
        // Cleared by the operator: the next drawing takes the newer draft.
        field->controller()->setText(QString());
        host->show(row);
        QCOMPARE(host->findChild<ElegantTextField*>("emailReplyField")->text(), QStringLiteral("A newer draft"));
    }

    void emailRefusalsChecksAgainAndKeepsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("lookups");
        QTest::newRow("mailbox disconnected") << 409 << "disconnected" << "Failed to send" << 2;
        QTest::newRow("other refusal") << 422 << "invalid" << "Failed to send" << 1;
        QTest::newRow("not wired yet") << 501 << "" << "Not ready to send yet" << 1;
    }
    void emailRefusalsChecksAgainAndKeepsText()
    {
        QFETCH(int, status);
        QFETCH(QString, outcome);
        QFETCH(QString, toast);
        QFETCH(int, lookups);
        fx_->service.route("POST", "/pending-actions/rp-email-1/approve", [=](const StandInRequest&, StandInReply& reply) {
            reply.sendError(status, "Refused", outcome.isEmpty() ? QJsonObject() : QJsonObject {{"outcome", outcome}});
        });
        auto host = open(kReplySeedEmail);
        const QString path = "/pending-actions/rp-email-1/sending-mailbox";
        QVERIFY(fx_->service.waitForRequest("GET", path));
        QTRY_VERIFY(replyButtonEnabled(replyButton(host.get(), "Send reply")));
        host->findChild<ElegantTextField*>("emailReplyField")->controller()->setText("Typed reply");
        testing_kit::click(replyButton(host.get(), "Send reply"));
        QTRY_VERIFY(replyToastTitles().contains(toast));
        QTRY_COMPARE(fx_->service.requestsTo("GET", path).size(), lookups);
        QTRY_VERIFY(replyButton(host.get(), "Send reply") && !host->submitting());
        QCOMPARE(host->findChild<ElegantTextField*>("emailReplyField")->text(), QStringLiteral("Typed reply"));
        QVERIFY(host->calls.contains("refreshIfOutcome"));
    }

    void emailSettledAndRetryingRows()
    {
        auto sent = open(kReplySeedEmailSent);
        QVERIFY(replyShowsText(sent.get(), "I sent this reply"));
        QVERIFY(!sent->findChild<ElegantTextField*>("emailReplyField"));
        QVERIFY(sent->findChild<QWidget*>("processed"));

        // Settled without a sent text: the field stays, the processed card replaces the buttons.
        QJsonObject unknown = rows_.value(kReplySeedEmail);
        unknown.insert("status", "QUEUED");
        rows_.insert("rp-email-q", unknown);
        auto queued = open("rp-email-q");
        QVERIFY(queued->findChild<ElegantTextField*>("emailReplyField"));
        QVERIFY(queued->findChild<QWidget*>("processed"));
        QVERIFY(!queued->findChild<EmailSendRoutingCard*>());
        QVERIFY(!replyButton(queued.get(), "Send reply"));

        QJsonObject failed = rows_.value(kReplySeedEmail);
        failed.insert("status", "FAILED");
        failed.insert("canRetry", true);
        rows_.insert("rp-email-f", failed);
        auto host = std::make_unique<ReplyScreenTestHost>("rp-email-f");
        host->retryingRow = true;
        host->show(failed);
        QVERIFY(replyButton(host.get(), "Try again"));
        QVERIFY(replyButton(host.get(), "Dismiss"));
        QVERIFY(replyShowsText(host.get(), "Not sent"));
    }

    // ---- reviews ----

    void reviewOnSiteWithPostingSendsThroughTheFrame()
    {
        auto host = open(kReplySeedReviewApi);
        QVERIFY(replyShowsText(host.get(), "★★★★☆"));
        QVERIFY(replyShowsText(host.get(), "3h ago"));
        QVERIFY(replyButton(host.get(), "Send reply"));
        QVERIFY(!replyButton(host.get(), "Mark as posted"));
        QVERIFY(!replyShowsText(host.get(), "Order ID"));
    }

    void reviewByHandApprovesThenMarksPosted()
    {
        auto host = open(kReplySeedReviewByHand);
        QVERIFY(replyShowsText(host.get(), "Order ID"));
        QVERIFY(replyShowsText(host.get(), "114-2233445-1"));
        QVERIFY(replyShowsText(host.get(), "Approve the reply here, then post it on Seller Hub and mark it posted."));
        QVERIFY(replyButton(host.get(), "Decline"));
        testing_kit::click(replyButton(host.get(), "Open Seller Hub"));
        QCOMPARE(opened_, QList<QUrl> {QUrl("https://sellerhub.example/reviews")});
        testing_kit::click(replyButton(host.get(), "Approve reply"));
        QTRY_VERIFY(host->calls.contains("approveGeneralized:Reply approved"));

        // Handed back to post by hand: processed card, then "Mark as posted" without a decline.
        auto handed = open(kReplySeedReviewHandedOff);
        QVERIFY(handed->findChild<QWidget*>("processed"));
        QVERIFY(replyShowsText(handed.get(), "Once you have posted this reply on Seller Hub, mark it done here so I can track it."));
        QVERIFY(!replyButton(handed.get(), "Decline"));
        testing_kit::click(replyButton(handed.get(), "Mark as posted"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-review-handed/approve"));
        QVERIFY(fx_->service.lastRequest("POST", "/pending-actions/rp-review-handed/approve")->body.isEmpty());
        QTRY_VERIFY(replyToastTitles().contains("Marked as posted"));
        QTRY_COMPARE(handed->loads, 1);
        QCOMPARE(handed->quietLoads, 0);
        QTRY_VERIFY(!handed->submitting());
    }

    void reviewMarkPostedFailureIsReported()
    {
        fx_->service.route("POST", "/pending-actions/rp-review-handed/approve",
                           [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "Broken"); });
        auto handed = open(kReplySeedReviewHandedOff);
        testing_kit::click(replyButton(handed.get(), "Mark as posted"));
        QTRY_VERIFY(handed->calls.contains("approveError:Failed to mark as posted"));
        QVERIFY(handed->calls.contains("refreshIfOutcome"));
        QTRY_VERIFY(!handed->submitting());
    }

    // ---- direct messages ----

    void templateReplyNeverPostsTheHiddenDraft()
    {
        auto host = open(kReplySeedTemplate);
        QVERIFY(replyShowsText(host.get(), "Pick a template"));
        QWidget* choose = replyButton(host.get(), "Choose");
        QVERIFY(choose && !replyButtonEnabled(choose));
        QVERIFY(!replyShowsText(host.get(), kReplySeedTemplateDraft));
        QWidget* send = replyButton(host.get(), "Send template");
        QVERIFY(send);
        QVERIFY(!replyButtonEnabled(send));
        testing_kit::click(send);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-dm-template/approve").isEmpty());

        // A mode that differs only in case is an ordinary reply with its draft.
        QJsonObject row = rows_.value(kReplySeedTemplate);
        QJsonObject payload = row.value("payload").toObject();
        payload.insert("messageMode", "Template-Required");
        row.insert("payload", payload);
        host->show(row);
        QVERIFY(replyButton(host.get(), "Send reply"));
        QVERIFY(replyShowsText(host.get(), kReplySeedTemplateDraft));
        QVERIFY(replyShowsText(host.get(), "Template-Required"));
    }

    void directMessageDraftFollowsComposerMode()
    {
        auto host = open(kReplySeedDirectMessage);
        bool timeSensitive = false;
        for (auto* chip : host->findChildren<ElegantToneChip*>())
            timeSensitive = timeSensitive || chip->label() == QLatin1String("Time-sensitive");
        QVERIFY(timeSensitive);
        QVERIFY(replyShowsText(host.get(), "Freeform reply (within 24h window)"));
        QVERIFY(replyShowsText(host.get(), "We do, until 4pm."));
        QVERIFY(!host->findChild<ElegantTextField*>("replyDraftField"));
        QVERIFY(replyShowsText(host.get(), "Yes, our rye is baked in a nut-free room. See you later!"));

        host->mode = ComposerMode::you;
        host->rebuild();
        auto* field = host->findChild<ElegantTextField*>("replyDraftField");
        QVERIFY(field && field->isEnabled());
        QCOMPARE(field->controller(), &host->draftController());

        host->regeneratingDraft = true;
        host->rebuild();
        field = host->findChild<ElegantTextField*>("replyDraftField");
        QVERIFY(field && !field->params().enabled);

        host->mode = ComposerMode::aiRegen;
        host->regeneratingDraft = false;
        host->rebuild();
        QVERIFY(!host->findChild<ElegantTextField*>("replyDraftField"));

        // Settled rows show the draft read-only in every mode, and the processed card.
        host->mode = ComposerMode::you;
        QJsonObject row = rows_.value(kReplySeedDirectMessage);
        row.insert("status", "EXECUTED");
        host->show(row);
        QVERIFY(!host->findChild<ElegantTextField*>("replyDraftField"));
        QVERIFY(host->findChild<QWidget*>("processed"));
    }

    void conversationFallsBackToPreviewThenNotice()
    {
        QJsonObject row = rows_.value(kReplySeedDirectMessage);
        QJsonObject payload = row.value("payload").toObject();
        payload.insert("conversationWindow", QJsonArray {QJsonObject {{"text", ""}}, "junk"});
        row.insert("payload", payload);
        ReplyScreenTestHost host("rp-dm-x");
        host.show(row);
        QVERIFY(replyShowsText(&host, "Is the rye nut-free?"));
        payload.remove("inboundPreview");
        payload.remove("contactDisplay");
        row.insert("payload", payload);
        host.show(row);
        QVERIFY(replyShowsText(&host, "Message not available"));
        QVERIFY(replyShowsText(&host, "Contact not available"));
    }

    // ---- comments ----

    void commentPostLinkOpensOnlyHttps()
    {
        QJsonObject row = rows_.value(kReplySeedComment);
        QJsonObject payload = row.value("payload").toObject();
        ReplyScreenTestHost host("rp-comment-x");
        host.show(row);
        QVERIFY(replyShowsText(&host, "On the post"));
        QVERIFY(!replyButton(&host, "View the original post"));
        QVERIFY(replyShowsText(&host, "Sam Ortiz · @sortiz"));

        payload.remove("parentPostText");
        row.insert("payload", payload);
        host.show(row);
        testing_kit::click(replyButton(&host, "View the original post"));
        QCOMPARE(opened_, QList<QUrl> {QUrl("https://social.example/harbourbakery/posts/771")});

        for (const char* unsafe : {"http://social.example/p/1", "file:///etc/passwd", "javascript:alert(1)"}) {
            payload.insert("parentPostUrl", unsafe);
            row.insert("payload", payload);
            host.show(row);
            testing_kit::click(replyButton(&host, "View the original post"));
        }
        QCOMPARE(opened_.size(), 1);

        payload.remove("parentPostUrl");
        row.insert("payload", payload);
        host.show(row);
        QVERIFY(replyShowsText(&host, "Post text not available"));
    }
};

QUENBY_TEST(ReplyScreensTest)

#include "reply_screens_test.moc"
