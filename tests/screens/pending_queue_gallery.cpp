#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_pending_queue.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class QueueGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

// The pending-action review list (grouped, with closed rows, the open row and the "Didn't finish" section;
// in selection mode) and the queue view's loading, empty and error states.
class PendingQueueGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void PendingQueueGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx;
    fx.storeTokens("access", "refresh", 3600 * 1000);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, QWidget* content, const std::function<bool()>& ready = {}) {
        QueueGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(0, 24, 0, 0);
        column->addWidget(content);
        QVERIFY(testing_kit::showAt(&ground, QSize(640, 1000)));
        if (ready)
            QTRY_VERIFY(ready());
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QJsonObject> waiting;
    QList<QJsonObject> failed;
    for (const QJsonObject& row : pendingQueueDemoRows(now)) {
        if (row.value("actionType") == QLatin1String("BROADCAST_POST"))
            continue;
        (row.value("status") == QLatin1String("FAILED") ? failed : waiting) << row;
    }
    PendingActionReviewListInputs grouped;
    grouped.rows = waiting;
    grouped.failedRows = failed;
    grouped.groupByNode = true;
    shoot(QStringLiteral("pending_review_list"), new PendingActionReviewList(grouped));

    auto* selecting = new PendingActionReviewList(grouped);
    selecting->toggleSelectionMode();
    selecting->toggleSelected(QStringLiteral("pq-1"));
    shoot(QStringLiteral("pending_review_list_selecting"), selecting);

    fx.service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
    shoot(QStringLiteral("pending_queue_loading"), new PendingQueueView({ .emptyTitle = "All clear" }, &fx.clock));

    fx.service.route("GET", "/pending-actions", [](const StandInRequest& request, StandInReply& reply) { servePendingRows({}, request, reply); });
    auto* empty = new PendingQueueView({ .emptyTitle = "All clear", .emptyBody = "Nothing is waiting for you right now." }, &fx.clock);
    shoot(QStringLiteral("pending_queue_empty"), empty, [empty] { return empty->findChild<QWidget*>(QStringLiteral("queueEmpty")) != nullptr; });

    fx.service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
    auto* error = new PendingQueueView({ .emptyTitle = "All clear" }, &fx.clock);
    shoot(QStringLiteral("pending_queue_error"), error, [error] { return error->findChild<QWidget*>(QStringLiteral("queueError")) != nullptr; });
}

QUENBY_TEST(PendingQueueGalleryTest)

#include "pending_queue_gallery.moc"
