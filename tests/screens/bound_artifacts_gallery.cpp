#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "shell/artifact_panel_calls.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/composer/bound_artifact_chip_strip.h"
#include "widgets/composer/bound_artifacts_sheet.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class BoundArtifactsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

BoundArtifact boundArtifactsGalleryItem(const QString& id, const QString& kind, const QString& name, BoundArtifactRole role)
{
    BoundArtifact artifact;
    artifact.artifactId = id;
    artifact.kind = kind;
    artifact.fileName = name;
    artifact.role = role;
    artifact.downloadUrl = QStringLiteral("https://files.example.com/") + id;
    return artifact;
}

} // namespace

// Shots of the bound artifacts strip (five bound: four cards and "+1 more") and of its dialog, in both themes.
class BoundArtifactsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        ArtifactPanelCalls::reset();
    }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        const QList<BoundArtifact> bound {
            boundArtifactsGalleryItem("a1", "xlsx", "Spring price sheet.xlsx", BoundArtifactRole::created),
            boundArtifactsGalleryItem("a2", "deck", "Investor update with the lunch menu numbers and the weekend specials",
                                      BoundArtifactRole::derived),
            boundArtifactsGalleryItem("a3", "image", "storefront.png", BoundArtifactRole::referenced),
            boundArtifactsGalleryItem("a4", "PDF", "Lease.pdf", BoundArtifactRole::referenced),
            boundArtifactsGalleryItem("a5", "audio", "Voice memo.m4a", BoundArtifactRole::created),
        };
        ArtifactPanelCalls::instance().boundFor = [bound](const QString& id) {
            return id == QLatin1String("c1") ? bound : QList<BoundArtifact>();
        };

        BoundArtifactsGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        auto* strip = new BoundArtifactChipStrip(QStringLiteral("c1"));
        column->addWidget(strip);
        column->addSpacing(OrloSpacing::kXxxl);
        QVERIFY(testing_kit::showAt(&page, QSize(1100, 640)));
        testing_kit::drainEvents();
        strip->cards().at(1)->setFocus(Qt::TabFocusReason);
        testing_kit::drainEvents();
        testing_kit::saveShot(&page, QStringLiteral("bound_artifacts_strip_") + theme);

        testing_kit::click(strip->moreChip());
        OverlayHost* host = OverlayHost::of(&page);
        QTRY_COMPARE(host->overlayCount(), 1);
        testing_kit::settleAnimations();
        testing_kit::drainEvents();
        testing_kit::saveShot(&page, QStringLiteral("bound_artifacts_sheet_") + theme);
        host->dismissTop();
        QTRY_COMPARE(host->overlayCount(), 0);

        // The dialog with nothing bound.
        QCoro::connect(BoundArtifactsSheet::show(&page, QStringLiteral("empty")), &page, [] {});
        QTRY_COMPARE(host->overlayCount(), 1);
        testing_kit::settleAnimations();
        testing_kit::drainEvents();
        testing_kit::saveShot(&page, QStringLiteral("bound_artifacts_sheet_empty_") + theme);
        host->dismissTop();
        QTRY_COMPARE(host->overlayCount(), 0);
    }
};

QUENBY_TEST(BoundArtifactsGalleryTest)

#include "bound_artifacts_gallery.moc"
