#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_reply_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/pending_action_screens.h"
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

#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

// The button named `name` on the screen now shown, or nullptr.
QWidget* replyButton(QWidget* root, const QString& name)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->accessibleName() == name && widget->isVisibleTo(root)
            && (qobject_cast<PrimaryButton*>(widget) || qobject_cast<CleanButton*>(widget)))
            return widget;
    }
    return nullptr;
}

bool replyButtonEnabled(QWidget* button)
{
    if (auto* primary = qobject_cast<PrimaryButton*>(button))
        return primary->isEnabledButton();
    if (auto* clean = qobject_cast<CleanButton*>(button))
        return clean->isEnabledButton();
    return false;
}

// A shown label, or chip named by its text, shows `text`.
bool replyShowsText(QWidget* root, const QString& text)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        auto* label = qobject_cast<QLabel*>(widget);
        if (label ? label->text() == text : (qobject_cast<ElegantTagChip*>(widget) || qobject_cast<ElegantToneChip*>(widget)) && widget->accessibleName() == text)
            return true;
        if (auto* chip = qobject_cast<ElegantToneChip*>(widget); chip && chip->label() == text)
            return true;
    }
    return false;
}

template <typename T>
T* replyShown(QWidget* root, const QString& objectName = {})
{
    for (T* widget : root->findChildren<T*>(objectName)) {
        if (widget->isVisibleTo(root))
            return widget;
    }
    return nullptr;
}

QStringList replyToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

QJsonObject replyWithPayload(QJsonObject row, const QString& id, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject payload = row.value("payload").toObject();
    change(payload);
    row.insert("payload", payload);
    row.insert("id", id);
    return row;
}

} // namespace

// The reply screens inside the real pending-action page, against the stand-in's seeded reply rows.
class ReplyScreensTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    QList<QUrl> opened_;
    FakeClock toastClock_; // toasts stay queued however slow the run

    // The page of the stored row `id`, loaded and drawn.
    std::unique_ptr<PendingActionDetailPage> open(const QString& id)
    {
        // Widgets put into a shown page are shown by the layout's next turn: settle.
        return detail_testing::openDetailPage(id, { .size = QSize(1000, 1400), .withContent = true, .settle = true });
    }
    std::unique_ptr<PendingActionDetailPage> open(const QJsonObject& row)
    {
        addPendingDetailRows({row});
        return open(row.value("id").toString());
    }
    static QJsonObject stored(const char* id) { return *pendingDetailRow(QString::fromLatin1(id)); }

    QJsonObject lastApproveBody(const QString& id)
    {
        const auto requests = fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/") + id + QStringLiteral("/approve"));
        return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
    }
    qsizetype reads(const QString& id) const { return fx_->service.requestsTo("GET", QStringLiteral("/pending-actions/") + id).size(); }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        clearPendingDetailRows();
        seedMailboxRouting(fx_->service, LocalHost::General);
        seedPendingDetail(fx_->service, LocalHost::General);
        seedReplyScreens(fx_->service, LocalHost::General);
        ReplyScreens::install();
        opened_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_ << url;
            return true;
        });
        detail_testing::holdToasts(toastClock_);
    }
    void cleanup()
    {
        for (const QString& type : PendingActionScreens::types())
            PendingActionScreens::forType(type) = {};
        clearPendingDetailRows();
        UrlLauncher::setHandler({});
        detail_testing::releaseToasts();
        fx_.reset();
    }

    // ---- e-mail replies ----

    void emailOpenRowOffersFieldRoutingAndSend()
    {
        auto page = open(kReplySeedEmail);
        QVERIFY(page);
        auto* field = replyShown<ElegantTextField>(page.get(), "emailReplyField");
        QVERIFY(field);
        QVERIFY(field->text().startsWith("Hi Olivia"));
        QVERIFY(replyShown<EmailSendRoutingCard>(page.get()));
        QVERIFY(replyShowsText(page.get(), "Olivia Hart at Northwind Events"));
        QVERIFY(replyShowsText(page.get(), "2 earlier messages in this thread"));
        QVERIFY(replyShowsText(page.get(), "Confidence 92%"));
        QVERIFY(replyButton(page.get(), "Skip"));
        // The first server check runs after the drawing; once it names the mailbox, sending may go ahead.
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-1/sending-mailbox"));
        QTRY_VERIFY(replyButtonEnabled(replyButton(page.get(), "Send reply")));

        const qsizetype before = reads("rp-email-1");
        testing_kit::click(replyButton(page.get(), "Send reply"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-email-1/approve"));
        const QJsonObject body = lastApproveBody("rp-email-1");
        QVERIFY(body.value("draftText").toString().startsWith("Hi Olivia"));
        QCOMPARE(body.value("operatorRecipients").toObject().value("to").toArray(), QJsonArray {"olivia@northwind.example"});
        QCOMPARE(body.value("operatorRecipients").toObject().value("cc").toArray(), QJsonArray {"events@northwind.example"});
        QTRY_VERIFY(replyToastTitles().contains("Reply sent"));
        // A quiet reload brings the settled row: the processed card takes the buttons' place.
        QTRY_VERIFY(reads("rp-email-1") > before && !page->submitting());
        QTRY_VERIFY(replyShown<QWidget>(page.get(), "approvalProcessedLines"));
        QVERIFY(!replyButton(page.get(), "Send reply"));
    }

    void emailSendInFlightPausesTheScreen()
    {
        fx_->service.route("POST", "/pending-actions/rp-email-1/approve", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        auto page = open(kReplySeedEmail);
        QVERIFY(page);
        QTRY_VERIFY(replyButtonEnabled(replyButton(page.get(), "Send reply")));
        testing_kit::click(replyButton(page.get(), "Send reply"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-email-1/approve"));
        QVERIFY(testing_kit::drainEvents());
        QWidget* sending = replyButton(page.get(), "Sending...");
        QVERIFY(sending && !replyButtonEnabled(sending));
        QVERIFY(!replyButtonEnabled(replyButton(page.get(), "Skip")));
        QVERIFY(!replyShown<ElegantTextField>(page.get(), "emailReplyField")->params().enabled);
        QVERIFY(!replyShown<EmailSendRoutingCard>(page.get())->isEnabledCard());
        // A second press while one send runs starts nothing.
        QCoro::waitFor(ReplyScreens::approveEmailReply(*page));
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rp-email-1/approve").size(), 1);
    }

    void emailRoutingBlockerOrCheckDisablesSend()
    {
        // A lookup that has not answered yet keeps "Send reply" off.
        fx_->service.route("GET", "/pending-actions/rp-email-1/sending-mailbox", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        auto checking = open(kReplySeedEmail);
        QVERIFY(checking);
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-1/sending-mailbox"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!replyButtonEnabled(replyButton(checking.get(), "Send reply")));

        // No one left in To: the routing blocker keeps it off after the check, and pressing does nothing.
        auto blocked = open(kReplySeedEmailBlocked);
        QVERIFY(blocked);
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-no-to/sending-mailbox"));
        QTRY_VERIFY(replyShown<EmailSendRoutingCard>(blocked.get()) && !replyShown<EmailSendRoutingCard>(blocked.get())->controller()->isChecking());
        QVERIFY(replyShown<EmailSendRoutingCard>(blocked.get())->controller()->blocker().has_value());
        QVERIFY(!replyButtonEnabled(replyButton(blocked.get(), "Send reply")));
        testing_kit::click(replyButton(blocked.get(), "Send reply"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-email-no-to/approve").isEmpty());
    }

    void emailTypedTextSurvivesNewDrafts()
    {
        auto page = open(kReplySeedEmail);
        QVERIFY(page);
        replyShown<ElegantTextField>(page.get(), "emailReplyField")->controller()->setText("My own words");
        addPendingDetailRows({replyWithPayload(stored(kReplySeedEmail), kReplySeedEmail, [](QJsonObject& p) { p.insert("draftReplyText", "A newer draft"); })});
        const auto newerDraftShown = [&] {
            return page->pendingAction().value("payload").toObject().value("draftReplyText") == QLatin1String("A newer draft");
        };
        page->startLoad(true);
        QTRY_VERIFY(newerDraftShown());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(replyShown<ElegantTextField>(page.get(), "emailReplyField")->text(), QStringLiteral("My own words"));
        // Cleared by the operator: the next drawing takes the newer draft.
        replyShown<ElegantTextField>(page.get(), "emailReplyField")->controller()->setText(QString());
        page->rebuild();
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(replyShown<ElegantTextField>(page.get(), "emailReplyField")->text(), QStringLiteral("A newer draft"));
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
        auto page = open(kReplySeedEmail);
        QVERIFY(page);
        const QString path = "/pending-actions/rp-email-1/sending-mailbox";
        QVERIFY(fx_->service.waitForRequest("GET", path));
        QTRY_VERIFY(replyButtonEnabled(replyButton(page.get(), "Send reply")));
        replyShown<ElegantTextField>(page.get(), "emailReplyField")->controller()->setText("Typed reply");
        const qsizetype before = reads("rp-email-1");
        testing_kit::click(replyButton(page.get(), "Send reply"));
        QTRY_VERIFY(replyToastTitles().contains(toast));
        QTRY_COMPARE(fx_->service.requestsTo("GET", path).size(), lookups);
        // The answer came with a body: the row is read again quietly.
        QTRY_VERIFY(reads("rp-email-1") > before);
        QTRY_VERIFY(!page->submitting() && replyButton(page.get(), "Send reply"));
        QCOMPARE(replyShown<ElegantTextField>(page.get(), "emailReplyField")->text(), QStringLiteral("Typed reply"));
    }

    void emailSettledAndRetryingRows()
    {
        auto sent = open(kReplySeedEmailSent);
        QVERIFY(sent);
        QVERIFY(replyShowsText(sent.get(), "I sent this reply"));
        QVERIFY(!replyShown<ElegantTextField>(sent.get(), "emailReplyField"));
        QVERIFY(replyShown<QWidget>(sent.get(), "approvalProcessedLines"));

        // Settled without a sent text (an unknown word counts as settled here): the field stays, the
        // processed card replaces the buttons.
        QJsonObject unknown = stored(kReplySeedEmail);
        unknown.insert("id", "rp-email-q");
        unknown.insert("status", "QUEUED");
        auto queued = open(unknown);
        QVERIFY(queued);
        QVERIFY(replyShown<ElegantTextField>(queued.get(), "emailReplyField"));
        QVERIFY(replyShown<QWidget>(queued.get(), "approvalProcessedLines"));
        QVERIFY(!replyShown<EmailSendRoutingCard>(queued.get()));
        QVERIFY(!replyButton(queued.get(), "Send reply"));

        QJsonObject failed = stored(kReplySeedEmail);
        failed.insert("id", "rp-email-f");
        failed.insert("status", "FAILED");
        failed.insert("canRetry", true);
        auto retrying = open(failed);
        QVERIFY(retrying);
        QVERIFY(replyButton(retrying.get(), "Try again"));
        QVERIFY(replyButton(retrying.get(), "Dismiss"));
        QVERIFY(replyShown<QWidget>(retrying.get(), "approvalRetryNotice"));
    }

    // ---- reviews ----

    void reviewOnSiteWithPostingSendsThroughTheFrame()
    {
        auto page = open(kReplySeedReviewApi);
        QVERIFY(page);
        QVERIFY(replyShowsText(page.get(), "★★★★☆"));
        QVERIFY(replyShowsText(page.get(), "3h ago"));
        QVERIFY(replyButton(page.get(), "Send reply"));
        QVERIFY(!replyButton(page.get(), "Mark as posted"));
        QVERIFY(!replyShowsText(page.get(), "Order ID"));
    }

    void reviewByHandApprovesThenMarksPosted()
    {
        auto page = open(kReplySeedReviewByHand);
        QVERIFY(page);
        QVERIFY(replyShowsText(page.get(), "Order ID"));
        QVERIFY(replyShowsText(page.get(), "114-2233445-1"));
        QVERIFY(replyShowsText(page.get(), "Approve the reply here, then post it on Seller Hub and mark it posted."));
        QVERIFY(replyButton(page.get(), "Decline"));
        testing_kit::click(replyButton(page.get(), "Open Seller Hub"));
        QCOMPARE(opened_, QList<QUrl> {QUrl("https://sellerhub.example/reviews")});
        testing_kit::click(replyButton(page.get(), "Approve reply"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-review-amazon/approve"));
        QTRY_VERIFY(!page->submitting());

        // Handed back to post by hand: processed card, then "Mark as posted" without a decline.
        auto handed = open(kReplySeedReviewHandedOff);
        QVERIFY(handed);
        QVERIFY(replyShown<QWidget>(handed.get(), "approvalProcessedLines"));
        QVERIFY(replyShowsText(handed.get(), "Once you have posted this reply on Seller Hub, mark it done here so I can track it."));
        QVERIFY(!replyButton(handed.get(), "Decline"));
        const qsizetype before = reads("rp-review-handed");
        testing_kit::click(replyButton(handed.get(), "Mark as posted"));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-review-handed/approve"));
        QVERIFY(fx_->service.lastRequest("POST", "/pending-actions/rp-review-handed/approve")->body.isEmpty());
        QTRY_VERIFY(replyToastTitles().contains("Marked as posted"));
        // Read again with the loading view: the hand-off is over and the panel is gone.
        QTRY_VERIFY(reads("rp-review-handed") > before);
        QTRY_VERIFY(!handed->submitting() && !handed->isLoading() && !replyButton(handed.get(), "Mark as posted"));
        QTRY_VERIFY(replyShown<QWidget>(handed.get(), "approvalProcessedLines"));
    }

    void reviewMarkPostedFailureIsReported()
    {
        fx_->service.route("POST", "/pending-actions/rp-review-handed/approve",
                           [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "Broken"); });
        auto handed = open(kReplySeedReviewHandedOff);
        QVERIFY(handed);
        testing_kit::click(replyButton(handed.get(), "Mark as posted"));
        QTRY_VERIFY(replyToastTitles().contains("Failed to mark as posted"));
        QTRY_VERIFY(!handed->submitting());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(replyButton(handed.get(), "Mark as posted"));
    }

    // ---- direct messages ----

    void templateReplyNeverPostsTheHiddenDraft()
    {
        auto page = open(kReplySeedTemplate);
        QVERIFY(page);
        QVERIFY(replyShowsText(page.get(), "Pick a template"));
        QWidget* choose = replyButton(page.get(), "Choose");
        QVERIFY(choose && !replyButtonEnabled(choose));
        QVERIFY(!replyShowsText(page.get(), kReplySeedTemplateDraft));
        QWidget* send = replyButton(page.get(), "Send template");
        QVERIFY(send);
        QVERIFY(!replyButtonEnabled(send));
        testing_kit::click(send);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-dm-template/approve").isEmpty());

        // A mode that differs only in case is an ordinary reply with its draft.
        auto ordinary = open(replyWithPayload(stored(kReplySeedTemplate), "rp-dm-case", [](QJsonObject& p) { p.insert("messageMode", "Template-Required"); }));
        QVERIFY(ordinary);
        QVERIFY(replyButton(ordinary.get(), "Send reply"));
        QVERIFY(replyShowsText(ordinary.get(), kReplySeedTemplateDraft));
        QVERIFY(replyShowsText(ordinary.get(), "Template-Required"));
    }

    void directMessageShowsConversationAndSeeing()
    {
        auto page = open(kReplySeedDirectMessage);
        QVERIFY(page);
        QVERIFY(replyShowsText(page.get(), "Time-sensitive"));
        QVERIFY(replyShowsText(page.get(), "Asks about an allergy before collecting today."));
        QVERIFY(replyShowsText(page.get(), "Freeform reply (within 24h window)"));
        QVERIFY(replyShowsText(page.get(), "We do, until 4pm."));
        QVERIFY(replyShowsText(page.get(), "20m ago"));

        // A window whose entries all lack text falls back to the preview, then to the notice.
        auto preview = open(replyWithPayload(stored(kReplySeedDirectMessage), "rp-dm-x", [](QJsonObject& p) {
            p.insert("conversationWindow", QJsonArray {QJsonObject {{"text", ""}}, "junk"});
        }));
        QVERIFY(preview);
        QVERIFY(replyShowsText(preview.get(), "Is the rye nut-free?"));
        auto bare = open(replyWithPayload(stored("rp-dm-x"), "rp-dm-y", [](QJsonObject& p) {
            p.remove("inboundPreview");
            p.remove("contactDisplay");
        }));
        QVERIFY(bare);
        QVERIFY(replyShowsText(bare.get(), "Message not available"));
        QVERIFY(replyShowsText(bare.get(), "Contact not available"));
    }

    void directMessageDraftFollowsComposerMode()
    {
        fx_->service.route("POST", "/pending-actions/rp-dm-critical/regenerate-draft", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        FloatingComposerSession session;
        auto page = std::make_unique<PendingActionDetailPage>(QString::fromLatin1(kReplySeedDirectMessage));
        page->setComposerSession(&session);
        QVERIFY(testing_kit::showAt(page.get(), QSize(1000, 1400)));
        QTRY_VERIFY(!page->isLoading() && page->content());
        QVERIFY(testing_kit::drainEvents());
        // "You + AI" (the start): the draft is shown, read-only.
        QVERIFY(!replyShown<ElegantTextField>(page.get(), "replyDraftField"));
        QVERIFY(replyShowsText(page.get(), "Yes, our rye is baked in a nut-free room. See you later!"));
        const auto caps = page->composerCapabilities();
        QVERIFY(caps);

        // "You": an editable field on the page's draft.
        session.setMode(ComposerMode::you);
        caps->onModeChanged(ComposerMode::you);
        QVERIFY(testing_kit::drainEvents());
        auto* field = replyShown<ElegantTextField>(page.get(), "replyDraftField");
        QVERIFY(field && field->params().enabled);
        QCOMPARE(field->controller(), &page->draftController());

        // While a new draft is written the field is disabled.
        QCoro::connect(page->regenerateDraft(), page.get(), [] {});
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-dm-critical/regenerate-draft"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(page->regenerating());
        field = replyShown<ElegantTextField>(page.get(), "replyDraftField");
        QVERIFY(field && !field->params().enabled);

        // A settled row shows the draft read-only.
        QJsonObject done = stored(kReplySeedDirectMessage);
        done.insert("id", "rp-dm-done");
        done.insert("status", "EXECUTED");
        auto settled = open(done);
        QVERIFY(settled);
        QVERIFY(!replyShown<ElegantTextField>(settled.get(), "replyDraftField"));
        QVERIFY(replyShown<QWidget>(settled.get(), "approvalProcessedLines"));

        // Without a draft the open card invites typing.
        auto empty = open(replyWithPayload(stored(kReplySeedComment), "rp-comment-empty", [](QJsonObject& p) { p.remove("draftText"); }));
        QVERIFY(empty);
        QVERIFY(replyShowsText(empty.get(), "Your reply"));
        QVERIFY(replyShowsText(empty.get(), "No draft for this one. Type your reply, then send."));
    }

    // ---- comments ----

    void commentPostLinkOpensOnlyHttps()
    {
        auto page = open(kReplySeedComment);
        QVERIFY(page);
        QVERIFY(replyShowsText(page.get(), "On the post"));
        QVERIFY(!replyButton(page.get(), "View the original post"));
        QVERIFY(replyShowsText(page.get(), "Sam Ortiz · @sortiz"));

        const auto linkOnly = [&](const QString& id, const QString& address) {
            return open(replyWithPayload(stored(kReplySeedComment), id, [&](QJsonObject& p) {
                p.remove("parentPostText");
                p.insert("parentPostUrl", address);
            }));
        };
        auto linked = linkOnly("rp-comment-link", "https://social.example/harbourbakery/posts/771");
        QVERIFY(linked);
        testing_kit::click(replyButton(linked.get(), "View the original post"));
        QCOMPARE(opened_, QList<QUrl> {QUrl("https://social.example/harbourbakery/posts/771")});

        int n = 0;
        for (const char* unsafe : {"http://social.example/p/1", "file:///etc/passwd", "javascript:alert(1)"}) {
            auto refused = linkOnly(QStringLiteral("rp-comment-unsafe-%1").arg(++n), QString::fromLatin1(unsafe));
            QVERIFY(refused);
            testing_kit::click(replyButton(refused.get(), "View the original post"));
        }
        QCOMPARE(opened_.size(), 1);

        auto none = linkOnly("rp-comment-none", QString());
        QVERIFY(none);
        QVERIFY(replyShowsText(none.get(), "Post text not available"));
    }
};

QUENBY_TEST(ReplyScreensTest)

#include "reply_screens_test.moc"
