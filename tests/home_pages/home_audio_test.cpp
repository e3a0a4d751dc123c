#include "test_registry.h"

#include "home_pages_fixture.h"

#include "services/dashboard/home_tile_requests.h"

// The page's one digest player: which row plays, and what a row that was replaced may still change.
class HomeAudioTest : public QObject {
    Q_OBJECT
private:
    static HomeWidgetPreviewItem row(const QString& id, bool playable = true)
    {
        HomeWidgetPreviewItem item;
        item.id = id;
        item.title = id;
        if (playable)
            item.meta = QJsonObject { { "audioPlayable", true } };
        return item;
    }

    // Starts `id` and waits until its address reached the player; the player's load number.
    static int startAndLoad(HomePagesFixture& h, const QString& id)
    {
        const int before = h.player->lastLoad();
        auto run = h.body()->toggleAudio(row(id));
        if (!QTest::qWaitFor([&] { return h.player->lastLoad() > before; }, 5000))
            return -1;
        return h.player->lastLoad();
    }

private slots:
    void init()
    {
        h_ = std::make_unique<HomePagesFixture>();
        h_->modules = { HomePagesFixture::module("tasks", "Tasks", {}, true) };
        h_->openPage();
        QTRY_VERIFY(h_->body() && h_->player);
    }
    void cleanup() { h_.reset(); }

    void aRowPlaysOnceLoadedAndPausesAndResumes()
    {
        HomePagesFixture& h = *h_;
        const int a = startAndLoad(h, "row-a");
        QVERIFY(a > 0);
        QCOMPARE(h.body()->playingId(), std::optional<QString>("row-a"));
        QVERIFY(h.body()->isAudioLoading());
        QCOMPARE(h.player->loads.last().path(), QStringLiteral("/media/home-digest/row-a.wav"));
        h.player->reportLoaded(a);
        QVERIFY(!h.body()->isAudioLoading());
        QCOMPARE(h.player->plays, 1);
        QVERIFY(h.body()->isPlaying());
        h.player->reportDuration(a, 4000);
        h.player->reportPosition(a, 1500);
        QCOMPARE(h.body()->position().count(), 1500);
        QCOMPARE(h.body()->audioState().duration.count(), 4000);

        auto pause = h.body()->toggleAudio(row("row-a"));
        QCOMPARE(h.player->pauses, 1);
        QVERIFY(!h.body()->isPlaying());
        auto resume = h.body()->toggleAudio(row("row-a"));
        QCOMPARE(h.player->plays, 2);
        QCOMPARE(h.body()->position().count(), 1500);

        h.body()->onAudioSeek(std::chrono::milliseconds(61500));
        QCOMPARE(h.player->seeks, QList<qint64> { 61500 });

        h.player->reportFinished(a);
        QCOMPARE(h.body()->playingId(), std::nullopt);
        QCOMPARE(h.body()->position().count(), 0);
        QVERIFY(!h.body()->isPlaying());
    }

    // Row A, then row B: what A may still report once B took over.
    void aReplacedRowChangesNothing_data()
    {
        QTest::addColumn<QString>("lateEvent");
        QTest::newRow("finished") << "finished";
        QTest::newRow("position") << "position";
        QTest::newRow("duration") << "duration";
        QTest::newRow("playing") << "playing";
        QTest::newRow("loaded") << "loaded";
        QTest::newRow("failed") << "failed";
    }
    void aReplacedRowChangesNothing()
    {
        QFETCH(QString, lateEvent);
        HomePagesFixture& h = *h_;
        const int a = startAndLoad(h, "row-a");
        h.player->reportLoaded(a);
        h.player->reportDuration(a, 9000);
        h.player->reportPosition(a, 3000);
        const int stopsBefore = h.player->stops;

        // B starts: A stops at once, before B's address is even known, and B shows loading from zero.
        auto startB = h.body()->toggleAudio(row("row-b"));
        QCOMPARE(h.player->stops, stopsBefore + 1);
        QVERIFY(!h.player->isPlaying());
        QCOMPARE(h.body()->playingId(), std::optional<QString>("row-b"));
        QCOMPARE(h.body()->position().count(), 0);
        QCOMPARE(h.body()->duration().count(), 0);
        QTRY_VERIFY(h.player->lastLoad() > a);
        const int b = h.player->lastLoad();

        if (lateEvent == "finished")
            h.player->reportFinished(a);
        else if (lateEvent == "position")
            h.player->reportPosition(a, 8000);
        else if (lateEvent == "duration")
            h.player->reportDuration(a, 9000);
        else if (lateEvent == "playing")
            h.player->reportPlaying(a, true);
        else if (lateEvent == "loaded")
            h.player->reportLoaded(a);
        else
            h.player->reportFailed(a);

        QCOMPARE(h.body()->playingId(), std::optional<QString>("row-b"));
        QVERIFY(h.body()->isAudioLoading());
        QVERIFY(!h.body()->isPlaying());
        QCOMPARE(h.body()->position().count(), 0);
        QCOMPARE(h.body()->duration().count(), 0);
        h.player->reportLoaded(b);
        QVERIFY(h.body()->isPlaying());
        QCOMPARE(h.body()->playingId(), std::optional<QString>("row-b"));
    }

    void tapsOnALoadingRowAreIgnored()
    {
        HomePagesFixture& h = *h_;
        const int a = startAndLoad(h, "row-a");
        auto tap = h.body()->toggleAudio(row("row-a"));
        QCOMPARE(h.player->pauses, 0);
        QCOMPARE(h.player->plays, 0);
        QCOMPARE(h.player->lastLoad(), a);
        QVERIFY(h.body()->isAudioLoading());
    }

    void aSecondRowTakingOverWhileTheFirstFetchesWins()
    {
        HomePagesFixture& h = *h_;
        h.fx.service.route("POST", "/digest/:rowId/audio", [&h](const StandInRequest& request, StandInReply& reply) {
            const QString id = request.param("rowId");
            const QString address = h.fx.service.url("/media/home-digest/" + id + ".wav").toString();
            reply.sendLater(id == "row-a" ? 300 : 0, [address](StandInReply& later) {
                later.sendData(QJsonObject { { "audioUrl", address } });
            });
        });
        auto startA = h.body()->toggleAudio(row("row-a"));
        auto startB = h.body()->toggleAudio(row("row-b"));
        QTRY_COMPARE(h.player->loads.size(), 1);
        QTRY_COMPARE(h.fx.service.requestsTo("POST", "/digest/row-a/audio").size(), 1);
        // A's toggle ends once its late answer has come in and been dropped.
        QTRY_VERIFY_WITH_TIMEOUT(startA.isReady(), 5000);
        // A's late address is never loaded.
        QCOMPARE(h.player->loads.size(), 1);
        QCOMPARE(h.player->loads.first().path(), QStringLiteral("/media/home-digest/row-b.wav"));
        QCOMPARE(h.body()->playingId(), std::optional<QString>("row-b"));
    }

    void rowsWithoutAudioOrAddressEndIdle()
    {
        HomePagesFixture& h = *h_;
        auto notPlayable = h.body()->toggleAudio(row("row-x", false));
        QCOMPARE(h.body()->playingId(), std::nullopt);
        QCOMPARE(h.player->stops, 0);

        auto silent = h.body()->toggleAudio(row(QString::fromLatin1(seed_home_desk::kSilentRow)));
        QVERIFY(h.body()->isAudioLoading());
        QTRY_COMPARE(h.body()->playingId(), std::nullopt);
        QVERIFY(!h.body()->isAudioLoading());
        QVERIFY(h.player->loads.isEmpty());
    }

    void theRowIdTravelsAsOneSegment()
    {
        QCOMPARE(HomeTileRequests::digestAudioPath("a/b c"), QStringLiteral("/digest/a%2Fb%20c/audio"));
        QCOMPARE(HomeTileRequests::resyncPath("x/y"), QStringLiteral("/dashboard/widgets/x%2Fy/resync"));
    }

private:
    std::unique_ptr<HomePagesFixture> h_;
};

QUENBY_TEST(HomeAudioTest)

#include "home_audio_test.moc"
