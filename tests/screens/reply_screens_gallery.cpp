#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_reply_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/screens/reply_screens.h"
#include "theme/active_theme.h"

#include <QTest>

// The reply screens in the pending-action page, wide and narrow, against the stand-in's reply rows: reviews
// (posted by the service, by hand, handed back), direct messages (with the conversation, the template
// case), a comment and e-mail replies (open with routing, blocked, sent).
class ReplyScreensGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ReplyScreens::install(); }
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void ReplyScreensGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx;
    fx.storeTokens("access", "refresh", 3600 * 1000);
    clearPendingDetailRows();
    seedMailboxRouting(fx.service, LocalHost::General);
    seedPendingDetail(fx.service, LocalHost::General);
    seedReplyScreens(fx.service, LocalHost::General);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, const QString& id, int width) {
        PendingActionDetailPage page(id);
        QVERIFY(testing_kit::showAt(&page, QSize(width, 1500)));
        QTRY_VERIFY(!page.isLoading() && page.content());
        if (id.startsWith(QLatin1String("rp-email")) && id != QLatin1String(kReplySeedEmailSent))
            QTRY_VERIFY(!fx.service.requestsTo("GET", QStringLiteral("/pending-actions/") + id + QStringLiteral("/sending-mailbox")).isEmpty());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&page, name + suffix);
    };

    struct Shot {
        const char* name;
        const char* id;
    };
    const Shot shots[] = {
        {"reply_review_api", kReplySeedReviewApi},
        {"reply_review_by_hand", kReplySeedReviewByHand},
        {"reply_review_handed_off", kReplySeedReviewHandedOff},
        {"reply_dm", kReplySeedDirectMessage},
        {"reply_dm_template", kReplySeedTemplate},
        {"reply_comment", kReplySeedComment},
        {"reply_email", kReplySeedEmail},
        {"reply_email_blocked", kReplySeedEmailBlocked},
        {"reply_email_sent", kReplySeedEmailSent},
    };
    for (const Shot& shot : shots) {
        shoot(QString::fromLatin1(shot.name) + QStringLiteral("_wide"), QString::fromLatin1(shot.id), 1000);
        shoot(QString::fromLatin1(shot.name) + QStringLiteral("_narrow"), QString::fromLatin1(shot.id), 420);
    }
    clearPendingDetailRows();
}

QUENBY_TEST(ReplyScreensGalleryTest)

#include "reply_screens_gallery.moc"
