#include "chat_rows_support.h"
#include "event_helpers.h"
#include "routed_app_window.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/router.h"
#include "utils/operator_zone.h"
#include "widgets/chat/resolved_interrupt_bar.h"

#include <QLabel>
#include <QTest>

// The bar of a request that is over: outcome look, summary, details, entity rows, retry.
class ResolvedBarTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void outcomeLook_data();
    void outcomeLook();
    void summary_data();
    void summary();
    void endedByLine_data();
    void endedByLine();
    void dateText_data();
    void dateText();
    void entityRows();
    void expiredBarOpensWithItsOwnLineOnly();
    void quoteSkipsReminders();
    void retryOnlyForRetryableFailuresAndCallsTheSurface();
    void studioLinkWithoutManuscriptGoesToProjects();
};

void ResolvedBarTest::init()
{
    ActiveTheme::instance().setDark(false, false);
    OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
}

void ResolvedBarTest::cleanup()
{
    ResolvedBarHooks::instance() = ResolvedBarHooks {};
}

void ResolvedBarTest::outcomeLook_data()
{
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<int>("ink");
    QTest::addColumn<bool>("emphasised");
    using Ink = ResolvedBarLook::Ink;
    QTest::newRow("none, expired status") << R"({"interruptStatus":"EXPIRED"})" << "Expired" << 0xE087 << int(Ink::secondary) << false;
    QTest::newRow("none, other status") << R"({"interruptStatus":"DONE"})" << "Resolved" << 0xE06C << int(Ink::secondary) << false;
    QTest::newRow("unknown outcome") << R"({"interruptStatus":"RESOLVED","resolutionKind":"vanished"})" << "Resolved" << 0xE06C
                                     << int(Ink::secondary) << false;
    QTest::newRow("answered") << R"({"resolutionKind":"answered"})" << "Answered" << 0xE06C << int(Ink::primary) << false;
    QTest::newRow("skipped") << R"({"resolutionKind":"skipped"})" << "Skipped" << 0xE160 << int(Ink::secondary) << false;
    QTest::newRow("approved") << R"({"resolutionKind":"approved","resolutionPayload":{"failed":[]}})" << "Approved" << 0xE06C
                              << int(Ink::primary) << false;
    QTest::newRow("approved with a failed item")
        << R"({"resolutionKind":"approved","resolutionPayload":{"failed":[{"label":"Post"},"junk"]}})" << "Partly done" << 0xE193
        << int(Ink::warning) << true;
    QTest::newRow("approved, failed not a list") << R"({"resolutionKind":"approved","resolutionPayload":{"failed":"x"}})"
                                                 << "Approved" << 0xE06C << int(Ink::primary) << false;
    QTest::newRow("declined") << R"({"resolutionKind":"declined"})" << "Declined" << 0xE1B2 << int(Ink::secondary) << false;
    QTest::newRow("acknowledged") << R"({"resolutionKind":"acknowledged"})" << "Done" << 0xE06C << int(Ink::secondary) << false;
    QTest::newRow("refined") << R"({"resolutionKind":"refined"})" << "Refined" << 0xE1F9 << int(Ink::secondary) << false;
    QTest::newRow("finalized") << R"({"resolutionKind":"finalized"})" << "Finalized" << 0xE06C << int(Ink::primary) << false;
    QTest::newRow("refining") << R"({"resolutionKind":"refining"})" << "Refining" << 0xE1F9 << int(Ink::warning) << false;
    QTest::newRow("expired") << R"({"resolutionKind":"expired"})" << "Expired" << 0xE087 << int(Ink::secondary) << false;
    QTest::newRow("superseded") << R"({"resolutionKind":"superseded"})" << "No longer needed" << 0xE087 << int(Ink::secondary)
                                << false;
    QTest::newRow("blocked for an answer") << R"({"resolutionKind":"blocked","resolutionPayload":{"reason":"needs_answer"}})"
                                           << "Paused for your answer" << 0xE087 << int(Ink::secondary) << false;
    QTest::newRow("blocked otherwise") << R"({"resolutionKind":"blocked"})" << "Couldn't go ahead" << 0xE051
                                       << int(Ink::secondary) << false;
    QTest::newRow("failed") << R"({"resolutionKind":"failed"})" << "Couldn't finish" << 0xE077 << int(Ink::error) << true;
}

void ResolvedBarTest::outcomeLook()
{
    QFETCH(QString, meta);
    QFETCH(QString, label);
    QFETCH(int, glyph);
    QFETCH(int, ink);
    QFETCH(bool, emphasised);
    const ResolvedBarLook look = resolvedBarLook(chat_rows_test::interrupt(QString(), meta.toUtf8().constData()));
    QCOMPARE(look.label, label);
    QCOMPARE(int(look.glyph.unicode()), glyph);
    QCOMPARE(int(look.ink), ink);
    QCOMPARE(look.emphasised, emphasised);
}

void ResolvedBarTest::summary_data()
{
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("expected"); // "-" for none
    QTest::newRow("failed with a reason") << R"({"resolutionKind":"failed","resolutionPayload":{"reason":"  Token expired "}})"
                                          << "Token expired";
    QTest::newRow("failed without a reason") << R"({"resolutionKind":"failed","resolutionPayload":{"reason":"  "}})"
                                             << "Something went wrong on my side.";
    QTest::newRow("failed, payload not a map") << R"({"resolutionKind":"failed","resolutionPayload":"oops"})"
                                               << "Something went wrong on my side.";
    QTest::newRow("approved with two failed items")
        << R"({"resolutionKind":"approved","resolutionPayload":{"failed":[{"label":" Post A ","reason":"Rate limit"},{"reason":""}]}})"
        << "Post A didn't save: Rate limit\nOne item didn't save";
    QTest::newRow("strategy refining note")
        << R"({"payloadKind":"strategy-draft-v2","resolutionKind":"refining","resolutionPayload":{"refinementNote":" shorter "}})"
        << "\"shorter\"";
    QTest::newRow("strategy refining, blank note")
        << R"({"payloadKind":"strategy-draft-v1","resolutionKind":"refining","resolutionPayload":{"refinementNote":" "}})" << "-";
    QTest::newRow("ask receipt that only says Answered")
        << R"({"payloadKind":"ask-v2","resolutionKind":"answered","resolutionPayload":{"answers":{}},"hook":"Answered"})" << "-";
    QTest::newRow("ask receipt") << R"({"payloadKind":"ask-v2","resolutionKind":"answered","resolutionPayload":{},"hook":"You approved"})"
                                 << "You approved";
    QTest::newRow("question summary") << R"({"payloadKind":"question-card-v1","resolutionKind":"answered","resolutionPayload":{},"hook":"Tuesday"})"
                                      << "Tuesday";
    QTest::newRow("answered ask, payload not a map") << R"({"payloadKind":"ask-v2","resolutionKind":"answered","hook":"x"})" << "-";
    QTest::newRow("declined: nothing") << R"({"resolutionKind":"declined"})" << "-";
}

void ResolvedBarTest::summary()
{
    QFETCH(QString, meta);
    QFETCH(QString, expected);
    const Message message = chat_rows_test::interrupt(QString(), meta.toUtf8().constData());
    ResolvedBarHooks hooks;
    hooks.askSummary = [](const Message& m, const QJsonObject&) -> std::optional<QString> {
        return m.meta(QStringLiteral("hook")).toString();
    };
    hooks.questionSummary = hooks.askSummary;
    const auto summary = resolvedBarSummary(message, hooks);
    if (expected == QLatin1String("-"))
        QVERIFY2(!summary, qPrintable(summary.value_or(QString())));
    else
        QCOMPARE(summary.value_or(QStringLiteral("<none>")), expected);
}

void ResolvedBarTest::endedByLine_data()
{
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("expected");
    QTest::newRow("expired and superseded") << R"({"interruptStatus":"EXPIRED","resolutionKind":"superseded","resolvedBy":"Ann"})" << "-";
    QTest::newRow("failed: the owner approved") << R"({"resolutionKind":"failed","resolvedBy":"Ann"})" << "Approved by Ann";
    QTest::newRow("partly done") << R"({"resolutionKind":"approved","resolvedBy":"Ann","resolutionPayload":{"failed":[{}]}})"
                                 << "Approved by Ann";
    QTest::newRow("answered") << R"({"resolutionKind":"answered","resolvedBy":"Ann"})" << "Answered by Ann";
    QTest::newRow("no outcome") << R"({"interruptStatus":"RESOLVED","resolvedBy":"Ann"})" << "Resolved by Ann";
    QTest::newRow("refining is not the owner's") << R"({"resolutionKind":"refining","resolvedBy":"Ann"})" << "-";
    QTest::newRow("blocked is not the owner's") << R"({"resolutionKind":"blocked","resolvedBy":"Ann"})" << "-";
    QTest::newRow("nobody named") << R"({"resolutionKind":"answered"})" << "-";
}

void ResolvedBarTest::endedByLine()
{
    QFETCH(QString, meta);
    QFETCH(QString, expected);
    const auto line = resolvedEndedByLine(chat_rows_test::interrupt(QString(), meta.toUtf8().constData()));
    QCOMPARE(line.value_or(QStringLiteral("-")), expected);
}

void ResolvedBarTest::dateText_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << "2026-03-05T15:07:00Z" << "UTC" << "5 Mar 2026 at 3:07 PM";
    QTest::newRow("just after midnight") << "2026-12-01T00:05:30.120Z" << "UTC" << "1 Dec 2026 at 12:05 AM";
    QTest::newRow("noon") << "2026-07-14T12:00:00Z" << "UTC" << "14 Jul 2026 at 12:00 PM";
    QTest::newRow("operator zone") << "2026-03-05T23:30:00Z" << "Asia/Kolkata" << "6 Mar 2026 at 5:00 AM";
    QTest::newRow("not a date") << "yesterday" << "UTC" << "";
}

void ResolvedBarTest::dateText()
{
    QFETCH(QString, iso);
    QFETCH(QString, zone);
    QFETCH(QString, expected);
    OperatorZone::instance().applySession(zone, true);
    QCOMPARE(resolvedBarDate(iso), expected);
}

void ResolvedBarTest::entityRows()
{
    using Kind = ResolvedEntityRow::Kind;
    const auto rows = [](const char* meta) { return resolvedEntityRows(chat_rows_test::interrupt(QString(), meta)); };

    const auto goals = rows(R"({"payloadKind":"goal-proposal-v1","resolvedEntityNames":["Grow","", 7,"Hire"]})");
    QVERIFY(goals);
    QCOMPARE(goals->size(), 3);
    QCOMPARE(goals->at(0), (ResolvedEntityRow { "Grow", Kind::link, "Open in Goals", "/goals", std::nullopt }));

    const auto chooseDefault = rows(R"({"payloadKind":"connection-prerequisite-v1","payload":{"action":" choose_default "},"resolvedEntityNames":["Mail"]})");
    QCOMPARE(chooseDefault->at(0).text, QStringLiteral("Done"));
    const auto connect = rows(R"({"payloadKind":"connection-prerequisite-v1","payload":"x","resolvedEntityNames":["Mail"]})");
    QCOMPARE(connect->at(0).text, QStringLiteral("Connected"));

    const auto idsOnly = rows(R"({"payloadKind":"widget-proposal-v1","resolvedEntityIds":["w1"],"resolvedEntityNames":[]})");
    QVERIFY(idsOnly);
    QVERIFY(idsOnly->isEmpty()); // the gap alone

    QVERIFY(!rows(R"({"payloadKind":"image-proposal-v1","resolvedEntityNames":["x"]})")); // known kind, no rows
    QVERIFY(!rows(R"({"payloadKind":"mystery-v9","resolvedEntityNames":["x"]})"));
    QVERIFY(!rows(R"({"payloadKind":"goal-proposal-v1","resolvedEntityNames":[1,2]})"));

    const auto stories = rows(R"({"payloadKind":"story-project-proposal-v1","resolvedEntityIds":["p1"],"resolvedEntityNames":["Saga","Sequel"]})");
    QCOMPARE(stories->at(0).projectId, std::optional<QString>(QStringLiteral("p1")));
    QCOMPARE(stories->at(1).projectId, std::nullopt);
    QCOMPARE(stories->at(1).kind, Kind::studio);

    const auto manuscript = rows(R"({"payloadKind":"manuscript-edit-proposal-v1","resolvedEntityNames":["Chapter 2"]})");
    QCOMPARE(manuscript->at(0).text, QStringLiteral("Updated \"Chapter 2\""));
}

void ResolvedBarTest::expiredBarOpensWithItsOwnLineOnly()
{
    testing_kit::FakeMotion motion;
    ResolvedInterruptBar bar(chat_rows_test::interrupt(QStringLiteral("Approve the post?"),
        R"({"interruptStatus":"EXPIRED","resolutionKind":"superseded","resolvedBy":"Ann","resolvedAt":"2026-03-05T15:07:00Z"})"));
    QVERIFY(testing_kit::showAt(&bar, QSize(500, 300)));
    QVERIFY(!bar.isOpen());
    QCOMPARE(bar.reveal(), 0.0);
    auto* header = bar.findChild<PressableWidget*>(QStringLiteral("resolvedBarHeader"));
    QCOMPARE(header->accessibleName(), QStringLiteral("No longer needed"));

    testing_kit::pressKey(header, Qt::Key_Space);
    QVERIFY(bar.isOpen());
    motion.advance(90);
    QVERIFY(bar.reveal() > 0 && bar.reveal() < 1);
    motion.settle();
    QCOMPARE(bar.reveal(), 1.0);
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("resolvedExpiredLine"))->text(),
             QStringLiteral("Closed because the conversation had moved on"));
    QVERIFY(!bar.findChild<QLabel*>(QStringLiteral("resolvedByLine")));
    QVERIFY(!bar.findChild<QLabel*>(QStringLiteral("resolvedAtLine")));
    QVERIFY(bar.findChild<QWidget*>(QStringLiteral("resolvedQuote")));

    testing_kit::click(header);
    motion.settle();
    QCOMPARE(bar.reveal(), 0.0);
}

void ResolvedBarTest::quoteSkipsReminders()
{
    QVERIFY(!resolvedQuote(chat_rows_test::interrupt(QStringLiteral("⏰ Reminder: call Sam"), "{}")));
    QVERIFY(!resolvedQuote(chat_rows_test::interrupt(QString(), "{}")));
    QCOMPARE(resolvedQuote(chat_rows_test::interrupt(QStringLiteral("Send it?"), "{}")), std::optional<QString>(QStringLiteral("Send it?")));

    // Summaries of emphasised outcomes are upright, others italic; an unparsable time leaves an empty line.
    ResolvedInterruptBar failed(chat_rows_test::interrupt(QString(),
        R"({"resolutionKind":"failed","resolvedAt":"not a time","resolvedBy":"Ann"})"));
    failed.setOpen(true);
    QVERIFY(!failed.findChild<QLabel*>(QStringLiteral("resolvedSummary"))->font().italic());
    QCOMPARE(failed.findChild<QLabel*>(QStringLiteral("resolvedAtLine"))->text(), QString());
    ResolvedInterruptBar refining(chat_rows_test::interrupt(QString(),
        R"({"payloadKind":"strategy-draft-v1","resolutionKind":"refining","resolutionPayload":{"refinementNote":"warmer"},"resolvedBy":"Ann"})"));
    QVERIFY(refining.findChild<QLabel*>(QStringLiteral("resolvedSummary"))->font().italic());
    QVERIFY(!refining.findChild<QLabel*>(QStringLiteral("resolvedByLine")));
}

void ResolvedBarTest::retryOnlyForRetryableFailuresAndCallsTheSurface()
{
    QStringList retried;
    ResolvedBarHost host;
    host.sendRetryResponse = [&retried](const QString& id) { retried << id; };
    const char* retryable = R"({"interruptStatus":"RESOLVED","resolutionKind":"failed","interruptId":"int-7","resolutionPayload":{"canRetry":true}})";
    QVERIFY(resolvedCanRetry(chat_rows_test::interrupt(QString(), retryable)));
    QVERIFY(!resolvedCanRetry(chat_rows_test::interrupt(QString(),
        R"({"interruptStatus":"EXPIRED","resolutionKind":"failed","interruptId":"int-7","resolutionPayload":{"canRetry":true}})")));
    QVERIFY(!resolvedCanRetry(chat_rows_test::interrupt(QString(),
        R"({"interruptStatus":"RESOLVED","resolutionKind":"failed","interruptId":"int-7","resolutionPayload":{"canRetry":"yes"}})")));
    QVERIFY(!resolvedCanRetry(chat_rows_test::interrupt(QString(),
        R"({"interruptStatus":"RESOLVED","resolutionKind":"failed","resolutionPayload":{"canRetry":true}})")));

    ResolvedInterruptBar bar(chat_rows_test::interrupt(QString(), retryable), host);
    QVERIFY(testing_kit::showAt(&bar, QSize(500, 200)));
    QVERIFY(bar.retryButton());
    auto* retryText = bar.retryButton()->findChild<QLabel*>();
    QCOMPARE(retryText->text(), QStringLiteral("Try again"));
    QCOMPARE(retryText->palette().color(QPalette::WindowText), AppTheme::accent());
    QVERIFY(testing_kit::countPixels(bar.retryButton(), AppTheme::accent(), 40) > 10);
    testing_kit::pressKey(bar.retryButton(), Qt::Key_Return);
    QCOMPARE(retried, QStringList { QStringLiteral("int-7") });

    ResolvedInterruptBar declined(chat_rows_test::interrupt(QString(), R"({"resolutionKind":"declined"})"), host);
    QVERIFY(!declined.retryButton());
}

void ResolvedBarTest::studioLinkWithoutManuscriptGoesToProjects()
{
    QWidget window;
    RouterConfig config;
    config.initialLocation = QStringLiteral("/chat");
    config.routes = locationPages({ "/chat", "/projects", "/documents/manuscript/:id/editor" });
    Router* router = showRoutes(window, std::move(config), QSize(900, 600));
    QStringList asked;
    ResolvedBarHooks::instance().fetchProject = [&asked](QString id) -> QCoro::Task<std::optional<StudioProjectInfo>> {
        asked << id;
        co_return StudioProjectInfo { false, std::nullopt };
    };
    auto* bar = new ResolvedInterruptBar(chat_rows_test::interrupt(QString(),
        R"({"payloadKind":"story-project-proposal-v1","resolutionKind":"approved","resolvedEntityIds":["p/1"],"resolvedEntityNames":["Saga"]})"),
        {}, &window);
    bar->setOpen(true);
    bar->show();
    QVERIFY(testing_kit::drainEvents());
    auto* link = bar->findChild<PressableWidget*>(QStringLiteral("resolvedEntityLink"));
    QVERIFY(link);
    link->click();
    QTRY_COMPARE(router->location().value(), QStringLiteral("/projects"));
    QCOMPARE(asked, QStringList { QStringLiteral("p/1") });

    // With a manuscript the editor opens, its id one path segment.
    ResolvedBarHooks::instance().fetchProject = [](QString) -> QCoro::Task<std::optional<StudioProjectInfo>> {
        co_return StudioProjectInfo { true, QStringLiteral("up/9") };
    };
    router->go(QStringLiteral("/chat"));
    link->click();
    QTRY_COMPARE(router->location().value(), QStringLiteral("/documents/manuscript/up%2F9/editor"));
}

QUENBY_TEST(ResolvedBarTest)

#include "resolved_bar_test.moc"
