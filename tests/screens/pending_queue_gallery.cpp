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

    const auto shoot = [&](const QString& name, QWidget* content, const std::function<bool()>& ready = {}, QSize size = QSize(640, 1000)) {
        QueueGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(0, 24, 0, 0);
        column->addWidget(content);
        QVERIFY(testing_kit::showAt(&ground, size));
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

    // Wide: the group actions sit beside the titles; a server group offer brings the bulk bar.
    QList<QJsonObject> wide = waiting;
    for (int i = 1; i <= 4; ++i)
        wide << QJsonObject { { "id", QStringLiteral("pq-w%1").arg(i) }, { "actionType", "EMAIL_REPLY" }, { "status", "PENDING" },
            { "createdAt", now.addSecs(-3600 * (i + 2)).toString(Qt::ISODate) }, { "line", QStringLiteral("Confirm order #10%1 shipped").arg(i) },
            { "node", "shop.orders" }, { "nodeLabel", "Orders" }, { "bulkApprovable", true } };
    for (QJsonObject& row : wide) {
        if (row.value("actionType") == QLatin1String("COMMENT_REPLY")) {
            QJsonObject payload = row.value("payload").toObject();
            payload.insert("pageName", "Corner Bakery");
            payload.insert("parentPostText", "Our spring menu is here:   fresh rhubarb tarts all week");
            payload.insert("parentPostUrl", "https://www.instagram.com/p/spring");
            row.insert("payload", payload);
        }
    }
    PendingActionReviewListInputs offered;
    offered.rows = wide;
    offered.groupByNode = true;
    offered.groupLoaded = true;
    offered.groupApprove = GroupApproveAll { 6, QStringLiteral("Send all"), QStringLiteral("demo-group") };
    shoot(QStringLiteral("pending_review_groups_wide"), new PendingActionReviewList(offered), {}, QSize(1100, 1300));

    auto* folded = new PendingActionReviewList(offered);
    folded->setGroupCollapsed(QStringLiteral("node:shop.orders"), true);
    folded->toggleSelectionMode();
    shoot(QStringLiteral("pending_review_groups_folded_selecting"), folded, {}, QSize(640, 1300));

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
