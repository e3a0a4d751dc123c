#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "seed_approval_card.h"
#include "seed_pending_detail.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "view_models/pending_action/approval_card_controller.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/approval_card_hook.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

// The card as hosts get it through ApprovalCardHook once it is installed.
class ApprovalCardHookTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        clearApprovalCardRows();
        clearPendingDetailRows();
        seedPendingDetail(fx_->service, LocalHost::General);
        seedApprovalCard(fx_->service, LocalHost::General);
        installApprovalCard();
    }
    void cleanup()
    {
        ApprovalCardHook::factory() = nullptr;
        clearPendingDetailRows();
        clearApprovalCardRows();
        fx_.reset();
    }

    void aHostsRowShowsAtOnceAndItsControllerDrivesTheCard()
    {
        ApprovalCardController controller;
        QStringList told;
        ApprovalCardInputs inputs;
        inputs.pendingActionId = QStringLiteral("pa-card-classic");
        inputs.key = QStringLiteral("chat-card-pa-card-classic");
        inputs.row = approvalCardClassicRow(QStringLiteral("pa-card-classic"));
        inputs.controller = &controller;
        inputs.askReasonBeforeDecline = true;
        inputs.rowRead = [&told](const QJsonObject& row) { told << row.value("status").toString(); };
        std::unique_ptr<QWidget> widget(ApprovalCardHook::factory()(inputs));
        auto* card = qobject_cast<ApprovalCard*>(widget.get());
        QVERIFY(card);
        QCOMPARE(card->objectName(), inputs.key);
        QCOMPARE(card->params().inset, 12.0);
        QVERIFY(card->params().confirmDecline);
        QVERIFY(!card->loading());
        QCOMPARE(card->view().status(), QStringLiteral("PENDING"));
        QVERIFY(fx_->service.requests().isEmpty());
        QCOMPARE(controller.card(), static_cast<ApprovalCardHandle*>(card));

        QCoro::waitFor(controller.reload());
        QCOMPARE(told, QStringList { QStringLiteral("PENDING") });
        widget.reset();
        QVERIFY(!controller.card());
    }

    void theDetailPageEmbedsTheRealCard()
    {
        const QJsonObject row = QJsonDocument::fromJson(R"j({"id": "row-1", "actionType": "DM_REPLY", "status": "PENDING",
            "payload": {"card": {"version": 1, "headline": "Reply to Sam", "bodyKind": "words",
            "fields": [{"key": "body", "kind": "longtext", "value": "See you at six", "slot": "body"}]}}})j")
                                    .object();
        addPendingDetailRows({ row });
        auto page = detail_testing::openDetailPage(QStringLiteral("row-1"), { .size = QSize(900, 700) });
        QVERIFY(page);
        QTRY_VERIFY(page->content() && page->content()->findChild<ApprovalCard*>(QStringLiteral("approval-card-row-1")));
        auto* card = page->content()->findChild<ApprovalCard*>(QStringLiteral("approval-card-row-1"));
        QCOMPARE(page->cardController().card(), static_cast<ApprovalCardHandle*>(card));
        QVERIFY(card->params().onOwnPage);
        page->cardController().setBody(QStringLiteral("See you at seven"));
        QCOMPARE(page->cardController().body(), std::optional<QString>(QStringLiteral("See you at seven")));
    }
};

QUENBY_TEST(ApprovalCardHookTest)

#include "approval_card_hook_test.moc"
