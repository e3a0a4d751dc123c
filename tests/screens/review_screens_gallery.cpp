#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/active_theme.h"
#include "widgets/home/home_context_bridge.h"

#include <QTest>

// The calendar, ad-budget and review-request screens inside the detail page, wide and narrow, for the
// workspace's owner (who decides calendar actions).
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
    ApiSessionFixture fx(false);
    fx.storeTokens("access", "refresh", 3600 * 1000);
    seedLocalService(fx.service, LocalHost::General);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    for (const QJsonObject& row : reviewScreensDemoRows()) {
        const QString id = row.value("id").toString();
        for (const int width : { 1100, 420 }) {
            HomeContextData owner;
            owner.hasOwnWorkspace = true;
            HomeContextBridge bridge(owner);
            auto* page = new PendingActionDetailPage(id);
            bridge.setChild(page);
            QVERIFY(testing_kit::showAt(&bridge, QSize(width, 1100)));
            QTRY_VERIFY(!page->isLoading() && !page->loadError());
            motion.settle();
            QVERIFY(testing_kit::drainEvents());
            motion.settle();
            testing_kit::saveShot(&bridge, QStringLiteral("review_") + QString(id).mid(3).replace('-', '_') + (width < 600 ? "_narrow" : "_wide") + suffix);
        }
    }
}

QUENBY_TEST(ReviewScreensGalleryTest)

#include "review_screens_gallery.moc"
