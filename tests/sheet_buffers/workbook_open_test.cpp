#include "api_session_fixture.h"
#include "async_result.h"
#include "sheet_archives.h"
#include "test_registry.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/csv_buffer.h"
#include "services/artifact_panel/workbook_buffer.h"
#include "toolkit/value_notifier.h"

#include <QTest>

// Opening spreadsheets in the panel controller: the workbook is read through the asynchronous builder,
// and a workbook that cannot be read ends the load with the panel's failure.
class WorkbookOpenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerSheetBuffers(); }

    void opensWorkbooksAndCsvFromTheirAddresses()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        const QByteArray workbook = sheetArchives::workbook({ { "Q1", sheetArchives::sheetXml({ { "A1", "Week" }, { "A2", "W14" } }) } });
        fx.service.route("GET", "/files/book.xlsx", [workbook](const StandInRequest&, StandInReply& reply) {
            reply.send(200, workbook, "application/octet-stream");
        });
        fx.service.route("GET", "/files/broken.xlsx", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "not a zip", "application/octet-stream");
        });
        fx.service.route("GET", "/files/table.csv", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "a,b\n1,2", "text/csv");
        });
        ValueNotifier<bool> column { false };
        ArtifactPanelController controller;
        controller.setClock(&fx.clock);
        controller.setMiddleColumnCollapse(&column);

        auto opened = startAsync(controller.openFromUrl(fx.service.url(QStringLiteral("/files/book.xlsx")).toString()));
        QVERIFY(QTest::qWaitFor([&] { return opened->done; }, 5000));
        QVERIFY(!opened->failure);
        QVERIFY(controller.current());
        const auto* buffer = qobject_cast<const XlsxBuffer*>(controller.current()->artifact.get());
        QVERIFY(buffer);
        QCOMPARE(buffer->bodyFor("Q1"), QList<QStringList> { { "W14" } });
        QCOMPARE(buffer->serialize(), workbook);

        auto broken = startAsync(controller.openFromUrl(fx.service.url(QStringLiteral("/files/broken.xlsx")).toString()));
        QVERIFY(QTest::qWaitFor([&] { return broken->done; }, 5000));
        QVERIFY(broken->failure);
        // The workbook shown before stays, under the load failure.
        QVERIFY(controller.loadFailure());
        QVERIFY(qobject_cast<const XlsxBuffer*>(controller.current()->artifact.get()));

        auto table = startAsync(controller.openFromUrl(fx.service.url(QStringLiteral("/files/table.csv")).toString()));
        QVERIFY(QTest::qWaitFor([&] { return table->done; }, 5000));
        QVERIFY(qobject_cast<const CsvBuffer*>(controller.current()->artifact.get()));
    }
};

QUENBY_TEST(WorkbookOpenTest)
#include "workbook_open_test.moc"
