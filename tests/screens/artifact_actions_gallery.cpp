#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/markdown_buffer.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "widgets/artifact_panel/convert_action.h"
#include "widgets/artifact_panel/download_button.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/more_menu.h"
#include "widgets/artifact_panel/publish_action.h"
#include "widgets/artifact_panel/video_tools_setup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page ground with a header strip on the secondary background, its controls at the right.
class ArtifactActionsGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
        painter.fillRect(QRect(0, 0, width(), 48), AppTheme::bgSecondary(this));
    }
};

QHBoxLayout* artifactActionsHeader(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 8, 4, 8);
    bar->addStretch(1);
    column->addLayout(bar);
    column->addStretch(1);
    return bar;
}

Document artifactActionsDocument(const QString& id, const QString& name, bool video)
{
    Document document;
    document.id = id;
    document.fileName = name;
    document.mimeType = video ? QStringLiteral("video/mp4") : QStringLiteral("image/png");
    return document;
}

} // namespace

// Shots of the artifact panel's header actions in both themes (only when QUENBY_SHOTS_DIR is set).
class ArtifactActionsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        HeaderActionBusy::instance().reset();

        {
            ArtifactActionsGround page;
            QHBoxLayout* bar = artifactActionsHeader(&page);
            auto* download = new DownloadButton(QStringLiteral("g1"), DownloadBufferKind::markdown, false, {});
            bar->addWidget(download);
            QVERIFY(testing_kit::showAt(&page, QSize(640, 300)));
            download->press();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_download_menu_") + theme);
        }
        {
            ArtifactActionsGround page;
            QHBoxLayout* bar = artifactActionsHeader(&page);
            auto* download = new DownloadButton(QStringLiteral("g2"), DownloadBufferKind::deck, false, {});
            bar->addWidget(download);
            QVERIFY(testing_kit::showAt(&page, QSize(640, 300)));
            download->press();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_download_deck_menu_") + theme);
        }
        {
            ArtifactActionsGround page;
            QHBoxLayout* bar = artifactActionsHeader(&page);
            OpenArtifact artifact;
            artifact.id = QStringLiteral("g3");
            artifact.title = QStringLiteral("Notes.md");
            artifact.formatHint = DocumentFormat::markdown;
            artifact.artifact = MarkdownBuffer::fromBytes("# Notes");
            MoreMenuOps ops;
            ops.activeSheetName = [] { return std::optional<QString>(QStringLiteral("Q1")); };
            auto* more = new MoreMenu(artifact, {PanelAction::addToConversation, PanelAction::saveAsNew, PanelAction::exportSheetAsCsv,
                                                 PanelAction::discardChanges},
                                      ops);
            auto* busy = new DownloadButton(QStringLiteral("g4"), DownloadBufferKind::other, false, {});
            HeaderActionBusy::instance().mark(QLatin1String(DownloadButton::kBusyKey), QStringLiteral("g4"));
            bar->addWidget(busy);
            bar->addWidget(more);
            QVERIFY(testing_kit::showAt(&page, QSize(640, 300)));
            more->press();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_more_menu_") + theme);
            HeaderActionBusy::instance().reset();
        }
        {
            ArtifactActionsGround page;
            artifactActionsHeader(&page);
            QVERIFY(testing_kit::showAt(&page, QSize(1000, 900)));
            PublishLibraryLoader library = []() -> QCoro::Task<QList<Document>> {
                co_return QList<Document> {artifactActionsDocument("m1", "Launch poster.png", false),
                                           artifactActionsDocument("m2", "Team photo.png", false),
                                           artifactActionsDocument("m3", "Teaser.mp4", true)};
            };
            PublishAccountsLoader accounts = []() -> QCoro::Task<PublishAccounts> {
                co_return PublishAccounts {{{QStringLiteral("twitter"), true}},
                                           {{QStringLiteral("meta_instagram"), true, QStringLiteral("connected")},
                                            {QStringLiteral("meta_facebook"), false, QStringLiteral("pending_assets")}}};
            };
            auto* body = new PublishSheetBody(QStringLiteral("markdown"), library, accounts);
            showElegantSheet(body, &page, QStringLiteral("Publish"), {.scrollable = true});
            QTRY_COMPARE(body->accountCheck(), PublishSheetBody::AccountCheck::ready);
            body->openLibrary();
            QTRY_COMPARE(body->libraryLoad(), PublishSheetBody::LibraryLoad::ready);
            body->togglePicked(artifactActionsDocument("m2", "Team photo.png", false));
            body->toggle(QStringLiteral("twitter"));
            body->toggle(QStringLiteral("instagram"));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_publish_sheet_") + theme);
            body->cancel();
        }
        {
            ArtifactActionsGround page;
            artifactActionsHeader(&page);
            QVERIFY(testing_kit::showAt(&page, QSize(1000, 700)));
            auto* body = new PublishSheetBody(QStringLiteral("audio"), {}, {});
            showElegantSheet(body, &page, QStringLiteral("Publish"), {.scrollable = true});
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_publish_sheet_audio_") + theme);
            body->cancel();
        }
        {
            ArtifactActionsGround page;
            artifactActionsHeader(&page);
            QVERIFY(testing_kit::showAt(&page, QSize(1000, 700)));
            auto* body = new ConvertSheetBody(ManuscriptToc::parse(QStringLiteral("## Launch plan\n## Budget")));
            showElegantSheet(body, &page, QStringLiteral("Convert to\u2026"), {.scrollable = true});
            body->chooseTarget(ConvertTarget::slides);
            body->chooseChapter(QStringLiteral("Launch plan"));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_convert_sheet_") + theme);
            body->pickChapter();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_convert_scope_menu_") + theme);
            body->cancel();
        }
        {
            ArtifactActionsGround page;
            artifactActionsHeader(&page);
            QVERIFY(testing_kit::showAt(&page, QSize(800, 500)));
            VideoToolsSetupDialog* dialog = nullptr;
            showElegantProgressDialog([&dialog] { return new ElegantDialogFrame(ElegantDialogFrame::kMaxWidth, dialog = new VideoToolsSetupDialog); }, &page);
            QTRY_VERIFY(dialog);
            dialog->showPhase(VideoToolsSetupDialog::Phase::downloading, 0.4, QStringLiteral("about 84 MB"));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_video_tools_setup_") + theme);
            dialog->showPhase(VideoToolsSetupDialog::Phase::failed, std::nullopt, std::nullopt,
                              QStringLiteral("Couldn't reach the download. Please check your connection and try again."));
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("artifact_video_tools_failed_") + theme);
            dialog->dismiss();
        }
    }
};

QUENBY_TEST(ArtifactActionsGalleryTest)
#include "artifact_actions_gallery.moc"
