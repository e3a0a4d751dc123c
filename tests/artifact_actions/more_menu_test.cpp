#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_uploads.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/markdown_buffer.h"
#include "theme/toast.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/more_menu.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

QStringList moreTestToasts()
{
    QStringList out;
    for (const auto& item : ToastQueue::instance().items())
        out << item->title + QStringLiteral(" | ") + item->message.value_or(QString());
    return out;
}

QStringList moreTestSnapshotFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("snapshot_*")}, QDir::Files);
}

// The panel as the More menu sees it: the active conversation and what was bound.
struct MoreTestPanel {
    std::optional<QString> active = QStringLiteral("conv-1");
    QList<QPair<QString, BoundArtifact>> bound;
    QList<QPair<QByteArray, QString>> opened;
    int confirms = 0;
    bool answer = true;

    MoreMenuOps ops()
    {
        MoreMenuOps ops;
        ops.activeConversationId = [this] { return active; };
        ops.bindToConversation = [this](const QString& id, const BoundArtifact& artifact) { bound.append({id, artifact}); };
        ops.openFromBytes = [this](const QByteArray& bytes, const QString& title) { opened.append({bytes, title}); };
        ops.confirmSnapshot = [this](QWidget*) -> QCoro::Task<bool> {
            ++confirms;
            co_return answer;
        };
        return ops;
    }
};

OpenArtifact moreTestArtifact(const QString& title, std::optional<QString> backendId)
{
    OpenArtifact artifact;
    artifact.id = QStringLiteral("panel-7");
    artifact.title = title;
    artifact.formatHint = DocumentFormat::markdown;
    artifact.artifact = MarkdownBuffer::fromBytes("# Notes\nbody");
    artifact.backendArtifactId = std::move(backendId);
    artifact.summary = QStringLiteral("Weekly notes");
    artifact.source = UrlSource {QStringLiteral("https://files.example.com/notes.md"), std::nullopt};
    return artifact;
}

} // namespace

class MoreMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ToastQueue::instance().reset();
        HeaderActionBusy::instance().reset();
    }

    void entries_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("destructive");
        QTest::newRow("add, in library") << int(PanelAction::addToConversation) << true << "" << "Add to conversation" << false;
        QTest::newRow("add, panel only") << int(PanelAction::addToConversation) << false << "" << "Save and add to conversation" << false;
        QTest::newRow("save as new") << int(PanelAction::saveAsNew) << true << "" << "Save as new document" << false;
        QTest::newRow("sheet named") << int(PanelAction::exportSheetAsCsv) << true << "Q1" << "Export \u201CQ1\u201D as CSV" << false;
        QTest::newRow("sheet unknown") << int(PanelAction::exportSheetAsCsv) << true << "" << "Export sheet as CSV" << false;
        QTest::newRow("discard") << int(PanelAction::discardChanges) << false << "" << "Discard changes" << true;
    }
    void entries()
    {
        QFETCH(int, action);
        QFETCH(bool, hasId);
        QFETCH(QString, sheet);
        QFETCH(QString, label);
        QFETCH(bool, destructive);
        const MoreMenuEntry entry = moreMenuEntryFor(PanelAction(action), hasId, sheet.isEmpty() ? std::nullopt : std::optional(sheet));
        QCOMPARE(entry.label, label);
        QCOMPARE(entry.destructive, destructive);
    }

    void barActionIsNoEntry()
    {
        try {
            moreMenuEntryFor(PanelAction::download, true, std::nullopt);
            QFAIL("no error");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("PanelAction.download is a bar button, not a More entry."));
        }
    }

    void sheetCsvNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("workbook") << "Budget.xlsx" << "Budget - Q1.csv";
        QTest::newRow("last extension only") << "Plan.final.xlsx" << "Plan.final - Q1.csv";
        QTest::newRow("no extension") << "Budget" << "Budget - Q1.csv";
    }
    void sheetCsvNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(sheetCsvFileName(title, QStringLiteral("Q1")), name);
    }

    void exportSheetOpensTheCsv()
    {
        MoreTestPanel panel;
        MoreMenuOps ops = panel.ops();
        ops.activeSheetName = [] { return std::optional<QString>(QStringLiteral("Q1")); };
        ops.exportSheetCsv = [](const QString& sheet) { return QByteArray("a,b\r\n") + sheet.toUtf8(); };
        OpenArtifact workbook = moreTestArtifact(QStringLiteral("Budget.xlsx"), QStringLiteral("doc-1"));
        MoreMenu menu(workbook, {PanelAction::exportSheetAsCsv}, ops);
        menu.run(PanelAction::exportSheetAsCsv);
        QCOMPARE(panel.opened.size(), 1);
        QCOMPARE(panel.opened.first().second, QStringLiteral("Budget - Q1.csv"));
        QCOMPARE(panel.opened.first().first, QByteArray("a,b\r\nQ1"));
    }

    void addsALibraryDocumentAsReferenced()
    {
        MoreTestPanel panel;
        MoreMenu menu(moreTestArtifact(QStringLiteral("Notes.md"), QStringLiteral("doc-9")), {PanelAction::addToConversation}, panel.ops());
        menu.run(PanelAction::addToConversation);
        QTRY_COMPARE(panel.bound.size(), 1);
        QCOMPARE(panel.confirms, 0);
        QCOMPARE(panel.bound.first().first, QStringLiteral("conv-1"));
        const BoundArtifact& bound = panel.bound.first().second;
        QCOMPARE(bound.artifactId, QStringLiteral("doc-9"));
        QCOMPARE(bound.kind, QStringLiteral("markdown"));
        QCOMPARE(bound.fileName, QStringLiteral("Notes.md"));
        QCOMPARE(bound.role, BoundArtifactRole::referenced);
        QCOMPARE(bound.summary, std::optional<QString>(QStringLiteral("Weekly notes")));
        QCOMPARE(bound.downloadUrl, std::optional<QString>(QStringLiteral("https://files.example.com/notes.md")));
        QTRY_COMPARE(moreTestToasts(), QStringList {"Added to conversation | Notes.md is now in scope."});
        QVERIFY(!menu.isBusyShown());
    }

    void noActiveConversationDoesNothing()
    {
        MoreTestPanel panel;
        panel.active.reset();
        MoreMenu menu(moreTestArtifact(QStringLiteral("Notes.md"), std::nullopt), {PanelAction::addToConversation}, panel.ops());
        menu.run(PanelAction::addToConversation);
        testing_kit::drainEvents();
        QCOMPARE(panel.confirms, 0);
        QVERIFY(panel.bound.isEmpty());
    }

    void snapshotCancelUploadsNothing()
    {
        ApiSessionFixture fx;
        seedUploads(fx.service, LocalHost::General);
        MoreTestPanel panel;
        panel.answer = false;
        MoreMenu menu(moreTestArtifact(QStringLiteral("Notes.md"), std::nullopt), {PanelAction::addToConversation}, panel.ops());
        menu.run(PanelAction::addToConversation);
        QTRY_COMPARE(panel.confirms, 1);
        testing_kit::drainEvents();
        QVERIFY(panel.bound.isEmpty());
        QVERIFY(fx.service.requests().isEmpty());
        QVERIFY(moreTestToasts().isEmpty());
    }

    // The temporary file is made inside the temporary folder whatever the title says, the upload keeps the
    // title as the file's name, and the file is gone afterwards.
    void snapshotStaysInTheTemporaryFolder()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder.toUtf8());
        ApiSessionFixture fx;
        seedUploads(fx.service, LocalHost::General);
        QStringList duringUpload;
        QStringList escaped;
        fx.service.route("POST", QStringLiteral("/upload/multiple"), [&](const StandInRequest& request, StandInReply& reply) {
            duringUpload = moreTestSnapshotFiles(folder);
            escaped = QDir(root.path()).entryList(QDir::Files);
            for (const UploadsSeedPart& part : uploadsSeedParts(request.header("content-type"), request.body))
                if (part.name == "files")
                    escaped << QStringLiteral("name:") + QString::fromUtf8(part.fileName);
            reply.sendData(QJsonObject {{QStringLiteral("successful"),
                                         QJsonArray {QJsonObject {{QStringLiteral("id"), QStringLiteral("file-1")},
                                                                  {QStringLiteral("url"), QStringLiteral("http://x/f")}}}}});
        });
        const QString title = QStringLiteral("../../up/and/out.md");
        MoreTestPanel panel;
        MoreMenu menu(moreTestArtifact(title, std::nullopt), {PanelAction::addToConversation}, panel.ops());
        menu.run(PanelAction::addToConversation);
        QTRY_COMPARE(panel.bound.size(), 1);
        qputenv("TMPDIR", oldTmp);
        QCOMPARE(duringUpload.size(), 1);
        QVERIFY(duringUpload.first().startsWith(QStringLiteral("snapshot_")));
        QCOMPARE(escaped, QStringList {QStringLiteral("name:") + title});
        QVERIFY(moreTestSnapshotFiles(folder).isEmpty());
        QCOMPARE(panel.bound.first().second.artifactId, QStringLiteral("file-1"));
        QCOMPARE(panel.bound.first().second.fileName, title);
    }

    void duplicateSnapshotIsReported()
    {
        ApiSessionFixture fx;
        seedUploads(fx.service, LocalHost::General);
        MoreTestPanel panel;
        MoreMenu menu(moreTestArtifact(QStringLiteral("dup-notes.pdf"), std::nullopt), {PanelAction::addToConversation}, panel.ops());
        menu.run(PanelAction::addToConversation);
        QTRY_COMPARE(moreTestToasts(),
                     QStringList {"Could not add to conversation | This already exists \u2014 saving an identical copy isn't supported here yet."});
        QVERIFY(panel.bound.isEmpty());
        QVERIFY(!menu.isBusyShown());
    }

    void readOnlyArtifactHasNoSnapshot()
    {
        MoreTestPanel panel;
        OpenArtifact artifact = moreTestArtifact(QStringLiteral("Scan.pdf"), std::nullopt);
        artifact.artifact.reset();
        MoreMenu menu(artifact, {PanelAction::addToConversation}, panel.ops());
        menu.run(PanelAction::addToConversation);
        QTRY_COMPARE(moreTestToasts(), QStringList {"Could not add to conversation | Read-only artifact has no bytes to snapshot."});
    }

    void entriesFilterWhenOpened()
    {
        MoreTestPanel panel;
        MoreMenuOps ops = panel.ops();
        ops.showsNow = [](PanelAction action) { return action != PanelAction::discardChanges; };
        MoreMenu menu(moreTestArtifact(QStringLiteral("Notes.md"), std::nullopt),
                      {PanelAction::addToConversation, PanelAction::saveAsNew, PanelAction::discardChanges}, ops);
        QCOMPARE(menu.availableNow(), (QList<PanelAction> {PanelAction::addToConversation, PanelAction::saveAsNew}));
    }
};

QUENBY_TEST(MoreMenuTest)
#include "more_menu_test.moc"
