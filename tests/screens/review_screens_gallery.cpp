#include "../review_screens/review_test_host.h"
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/home/home_context_bridge.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ReviewGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

// The calendar, ad-budget and review-request screens of the pending-action detail page, wide and narrow,
// drawn in a bare frame (the page's own header and decision row are the frame's).
class ReviewScreensGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installReviewScreens(); }
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        clearPendingDetailRows();
    }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ReviewScreensGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx;
    fx.storeTokens("access", "refresh", 3600 * 1000);
    seedLocalService(fx.service, LocalHost::General);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    for (const QJsonObject& row : reviewScreensDemoRows()) {
        const QString id = row.value("id").toString();
        for (const int width : { 900, 420 }) {
            HomeContextData owner;
            owner.hasOwnWorkspace = true;
            ReviewGalleryGround ground;
            auto* column = new QVBoxLayout(&ground);
            column->setContentsMargins(0, 0, 0, 0);
            auto* bridge = new HomeContextBridge(owner);
            auto* host = new ReviewTestHost(id);
            bridge->setChild(host);
            column->addWidget(bridge);
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&ground, QSize(width, 1250)));
            QVERIFY(QCoro::waitFor(host->loadPendingAction(false)));
            motion.settle();
            QVERIFY(testing_kit::drainEvents());
            motion.settle();
            testing_kit::saveShot(&ground, QStringLiteral("review_") + id.mid(3).replace('-', '_') + (width < 600 ? "_narrow" : "_wide") + suffix);
        }
    }
}

QUENBY_TEST(ReviewScreensGalleryTest)

#include "review_screens_gallery.moc"
