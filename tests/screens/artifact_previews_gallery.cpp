#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_artifact_previews.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/image_loader.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widgets/artifact_formats/preview/deck_artifact_view.h"
#include "widgets/artifact_formats/preview/deck_export.h"
#include "widgets/artifact_formats/preview/document_previews.h"
#include "widgets/artifact_formats/preview/media_artifact_views.h"
#include "widgets/artifact_formats/preview/preview_support.h"
#include "widgets/artifact_formats/preview/preview_web_area.h"

#include <QGridLayout>
#include <QPainter>
#include <QTest>

namespace {

// Draws a stand-in page: a white sheet with a heading, as the engine would show the document.
class PreviewsGalleryWebView : public EmbeddedWebView {
public:
    using EmbeddedWebView::EmbeddedWebView;
    void load(const QUrl& url) override { url_ = url; update(); }
    void setHtml(const QString&, const QUrl&) override {}
    void reload() override {}
    QUrl url() const override { return url_; }
    QString title() const override { return {}; }
    void runJavaScript(const QString&, std::function<void(const QVariant&)> done) override
    {
        if (done)
            done(QVariant(QStringLiteral("1/5")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF sheet = QRectF(rect()).adjusted(24, 24, -24, -24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xffffff));
        painter.drawRoundedRect(sheet, 8, 8);
        painter.setPen(QColor(0x2b2620));
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        const bool deck = url_.toString().contains(QLatin1String("vuvoz"));
        painter.drawText(sheet.adjusted(28, 28, -28, -28), Qt::AlignLeft | Qt::AlignTop,
                         deck ? QStringLiteral("Harbour Bakery\n") : QStringLiteral("Quarterly brief\n"));
        font.setPixelSize(13);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(sheet.adjusted(28, 70, -28, -28), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         deck ? QStringLiteral("Spring plan for the second shop") : QStringLiteral("Sales rose 8% in the first quarter."));
        if (deck) {
            painter.setPen(QColor(0x888888));
            painter.drawText(sheet.adjusted(0, 0, -16, -12), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("1 / 5"));
        }
    }

private:
    QUrl url_;
};

class PreviewsGalleryPlayer : public ArtifactVideoPlayer {
public:
    using ArtifactVideoPlayer::ArtifactVideoPlayer;
    void initialize(const QString& url) override
    {
        QTimer::singleShot(0, this, [this, url] {
            if (url.contains(QLatin1String("bad")))
                emit initFailed(QStringLiteral("no"));
            else
                emit initialized();
        });
    }
    void play() override {}
    void pause() override {}
    bool isPlaying() const override { return true; }
    bool hasCompleted() const override { return false; }
    qint64 positionMs() const override { return 42000; }
    qint64 durationMs() const override { return 125000; }
};

class PreviewsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

QGridLayout* previewsGalleryGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(12);
    return grid;
}

} // namespace

// Shots of the panel's previews in both themes (only when QUENBY_SHOTS_DIR is set): pictures, video, download-only
// files and the studio card; the PDF and magazine previews' states; the deck preview and its dialogs.
class ArtifactPreviewsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        PreviewWebSurface::factory() = {};
        ArtifactPlayers::setVideoFactory({});
    }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        seedArtifactPreviews(fx.service, LocalHost::General);
        PreviewWebSurface::factory() = [](const EmbeddedWebSettings&, QWidget* parent) -> EmbeddedWebView* {
            return new PreviewsGalleryWebView(parent);
        };
        ArtifactPlayers::setVideoFactory([](QObject* parent) -> ArtifactVideoPlayer* { return new PreviewsGalleryPlayer(parent); });
        const auto file = [&](const char* name) { return fx.service.url(QStringLiteral("/preview-files/") + QLatin1String(name)).toString(); };

        {
            PreviewsGalleryGround page;
            QGridLayout* grid = previewsGalleryGrid(&page);
            auto* image = new ImageArtifactView(std::make_shared<ImageArtifact>(file("photo.png")), std::nullopt, std::nullopt);
            auto* svg = new ImageArtifactView(std::make_shared<ImageArtifact>(file("logo.svg")), std::nullopt, std::nullopt);
            auto* broken = new ImageArtifactView(std::make_shared<ImageArtifact>(file("missing.png")), std::nullopt, std::nullopt);
            auto* video = new VideoArtifactView(std::make_shared<VideoArtifact>(QStringLiteral("https://f.example/good.mp4")), std::nullopt, std::nullopt);
            auto* badVideo = new VideoArtifactView(std::make_shared<VideoArtifact>(QStringLiteral("https://f.example/bad.mp4")), std::nullopt, std::nullopt);
            auto* download = new DownloadOnlyArtifactView(file("terms.docx"), DocumentFormat::docx, 0xE0CC,
                                                          DocxArtifact::downloadSentence(), QStringLiteral("Terms of the harbour market stall rental for the spring season"),
                                                          std::nullopt);
            auto* studio = new EditingInStudioCard(0xE55A, [] {});
            QList<QWidget*> views { image, svg, broken, video, badVideo, download, studio };
            for (int i = 0; i < views.size(); ++i)
                grid->addWidget(views.at(i), i / 4, i % 4);
            QVERIFY(testing_kit::showAt(&page, QSize(1320, 760)));
            QTRY_COMPARE(image->state(), ImageArtifactView::State::shown);
            QTRY_COMPARE(svg->state(), ImageArtifactView::State::shown);
            QTRY_COMPARE(broken->state(), ImageArtifactView::State::failed);
            QTRY_COMPARE(video->state(), VideoArtifactView::State::playing);
            QTRY_COMPARE(badVideo->state(), VideoArtifactView::State::failed);
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_previews_media_") + theme);
        }
        {
            PreviewsGalleryGround page;
            QGridLayout* grid = previewsGalleryGrid(&page);
            auto* shown = new PdfArtifactView(std::make_shared<PdfArtifact>(file("brief.pdf")), std::nullopt, std::nullopt);
            auto* loading = new PdfArtifactView(std::make_shared<PdfArtifact>(file("brief.pdf")), std::nullopt, std::nullopt);
            auto* expired = new PdfArtifactView(std::make_shared<PdfArtifact>(file("brief.pdf")), std::nullopt, std::nullopt);
            auto* failed = new PdfArtifactView(std::make_shared<PdfArtifact>(file("brief.pdf")), std::nullopt, std::nullopt);
            auto magazine = std::make_shared<MagazineArtifact>(QStringLiteral("m"), QStringLiteral("Spring"), file("spring.magazine.html"), std::nullopt);
            auto* issue = new MagazineArtifactView(magazine);
            for (QWidget* view : { static_cast<QWidget*>(shown), static_cast<QWidget*>(loading), static_cast<QWidget*>(expired),
                                   static_cast<QWidget*>(failed), static_cast<QWidget*>(issue) })
                grid->addWidget(view, 0, grid->count());
            for (int column = 0; column < grid->columnCount(); ++column)
                grid->setColumnStretch(column, 1);
            emit shown->area()->webView()->loadStopped();
            emit expired->area()->webView()->frameHttpError(403, true);
            emit failed->area()->webView()->frameHttpError(500, true);
            emit issue->area()->webView()->frameLoadError(QStringLiteral("offline"), true);
            QVERIFY(testing_kit::showAt(&page, QSize(2040, 560)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_previews_documents_") + theme);
        }
        {
            PreviewsGalleryGround page;
            QGridLayout* grid = previewsGalleryGrid(&page);
            auto deck = [&] { return std::make_shared<DeckArtifact>(QString::fromLatin1(kPreviewSeedDeck), QStringLiteral("Pitch"), file("pitch.vuvoz.html"), std::nullopt); };
            auto* shown = new DeckArtifactView(deck());
            auto* loading = new DeckArtifactView(deck());
            auto* failed = new DeckArtifactView(deck());
            for (QWidget* view : { static_cast<QWidget*>(shown), static_cast<QWidget*>(loading), static_cast<QWidget*>(failed) })
                grid->addWidget(view, 0, grid->count());
            emit shown->area()->webView()->loadStopped();
            emit failed->area()->webView()->frameHttpError(404, true);
            QVERIFY(testing_kit::showAt(&page, QSize(1320, 420)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("artifact_previews_deck_") + theme);
        }
        {
            PreviewsGalleryGround page;
            QVERIFY(testing_kit::showAt(&page, QSize(900, 700)));
            auto scale = PngScaleDialog::show(&page);
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("artifact_previews_png_scale_") + theme);
        }
        {
            PreviewsGalleryGround page;
            QVERIFY(testing_kit::showAt(&page, QSize(900, 760)));
            auto deck = std::make_shared<DeckArtifact>(QString::fromLatin1(kPreviewSeedDeck), QStringLiteral("Pitch"), file("pitch.vuvoz.html"), std::nullopt);
            auto sheet = DeckVersionHistorySheet::show(deck, &page, QStringLiteral("Pitch"));
            DeckVersionHistorySheet* shown = nullptr;
            QTRY_VERIFY((shown = page.findChild<DeckVersionHistorySheet*>()));
            QTRY_COMPARE(shown->loadState(), DeckVersionHistorySheet::LoadState::loaded);
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::saveShot(&page, QStringLiteral("artifact_previews_versions_") + theme);
        }
        ImageLoader::instance().clear();
    }
};

QUENBY_TEST(ArtifactPreviewsGalleryTest)

#include "artifact_previews_gallery.moc"
