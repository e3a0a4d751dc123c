#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_broadcast_screens.h"
#include "seed_pending_detail.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/screens/broadcast_screen_parts.h"
#include "pages/pending_action/screens/broadcast_screens.h"
#include "theme/active_theme.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/media/network_picture.h"

#include <QTest>

#include <memory>

// The broadcast post screen (hand-posted with pictures, videos and documents; posted by the service with
// the reconnect hint; settled) and the multi-recipient screen (with a choice, its confirmation above 20,
// settled), wide and narrow, in both themes.
class BroadcastScreensGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installBroadcastScreens(); }
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void BroadcastScreensGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx;
    fx.storeTokens("access", "refresh", 3600 * 1000);
    clearPendingDetailRows();
    seedPendingDetail(fx.service, LocalHost::General);
    seedBroadcastScreenRoutes(fx.service);
    QList<QJsonObject> rows = broadcastSeedDemoRows(fx.service.url().toString());
    QJsonObject settled = rows.first();
    settled.insert("id", "bc-settled");
    settled.insert("status", "EXECUTED");
    rows << settled;
    QJsonObject partly = rows.at(2);
    partly.insert("id", "rp-partly");
    QJsonObject payload = partly.value("payload").toObject();
    QJsonArray recipients = payload.value("recipients").toArray();
    for (int i : { 0, 1 }) {
        QJsonObject recipient = recipients.at(i).toObject();
        recipient.insert("approved", true);
        recipients[i] = recipient;
    }
    payload.insert("recipients", recipients);
    partly.insert("payload", payload);
    rows << partly;
    broadcastSeedPutRows(rows);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& id, const QString& name, QSize size, const std::function<void(PendingActionDetailPage&)>& act = {}) {
        PendingActionDetailPage page(id);
        QVERIFY(testing_kit::showAt(&page, size));
        QVERIFY(QTest::qWaitFor([&] { return !page.isLoading(); }, 5000));
        QVERIFY(testing_kit::drainEvents());
        for (NetworkPicture* picture : page.findChildren<NetworkPicture*>())
            QTRY_VERIFY(picture->state() != NetworkPictureState::loading);
        if (act)
            act(page);
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&page, name + suffix);
    };

    shoot("bc-manual", "broadcast_manual_wide", QSize(900, 1250));
    shoot("bc-manual", "broadcast_manual_narrow", QSize(420, 1450));
    shoot("bc-api", "broadcast_api_wide", QSize(900, 640));
    shoot("bc-settled", "broadcast_settled_narrow", QSize(420, 1000));
    const auto choose = [](PendingActionDetailPage& page) {
        const QList<RecipientCheckboxRow*> rows = page.findChildren<RecipientCheckboxRow*>();
        testing_kit::click(rows.at(3));
        testing_kit::click(rows.at(5));
    };
    shoot("rp-partly", "recipients_wide", QSize(900, 2150), choose);
    shoot("rp-partly", "recipients_narrow", QSize(420, 2550), choose);
    shoot("rp-21", "recipients_confirm", QSize(900, 700), [](PendingActionDetailPage& page) {
        testing_kit::click(page.findChild<QWidget*>(QStringLiteral("approveAllButton")));
        QTRY_VERIFY(page.findChild<ElegantConfirmDialog*>());
    });
    shoot("rp-settled", "recipients_settled", QSize(900, 600));
}

QUENBY_TEST(BroadcastScreensGalleryTest)

#include "broadcast_screens_gallery.moc"
