#include "api_session_fixture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/action_ref.h"
#include "services/dashboard/card_action_api.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "widgets/home_v2/card_actions.h"
#include "widgets/home_v2/card_menu.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

ActionRef cardActionFrom(const char* json)
{
    const std::optional<ActionRef> action = ActionRef::tryParse(QJsonDocument::fromJson(json).object());
    if (!action)
        qFatal("bad action fixture: %s", json);
    return *action;
}

ActionRef cardActionWrite(const QString& path, const QString& verb = QStringLiteral("send"))
{
    return cardActionFrom(QStringLiteral(R"({"verb":"%1","title":"Send the %1","target":{"kind":"write","op":"POST %2"}})")
                              .arg(verb, path)
                              .toUtf8());
}

QStringList cardActionToasts()
{
    QStringList out;
    for (const auto& item : ToastQueue::instance().items())
        out.append(item->title + QStringLiteral(" | ") + item->message.value_or(QString()));
    return out;
}

} // namespace

class CardActionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    FakeClock toastClock_; // toasts stay queued however slow the run

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        ToastQueue::instance().setClock(&toastClock_);
        ToastQueue::instance().reset();
    }
    void cleanup()
    {
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    void labels_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        const QByteArray thirty(30, 'x');
        const QByteArray thirtyOne(31, 'x');
        QTest::newRow("a route label of 30 characters shows")
            << QByteArray(R"({"verb":"open","label":")" + thirty + R"(","target":{"kind":"route","route":"/a"}})") << QString(thirty);
        QTest::newRow("31 characters: the pair's catalogue label")
            << QByteArray(R"({"verb":"open","label":")" + thirtyOne
                   + R"(","pair":{"verb":"edit","thing":"operator"},"target":{"kind":"route","route":"/a"}})")
            << "Update your profile";
        QTest::newRow("31 characters without a pair: thing and verb")
            << QByteArray(R"({"verb":"notify","thing":"operator","label":")" + thirtyOne + R"(","target":{"kind":"route","route":"/a"}})")
            << "Tell me";
        QTest::newRow("a write ignores its label; verb send reads Send")
            << QByteArray(R"({"verb":"send","label":"Short","target":{"kind":"write","op":"POST /x"}})") << "Send";
        QTest::newRow("a verb outside the catalogue reads Go")
            << QByteArray(R"({"verb":"frobnicate","target":{"kind":"write","op":"POST /x"}})") << "Go";
    }

    void labels()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, label);
        QCOMPARE(cardActionLabel(cardActionFrom(json)), label);
    }

    // While a write runs its row shows the ring and every other button is disabled; success toasts the
    // server's sentence and refreshes the card once.
    void writeRunsOneAtATimeAndRefreshes()
    {
        int received = 0;
        fx_->service.route("POST", "/cards/:id/archive", [&](const StandInRequest&, StandInReply& reply) {
            ++received;
            reply.sendLater(50, [](StandInReply& later) { later.sendData(QJsonObject {}); });
        });
        int refreshes = 0;
        QStringList routes;
        CardActions view({ .actions = { cardActionWrite("/cards/c1/archive"), cardActionWrite("/cards/c2/archive"),
                               cardActionFrom(R"({"verb":"open","target":{"kind":"route","route":"/inbox"}})") },
            .onRefresh = [&] { ++refreshes; },
            .onOpenRoute = [&](const QString& route) { routes.append(route); } });
        QVERIFY(testing_kit::showAt(&view, QSize(420, 200)));
        QCOMPARE(view.rowText(0), QStringLiteral("Send the send"));
        QVERIFY(view.isButtonEnabled(0) && view.isButtonEnabled(1) && view.isButtonEnabled(2));

        testing_kit::click(view.button(0));
        QCOMPARE(view.busyRow(), std::optional<int>(0));
        QVERIFY(!view.button(0));
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("cardActionBusy")));
        QVERIFY(!view.isButtonEnabled(1));
        QVERIFY(!view.isButtonEnabled(2));
        view.run(1); // refused while busy
        QTRY_COMPARE(view.busyRow(), std::nullopt);
        QCOMPARE(received, 1);
        QCOMPARE(refreshes, 1);
        QCOMPARE(cardActionToasts(), QStringList { "Done | Done." });
        QVERIFY(view.isButtonEnabled(1));

        testing_kit::click(view.button(2));
        QCOMPARE(routes, QStringList { "/inbox" });
    }

    void failuresNeverLeaveTheRowBusy_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the server refuses with its sentence") << false << "Couldn't do that | That card is closed.";
        QTest::newRow("an error that is not an HTTP failure") << true
                                                              << "Couldn't do that | That didn't go through. Please try again.";
    }

    void failuresNeverLeaveTheRowBusy()
    {
        QFETCH(bool, throws);
        QFETCH(QString, toast);
        fx_->service.route("POST", "/cards/:id/archive", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(409, QStringLiteral("conflict"), QJsonObject { { "operatorMessage", "That card is closed." } });
        });
        int refreshes = 0;
        CardActionsParams params { .actions = { cardActionWrite("/cards/c1/archive") }, .onRefresh = [&] { ++refreshes; } };
        if (throws) {
            params.perform = [](ActionRefTarget) -> QCoro::Task<CardWriteResult> {
                throw std::runtime_error("decoder blew up");
                co_return CardWriteResult {};
            };
        }
        CardActions view(params);
        QVERIFY(testing_kit::showAt(&view, QSize(420, 80)));
        testing_kit::click(view.button(0));
        QTRY_COMPARE(view.busyRow(), std::nullopt);
        QTRY_VERIFY(cardActionToasts().contains(toast));
        QCOMPARE(refreshes, 0);
        QVERIFY(view.isButtonEnabled(0));
    }

    void buttonsFollowTheirInputs()
    {
        const ActionRef primary = cardActionFrom(R"({"verb":"send","primary":true,"target":{"kind":"write","op":"POST /x"}})");
        const ActionRef route = cardActionFrom(R"({"verb":"open","target":{"kind":"route","route":"/a"}})");
        const ActionRef done = cardActionFrom(
            R"({"verb":"send","handleable":true,"done":{"line":"Sent by Ana"},"target":{"kind":"write","op":"POST /x"}})");

        CardActions allowed({ .actions = { primary, route, done }, .primaryAllowed = true });
        QVERIFY(qobject_cast<ElegantRowAction*>(allowed.button(0))->isFilled());
        // A route without an open-route callback is disabled.
        QVERIFY(!allowed.isButtonEnabled(1));
        // A done row shows the stamp's line and no button.
        QCOMPARE(allowed.rowText(2), QStringLiteral("Sent by Ana"));
        QVERIFY(!allowed.button(2));
        QVERIFY(allowed.findChild<QWidget*>(QStringLiteral("cardActionDone")));

        // A card that shows decisions keeps the primary action quiet.
        CardActions quiet({ .actions = { primary }, .primaryAllowed = false });
        QVERIFY(!qobject_cast<ElegantRowAction*>(quiet.button(0))->isFilled());
    }

    void menuEntries_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<bool>("digest");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("dismiss");
        QTest::addColumn<QStringList>("entries");   // a leading "| " marks a divider above
        QTest::newRow("everything, with a digest")
            << true << true << true << false << true
            << QStringList { "Refresh widget", "| Yesterday", "Last week", "Last month", "| Keep on dashboard", "Dismiss for now",
                   "Remove from dashboard" };
        QTest::newRow("pinned reads Unpin") << true << false << true << true << false
                                            << QStringList { "Refresh widget", "Unpin from dashboard" };
        QTest::newRow("digest without pin: the divider goes above Dismiss for now")
            << false << true << false << false << true
            << QStringList { "Yesterday", "Last week", "Last month", "| Dismiss for now", "Remove from dashboard" };
        QTest::newRow("not dismissible: no dismiss entries") << true << false << false << false << false
                                                             << QStringList { "Refresh widget" };
        QTest::newRow("nothing at all") << false << false << false << false << false << QStringList {};
    }

    void menuEntries()
    {
        QFETCH(bool, refresh);
        QFETCH(bool, digest);
        QFETCH(bool, pin);
        QFETCH(bool, pinned);
        QFETCH(bool, dismiss);
        QFETCH(QStringList, entries);
        CardMenuInputs inputs;
        if (refresh)
            inputs.onRefresh = [] {};
        if (digest)
            inputs.openDigest = [](BriefingTimeWindow) {};
        if (pin)
            inputs.onPin = [] {};
        inputs.pinned = pinned;
        if (dismiss)
            inputs.onDismiss = [](bool) {};
        QStringList got;
        for (const CardMenuEntry& entry : cardMenuEntries(inputs))
            got.append((entry.dividerAbove ? QStringLiteral("| ") : QString()) + entry.label);
        QCOMPARE(got, entries);
        QCOMPARE(CardMoreButton::wanted(inputs), !entries.isEmpty());
        const QList<CardMenuEntry> list = cardMenuEntries(inputs);
        if (!list.isEmpty()) {
            QCOMPARE(list.last().destructive, dismiss);
            QCOMPARE(list.first().glyph, char16_t(refresh ? 0xE145 : digest ? 0xE1F5 : 0xE2B6));
        }
    }

    // Each entry runs its own callback; dismiss tells "for now" from "remove"; the size header reports.
    void menuRunsTheHostsCallbacks()
    {
        QStringList calls;
        CardMenuInputs inputs;
        inputs.size = WidgetTileSize::medium;
        inputs.onSize = [&](WidgetTileSize size) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("size ") + toWire(size));
            if (size == WidgetTileSize::small)
                throw std::runtime_error("config store gone");
            co_return size == WidgetTileSize::large;
        };
        inputs.onRefresh = [&] { calls.append(QStringLiteral("refresh")); };
        inputs.onPin = [&] { calls.append(QStringLiteral("pin")); };
        inputs.onDismiss = [&](bool persistent) { calls.append(persistent ? QStringLiteral("remove") : QStringLiteral("dismiss")); };
        inputs.openDigest = [&](BriefingTimeWindow window) { calls.append(QStringLiteral("digest ") + toWire(window)); };
        CardResize report;
        std::optional<WidgetTileSize> shownSize;
        inputs.sizeHeader = [&](WidgetTileSize current, CardResize onChanged) {
            shownSize = current;
            report = std::move(onChanged);
            return new QLabel(QStringLiteral("Size"));
        };
        const TileAction::Handlers handlers = cardMenuHandlers(inputs);
        for (const CardMenuEntry& entry : cardMenuEntries(inputs))
            entry.action.when(handlers);
        QCOMPARE(calls, (QStringList { "refresh", "digest yesterday", "digest last_week", "digest last_month", "pin", "dismiss",
                            "remove" }));
        QCOMPARE((TileAction { TileActionKind::openDigest, BriefingTimeWindow::lastWeek }),
            (TileAction { TileActionKind::openDigest, BriefingTimeWindow::lastWeek }));
        QVERIFY((TileAction { TileActionKind::openDigest, BriefingTimeWindow::lastWeek })
            != (TileAction { TileActionKind::openDigest, BriefingTimeWindow::lastMonth }));

        QWidget host;
        auto* more = new CardMoreButton(inputs, &host);
        QVERIFY(testing_kit::showAt(&host, QSize(300, 400)));
        QCOMPARE(more->button()->accessibleName(), QStringLiteral("More options"));
        testing_kit::click(more->button());
        QVERIFY(!more->menu().isDismissed());
        QCOMPARE(shownSize, std::optional<WidgetTileSize>(WidgetTileSize::medium));
        calls.clear();
        // The header hears whether the resize went through; an error counts as a failure.
        QCOMPARE(fx_->run(report(WidgetTileSize::large)), true);
        QCOMPARE(fx_->run(report(WidgetTileSize::medium)), false);
        QCOMPARE(fx_->run(report(WidgetTileSize::small)), false);
        QCOMPARE(calls, (QStringList { "size large", "size medium", "size small" }));
        more->menu().dismiss();

        // No callback and no digest: no button.
        CardMoreButton none(CardMenuInputs {});
        QVERIFY(!none.isVisibleTo(&host));
    }
};

QUENBY_TEST(CardActionsTest)
#include "card_actions_test.moc"
