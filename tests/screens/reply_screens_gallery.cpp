#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "../pending_replies/reply_screen_test_host.h"
#include "seed_reply_screens.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/screens/reply_screens.h"
#include "state/floating_composer_session.h"
#include "theme/active_theme.h"

#include <QHash>
#include <QTest>

// The reply screens of the pending-action page, wide and narrow: reviews (posted by the service, by hand,
// handed back), direct messages (with the conversation, the template case, an editable draft), a comment
// and e-mail replies (open with routing, blocked, sent).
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
    seedMailboxRouting(fx.service, LocalHost::General);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    QHash<QString, QJsonObject> rows;
    for (const QJsonObject& row : replyScreenRows(QDateTime::currentDateTimeUtc()))
        rows.insert(row.value("id").toString(), row);

    const auto shoot = [&](const QString& name, const QString& id, ComposerMode mode, int width) {
        ReplyScreenTestHost host(id);
        host.mode = mode;
        host.show(rows.value(id));
        QVERIFY(testing_kit::showAt(&host, QSize(width, 1500)));
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        if (id.startsWith(QLatin1String("rp-email")))
            QTRY_VERIFY(fx.service.requestsTo("GET", QStringLiteral("/pending-actions/") + id + QStringLiteral("/sending-mailbox")).size() > 0 || id == QLatin1String(kReplySeedEmailSent));
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        host.resize(width, qMax(400, host.sizeHint().height()));
        QVERIFY(testing_kit::drainEvents());
        testing_kit::saveShot(&host, name + suffix);
    };

    struct Shot {
        const char* name;
        const char* id;
        ComposerMode mode;
    };
    const Shot shots[] = {
        {"reply_review_api", kReplySeedReviewApi, ComposerMode::youPlusAiRefine},
        {"reply_review_by_hand", kReplySeedReviewByHand, ComposerMode::youPlusAiRefine},
        {"reply_review_handed_off", kReplySeedReviewHandedOff, ComposerMode::youPlusAiRefine},
        {"reply_dm", kReplySeedDirectMessage, ComposerMode::youPlusAiRefine},
        {"reply_dm_you", kReplySeedDirectMessage, ComposerMode::you},
        {"reply_dm_template", kReplySeedTemplate, ComposerMode::youPlusAiRefine},
        {"reply_comment", kReplySeedComment, ComposerMode::you},
        {"reply_email", kReplySeedEmail, ComposerMode::youPlusAiRefine},
        {"reply_email_blocked", kReplySeedEmailBlocked, ComposerMode::youPlusAiRefine},
        {"reply_email_sent", kReplySeedEmailSent, ComposerMode::youPlusAiRefine},
    };
    for (const Shot& shot : shots) {
        shoot(QString::fromLatin1(shot.name) + QStringLiteral("_wide"), QString::fromLatin1(shot.id), shot.mode, 900);
        shoot(QString::fromLatin1(shot.name) + QStringLiteral("_narrow"), QString::fromLatin1(shot.id), shot.mode, 420);
    }
}

QUENBY_TEST(ReplyScreensGalleryTest)

#include "reply_screens_gallery.moc"
