#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_reply_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/pending_action_screens.h"
#include "pages/pending_action/screens/reply_screens.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/fake_clock.h"

#include <QTest>

namespace {

// The button named `name` on the screen now shown, or nullptr.
QWidget* replyPageButton(QWidget* page, const QString& name)
{
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->accessibleName() == name && widget->isVisibleTo(page)
            && (qobject_cast<PrimaryButton*>(widget) || qobject_cast<CleanButton*>(widget)))
            return widget;
    }
    return nullptr;
}

bool replyPageButtonEnabled(QWidget* button)
{
    if (auto* primary = qobject_cast<PrimaryButton*>(button))
        return primary->isEnabledButton();
    if (auto* clean = qobject_cast<CleanButton*>(button))
        return clean->isEnabledButton();
    return false;
}

ElegantTextField* replyPageEmailField(QWidget* page)
{
    for (auto* field : page->findChildren<ElegantTextField*>(QStringLiteral("emailReplyField"))) {
        if (field->isVisibleTo(page))
            return field;
    }
    return nullptr;
}

} // namespace

// The reply screens inside the real pending-action page, against the stand-in's seeded reply rows.
class ReplyScreensPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    FakeClock toastClock_; // toasts stay queued however slow the run

    std::unique_ptr<PendingActionDetailPage> openPage(const QString& id)
    {
        auto page = std::make_unique<PendingActionDetailPage>(id);
        if (!testing_kit::showAt(page.get(), QSize(1000, 1400)))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !page->isLoading() && page->content(); }, 5000))
            return nullptr;
        // Widgets put into a shown page are shown by the layout's next turn.
        if (!testing_kit::drainEvents())
            return nullptr;
        return page;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        clearPendingDetailRows();
        seedMailboxRouting(fx_->service, LocalHost::General);
        seedPendingDetail(fx_->service, LocalHost::General);
        seedReplyScreens(fx_->service, LocalHost::General);
        ReplyScreens::install();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&toastClock_);
    }
    void cleanup()
    {
        for (const QString& type : PendingActionScreens::types())
            PendingActionScreens::forType(type) = {};
        clearPendingDetailRows();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    void emailBlockerKeepsSendOff()
    {
        auto page = openPage(kReplySeedEmailBlocked);
        QVERIFY(page);
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/rp-email-no-to/sending-mailbox"));
        QTRY_VERIFY(page->findChild<EmailSendRoutingCard*>() && !page->findChild<EmailSendRoutingCard*>()->controller()->isChecking());
        QWidget* send = replyPageButton(page.get(), "Send reply");
        QVERIFY(send);
        QVERIFY(!replyPageButtonEnabled(send));
        testing_kit::click(send);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-email-no-to/approve").isEmpty());
    }

    void emailTypedTextSurvivesAReloadWithANewDraft()
    {
        auto page = openPage(kReplySeedEmail);
        QVERIFY(page);
        ElegantTextField* field = replyPageEmailField(page.get());
        QVERIFY(field);
        field->controller()->setText(QStringLiteral("My own words"));
        QJsonObject row = *pendingDetailRow(kReplySeedEmail);
        QJsonObject payload = row.value("payload").toObject();
        payload.insert("draftReplyText", "A newer draft");
        row.insert("payload", payload);
        addPendingDetailRows({row});
        const qsizetype reads = fx_->service.requestsTo("GET", "/pending-actions/rp-email-1").size();
        page->startLoad(true);
        QTRY_VERIFY(fx_->service.requestsTo("GET", "/pending-actions/rp-email-1").size() > reads && !page->isLoading());
        QTRY_VERIFY(replyPageEmailField(page.get()));
        QCOMPARE(replyPageEmailField(page.get())->text(), QStringLiteral("My own words"));
    }

    void handedOffReviewIsMarkedPosted()
    {
        auto page = openPage(kReplySeedReviewHandedOff);
        QVERIFY(page);
        QVERIFY(!replyPageButton(page.get(), "Decline"));
        QWidget* mark = replyPageButton(page.get(), "Mark as posted");
        QVERIFY(mark && replyPageButtonEnabled(mark));
        const qsizetype reads = fx_->service.requestsTo("GET", "/pending-actions/rp-review-handed").size();
        testing_kit::click(mark);
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/rp-review-handed/approve"));
        QVERIFY(fx_->service.lastRequest("POST", "/pending-actions/rp-review-handed/approve")->body.isEmpty());
        QTRY_VERIFY(fx_->service.requestsTo("GET", "/pending-actions/rp-review-handed").size() > reads);
        QTRY_VERIFY(!page->submitting() && !page->isLoading());
        bool toasted = false;
        for (const auto& item : ToastQueue::instance().items())
            toasted = toasted || item->title == QLatin1String("Marked as posted");
        QVERIFY(toasted);
        // The hand-off is over: the panel is gone.
        QTRY_VERIFY(!replyPageButton(page.get(), "Mark as posted"));
    }

    void templateReplyCannotBeSent()
    {
        auto page = openPage(kReplySeedTemplate);
        QVERIFY(page);
        QWidget* send = replyPageButton(page.get(), "Send template");
        QVERIFY(send);
        QVERIFY(!replyPageButtonEnabled(send));
        testing_kit::click(send);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/rp-dm-template/approve").isEmpty());
    }
};

QUENBY_TEST(ReplyScreensPageTest)

#include "reply_screens_page_test.moc"
