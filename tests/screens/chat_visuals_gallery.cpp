#include "stand_in_service.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "shell/artifact_panel_calls.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"
#include "theme/ui/elegant/figures/mini_chart.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "widgets/chat/artifact_message_card.h"
#include "widgets/chat/studio_orlo_scope.h"
#include "widgets/chat/viz_block_view.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class VisualsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QByteArray visualsGalleryPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(210 - x / 4, 130 + y / 4, 90 + x / 8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QWidget* visualsGalleryBlock(const QString& kind, const QString& body)
{
    const std::optional<VizBlock> block = VizBlock::tryParse(kind, body);
    if (!block)
        return new QLabel(QStringLiteral("does not parse: ") + kind);
    return new VizBlockView(*block, [](const QString&) { });
}

// Waits until no picture under `root` is still loading.
bool visualsGallerySettled(QWidget* root)
{
    return QTest::qWaitFor([root] {
        for (NetworkPicture* picture : root->findChildren<NetworkPicture*>())
            if (picture->state() == NetworkPictureState::loading)
                return false;
        return true;
    }, 10000);
}

} // namespace

// Screens of the inline data visuals, the charts and the artifact rail in both themes (written only when
// QUENBY_SHOTS_DIR is set).
class ChatVisualsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        ArtifactPanelCalls::reset();
    }

    void visuals_data() { testing_kit::addThemeRows(); }

    void visuals()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        VisualsGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(4);
        column->addWidget(visualsGalleryBlock("stats",
            "[{\"label\":\"Open leads\",\"value\":42,\"delta\":\"+6 this week\",\"route\":\"/leads\"},"
            "{\"label\":\"Invoices overdue\",\"value\":3,\"tone\":\"critical\"},"
            "{\"label\":\"Ad spend vs budget this month\",\"value\":\"$1,240\",\"tone\":\"warn\",\"delta\":\"82% of plan\"},"
            "{\"label\":\"Replies sent\",\"value\":12.0}]"));
        column->addWidget(visualsGalleryBlock("trend",
            "{\"points\":[12,15,11,18,22,19,25,31,28,34],\"label\":\"Site visits, last 10 days\",\"latest\":\"3.4k\",\"unit\":\"visits\"}"));
        column->addWidget(visualsGalleryBlock("bars",
            "[{\"label\":\"Web\",\"value\":1200},{\"label\":\"Phone\",\"value\":640,\"display\":\"640 calls\"},"
            "{\"label\":\"Walk-in\",\"value\":310},{\"label\":\"Referral partners\",\"value\":95}]"));
        column->addWidget(visualsGalleryBlock("meter", "{\"label\":\"Monthly ad budget used\",\"value\":45,\"max\":60,\"tone\":\"warning\"}"));
        column->addWidget(visualsGalleryBlock("meter", "{\"label\":\"Inbox cleared\",\"value\":92}"));
        column->addWidget(visualsGalleryBlock("sources",
            "[{\"title\":\"Local bakery wins regional award for sourdough\",\"source\":\"City Herald\",\"date\":\"2026-03-05T09:00:00Z\","
            "\"url\":\"https://news.test/a\",\"image\":\"https://127.0.0.1:1/thumb.png\"},"
            "{\"title\":\"Q1 supplier review\",\"source\":\"Notes\",\"route\":\"/notes/n1\"},"
            "{\"title\":\"A source with only its title\"}]"));
        column->addWidget(visualsGalleryBlock("images",
            "[{\"title\":\"Storefront at dusk\",\"source\":\"Instagram\",\"image\":\"https://127.0.0.1:1/1.png\",\"route\":\"/media/1\"},"
            "{\"title\":\"New menu board\",\"image\":\"https://127.0.0.1:1/2.png\"},"
            "{\"title\":\"Team photo with a rather long caption that wraps\",\"source\":\"Site\",\"image\":\"https://127.0.0.1:1/3.png\"},"
            "{\"title\":\"Spring cakes\",\"image\":\"https://127.0.0.1:1/4.png\"}]"));
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(620, 1240)));
        QVERIFY(visualsGallerySettled(&page));
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, dark ? QStringLiteral("chat_viz_blocks_dark") : QStringLiteral("chat_viz_blocks_light"));
    }

    void charts_data() { testing_kit::addThemeRows(); }

    void charts()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        VisualsGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(20);
        auto ink = [](const QWidget* context) { return AppTheme::txtSecondary(context); };
        column->addWidget(new MiniChart({ 4, 6, 5, 9, 7, 12, 10, 14 }, ink, 64));
        column->addWidget(new MiniChart({ -5, -1 }, [](const QWidget*) { return AppTheme::accent(); }, 34));
        column->addWidget(new MiniChart({ 3 }, ink, 34));
        BarBreakdownChartParams single;
        single.categories = { "Mon", "Tue", "Wed", "Thu", "Fri" };
        single.values = { 50, -100, 20, 0, 75 };
        single.color = ink;
        single.height = 132;
        column->addWidget(new BarBreakdownChart(single));
        BarBreakdownChartParams stacked;
        stacked.categories = { "Jan", "Feb", "Mar", "Apr" };
        stacked.series = { { "Paid", { 30, 40, 20, 10 }, std::nullopt }, { "Organic", { 10, 15, 25, 30 }, std::nullopt },
            { "Referral", { 5, 5, 10, 2 }, std::nullopt } };
        stacked.color = ink;
        stacked.height = 168;
        column->addWidget(new BarBreakdownChart(stacked));
        BarBreakdownChartParams toned;
        toned.categories = { "North", "South", "East" };
        toned.series = { { "On time", { 12, 8, 10 }, ElegantTone::neutral }, { "Late", { 3, 6, 1 }, ElegantTone::warning },
            { "Failed", { 1, 2, 0 }, ElegantTone::critical }, { "Very late", { 1, 1, 1 }, ElegantTone::warning } };
        toned.color = ink;
        toned.height = 132;
        column->addWidget(new BarBreakdownChart(toned));
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(560, 900)));
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, dark ? QStringLiteral("chat_charts_dark") : QStringLiteral("chat_charts_light"));
    }

    void artifacts_data() { testing_kit::addThemeRows(); }

    void artifacts()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        StandInService service;
        QVERIFY(service.listen());
        const QByteArray photo = visualsGalleryPhoto(640, 400);
        service.route("GET", "/photo.png", [photo](const StandInRequest&, StandInReply& reply) { reply.send(200, photo, "image/png"); });
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(service.port());
        // The panel shows the second card's artifact, so that card is drawn selected.
        ArtifactPanelCalls::instance().isShown = [] { return true; };
        ArtifactPanelCalls::instance().openBackendArtifactId = [] { return std::optional<QString>("deck1"); };

        auto make = [](QString id, QString kind, QString fileName, std::optional<QString> link, std::optional<QString> summary) {
            BoundArtifact artifact;
            artifact.artifactId = std::move(id);
            artifact.kind = std::move(kind);
            artifact.fileName = std::move(fileName);
            artifact.downloadUrl = std::move(link);
            artifact.summary = std::move(summary);
            return artifact;
        };
        VisualsGalleryGround page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(28);
        column->addWidget(new ArtifactCardStack({ make("p1", "pdf", "brand_kit--final.pdf",
            QStringLiteral("https://files.test/a/report.pdf?sig=abc"), std::nullopt) }));
        column->addWidget(new ArtifactCardStack({
            make("img1", "image", "storefront.png", base + "/photo.png", QStringLiteral("The storefront mock-up with the spring banner")),
            make("x1", "xlsx", "q3_sales-report.final.xlsx", QStringLiteral("https://files.test/q3.xlsx"), std::nullopt),
            make("deck1", "deck", "pitch.deck", QStringLiteral("https://files.test/p"), QStringLiteral("Investor pitch, spring round")),
            make("v1", "video", "promo-cut.mp4", QStringLiteral("https://files.test/v.mp4"), std::nullopt),
        }));
        // Inside a studio thread that takes decks: "Use this" and "Try again" under the card.
        auto* studio = new StudioOrloScope({ [](const BoundArtifact&) { }, [] { },
            [](const QString& kind) { return kind == QLatin1StringView("deck"); } });
        auto* studioColumn = new QVBoxLayout(studio);
        studioColumn->setContentsMargins(0, 0, 0, 0);
        studioColumn->addWidget(new ArtifactCardStack({ make("deck2", "deck", "launch-plan.deck",
            QStringLiteral("https://files.test/l"), std::nullopt) }, studio));
        column->addWidget(studio);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(560, 980)));
        QVERIFY(visualsGallerySettled(&page));
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, dark ? QStringLiteral("chat_artifacts_dark") : QStringLiteral("chat_artifacts_light"));
        ArtifactPanelCalls::reset();
    }
};

QUENBY_TEST(ChatVisualsGalleryTest)

#include "chat_visuals_gallery.moc"
