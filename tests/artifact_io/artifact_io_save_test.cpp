#include "test_registry.h"

#include "artifact_io_testing.h"
#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SaveTestBuffer : public Artifact {
public:
    SaveTestBuffer(QByteArray bytes, bool editable = true) : bytes_(std::move(bytes)), editable_(editable) {}
    QString kind() const override { return QStringLiteral("buffer"); }
    QString fingerprint() const override { return QStringLiteral("fp"); }
    bool isEditable() const override { return editable_; }
    QByteArray serialize() const override { return bytes_; }

private:
    QByteArray bytes_;
    bool editable_;
};

OpenArtifact saveTestOpen(DocumentFormat format, ArtifactSource source, QByteArray bytes = "# Launch\n", bool editable = true)
{
    OpenArtifact open;
    open.id = OpenArtifact::newId();
    open.title = QStringLiteral("Launch notes");
    open.source = std::move(source);
    open.formatHint = format;
    open.artifact = std::make_shared<SaveTestBuffer>(std::move(bytes), editable);
    return open;
}

UrlSource saveTestSource(const QString& saveUrl = QStringLiteral("/documents/art-notes/content"))
{
    return UrlSource { QStringLiteral("/artifact-files/notes.md"), saveUrl };
}

struct SaveTestDialog {
    std::optional<QString> answer;
    QStringList asked;
};

QCoro::Task<std::optional<QString>> saveTestAsk(std::shared_ptr<SaveTestDialog> dialog, QString title, QString name, QString extension)
{
    dialog->asked << title << name << extension;
    co_return dialog->answer;
}

} // namespace

class ArtifactIoSaveTest : public QObject {
    Q_OBJECT
private slots:
    void init() { io_ = std::make_unique<ArtifactIoFixture>(); }
    void cleanup()
    {
        ArtifactIO::setSaveFileDialog({});
        io_.reset();
    }

    // A save carries the lease and the expected hash; the hash it returns guards the next one, and a save
    // from an outdated copy is refused as stale.
    void savesAreGuardedByLeaseAndHash()
    {
        const QString document = QString::fromLatin1(kArtifactSeedNotesDocument);
        const WriteLease lease = QCoro::waitFor(ArtifactIO::acquireWriteLease(document));
        const OpenArtifact open = saveTestOpen(DocumentFormat::markdown, saveTestSource());
        const std::optional<QString> saved = QCoro::waitFor(
            ArtifactIO::saveToSource(open, QString::fromLatin1(kArtifactSeedFirstHash), lease.leaseToken));
        QCOMPARE(saved, std::optional<QString>(QStringLiteral("hash-2")));
        const std::optional<StandInRequest> put = io_->fx.service.lastRequest("PUT");
        QVERIFY(put);
        QCOMPARE(put->header("content-type"), QByteArray("text/markdown"));
        QCOMPARE(put->header("x-lease-token"), lease.leaseToken.toUtf8());
        QCOMPARE(put->header("x-expected-hash"), QByteArray(kArtifactSeedFirstHash));
        QCOMPARE(put->body, QByteArray("# Launch\n"));

        const std::exception_ptr stale = artifactIoFailure(
            ArtifactIO::saveToSource(open, QString::fromLatin1(kArtifactSeedFirstHash), lease.leaseToken));
        QCOMPARE(artifactIoMessage<StaleDocumentException>(stale), QStringLiteral("Someone else saved this document first."));
        QCOMPARE(QCoro::waitFor(ArtifactIO::saveToSource(open, *saved, lease.leaseToken)), std::optional<QString>(QStringLiteral("hash-3")));
    }

    void contentTypeFollowsTheFormat_data()
    {
        QTest::addColumn<DocumentFormat>("format");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("csv") << DocumentFormat::csv << QByteArray("text/csv");
        QTest::newRow("deck") << DocumentFormat::deck << QByteArray("text/html");
        QTest::newRow("workbook") << DocumentFormat::xlsx << QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    }
    void contentTypeFollowsTheFormat()
    {
        QFETCH(DocumentFormat, format);
        QFETCH(QByteArray, type);
        io_->fx.service.route("PUT", "/documents/any/content", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {});
        });
        const OpenArtifact open = saveTestOpen(format, saveTestSource(QStringLiteral("/documents/any/content")));
        QCOMPARE(QCoro::waitFor(ArtifactIO::saveToSource(open, QStringLiteral("h"), QStringLiteral("t"))), std::optional<QString>());
        QCOMPARE(io_->fx.service.lastRequest("PUT")->header("content-type"), type);
    }

    // Nothing is sent for a save that could overwrite the stored copy unguarded, go elsewhere, or has
    // nothing to send.
    void unsafeOrImpossibleSavesAreRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("saveUrl");
        QTest::addColumn<bool>("inlineSource");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        const QString unheld = QStringLiteral("This document isn't held for editing right now, so it can't be saved in place. Use Save as… instead.");
        QTest::newRow("no lease token") << "/documents/art-notes/content" << false << true << "hash-1" << "" << unheld;
        QTest::newRow("no expected hash") << "/documents/art-notes/content" << false << true << "" << "lease-1"
                                          << "The stored version of this document isn't known, so saving in place could overwrite newer changes. Use Save as… instead.";
        QTest::newRow("inline source") << "" << true << true << "h" << "t" << "Source InlineSource is not saveable in place.";
        QTest::newRow("no save URL") << "" << false << true << "h" << "t" << "Document has no save URL. Use Save as… instead.";
        QTest::newRow("read-only kind") << "/documents/art-notes/content" << false << false << "h" << "t"
                                        << "Read-only artifact has no bytes to save.";
        QTest::newRow("save URL on another host") << "social" << false << true << "h" << "t"
                                                  << "This document's save address is not on the service. Use Save as… instead.";
    }
    void unsafeOrImpossibleSavesAreRefusedBeforeSending()
    {
        QFETCH(QString, saveUrl);
        QFETCH(bool, inlineSource);
        QFETCH(bool, editable);
        QFETCH(QString, hash);
        QFETCH(QString, token);
        QFETCH(QString, message);
        if (saveUrl == QLatin1String("social"))
            saveUrl = io_->social.url(QStringLiteral("/documents/art-notes/content")).toString();
        ArtifactSource source = InlineSource {};
        if (!inlineSource)
            source = UrlSource { QStringLiteral("/artifact-files/notes.md"), saveUrl.isEmpty() ? std::nullopt : std::optional(saveUrl) };
        const OpenArtifact open = saveTestOpen(DocumentFormat::markdown, source, "x", editable);
        const auto optional = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        const std::exception_ptr refused = artifactIoFailure(ArtifactIO::saveToSource(open, optional(hash), optional(token)));
        QCOMPARE(artifactIoMessage<ArtifactIOError>(refused), message);
        if (token.isEmpty() || hash.isEmpty())
            QVERIFY(!artifactIoMessage<WriteLeaseMissingException>(refused).startsWith(QLatin1Char('<')));
        QVERIFY(io_->fx.service.requestsTo("PUT", QStringLiteral("/documents/art-notes/content")).isEmpty());
        QVERIFY(io_->social.requests().isEmpty());
    }

    void aFailedSaveGivesTheServersWords()
    {
        io_->fx.service.route("PUT", "/documents/broken/content", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("Storage is full."));
        });
        const OpenArtifact open = saveTestOpen(DocumentFormat::markdown, saveTestSource(QStringLiteral("/documents/broken/content")));
        QCOMPARE(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::saveToSource(open, QStringLiteral("h"), QStringLiteral("t")))),
                 QStringLiteral("Storage is full."));
    }

    void saveAsWritesOnlyWhereTheUserChose()
    {
        QTemporaryDir folder;
        auto dialog = std::make_shared<SaveTestDialog>();
        ArtifactIO::setSaveFileDialog([dialog](QString title, QString name, QString extension) {
            return saveTestAsk(dialog, std::move(title), std::move(name), std::move(extension));
        });
        OpenArtifact open = saveTestOpen(DocumentFormat::csv, InlineSource {});
        open.title = QStringLiteral("Q3/sales.CSV");
        QCOMPARE(QCoro::waitFor(ArtifactIO::exportLocal("a,b\n", open, DocumentFormat::csv)), std::optional<QString>());
        QCOMPARE(dialog->asked, (QStringList { "Save document", "Q3_sales.csv", "csv" }));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());

        const QString path = folder.filePath(QStringLiteral("out.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file");
        old.close();
        dialog->answer = path;
        QCOMPARE(QCoro::waitFor(ArtifactIO::saveBytesAs("a,b\n", QStringLiteral("x.csv"), DocumentFormat::csv)), std::optional(path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("a,b\n"));

        dialog->answer = folder.filePath(QStringLiteral("missing/folder/out.csv"));
        QVERIFY(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::saveRawBytesAs("x", QStringLiteral("csv"), QStringLiteral("x.csv"))))
                    .startsWith(QStringLiteral("Could not write the file")));
    }

    void conversionReturnsTheFileOrAPlainError()
    {
        const QByteArray pdf = QCoro::waitFor(ArtifactIO::convertMarkdown(QStringLiteral("notes.md"), QStringLiteral("# Hi"), QStringLiteral("pdf")));
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(io_->fx.service.lastRequest("POST", QStringLiteral("/documents/convert"))->body,
                 QByteArray("{\"markdown\":\"# Hi\",\"target\":\"pdf\",\"fileName\":\"notes.md\"}"));
        QCOMPARE(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::convertMarkdown(QStringLiteral("n.md"), QString(), QStringLiteral("pdf")))),
                 QStringLiteral("Conversion failed."));
        io_->fx.service.route("POST", "/documents/convert", [](const StandInRequest&, StandInReply& reply) { reply.send(200, {}, "application/pdf"); });
        QCOMPARE(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::convertMarkdown(QStringLiteral("n.md"), QStringLiteral("x"), QStringLiteral("pdf")))),
                 QStringLiteral("Conversion returned an empty file."));
        QVERIFY(io_->fx.sink.notices.isEmpty());
    }

    void deckRequests()
    {
        const QString deck = QString::fromLatin1(kArtifactSeedDeck);
        const DeckSaveResult saved = QCoro::waitFor(ArtifactIO::saveDeck(QJsonObject { { "slides", QJsonArray {} } }, QStringLiteral("deck-fp-1"), deck));
        QCOMPARE(saved.fingerprint, QStringLiteral("deck-fp-2"));
        QCOMPARE(io_->fx.service.lastRequest("PUT")->body, QByteArray("{\"docJson\":{\"slides\":[]}}"));
        QCOMPARE(artifactIoMessage<StaleDocumentException>(artifactIoFailure(ArtifactIO::saveDeck({}, QStringLiteral("stale"), deck))),
                 QStringLiteral("Someone else changed this presentation."));

        const DeckExportResult png = QCoro::waitFor(ArtifactIO::exportDeck(deck, toWire(DeckExportFormat::png), 2));
        QCOMPARE(png.fileName, QStringLiteral("Pitch.png"));
        const StandInRequest exported = *io_->fx.service.lastRequest("POST");
        QCOMPARE(exported.rawQuery, QByteArray("format=png&scale=2"));
        QVERIFY(exported.body.isEmpty());
        QCoro::waitFor(ArtifactIO::exportDeck(deck, toWire(DeckExportFormat::pdf)));
        QCOMPARE(io_->fx.service.lastRequest("POST")->rawQuery, QByteArray("format=pdf"));
        QCOMPARE(artifactIoMessage<DeckExportUnavailableException>(artifactIoFailure(ArtifactIO::exportDeck(deck, QStringLiteral("pptx")))),
                 QStringLiteral("PowerPoint export is resting today."));

        const QList<DeckVersion> versions = QCoro::waitFor(ArtifactIO::listDeckVersions(QString::fromLatin1(kArtifactSeedNotesDocument)));
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.at(1).boundAt, QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        QCOMPARE(QCoro::waitFor(ArtifactIO::revertDeck(deck, QStringLiteral("v1"))).fingerprint, QStringLiteral("deck-fp-v1"));
    }

    void magazineRequests()
    {
        const QString magazine = QString::fromLatin1(kArtifactSeedMagazine);
        const MagazineSaveResult rethemed = QCoro::waitFor(ArtifactIO::rethemeMagazine(magazine));
        QCOMPARE(io_->fx.service.lastRequest("POST")->body, QByteArray("{}"));
        QCOMPARE(rethemed.boundArtifact.fingerprint, std::optional<QString>(QStringLiteral("mag-fp-2")));
        QCOMPARE(rethemed.paginationMap.totalPages, 4);
        QCOMPARE(rethemed.paginationMap.storyRange(QStringLiteral("s1"))->endPage, 3);
        QCOMPARE(rethemed.paginationMap.inventory.slotsUnfilled, 1);
        QCOMPARE(artifactIoMessage<StaleDocumentException>(
                     artifactIoFailure(ArtifactIO::editMagazine(QStringLiteral("stale"), magazine, QJsonArray { QJsonObject { { "op", "swap" } } }))),
                 QStringLiteral("This issue moved on."));

        const QJsonObject layout = QCoro::waitFor(ArtifactIO::fetchMagazineLayout(magazine));
        QCOMPARE(layout.value("issue").toString(), QStringLiteral("Spring"));
        QVERIFY(io_->fx.service.lastRequest("GET", QStringLiteral("/artifact-files/magazine-layout.json"))->header("authorization").isEmpty());
        io_->fx.service.route("GET", "/artifact-files/magazine-layout.json", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "[]", "application/json");
        });
        QCOMPARE(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::fetchMagazineLayout(magazine))),
                 QStringLiteral("This issue's saved content looks corrupted."));
        QCOMPARE(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::fetchMagazineLayout(QString::fromLatin1(kArtifactSeedNotesDocument)))),
                 QStringLiteral("Couldn't find this issue's editable content."));
    }

    void magazineExportFailuresReadTheBytes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("json bytes") << QByteArray("{\"error\":\"Renderer asleep\"}") << "Renderer asleep";
        QTest::newRow("invalid utf-8") << QByteArray("\xff\xfe{", 3) << "This issue can't be exported to PDF right now. Try again in a moment.";
    }
    void magazineExportFailuresReadTheBytes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        io_->fx.service.route("POST", "/documents/magazine/:id/export", [body](const StandInRequest&, StandInReply& reply) {
            reply.send(500, body, "application/octet-stream");
        });
        QCOMPARE(artifactIoMessage<MagazineExportUnavailableException>(
                     artifactIoFailure(ArtifactIO::exportMagazinePdf(QString::fromLatin1(kArtifactSeedMagazine)))),
                 message);
    }

    void paginationMapsAreReadStrictly()
    {
        const QJsonObject lenient { { "totalPages", 12.9 }, { "pages", QJsonArray { 1, QJsonObject { { "index", 2 } } } } };
        const std::optional<MagazinePaginationMap> map = MagazinePaginationMap::fromJson(lenient);
        QVERIFY(map);
        QCOMPARE(map->totalPages, 12);
        QCOMPARE(map->pages.size(), 1);
        QCOMPARE(map->pages.first().side, QStringLiteral("recto"));
        QCOMPARE(map->inventory.slotsTotal + map->inventory.slotsFilled + map->inventory.slotsUnfilled, 0);
        QVERIFY(!MagazinePaginationMap::fromJson(QJsonObject { { "totalPages", "12" } }));
        QVERIFY(!MagazinePaginationMap::fromJson(QJsonObject { { "stories", QJsonArray { QJsonObject { { "startPage", "1" } } } } }));
    }

private:
    std::unique_ptr<ArtifactIoFixture> io_;
};

QUENBY_TEST(ArtifactIoSaveTest)
#include "artifact_io_save_test.moc"
