#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "config/brand_config.h"
#include "toolkit/fake_clock.h"
#include "utils/operator_zone.h"
#include "widgets/chat/chat_warning_banner.h"
#include "widgets/chat/context_accordion_parts.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

QJsonObject viewsJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A column holding `view`, shown at a fixed width.
struct ViewsHost {
    QWidget window;
    QVBoxLayout* column;
    explicit ViewsHost(QWidget* view)
    {
        column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(view);
        column->addStretch(1);
    }
};

} // namespace

class ChatWarningBannerTest : public QObject {
    Q_OBJECT
private slots:
    void aNewChatsBannerHidesForGoodAfterThirtySeconds()
    {
        testing_kit::FakeMotion motion;
        auto* banner = new ChatWarningBanner(true, nullptr, &motion.clock());
        ViewsHost host(banner);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 400)));
        QCOMPARE(banner->progress(), 1.0); // no entry animation
        QVERIFY(banner->height() > 40);
        QCOMPARE(banner->accessibleName(), ChatWarningBanner::noticeText());

        motion.advance(ChatWarningBanner::kAutoHideMs - 1);
        QVERIFY(!banner->isDismissed());
        motion.advance(1);
        QVERIFY(banner->isDismissed());
        QVERIFY(banner->progress() > 0); // shrinking and fading over 320 ms
        motion.advance(ChatWarningBanner::kAnimationMs);
        QCOMPARE(banner->progress(), 0.0);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(banner->height(), 0);

        // It does not come back while the view lives.
        banner->setNoticeVisible(false);
        banner->setNoticeVisible(true);
        motion.settle();
        QCOMPARE(banner->progress(), 0.0);
    }

    void anExistingConversationTakesNoSpaceAndArmsNoTimer()
    {
        testing_kit::FakeMotion motion;
        auto* banner = new ChatWarningBanner(false, nullptr, &motion.clock());
        ViewsHost host(banner);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 400)));
        QCOMPARE(banner->height(), 0);
        QVERIFY(!banner->isTimerRunning());
    }

    void turningItOffCancelsTheTimerAndOnAgainStartsAFreshOne()
    {
        testing_kit::FakeMotion motion;
        auto* banner = new ChatWarningBanner(true, nullptr, &motion.clock());
        ViewsHost host(banner);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 400)));
        motion.advance(20'000);
        banner->setNoticeVisible(false);
        QVERIFY(!banner->isTimerRunning());
        motion.advance(ChatWarningBanner::kAnimationMs);
        QCOMPARE(banner->progress(), 0.0);

        motion.advance(20'000);
        banner->setNoticeVisible(true);
        motion.advance(ChatWarningBanner::kAnimationMs);
        QCOMPARE(banner->progress(), 1.0);
        motion.advance(ChatWarningBanner::kAutoHideMs - ChatWarningBanner::kAnimationMs - 1);
        QVERIFY(!banner->isDismissed()); // a fresh 30 s, not what was left of the first
        motion.advance(1);
        QVERIFY(banner->isDismissed());
    }

    void theNoticeNamesTheBrand()
    {
        QCOMPARE(ChatWarningBanner::noticeText(),
            BrandConfig::appName() + QStringLiteral(" AI may make mistakes. Please double-check its output."));
    }
};

class SetupSessionContextAccordionTest : public QObject {
    Q_OBJECT
private slots:
    void labels_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("rowKeys");
        QTest::newRow("plan alone") << R"({"kind": "plan"})" << "Setup · Plan" << QStringList { "Kind", "Origin" };
        QTest::newRow("dashboard with goal")
            << R"({"kind": "plan", "originHint": "dashboard-typed", "context": {"goalName": " Grow revenue "}})"
            << "From dashboard · Plan · Grow revenue" << QStringList { "Kind", "Origin", "Goal" };
        QTest::newRow("edit") << R"({"kind": "plan", "originHint": "edit"})" << "Edit · Plan" << QStringList { "Kind", "Origin" };
        QTest::newRow("new") << R"({"kind": "routine", "originHint": "new"})" << "New · Routine" << QStringList { "Kind", "Origin" };
        QTest::newRow("capitals are unknown") << R"({"kind": "plan", "originHint": "EDIT"})" << "Setup · Plan"
                                              << QStringList { "Kind", "Origin" };
        QTest::newRow("blank goal: left out of the header, kept in the body")
            << R"({"kind": "plan", "context": {"goalName": "   "}})" << "Setup · Plan" << QStringList { "Kind", "Origin", "Goal" };
        QTest::newRow("non-letter kind") << R"({"kind": "3d-print"})" << "Setup · 3d-print" << QStringList { "Kind", "Origin" };
        QTest::newRow("empty kind") << R"({"kind": ""})" << "Setup · Setup" << QStringList { "Kind", "Origin" };
        QTest::newRow("context as a list") << R"({"kind": "plan", "context": ["goalName"]})" << "Setup · Plan"
                                           << QStringList { "Kind", "Origin" };
    }
    void labels()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, summary);
        QFETCH(QStringList, rowKeys);
        const SetupSessionContext context = SetupSessionContext::fromMetadata(viewsJson(metadata.toUtf8()));
        QCOMPARE(SetupSessionContextAccordion::summaryLine(context), summary);
        QStringList keys;
        for (const auto& row : SetupSessionContextAccordion::rows(context))
            keys.append(row.first);
        QCOMPARE(keys, rowKeys);
    }

    void theHeaderTogglesTheBodyFromTheKeyboard()
    {
        auto* accordion = new SetupSessionContextAccordion(
            SetupSessionContext::fromMetadata(viewsJson(R"({"kind": "plan", "context": {"goalName": "Grow"}})")));
        ViewsHost host(accordion);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 300)));
        QVERIFY(!accordion->body()->isVisible());
        QCOMPARE(accordion->header()->accessibleName(), QStringLiteral("Setup · Plan · Grow"));
        QCOMPARE(accordion->header()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

        testing_kit::FakeMotion motion;
        accordion->header()->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(accordion->header(), Qt::Key_Space);
        QVERIFY(accordion->isExpanded());
        QVERIFY(accordion->body()->isVisible()); // at once, not animated
        motion.advance(ContextAccordionHeader::kChevronMs);
        QCOMPARE(accordion->header()->chevron()->currentTurns(), 0.5);

        // New context from a rebuild keeps the flag.
        accordion->setContext(SetupSessionContext::fromMetadata(viewsJson(R"({"kind": "routine"})")));
        QVERIFY(accordion->isExpanded());
        QVERIFY(accordion->body()->isVisible());
        testing_kit::click(accordion->header());
        QVERIFY(!accordion->body()->isVisible());
    }
};

class ScreenSnapshotAccordionTest : public QObject {
    Q_OBJECT
private slots:
    void sourceLabel_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        QTest::newRow("dashboard") << "dashboard" << "dashboard snapshot";
        QTest::newRow("page") << "page" << "the page you were on";
        QTest::newRow("table list") << "inputStreams.list" << "sources snapshot";
        QTest::newRow("table detail") << "contact_lists.detail" << "this contact list";
        QTest::newRow("table floor") << "retail_floor.detail" << "this floor zone";
        QTest::newRow("other detail") << "support_tickets.detail" << "this support ticket";
        QTest::newRow("other list") << "bookings.list" << "bookings snapshot";
        QTest::newRow("other events") << "shop_hours.events" << "shop hours snapshot";
        QTest::newRow("no ending") << "sales-mix" << "sales-mix snapshot";
        QTest::newRow("layout id") << "layout.abc_1" << "layout.abc 1 snapshot";
        QTest::newRow("ending only at the end") << "a.list.b" << "a.list.b snapshot";
    }
    void sourceLabel()
    {
        QFETCH(QString, source);
        QFETCH(QString, label);
        QCOMPARE(ScreenSnapshotText::sourceLabel(source), label);
    }

    void formatTimestamp_data()
    {
        QTest::addColumn<QString>("capturedAt");
        QTest::addColumn<QString>("shown");
        // Now is 2025-03-05 10:00 in Kolkata (04:30 UTC).
        QTest::newRow("empty") << "" << "just now";
        QTest::newRow("unparsable") << "yesterday-ish" << "yesterday-ish";
        QTest::newRow("today in the zone") << "2025-03-04T19:00:00.000Z" << "today, 00:30";
        QTest::newRow("yesterday in the zone") << "2025-03-04T18:29:00Z" << "yesterday, 23:59";
        QTest::newRow("earlier") << "2025-03-03T04:00:00.000Z" << "03 Mar 09:30";
        QTest::newRow("another year") << "2024-12-25T04:30:00.000Z" << "25 Dec 10:00";
    }
    void formatTimestamp()
    {
        QFETCH(QString, capturedAt);
        QFETCH(QString, shown);
        FakeClock clock(QDateTime(QDate(2025, 3, 5), QTime(4, 30), QTimeZone::utc()));
        OperatorZone zone;
        zone.setClock(&clock);
        zone.applySession(QStringLiteral("Asia/Kolkata"), true);
        QCOMPARE(ScreenSnapshotText::formatTimestamp(capturedAt, zone), shown);
    }

    void previewItemTitles_data()
    {
        QTest::addColumn<QString>("envelope");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("rows") << R"({"previewItems": [{"title": " Invoice ", "subtitle": " Acme "}, {"title": "Call"}], "x": "y"})"
                              << QStringList { "Invoice — Acme", "Call" };
        QTest::newRow("blank and unreadable rows skipped")
            << R"({"previewItems": [{"title": "  ", "subtitle": "only"}, {"title": 3}, "x", {"title": "Kept"}]})"
            << QStringList { "Kept" };
        QTest::newRow("all rows skipped: plain entries")
            << R"({"previewItems": [{"title": " ", "subtitle": "s"}], "id": "t1", "title": "Call the supplier"})"
            << QStringList { "Call the supplier" };
        QTest::newRow("entity: first value alone, then key: value")
            << R"({"id": "t1", "status": "PENDING", "title": "Call", "due": null, "tags": ["a"], "owner": {"n": 1}, "note": "  ", "count": 3, "done": false})"
            << QStringList { "3", "done: false", "status: PENDING", "title: Call" };
    }
    void previewItemTitles()
    {
        QFETCH(QString, envelope);
        QFETCH(QStringList, titles);
        QCOMPARE(ScreenSnapshotText::previewItemTitles(viewsJson(envelope.toUtf8())), titles);
    }

    void aPageOnlySnapshotIsOneQuietLine()
    {
        FakeClock clock(QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone::utc()));
        OperatorZone zone;
        zone.setClock(&clock);
        zone.applySession(QStringLiteral("UTC"), true);
        ScreenSnapshot snapshot = ScreenSnapshot::pageOnly(ScreenPageInfo { "/tasks", "  Tasks ", std::nullopt }, clock);
        auto* accordion = new ScreenSnapshotAccordion(snapshot, nullptr, &zone);
        ViewsHost host(accordion);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 300)));
        QVERIFY(accordion->isPageLineOnly());
        QCOMPARE(accordion->header(), nullptr);
        QCOMPARE(accordion->startedFromText(), QStringLiteral("Started from Tasks at today, 09:00"));

        // A blank page title falls back to the source's label.
        ScreenSnapshot tasks { "tasks.list", "", {}, {}, {}, ScreenPageInfo { "/tasks", " ", std::nullopt } };
        tasks.modules.append(ScreenSnapshotModule { "tasks.list", "Tasks", 0, {}, {} });
        QCOMPARE(ScreenSnapshotAccordion(tasks, nullptr, &zone).startedFromText(),
            QStringLiteral("Started from tasks snapshot at just now"));
    }

    void aSnapshotWithoutModulesOrPageSaysNoWidgets()
    {
        OperatorZone zone;
        zone.applySession(QStringLiteral("UTC"), true);
        auto* accordion = new ScreenSnapshotAccordion(ScreenSnapshot { "dashboard", "", {}, {}, {}, {} }, nullptr, &zone);
        ViewsHost host(accordion);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 300)));
        QVERIFY(!accordion->isPageLineOnly());
        QVERIFY(!accordion->body()->isVisible());
        testing_kit::click(accordion->header());
        QVERIFY(accordion->body()->isVisible());
        auto* empty = accordion->findChild<QLabel*>(QStringLiteral("snapshotEmptyText"));
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("No widgets were on screen when this conversation started."));
    }

    void moreThanThreeRowsFoldBehindAToggle()
    {
        OperatorZone zone;
        zone.applySession(QStringLiteral("UTC"), true);
        ScreenSnapshot snapshot { "dashboard", "", {}, {}, {}, {} };
        snapshot.modules.append(ScreenSnapshotModule { "inbox", "Inbox", 7, QStringLiteral("Busy morning"), viewsJson(R"({
            "previewItems": [{"title": "One"}, {"title": "Two"}, {"title": "Three"}, {"title": "Four"}, {"title": "Five"}]})") });
        snapshot.modules.append(ScreenSnapshotModule { "tasks", "Tasks", 1, QStringLiteral("  "), viewsJson(R"({
            "previewItems": [{"title": "A"}, {"title": "B"}, {"title": "C"}]})") });
        auto* accordion = new ScreenSnapshotAccordion(snapshot, nullptr, &zone);
        ViewsHost host(accordion);
        QVERIFY(testing_kit::showAt(&host.window, QSize(480, 600)));
        testing_kit::pressKey(accordion->header(), Qt::Key_Return);
        QVERIFY(accordion->isExpanded());

        const QList<ScreenSnapshotModuleSection*> sections = accordion->sections();
        QCOMPARE(sections.size(), 2);
        ScreenSnapshotModuleSection* inbox = sections[0];
        QCOMPARE(inbox->bulletTexts(), (QStringList { "Busy morning", "One", "Two", "Three" }));
        QVERIFY(inbox->moreToggle());
        QCOMPARE(inbox->moreToggle()->accessibleName(), QStringLiteral("Show 2 more"));
        testing_kit::click(inbox->moreToggle());
        QVERIFY(inbox->moreShown());
        QCOMPARE(inbox->moreToggle()->accessibleName(), QStringLiteral("Hide 2 more"));
        QCOMPARE(inbox->bulletTexts(), (QStringList { "Busy morning", "One", "Two", "Three", "Four", "Five" }));

        // Exactly three rows: three bullets, no toggle; a blank summary is no bullet.
        QCOMPARE(sections[1]->bulletTexts(), (QStringList { "A", "B", "C" }));
        QCOMPARE(sections[1]->moreToggle(), nullptr);
        QCOMPARE(ScreenSnapshotText::itemCount(0), QStringLiteral("0 items"));
        QCOMPARE(ScreenSnapshotText::itemCount(1), QStringLiteral("1 item"));
    }
};

class ScreenContextDeeplinkTest : public QObject {
    Q_OBJECT
private slots:
    void summonOpensANewConversationWithTheDraftAndTheIntent()
    {
        QWidget window;
        QPointer<QWidget> goals;
        const PageBuilder build = [&](const RouteState& state) {
            auto* page = new QWidget;
            if (state.path == u"/goals")
                goals = page;
            return page;
        };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/goals");
        config.routes = { Route::page(QStringLiteral("/goals"), build), Route::page(QStringLiteral("/conversation/:id"), build) };
        auto* router = new Router(config, &window);
        auto* view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        window.resize(320, 240);
        window.show();
        QTRY_VERIFY(goals);

        std::optional<ScreenIntent> askedIntent;
        ScreenContextDeeplinkButton::summon(goals, ScreenContextDeeplinkButton::addGoalText(),
            [&askedIntent](std::optional<ScreenIntent> intent, std::optional<QString> target) {
                askedIntent = intent;
                ScreenSnapshot snapshot { "goals.list", "t", {}, intent, target, {} };
                return std::optional(snapshot);
            });
        QTRY_COMPARE(router->pages().size(), std::size_t(2));
        QCOMPARE(router->currentState().location, QStringLiteral("/conversation/new"));
        QCOMPARE(router->currentState().param("id"), QStringLiteral("new"));
        QCOMPARE(askedIntent, std::optional(ScreenIntent::addGoal));
        const auto* handoff = router->currentState().extraAs<ComposerHandoff>();
        QVERIFY(handoff);
        QCOMPARE(handoff->prefill, std::optional<QString>(QStringLiteral("I'd like to add a goal \u2014 ")));
        QCOMPARE(handoff->snapshot->intent, std::optional(ScreenIntent::addGoal));
        QCOMPARE(handoff->snapshot->targetEntityId, std::nullopt);
        QVERIFY(handoff->attachments.isEmpty());
        QVERIFY(!handoff->reference.has_value());

        // A builder that gives nothing still opens the chat with the draft.
        const ComposerHandoff bare = ScreenContextDeeplinkButton::handoffFor(QStringLiteral("Hi "),
            [](std::optional<ScreenIntent>, std::optional<QString>) { return std::optional<ScreenSnapshot>(); });
        QCOMPARE(bare.snapshot, std::nullopt);
        QCOMPARE(bare.prefill, std::optional<QString>("Hi "));
    }
};

QUENBY_TEST(ChatWarningBannerTest)
QUENBY_TEST(SetupSessionContextAccordionTest)
QUENBY_TEST(ScreenSnapshotAccordionTest)
QUENBY_TEST(ScreenContextDeeplinkTest)

#include "chat_context_views_test.moc"
