#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_decisions.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_detail_page.h"
#include "pages/decisions/decisions_page.h"
#include "theme/active_theme.h"
#include "toolkit/preferences.h"

#include <QTemporaryDir>
#include <QTest>

// Screens of the decisions list (loaded wide and narrow, filtered to one place, failed) in both themes,
// against the stand-in service (written only when QUENBY_SHOTS_DIR is set).
class DecisionsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        Preferences::instance().useFile(QString());
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        QTemporaryDir dir;
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        ActiveTheme::instance().setDark(dark, false);
        const QString theme = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        struct Shot {
            const char* name;
            std::optional<QString> scope;
            QSize size;
            bool fail;
        };
        const Shot shots[] = {
            { "wide", std::nullopt, QSize(1100, 900), false },
            { "narrow", std::nullopt, QSize(420, 800), false },
            { "scoped", QStringLiteral("msg:email-inbox"), QSize(1100, 900), false },
            { "error", std::nullopt, QSize(1100, 900), true },
        };
        for (const Shot& shot : shots) {
            ApiSessionFixture fx(false);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            seed_decisions::serve(fx.service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
            if (shot.fail)
                fx.service.route("GET", "/decisions", [](const StandInRequest&, StandInReply& reply) { reply.sendError(503, QStringLiteral("down")); });
            DecisionsPage page(shot.scope);
            QVERIFY(testing_kit::showAt(&page, shot.size));
            const QString want = shot.fail ? QStringLiteral("error") : QStringLiteral("list");
            QVERIFY(QTest::qWaitFor([&] { return page.stateName() == want && page.facets().has_value(); }, 10000));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("decisions_page_") + QString::fromLatin1(shot.name) + theme);
        }
        // One rule: a placed one wide and narrow, the rule still working out its steps, and a failed read.
        const std::pair<const char*, QString> details[] = { { "wide", QStringLiteral("rule-001") }, { "narrow", QStringLiteral("rule-001") },
                                                            { "pending", QStringLiteral("rule-pending") }, { "error", QStringLiteral("missing") } };
        for (const auto& [name, id] : details) {
            ApiSessionFixture fx(false);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            seed_decisions::serve(fx.service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
            DecisionDetailPage page(id);
            QVERIFY(testing_kit::showAt(&page, QLatin1String(name) == QLatin1String("narrow") ? QSize(420, 800) : QSize(1100, 800)));
            QVERIFY(QTest::qWaitFor([&] { return page.stateName() != QLatin1String("loading"); }, 10000));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("decision_detail_") + QString::fromLatin1(name) + theme);
        }
    }
};

QUENBY_TEST(DecisionsGalleryTest)
#include "decisions_gallery.moc"
