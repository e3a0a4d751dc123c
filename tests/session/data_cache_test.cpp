#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/data_cache.h"
#include "toolkit/completer.h"
#include "toolkit/preferences.h"

#include <QTest>

#include <memory>

// A fetch the test controls: it answers `next` (or fails with `failWith`), optionally only once released.
class CacheTestSource {
public:
    QJsonValue next = QStringLiteral("fresh");
    QString failWith;
    bool held = false;
    int calls = 0;
    Completer<bool> gate;

    DataCache::Fetch fetch()
    {
        return [this] { return answer(); };
    }

private:
    QCoro::Task<CacheFetch> answer()
    {
        ++calls;
        if (held)
            co_await gate.wait();
        if (!failWith.isEmpty())
            co_return CacheFetch::failure(failWith);
        co_return CacheFetch::success(next);
    }
};

class DataCacheTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup() { fx_.reset(); }

    // What an entry of a given age gives, and whether the caller waited for the fetch.
    void answersByAge_data()
    {
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("answered");
        QTest::newRow("299 s old: cached at once") << "\"cached\"" << 299 << false << "cached";
        QTest::newRow("300 s old: waits for the fetch") << "\"cached\"" << 300 << false << "fresh";
        QTest::newRow("forceRefresh always waits") << "\"cached\"" << 0 << true << "fresh";
        QTest::newRow("an entry that does not decode is fetched again") << "{oops" << 0 << false << "fresh";
    }
    void answersByAge()
    {
        QFETCH(QString, storedText);
        QFETCH(int, ageSeconds);
        QFETCH(bool, force);
        QFETCH(QString, answered);
        Preferences::instance().setString(QStringLiteral("k_data"), storedText);
        Preferences::instance().setInt(QStringLiteral("k_data_time"), fx_->clock.now().toSecsSinceEpoch());
        fx_->clock.advance(ageSeconds * 1000LL);
        CacheTestSource source;
        const CacheFetch result = fx_->run(DataCache::getOrFetch(300, source.fetch(), QStringLiteral("k"), force));
        QVERIFY(result.ok);
        QCOMPARE(result.value.toString(), answered);
        // Every call fetches once; the fresh answer is stored either way.
        QCOMPARE(source.calls, 1);
        QCOMPARE(Preferences::instance().string(QStringLiteral("k_data")), QStringLiteral("\"fresh\""));
        QCOMPARE(Preferences::instance().intValue(QStringLiteral("k_data_time")), fx_->clock.now().toSecsSinceEpoch());
    }

    void keepsObjectsAndPassesFetchFailuresOn()
    {
        CacheTestSource source;
        source.next = QJsonObject {{QStringLiteral("n"), 1}};
        const CacheFetch first = fx_->run(DataCache::getOrFetch(300, source.fetch(), QStringLiteral("obj")));
        QCOMPARE(first.value.toObject().value(QStringLiteral("n")).toInt(), 1);

        source.failWith = QStringLiteral("offline");
        const CacheFetch cached = fx_->run(DataCache::getOrFetch(300, source.fetch(), QStringLiteral("obj")));
        QVERIFY(cached.ok);
        QCOMPARE(cached.value.toObject().value(QStringLiteral("n")).toInt(), 1);

        const CacheFetch missing = fx_->run(DataCache::getOrFetch(300, source.fetch(), QStringLiteral("other")));
        QVERIFY(!missing.ok);
        QCOMPARE(missing.error, QStringLiteral("offline"));
        QVERIFY(!Preferences::instance().contains(QStringLiteral("other_data")));
    }

    // A fetch still running when the scope changes hands its answer to the caller but stores nothing.
    void storesNoLateAnswerAfterAScopeChange_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("sign-out during the fetch") << true;
        QTest::newRow("team switch flush during the fetch") << false;
    }
    void storesNoLateAnswerAfterAScopeChange()
    {
        QFETCH(bool, signOut);
        CacheTestSource source;
        source.held = true;
        auto task = DataCache::getOrFetch(300, source.fetch(), QStringLiteral("team_members_raw"));
        if (signOut)
            DataCache::bumpSignOutGeneration();
        else
            DataCache::clearAll();
        source.gate.complete(true);
        const CacheFetch result = QCoro::waitFor(task);
        QCOMPARE(result.value.toString(), QStringLiteral("fresh"));
        QVERIFY(!Preferences::instance().contains(QStringLiteral("team_members_raw_data")));
    }

    void clearsEntriesButNotTheStoredUser()
    {
        Preferences& preferences = Preferences::instance();
        for (const char* key : {"user_data", "a_data", "a_data_time", "orphan_data_time", "team_tasks_1_data",
                                "team_tasks_1_data_time", "team_x", "theme_mode"})
            preferences.setString(QString::fromLatin1(key), QStringLiteral("1"));

        DataCache::clearByPrefix(QStringLiteral("team_tasks_"));
        QVERIFY(!preferences.contains(QStringLiteral("team_tasks_1_data")));
        QVERIFY(!preferences.contains(QStringLiteral("team_tasks_1_data_time")));
        QVERIFY(preferences.contains(QStringLiteral("a_data")));
        DataCache::clearByPrefix(QStringLiteral("u"));
        QVERIFY(preferences.contains(QStringLiteral("user_data")));

        const qint64 generation = DataCache::signOutGeneration();
        DataCache::clearAll();
        QCOMPARE(DataCache::signOutGeneration(), generation + 1);
        const QStringList left = preferences.keys();
        QCOMPARE(QSet<QString>(left.begin(), left.end()),
                 (QSet<QString> {QStringLiteral("user_data"), QStringLiteral("team_x"), QStringLiteral("theme_mode")}));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DataCacheTest)

#include "data_cache_test.moc"
