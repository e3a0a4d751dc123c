#include "api_session_fixture.h"
#include "async_result.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "preview_testing.h"
#include "seed_artifact_previews.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/pressable_widget.h"
#include "toolkit/value_notifier.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/artifact_formats/preview/deck_export.h"

#include <QFile>
#include <QLabel>
#include <QTest>

// Deck exports and the version dialog against the stand-in's demo deck.
class DeckExportTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        seedArtifactPreviews(fx_->service, LocalHost::General);
        ToastQueue::instance().reset();
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(800, 700)));
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    // Pictures at 2x of "Pitch": the size dialog first, then the archive under "Pitch-2x.zip".
    void picturesAskForASize()
    {
        PreviewSaveDialog dialog;
        auto run = startAsync(exportDeckAs(window_.get(), deck(), DeckExportFormat::png, QStringLiteral("Pitch")));
        PngScaleDialog* sizes = nullptr;
        QTRY_VERIFY((sizes = window_->findChild<PngScaleDialog*>()));
        QCOMPARE(sizes->scale(), 1);
        sizes->setScale(2);
        testing_kit::click(sizes->findChild<QWidget*>(QStringLiteral("PngScaleExport")));
        QTRY_VERIFY(run->done);
        QCOMPARE(dialog.asked, QStringList { "Save document|Pitch-2x.zip|zip" });
        const auto asked = fx_->service.lastRequest("POST", QStringLiteral("/documents/deck/prev-pitch/export"));
        QVERIFY(asked);
        QCOMPARE(asked->queryItem(QStringLiteral("format")), QStringLiteral("png"));
        QCOMPARE(asked->queryItem(QStringLiteral("scale")), QStringLiteral("2"));
        QFile saved(dialog.folder.filePath(QStringLiteral("Pitch-2x.zip")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("PK"));
        QCOMPARE(previewToasts(), QStringList { "Saved | " });
    }

    void cancelledSizeCallsNoServer()
    {
        PreviewSaveDialog dialog;
        auto run = startAsync(exportDeckAs(window_.get(), deck(), DeckExportFormat::png, QStringLiteral("Pitch")));
        PngScaleDialog* sizes = nullptr;
        QTRY_VERIFY((sizes = window_->findChild<PngScaleDialog*>()));
        testing_kit::click(sizes->findChild<QWidget*>(QStringLiteral("PngScaleCancel")));
        QTRY_VERIFY(run->done);
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/documents/deck/prev-pitch/export")).isEmpty());
        QVERIFY(dialog.asked.isEmpty());
        QCOMPARE(previewToasts(), QStringList());
    }

    void documentsAndFailures_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("pdf") << int(DeckExportFormat::pdf) << 200 << QStringList { "Save document|Pitch.pdf|pdf" } << QStringList { "Saved | " };
        QTest::newRow("pptx") << int(DeckExportFormat::pptx) << 200 << QStringList { "Save document|Pitch.pptx|pptx" } << QStringList { "Saved | " };
        QTest::newRow("unavailable") << int(DeckExportFormat::pptx) << 501 << QStringList {}
                                     << QStringList { "That export isn't ready yet | Not in this plan." };
        QTest::newRow("failed") << int(DeckExportFormat::pdf) << 500 << QStringList {} << QStringList { "Could not export | Not in this plan." };
    }
    void documentsAndFailures()
    {
        QFETCH(int, format);
        QFETCH(int, status);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, toasts);
        if (status != 200)
            fx_->service.route("POST", "/documents/deck/:id/export", [status](const StandInRequest&, StandInReply& reply) {
                reply.sendError(status, QStringLiteral("Not in this plan."));
            });
        PreviewSaveDialog dialog;
        const int shown = int(previewToasts().size());
        QCoro::waitFor(exportDeckAs(window_.get(), deck(), DeckExportFormat(format), QStringLiteral("Pitch")));
        QCOMPARE(dialog.asked, asked);
        QCOMPARE(previewToasts(shown), toasts);
    }

    // Newest first, "CURRENT" on the first; the current version offers only "Open".
    void versionListAndRevert()
    {
        ArtifactPanelController controller;
        ValueNotifier<bool> column { false };
        controller.setClock(&fx_->clock);
        controller.setMiddleColumnCollapse(&column);
        auto done = startAsync(DeckVersionHistorySheet::show(deck(), window_.get(), QStringLiteral("Pitch")));
        DeckVersionHistorySheet* sheet = nullptr;
        QTRY_VERIFY((sheet = window_->findChild<DeckVersionHistorySheet*>()));
        QTRY_COMPARE(sheet->loadState(), DeckVersionHistorySheet::LoadState::loaded);
        QCOMPARE(sheet->versions().size(), 3);
        QCOMPARE(sheet->versions().first().artifactId, QStringLiteral("prev-pitch"));
        QCOMPARE(sheet->row(0)->findChildren<QWidget*>(QStringLiteral("DeckVersionRevert")).size(), 0);
        QCOMPARE(sheet->row(0)->findChildren<QWidget*>(QStringLiteral("DeckVersionOpen")).size(), 1);

        // A failing revert keeps the dialog open with its buttons enabled again.
        int shown = int(previewToasts().size());
        fx_->service.route("POST", "/documents/deck/:id/revert/:versionId", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendError(500, QStringLiteral("Busy.")); });
        });
        sheet->revertToVersion(sheet->versions().at(2));
        QCOMPARE(sheet->revertingId(), std::optional<QString>(QStringLiteral("prev-pitch-v1")));
        QVERIFY(sheet->row(2)->findChild<QWidget*>(QStringLiteral("DeckVersionSpinner")));
        int buttons = 0;
        for (int i = 0; i < 3; ++i)
            for (PressableWidget* button : sheet->row(i)->findChildren<PressableWidget*>()) {
                ++buttons;
                QVERIFY(!button->canPress());
            }
        // "Open" on the two rows that are not being reverted, and "Revert to this" on the older one of them.
        QCOMPARE(buttons, 3);
        QTRY_VERIFY(!sheet->revertingId());
        QCOMPARE(previewToasts(shown).value(0).section(QStringLiteral(" | "), 0, 0), QStringLiteral("Could not revert"));

        // A revert that works closes the dialog and opens the reverted deck in the panel.
        shown = int(previewToasts().size());
        seedArtifactPreviews(fx_->service, LocalHost::General);
        sheet->revertToVersion(sheet->versions().at(1));
        QTRY_VERIFY(done->done);
        QTRY_VERIFY(controller.current().has_value());
        QCOMPARE(controller.current()->backendArtifactId, std::optional<QString>(QStringLiteral("prev-pitch")));
        QCOMPARE(controller.current()->formatHint, std::optional<DocumentFormat>(DocumentFormat::deck));
        QTRY_COMPARE(previewToasts(shown), QStringList { "Reverted | This is now the latest version." });
    }

    void versionWithoutLink()
    {
        DeckVersionHistorySheet sheet(deck(), window_.get(), QStringLiteral("Pitch"));
        DeckVersion version;
        version.artifactId = QStringLiteral("v0");
        sheet.openVersion(version);
        QCOMPARE(previewToasts(), QStringList { "Couldn't open this version | No link is available for it right now." });
    }

private:
    static std::shared_ptr<DeckArtifact> deck()
    {
        return std::make_shared<DeckArtifact>(QString::fromLatin1(kPreviewSeedDeck), QStringLiteral("Pitch"),
                                              QStringLiteral("https://f.example/pitch.vuvoz.html"), std::nullopt);
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(DeckExportTest)

#include "deck_export_test.moc"
