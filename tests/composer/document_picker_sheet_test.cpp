// The library's document picker: which files it lists in each mode, the chips and the search, the one
// request it makes, a pick (closes, then hands back a referenced artifact), a close that hands back
// nothing, and a failed load.
#include "test_registry.h"

#include "composer_fixture.h"
#include "event_helpers.h"
#include "seed_strategy.h"
#include "widget_helpers.h"

#include "shell/artifact_panel_calls.h"
#include "toolkit/error_hooks.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/composer/document_picker_sheet.h"

#include <QJsonArray>
#include <QTest>

namespace {

Document pickerDocument(const QString& fileName, std::optional<QString> mime = std::nullopt, const QString& summary = {})
{
    Document document;
    document.id = fileName;
    document.fileName = fileName;
    document.mimeType = std::move(mime);
    document.summary = summary;
    return document;
}

QStringList pickerNames(const QList<DocumentPickerEntry>& entries)
{
    QStringList names;
    for (const DocumentPickerEntry& entry : entries)
        names << entry.document.fileName + u':' + entry.kind;
    return names;
}

QStringList pickerRowNames(const DocumentPickerSheet& sheet)
{
    QStringList names;
    for (DocumentPickerRow* row : sheet.rows())
        names << row->entry().document.fileName;
    return names;
}

} // namespace

class DocumentPickerSheetTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ComposerFixture>();
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 800)));
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    void kindOfEachFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mime"); // null: none
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("kind"); // empty: not listed
        QTest::newRow(".TXT is markdown") << "NOTES.TXT" << QString() << false << "markdown";
        QTest::newRow(".Csv") << "people.Csv" << QString() << false << "csv";
        QTest::newRow(".xlsx") << "b.xlsx" << QString() << false << "xlsx";
        QTest::newRow(".xls alone") << "old.xls" << QString() << false << QString();
        QTest::newRow(".xls as ms-excel") << "old.xls" << "application/vnd.ms-excel" << false << "xlsx";
        QTest::newRow("no dot, text/csv") << "report" << "text/csv" << false << "csv";
        QTest::newRow("markdown mime, upper case") << "readme" << "Text/Markdown" << false << "markdown";
        QTest::newRow("pdf") << "lease.pdf" << "application/pdf" << false << QString();
        QTest::newRow("audio file in documents mode") << "song.mp3" << "audio/mpeg" << false << QString();
        QTest::newRow("audio .MP3") << "Bed.MP3" << QString() << true << "audio";
        QTest::newRow("audio by mime only") << "jingle" << "audio/mpeg" << true << "audio";
        QTest::newRow("csv in audio mode") << "a.csv" << "text/csv" << true << QString();
    }
    void kindOfEachFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, mime);
        QFETCH(bool, audio);
        QFETCH(QString, kind);
        const auto found = DocumentPickerSheet::kindOf(pickerDocument(fileName, mime.isNull() ? std::nullopt : std::optional(mime)), audio);
        QCOMPARE(found.value_or(QString()), kind);
    }

    void chipsAndSearchFilterLocally()
    {
        const QList<Document> documents { pickerDocument("a.md"), pickerDocument("b.csv", std::nullopt, "Weekly SALES"),
                                          pickerDocument("c.xlsx"), pickerDocument("d.pdf", QStringLiteral("application/pdf")) };
        QCOMPARE(pickerNames(DocumentPickerSheet::visible(documents, false, {}, "  ")), (QStringList { "a.md:markdown", "b.csv:csv", "c.xlsx:xlsx" }));
        QCOMPARE(pickerNames(DocumentPickerSheet::visible(documents, false, { "csv", "xlsx" }, {})), (QStringList { "b.csv:csv", "c.xlsx:xlsx" }));
        // A query found only in the summary.
        QCOMPARE(pickerNames(DocumentPickerSheet::visible(documents, false, {}, " sales ")), (QStringList { "b.csv:csv" }));
        QCOMPARE(pickerNames(DocumentPickerSheet::visible(documents, false, { "markdown" }, "sales")), QStringList());
    }

    void ageWords_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<QString>("words");
        QTest::newRow("30 s") << 30 << "Just now";
        QTest::newRow("5 min") << 300 << "5m ago";
        QTest::newRow("2 h") << 7300 << "2h ago";
        QTest::newRow("3 days") << 3 * 86400 + 5 << "3d ago";
    }
    void ageWords()
    {
        QFETCH(int, secondsAgo);
        QFETCH(QString, words);
        const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        Document document;
        document.createdAt = now.addSecs(-secondsAgo);
        QCOMPARE(document.formattedCreatedAt(now), words);
    }

    // One request; linked files and files of no kind are left out; chips and search work on what loaded;
    // a pick closes the dialog and then hands back a referenced artifact (without a link when the file
    // has none).
    void pickFromTheLibrary()
    {
        std::optional<BoundArtifact> picked;
        bool closedBeforePick = false;
        ErrorHooks::guardDetached(DocumentPickerSheet::show(window_.get(), [&](const BoundArtifact& artifact) {
            closedBeforePick = !window_->findChild<DocumentPickerSheet*>() || !window_->findChild<DocumentPickerSheet*>()->isVisible();
            picked = artifact;
        }));
        DocumentPickerSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = window_->findChild<DocumentPickerSheet*>()));
        QCOMPARE(sheet->title(), QStringLiteral("Bring a document into this conversation"));
        QTRY_VERIFY(!sheet->isLoading());
        const auto request = fx_->session.service.lastRequest("GET", "/documents/available");
        QVERIFY(request);
        QCOMPARE(request->queryItem("page"), QStringLiteral("1"));
        QCOMPARE(request->queryItem("limit"), QStringLiteral("100"));
        QCOMPARE(request->queryItem("formats"), QStringLiteral("documents,data"));
        QCOMPARE(pickerRowNames(*sheet), (QStringList { "Brand voice.md", "Customers.csv", "Spring budget.xlsx", "NOTES.TXT", "Old prices.xls" }));
        QVERIFY(sheet->width() <= DocumentPickerSheet::kMaxWidth);
        QVERIFY(sheet->height() <= DocumentPickerSheet::kMaxHeight);

        QCOMPARE(sheet->chips().size(), 3);
        testing_kit::click(sheet->chips().at(1)); // CSV
        testing_kit::click(sheet->chips().at(2)); // Excel
        QVERIFY(sheet->chips().at(1)->isSelected());
        QCOMPARE(pickerRowNames(*sheet), (QStringList { "Customers.csv", "Spring budget.xlsx", "Old prices.xls" }));
        sheet->query().setValue(QStringLiteral("nothing like it"));
        QCOMPARE(sheet->messageText(), QStringLiteral("No matches."));
        sheet->query().setValue(QString());
        testing_kit::click(sheet->chips().at(1));
        testing_kit::click(sheet->chips().at(2));
        QCOMPARE(sheet->rows().size(), 5);
        QCOMPARE(fx_->session.service.requestsTo("GET", "/documents/available").size(), 1);

        testing_kit::click(sheet->rows().at(3)); // NOTES.TXT has no link
        QTRY_VERIFY(picked);
        QVERIFY(closedBeforePick);
        QCOMPARE(picked->artifactId, QStringLiteral("doc-txt-1"));
        QCOMPARE(picked->kind, QStringLiteral("markdown"));
        QCOMPARE(picked->fileName, QStringLiteral("NOTES.TXT"));
        QCOMPARE(picked->role, BoundArtifactRole::referenced);
        QVERIFY(!picked->downloadUrl);
        QTRY_VERIFY(!window_->findChild<DocumentPickerSheet*>());
    }

    void closingHandsBackNothing()
    {
        auto run = ArtifactPanelCalls::instance().pickDocument(window_.get());
        DocumentPickerSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = window_->findChild<DocumentPickerSheet*>()));
        QTRY_VERIFY(!sheet->isLoading());
        testing_kit::click(sheet->closeButton());
        const std::optional<BoundArtifact> result = QCoro::waitFor(std::move(run));
        QVERIFY(!result);
    }

    void audioModeListsSoundsWithoutChips()
    {
        ErrorHooks::guardDetached(DocumentPickerSheet::showAudio(window_.get(), [](const BoundArtifact&) {}));
        DocumentPickerSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = window_->findChild<DocumentPickerSheet*>()));
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->title(), QStringLiteral("A sound from your files"));
        QCOMPARE(fx_->session.service.lastRequest("GET", "/documents/available")->queryItem("formats"), QStringLiteral("audio"));
        QVERIFY(sheet->chips().isEmpty());
        QCOMPARE(pickerRowNames(*sheet), (QStringList { "Morning bed.mp3", "jingle", "Voice note.M4A" }));
    }

    void emptyFailedAndLongLibraries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("count"); // documents served
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 200 << 0
                               << "No supported documents in your library yet.\nUpload a CSV, Markdown, or Excel file via the Documents page." << 0;
        QTest::newRow("only the first 100") << 200 << 130 << QString() << 100;
        QTest::newRow("failed") << 500 << 0 << "Could not load documents.\n" << 0;
    }
    void emptyFailedAndLongLibraries()
    {
        QFETCH(int, status);
        QFETCH(int, count);
        QFETCH(QString, message);
        QFETCH(int, rows);
        fx_->session.service.route("GET", "/documents/available", [status, count](const StandInRequest&, StandInReply& reply) {
            if (status != 200) {
                reply.sendError(status, QStringLiteral("Library unavailable"));
                return;
            }
            QJsonArray items;
            for (int i = 0; i < count; ++i)
                items.append(QJsonObject { { "id", QStringLiteral("d%1").arg(i) }, { "fileName", QStringLiteral("note-%1.md").arg(i) },
                                           { "createdAt", "2026-03-01T10:00:00Z" } });
            reply.sendData(QJsonObject { { "items", items } });
        });
        ErrorHooks::guardDetached(DocumentPickerSheet::show(window_.get(), [](const BoundArtifact&) {}));
        DocumentPickerSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = window_->findChild<DocumentPickerSheet*>()));
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(sheet->messageText().startsWith(message));
        QCOMPARE(sheet->rows().size(), rows);
        QCOMPARE(sheet->errorText().has_value(), status != 200);
        // The picker words the failure itself.
        QVERIFY(fx_->session.sink.notices.isEmpty());
    }

private:
    std::unique_ptr<ComposerFixture> fx_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(DocumentPickerSheetTest)
#include "document_picker_sheet_test.moc"
