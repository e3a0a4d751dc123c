#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_campaign_review.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/campaign_review/saga_review_grid_artifact.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/artifact_panel/artifact_panel_host.h"
#include "widgets/campaign_review/campaign_review_install.h"
#include "widgets/campaign_review/saga_review_grid_view.h"
#include "widgets/campaign_review/saga_review_row_tile.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class CampaignReviewGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

// The artifact panel, 560 wide, at the right of a ground 760 wide, opened on a campaign review.
struct CampaignReviewGalleryStage {
    ArtifactPanelController controller;
    CampaignReviewGalleryGround ground;
    ArtifactPanelHost* host = nullptr;
};

void campaignReviewGalleryOpen(CampaignReviewGalleryStage& stage, Clock* clock, int height, const QString& sagaId)
{
    stage.controller.setClock(clock);
    auto* row = new QHBoxLayout(&stage.ground);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    stage.host = new ArtifactPanelHost(560);
    stage.host->setController(&stage.controller);
    stage.host->setFixedWidth(560);
    row->addWidget(stage.host);
    QVERIFY(testing_kit::showAt(&stage.ground, QSize(760, height)));
    stage.controller.openSagaReview("c1", "i1", sagaId, "Spring sale launch");
    QVERIFY(testing_kit::drainEvents());
}

} // namespace

// The campaign review in the artifact panel: the page with a selection and the redraft field open, an
// opened post with its fields and media, the big voice section's banner and brief, a finished campaign,
// the first load and its failure; both themes.
class CampaignReviewGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installCampaignReview(); }
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void CampaignReviewGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx;
    fx.storeTokens("access", "refresh", 3600 * 1000);
    campaignReviewSeedClear();
    seedCampaignReviewRoutes(fx.service);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    QJsonObject demo = campaignReviewSeedDemo("demo");
    {
        QJsonArray sections = demo.value("sections").toArray();
        QJsonObject email = sections.at(0).toObject();
        QJsonArray rows = email.value("rows").toArray();
        QJsonObject sent = rows.at(2).toObject();
        sent.insert("status", "COMPLETED");
        sent.insert("result", QJsonObject { { "delivered", true } });
        rows[2] = sent;
        email.insert("rows", rows);
        sections[0] = email;
        demo.insert("sections", sections);
        QJsonObject saga = demo.value("saga").toObject();
        saga.insert("releasedCount", 1);
        demo.insert("saga", saga);
    }
    campaignReviewSeedPut("demo", demo);

    const auto shoot = [&](const QString& sagaId, const QString& name, const std::function<void(SagaReviewGridView&)>& act = {}) {
        CampaignReviewGalleryStage stage;
        campaignReviewGalleryOpen(stage, &fx.clock, 900, sagaId);
        if (QTest::currentTestFailed())
            return;
        auto* view = stage.host->findChild<SagaReviewGridView*>();
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([&] { return !view->artifact()->isLoading(); }, 5000));
        QVERIFY(testing_kit::drainEvents());
        if (act)
            act(*view);
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&stage.ground, name + suffix);
    };

    shoot("demo", "campaign_review_selected", [](SagaReviewGridView& view) {
        view.artifact()->toggleSelected("email-1");
        view.artifact()->toggleSelected("call-1");
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(testing_kit::clickChild(&view, "sagaReviewReworkToggle"));
        view.reworkText()->setText("Mention the free parking");
    });
    shoot("demo", "campaign_review_opened_post", [](SagaReviewGridView& view) {
        for (const QString& postId : { "email-1", "email-2", "email-3" })
            if (auto* tile = view.findChild<SagaReviewRowTile*>("sagaReviewRow_" + postId))
                tile->setExpanded(true);
    });
    shoot("demo", "campaign_review_calls", [](SagaReviewGridView& view) {
        QVERIFY(testing_kit::drainEvents());
        auto* scroll = view.findChild<QScrollArea*>("sagaReviewScroll");
        auto* block = view.sectionBlocks().value(1);
        if (scroll && block)
            scroll->verticalScrollBar()->setValue(block->y());
    });
    QJsonObject finished = campaignReviewSeedDemo("finished");
    {
        QJsonObject saga = finished.value("saga").toObject();
        saga.insert("status", "COMPLETED");
        saga.insert("releasedCount", 27);
        finished.insert("saga", saga);
        finished.insert("sections", QJsonArray { finished.value("sections").toArray().at(0) });
    }
    campaignReviewSeedPut("finished", finished);
    shoot("finished", "campaign_review_finished");
    campaignReviewSeedFailNext("broken");
    shoot("broken", "campaign_review_failed");
    fx.service.route("GET", "/broadcast/saga/slow/review", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
    {
        CampaignReviewGalleryStage stage;
        campaignReviewGalleryOpen(stage, &fx.clock, 600, "slow");
        if (QTest::currentTestFailed())
            return;
        motion.settle();
        testing_kit::saveShot(&stage.ground, "campaign_review_loading" + suffix);
    }
}

QUENBY_TEST(CampaignReviewGalleryTest)
#include "campaign_review_gallery.moc"
