#include "api_session_fixture.h"
#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/artifact_panel_host.h"
#include "widgets/artifact_panel/panel_header.h"
#include "widgets/artifact_panel/previous_versions.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace {

class ArtifactPanelGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

const QString kArtifactPanelGalleryText = QStringLiteral(
    "# Spring menu launch\n\nThe tasting menu goes live on **Friday**. Three things still need a decision:\n\n"
    "1. The price of the lunch set\n2. Which supplier delivers the asparagus\n3. The poster for the window\n\n"
    "## Notes\n\nKeep the weekend brunch as it is; it sold out four weeks running.\n");

// A window holding the panel at the right of a chat-coloured ground, as the shell shows it.
struct ArtifactPanelGalleryView {
    explicit ArtifactPanelGalleryView(ArtifactPanelController* controller)
    {
        auto* row = new QHBoxLayout(&ground);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        host = new ArtifactPanelHost(520);
        host->setController(controller);
        host->setFixedWidth(520);
        row->addWidget(host);
        testing_kit::showAt(&ground, QSize(900, 620));
    }
    ArtifactPanelGalleryGround ground;
    ArtifactPanelHost* host;
};

void artifactPanelGalleryRoutes(ApiSessionFixture& fx)
{
    fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
    fx.service.route("GET", "/files/:name", [](const StandInRequest&, StandInReply& reply) {
        reply.send(200, kArtifactPanelGalleryText.toUtf8(), "text/markdown");
    });
    // doc-locked: another editor; doc-pending: the lease never answers; others: granted.
    fx.service.route("POST", "/documents/:id/write-lease", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.params.value(QStringLiteral("id"));
        if (id == QLatin1String("doc-locked"))
            reply.sendError(409, QStringLiteral("Ana is editing this document right now."));
        else if (id == QLatin1String("doc-pending"))
            reply.hold();
        else
            reply.sendData(QJsonObject { { QStringLiteral("leaseToken"), QStringLiteral("t-") + id } });
    });
    QJsonArray versions;
    for (const QString& id : { QStringLiteral("doc-v1"), QStringLiteral("doc-v2"), QStringLiteral("doc-held") })
        versions.append(QJsonObject { { QStringLiteral("artifactId"), id }, { QStringLiteral("kind"), QStringLiteral("markdown") },
                                      { QStringLiteral("fileName"), QStringLiteral("spring-menu.md") },
                                      { QStringLiteral("role"), QStringLiteral("created") },
                                      { QStringLiteral("downloadUrl"), QStringLiteral("https://files.example.com/") + id } });
    fx.service.routeData("GET", "/documents/:id/versions", versions);
}

void artifactPanelGalleryOpen(ApiSessionFixture& fx, ArtifactPanelController& controller, const QString& documentId, bool saveable)
{
    ArtifactOpenOptions options;
    options.title = QStringLiteral("spring-menu_launch.md");
    options.backendArtifactId = documentId;
    options.contentHash = QStringLiteral("h1");
    options.formatHint = DocumentFormat::markdown;
    if (saveable)
        options.saveUrl = QStringLiteral("/documents/") + documentId + QStringLiteral("/content");
    QCoro::connect(controller.openFromUrl(fx.service.url(QStringLiteral("/files/spring.md")).toString(), options), &controller, [] { });
}

} // namespace

// Shots of the artifact panel: loading, failed, an open document under the lock banner, the header in each
// save state and the versions menu, in both themes.
class ArtifactPanelGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        ApiSessionFixture fx;
        artifactPanelGalleryRoutes(fx);

        {
            ArtifactPanelController controller;
            ArtifactPanelGalleryView view(&controller);
            controller.beginLoading(QStringLiteral("q3_sales-report.csv"));
            QTRY_COMPARE(view.host->panel()->shown(), ArtifactPanel::Shown::loading);
            testing_kit::drainEvents();
            testing_kit::saveShot(&view.ground, QStringLiteral("artifact_panel_loading_") + theme);
            controller.cancelLoading(QStringLiteral("That file couldn't be read. It may have been moved or deleted."));
            QTRY_COMPARE(view.host->panel()->shown(), ArtifactPanel::Shown::failed);
            testing_kit::drainEvents();
            testing_kit::saveShot(&view.ground, QStringLiteral("artifact_panel_error_") + theme);
        }
        {
            ArtifactPanelController controller;
            ArtifactPanelGalleryView view(&controller);
            artifactPanelGalleryOpen(fx, controller, QStringLiteral("doc-locked"), true);
            QTRY_VERIFY(!view.host->panel()->banners().isEmpty());
            controller.cancelLoading(QStringLiteral("The link has expired and could not be renewed."));
            QTRY_COMPARE(view.host->panel()->banners().size(), 2);
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&view.ground, QStringLiteral("artifact_panel_locked_") + theme);
        }

        // The header in each save state.
        struct SaveCase {
            QString name;
            QString documentId;
            bool saveable;
            bool edit;
            QString tooltip;
        };
        const QList<SaveCase> cases {
            { QStringLiteral("copy_only"), QStringLiteral("doc-copy"), false, false, QStringLiteral("Saved copy only") },
            { QStringLiteral("preparing"), QStringLiteral("doc-pending"), true, false, QStringLiteral("Preparing to edit") },
            { QStringLiteral("locked"), QStringLiteral("doc-locked"), true, false, QStringLiteral("Locked by another editor") },
            { QStringLiteral("nothing"), QStringLiteral("doc-held"), true, false, QStringLiteral("Nothing to save") },
            { QStringLiteral("save"), QStringLiteral("doc-held"), true, true, QStringLiteral("Save") },
        };
        for (const SaveCase& c : cases) {
            ArtifactPanelController controller;
            ArtifactPanelGalleryView view(&controller);
            artifactPanelGalleryOpen(fx, controller, c.documentId, c.saveable);
            QTRY_VERIFY(controller.current());
            if (c.edit)
                std::static_pointer_cast<MarkdownBuffer>(controller.current()->artifact)->setText(kArtifactPanelGalleryText + QStringLiteral("\nMore."));
            QTRY_VERIFY(view.host->panel()->header()->control(PanelAction::save)
                        && view.host->panel()->header()->control(PanelAction::save)->accessibleName() == c.tooltip);
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(view.host->panel()->header(), QStringLiteral("artifact_panel_header_") + c.name + QLatin1Char('_') + theme);
        }

        // The versions menu.
        {
            ArtifactPanelController controller;
            ArtifactPanelGalleryView view(&controller);
            artifactPanelGalleryOpen(fx, controller, QStringLiteral("doc-held"), true);
            auto versions = [&] {
                return qobject_cast<PreviousVersionsButton*>(view.host->panel()->header()->control(PanelAction::versionHistory));
            };
            QTRY_VERIFY(versions() && versions()->versions().size() == 3);
            versions()->press();
            QTRY_VERIFY(versions()->menu());
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&view.ground, QStringLiteral("artifact_panel_versions_") + theme);
            OverlayHost::of(&view.ground)->dismissTop();
        }
    }
};

QUENBY_TEST(ArtifactPanelGalleryTest)

#include "artifact_panel_gallery.moc"
