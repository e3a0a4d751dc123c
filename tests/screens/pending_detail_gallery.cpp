#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "theme/active_theme.h"

#include <QTest>

// The pending-action detail page: the four-slot layout of a reply with a card, the plain block of a
// screen not installed (a broadcast post), and the loading and error views, wide and narrow.
class PendingDetailGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        clearPendingDetailRows();
    }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void PendingDetailGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx(false);
    fx.storeTokens("access", "refresh", 3600 * 1000);
    seedPendingDetail(fx.service, LocalHost::General);
    QList<QJsonObject> rows = pendingDetailDemoRows();
    for (QJsonObject& row : rows)
        row.insert("leaderId", "someone-else"); // shown as the server left them: no draft written on opening
    addPendingDetailRows(rows);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, const QString& id, QSize size, const std::function<bool(PendingActionDetailPage&)>& ready) {
        PendingActionDetailPage page(id);
        QVERIFY(testing_kit::showAt(&page, size));
        QTRY_VERIFY(ready(page));
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&page, name + suffix);
    };
    const auto loaded = [](PendingActionDetailPage& page) { return !page.isLoading() && !page.loadError(); };
    for (const auto& [width, tag] : { std::pair { 1100, QStringLiteral("wide") }, std::pair { 420, QStringLiteral("narrow") } }) {
        const QSize size(width, 760);
        shoot(QStringLiteral("pending_detail_four_slots_") + tag, QStringLiteral("pd-dm-card"), size, loaded);
        shoot(QStringLiteral("pending_detail_broadcast_fallback_") + tag, QStringLiteral("pd-broadcast"), size, loaded);
        fx.service.route("GET", "/pending-actions/:id", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        shoot(QStringLiteral("pending_detail_loading_") + tag, QStringLiteral("pd-dm-card"), size, [](PendingActionDetailPage& page) { return page.isLoading(); });
        fx.service.route("GET", "/pending-actions/:id", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        shoot(QStringLiteral("pending_detail_error_") + tag, QStringLiteral("pd-dm-card"), size,
              [](PendingActionDetailPage& page) { return page.loadError().has_value(); });
        seedPendingDetail(fx.service, LocalHost::General);
    }
}

QUENBY_TEST(PendingDetailGalleryTest)

#include "pending_detail_gallery.moc"
