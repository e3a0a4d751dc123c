#include "log_capture.h"
#include "test_registry.h"

#include "services/interrupts/hitl_draft_cache.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

namespace {

const QDateTime kDraftStart = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

QJsonArray draftItems(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).array();
}

// Another run of the program reading the store: <preferences file> <interrupt id> <now, ms since epoch>.
// Prints the loaded note ("<none>" when nothing loads) and whether the entry is still stored.
int draftReaderProcess(const QStringList& arguments)
{
    if (arguments.size() != 3)
        return 2;
    Preferences::instance().useFile(arguments[0]);
    FakeClock clock(QDateTime::fromMSecsSinceEpoch(arguments[2].toLongLong(), Qt::UTC));
    const auto draft = HitlDraftCache(&Preferences::instance(), &clock).load(arguments[1]);
    const bool stored = Preferences::instance().contains(HitlDraftCache::key(arguments[1]));
    QTextStream(stdout) << (draft && draft->note ? *draft->note : QStringLiteral("<none>")) << '|'
                        << (stored ? "stored" : "gone") << Qt::flush;
    return 0;
}

} // namespace

QUENBY_TEST_CHILD("hitl_draft_reader", draftReaderProcess)

class HitlDraftCacheTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        prefsPath_ = folder_->filePath(QStringLiteral("preferences.ini"));
        Preferences::instance().useFile(prefsPath_);
        clock_ = std::make_unique<FakeClock>(kDraftStart);
        log_ = std::make_unique<LogCapture>(QStringLiteral("quenby.hitl"));
    }
    void cleanup()
    {
        log_.reset();
        Preferences::instance().useFile(QDir(folder_->path()).filePath(QStringLiteral("unused.ini")));
        folder_.reset();
    }

    void savedDraftsLoadBackTrimmed_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QJsonArray>("edits");
        QTest::addColumn<std::optional<QString>>("loadedNote");
        QTest::newRow("note with spaces around it is kept trimmed")
            << "  call them Monday \n" << QJsonArray() << std::optional<QString>("call them Monday");
        QTest::newRow("text the store would read as a list or a variant")
            << "@Variant(x), \"a, b\"; = [General]\\n" << QJsonArray()
            << std::optional<QString>("@Variant(x), \"a, b\"; = [General]\\n");
        QTest::newRow("lines and other scripts")
            << "first\nsecond\tthird — café 東京" << QJsonArray()
            << std::optional<QString>("first\nsecond\tthird — café 東京");
        QTest::newRow("edits alone, blank note")
            << "   " << draftItems("[{'id': 'f1', 'label': 'Name'}, 2]") << std::optional<QString>();
        QTest::newRow("note and edits") << "x" << draftItems("[{'caption': 'Spring'}]") << std::optional<QString>("x");
    }
    void savedDraftsLoadBackTrimmed()
    {
        QFETCH(QString, note);
        QFETCH(QJsonArray, edits);
        QFETCH(std::optional<QString>, loadedNote);
        const HitlDraft draft { note, edits.isEmpty() ? std::nullopt : std::optional<QJsonArray>(edits) };
        HitlDraftCache(&Preferences::instance(), clock_.get()).save(QStringLiteral("int-1"), draft);

        // A second handle over the store reopened from its file, as after a restart.
        Preferences::instance().useFile(prefsPath_);
        const auto loaded = HitlDraftCache(&Preferences::instance(), clock_.get()).load(QStringLiteral("int-1"));
        QVERIFY(loaded);
        QCOMPARE(loaded->note, loadedNote);
        QCOMPARE(loaded->editedPayload.value_or(QJsonArray()), edits);
        QVERIFY(log_->texts().isEmpty());
    }

    void storedTextIsTheDraftWithItsSavingTime()
    {
        const HitlDraft draft { QStringLiteral(" hi "), draftItems("[{'b': 1, 'a': 2}]") };
        HitlDraftCache(&Preferences::instance(), clock_.get()).save(QStringLiteral("int-7"), draft);
        QCOMPARE(Preferences::instance().string(QStringLiteral("hitl_draft_int-7")),
                 QStringLiteral(R"({"note":"hi","editedPayload":[{"a":2,"b":1}],"savedAt":%1})")
                     .arg(kDraftStart.toMSecsSinceEpoch()));
    }

    void anEmptyDraftRemovesTheEntry_data()
    {
        QTest::addColumn<HitlDraft>("empty");
        QTest::newRow("nothing at all") << HitlDraft {};
        QTest::newRow("note of spaces, empty list") << HitlDraft { QStringLiteral("  \t "), QJsonArray() };
    }
    void anEmptyDraftRemovesTheEntry()
    {
        QFETCH(HitlDraft, empty);
        const HitlDraftCache cache(&Preferences::instance(), clock_.get());
        cache.save(QStringLiteral("int-2"), HitlDraft { QStringLiteral("keep me"), std::nullopt });
        QVERIFY(Preferences::instance().contains(HitlDraftCache::key(QStringLiteral("int-2"))));
        cache.save(QStringLiteral("int-2"), empty);
        QVERIFY(!Preferences::instance().contains(HitlDraftCache::key(QStringLiteral("int-2"))));
        QVERIFY(!cache.load(QStringLiteral("int-2")));
    }

    void clearRemovesOnlyThatInterrupt()
    {
        const HitlDraftCache cache(&Preferences::instance(), clock_.get());
        // Ids that the store would read as groups of one another.
        const QStringList ids { QStringLiteral("a"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("a%2Fb"),
                                QStringLiteral("a/") };
        for (const QString& id : ids)
            cache.save(id, HitlDraft { QStringLiteral("note of ") + id, std::nullopt });
        for (const QString& id : ids)
            QCOMPARE(cache.load(id)->note, QStringLiteral("note of ") + id);

        cache.clear(QStringLiteral("a"));
        QVERIFY(!cache.load(QStringLiteral("a")));
        for (const QString& id : ids.mid(1))
            QCOMPARE(cache.load(id)->note, QStringLiteral("note of ") + id);
        QCOMPARE(HitlDraftCache::key(QStringLiteral("3f2c-91_ab.c")), QStringLiteral("hitl_draft_3f2c-91_ab.c"));
    }

    void entriesExpireAfterADay_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("kept");
        QTest::newRow("just saved") << qint64(0) << true;
        QTest::newRow("exactly 24 hours") << HitlDraftCache::kLifetimeMs << true;
        QTest::newRow("24 hours and 1 ms") << HitlDraftCache::kLifetimeMs + 1 << false;
        QTest::newRow("a week") << qint64(7) * HitlDraftCache::kLifetimeMs << false;
    }
    void entriesExpireAfterADay()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, kept);
        const HitlDraftCache cache(&Preferences::instance(), clock_.get());
        cache.save(QStringLiteral("int-3"), HitlDraft { QStringLiteral("later"), std::nullopt });
        clock_->advance(ageMs);
        const auto loaded = cache.load(QStringLiteral("int-3"));
        QCOMPARE(bool(loaded), kept);
        QCOMPARE(Preferences::instance().contains(HitlDraftCache::key(QStringLiteral("int-3"))), kept);
        QVERIFY(log_->texts().isEmpty());
    }

    // What another version of the program, or a hand, left under a draft key.
    void storedEntriesThatAreNotDrafts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<QString>>("note");
        QTest::addColumn<bool>("logged");
        QTest::newRow("not JSON") << "{note: oops" << std::optional<QString>() << true;
        QTest::newRow("a JSON list") << R"(["a"])" << std::optional<QString>() << true;
        QTest::newRow("note a number, no edits") << R"({"note": 5})" << std::optional<QString>() << false;
        QTest::newRow("no savedAt never expires") << R"({"note": "old"})" << std::optional<QString>("old") << false;
        QTest::newRow("savedAt as text never expires")
            << R"({"note": "old", "savedAt": "1"})" << std::optional<QString>("old") << false;
        QTest::newRow("savedAt with a fraction never expires")
            << R"({"note": "old", "savedAt": 1.5})" << std::optional<QString>("old") << false;
    }
    void storedEntriesThatAreNotDrafts()
    {
        QFETCH(QString, stored);
        QFETCH(std::optional<QString>, note);
        QFETCH(bool, logged);
        Preferences::instance().setString(QStringLiteral("hitl_draft_int-4"), stored);
        const auto loaded = HitlDraftCache(&Preferences::instance(), clock_.get()).load(QStringLiteral("int-4"));
        QCOMPARE(loaded ? loaded->note : std::nullopt, note);
        if (logged) {
            QCOMPARE(log_->texts().size(), 1);
            QVERIFY2(log_->texts().first().startsWith(QStringLiteral("[HitlDraftCache] load failed for int-4: ")),
                     qPrintable(log_->texts().first()));
        } else {
            QVERIFY(log_->texts().isEmpty());
        }
        // What could not be read is left for whoever wrote it.
        QVERIFY(Preferences::instance().contains(QStringLiteral("hitl_draft_int-4")));
    }

    void aBrokenOrUnreadableStoreReadsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        QTest::addColumn<bool>("folder");
        QTest::newRow("a value the store reads as a list")
            << QByteArray("[General]\nhitl_draft_int-5=a, b\n") << false;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff[[=\n\x01hitl_draft_int-5\n=\xfe", 16) << false;
        QTest::newRow("a folder where the file should be") << QByteArray() << true;
    }
    void aBrokenOrUnreadableStoreReadsAsEmpty()
    {
        QFETCH(QByteArray, fileBytes);
        QFETCH(bool, folder);
        const QString path = folder_->filePath(QStringLiteral("broken.ini"));
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileBytes);
        }
        Preferences::instance().useFile(path);
        const HitlDraftCache cache(&Preferences::instance(), clock_.get());
        QVERIFY(!cache.load(QStringLiteral("int-5")));
        cache.save(QStringLiteral("int-6"), HitlDraft { QStringLiteral("n"), std::nullopt });
        cache.clear(QStringLiteral("int-5"));
        QVERIFY(!cache.load(QStringLiteral("int-5")));
    }

    void aNoteSurvivesARestartForADay()
    {
        HitlDraftCache(&Preferences::instance(), clock_.get())
            .save(QStringLiteral("int-8"), HitlDraft { QStringLiteral("send the Friday list"), std::nullopt });
        const qint64 savedAt = kDraftStart.toMSecsSinceEpoch();

        QCOMPARE(readInAnotherRun(QStringLiteral("int-8"), savedAt + HitlDraftCache::kLifetimeMs),
                 QStringLiteral("send the Friday list|stored"));
        QCOMPARE(readInAnotherRun(QStringLiteral("int-8"), savedAt + HitlDraftCache::kLifetimeMs + 1),
                 QStringLiteral("<none>|gone"));
        QCOMPARE(readInAnotherRun(QStringLiteral("int-8"), savedAt), QStringLiteral("<none>|gone"));
    }

private:
    QString readInAnotherRun(const QString& interruptId, qint64 nowMs)
    {
        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(QCoreApplication::applicationFilePath(),
                     { QStringLiteral("--child"), QStringLiteral("hitl_draft_reader"), prefsPath_, interruptId,
                       QString::number(nowMs) });
        if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return QStringLiteral("reader failed");
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    std::unique_ptr<QTemporaryDir> folder_;
    QString prefsPath_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<LogCapture> log_;
};

QUENBY_TEST(HitlDraftCacheTest)

#include "hitl_draft_cache_test.moc"
