#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_broadcast_screens.h"
#include "seed_pending_detail.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/screens/broadcast_screen_parts.h"
#include "pages/pending_action/screens/broadcast_screen_state.h"
#include "pages/pending_action/screens/broadcast_screens.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

namespace {

QStringList detailPageToasts()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

QWidget* detailPageShown(QWidget* root, const QString& name)
{
    for (QWidget* child : root->findChildren<QWidget*>(name)) {
        if (child->isVisibleTo(root))
            return child;
    }
    return nullptr;
}

} // namespace

// The screens inside the real detail page, against the stand-in: what the operator sees and sends.
class BroadcastDetailPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiSessionFixture> fx_;
    FakeClock toastClock_;

    std::unique_ptr<PendingActionDetailPage> openPage(const QString& id)
    {
        testing_kit::AnswerWatch summary(QStringLiteral("/pending-actions/") + id + QStringLiteral("/recipients-summary"));
        auto page = std::make_unique<PendingActionDetailPage>(id);
        if (!testing_kit::showAt(page.get(), QSize(1000, 900)))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !page->isLoading(); }, 5000))
            return nullptr;
        if (id.startsWith(QLatin1String("rp-")))
            summary.wait();
        testing_kit::drainEvents();
        return page;
    }

private slots:
    void initTestCase() { installBroadcastScreens(); }
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        clearPendingDetailRows();
        seedPendingDetail(fx_->service, LocalHost::General);
        seedBroadcastScreenRoutes(fx_->service);
        broadcastSeedPutRows(broadcastSeedDemoRows(fx_->service.url().toString()));
        detail_testing::holdToasts(toastClock_);
    }
    void cleanup()
    {
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void twentyGoAtOnceTwentyOneAsk_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("asks");
        QTest::newRow("20 recipients") << "rp-20" << false;
        QTest::newRow("21 recipients") << "rp-21" << true;
    }
    void twentyGoAtOnceTwentyOneAsk()
    {
        QFETCH(QString, id);
        QFETCH(bool, asks);
        auto page = openPage(id);
        QVERIFY(page);
        QVERIFY(detailPageShown(page.get(), "recipientListCard"));
        testing_kit::click(detailPageShown(page.get(), "approveAllButton"));
        if (asks) {
            QTRY_VERIFY(page->findChild<ElegantConfirmDialog*>());
            QVERIFY(testing_kit::clickChild(page->findChild<ElegantConfirmDialog*>(), "ElegantConfirmButton"));
        }
        QTRY_VERIFY(detailPageToasts().contains("Sent to everyone"));
        QVERIFY(asks || !page->findChild<ElegantConfirmDialog*>());
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/" + id + "/approve-all")->json().toObject().value("recipientsHash").toString(),
                 broadcastSeedHash(broadcastSeedRow(id)));
        QTRY_VERIFY(detailPageShown(page.get(), "recipientListCard") && !detailPageShown(page.get(), "recipientActionCard"));
        QCOMPARE(broadcastSeedRow(id).value("status").toString(), QStringLiteral("EXECUTED"));
    }

    void aChangedListWarnsAndReloads()
    {
        auto page = openPage("rp-20");
        QVERIFY(page);
        QJsonObject row = broadcastSeedRow("rp-20");
        QJsonObject payload = row.value("payload").toObject();
        QJsonArray recipients = payload.value("recipients").toArray();
        recipients.removeFirst();
        payload.insert("recipients", recipients);
        row.insert("payload", payload);
        broadcastSeedPutRows({ row });

        testing_kit::click(detailPageShown(page.get(), "approveAllButton"));
        QTRY_VERIFY(detailPageToasts().contains("Recipients updated — review again"));
        QTRY_COMPARE(page->findChildren<RecipientCheckboxRow*>().size(), 19);
        QTRY_VERIFY(!page->submitting());
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rp-20/approve-all").size(), 1);
    }

    void aHandedOffPostIsMarkedAsPosted()
    {
        auto page = openPage("bc-manual");
        QVERIFY(page);
        auto* submit = qobject_cast<PrimaryButton*>(detailPageShown(page.get(), "submitButton"));
        QVERIFY(submit);
        QCOMPARE(submit->params().text, QStringLiteral("Mark as posted"));
        testing_kit::click(submit);
        QTRY_VERIFY(detailPageToasts().contains("Marked as posted"));
        const QJsonObject body = fx_->service.lastRequest("POST", "/broadcast/pending-actions/bc-manual/approve")->json().toObject();
        QCOMPARE(body.value("manuallyPosted"), QJsonValue(true));
        QVERIFY(body.value("postedAt").toString().endsWith('Z'));
        QTRY_VERIFY(detailPageShown(page.get(), "broadcastContentCard") && !detailPageShown(page.get(), "broadcastActionCard"));
    }
};

QUENBY_TEST(BroadcastDetailPageTest)
#include "broadcast_detail_page_test.moc"
