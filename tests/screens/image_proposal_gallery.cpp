// The proposal card frame and the image proposal cards in both themes: the frame with every block, a
// plain image, a poster with its rows, the parts card of three images, and the frame and picture rows
// on their own. Tile pictures come from a local loader (plain colours), so no request leaves the test.
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"
#include "image_proposal_gallery_data.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "widgets/proposals/image_proposal_card.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/poster_frame_row.h"
#include "widgets/proposals/poster_picture_row.h"
#include "widgets/proposals/proposal_field_controls.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

class ImageGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

QJsonObject imageGalleryJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}



void imageGalleryLoader()
{
    ElegantTilePictures::setLoader([](const QUrl& address, QObject*, ElegantTilePictures::Done done) {
        QImage image(96, 96, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(int(qHash(address.toString()) % 360), 110, 225));
        done(image);
    });
}

std::unique_ptr<ImageGalleryPage> imageGalleryPage(QWidget* content, QSize size)
{
    auto page = std::make_unique<ImageGalleryPage>();
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(content);
    layout->addStretch(1);
    testing_kit::showAt(page.get(), size);
    return page;
}

} // namespace

class ImageProposalGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        imageGalleryLoader();
    }
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        ElegantTilePictures::setLoader({});
    }

    void proposalCardFrame()
    {
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            InteractiveProposalCardParams params;
            params.heading = QStringLiteral("Here's the goal I'd track");
            params.headingTrailing = new ProposalEditModeToggle(false, [] { });
            params.heroTitle = QStringLiteral("Grow weekly sales");
            params.heardText = QStringLiteral("I want the shop to sell more every week.");
            params.header = proposal_controls::updateBadge(QStringLiteral("Weekly sales"), QStringLiteral("I found this goal already — I'll update it in place."));
            params.fields = {
                { QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("What we call it"),
                  [](QWidget*) { return proposal_controls::readOnlyValue(QStringLiteral("Grow weekly sales")); } },
                { QStringLiteral("metric"), QStringLiteral("Metric"), std::nullopt,
                  [](QWidget*) { return proposal_controls::readOnlyValue(QStringLiteral("Sales\nHigher is better"), true); } },
                { QStringLiteral("owner"), QStringLiteral("Owner"), std::nullopt, [](QWidget*) { return proposal_controls::readOnlyValue(QStringLiteral("  ")); } },
                { QStringLiteral("target"), QStringLiteral("Target"), std::nullopt,
                  [](QWidget*) { return proposal_controls::supportingValue(QStringLiteral("12,000 a week"), true); } },
            };
            params.errors = { { QStringLiteral("owner"), QStringLiteral("Pick who looks after it.") } };
            auto page = imageGalleryPage(new InteractiveProposalCard(params), QSize(560, 620));
            testing_kit::saveShot(page.get(), dark ? QStringLiteral("proposal_card_dark") : QStringLiteral("proposal_card_light"));
        }
    }

    void plainImage()
    {
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            const auto payload = ImageProposalPayloadV1::fromJson(imageGalleryJson(kImageGalleryPlain));
            auto* card = new ImageProposalCard(*payload, QStringLiteral("Here's what I'd make"));
            auto page = imageGalleryPage(card, QSize(560, 900));
            testing_kit::settleAnimations();
            testing_kit::saveShot(page.get(), dark ? QStringLiteral("image_single_dark") : QStringLiteral("image_single_light"));
        }
    }

    void poster()
    {
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            auto* card = new ImageProposalCard(*ImageProposalPayloadV1::fromJson(imageGalleryJson(kImageGalleryPoster)), QStringLiteral("Here's what I'd make"));
            auto page = imageGalleryPage(card, QSize(600, 2150));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(page.get(), dark ? QStringLiteral("image_poster_dark") : QStringLiteral("image_poster_light"));
        }
    }

    void multiImage()
    {
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            QList<ImageProposalCard*> cards;
            int i = 0;
            for (const char* subject : { "Tulips in the window", "Roses on the table", "Daisies by the door" }) {
                QJsonObject json { { "creativeBrief", "Three pictures for this week's posts, one look." }, { "subject", subject } };
                cards.append(new ImageProposalCard(*ImageProposalPayloadV1::fromJson(json), QStringLiteral("Image %1 of 3").arg(++i)));
            }
            auto* parts = new ImagePartsProposalCard(cards);
            parts->select(1);
            auto page = imageGalleryPage(parts, QSize(560, 820));
            testing_kit::saveShot(page.get(), dark ? QStringLiteral("image_multi_dark") : QStringLiteral("image_multi_light"));
        }
    }

    void posterRows()
    {
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            bool bad = false;
            const auto plan = PosterProposalV1::fromJson(imageGalleryJson(kImageGalleryPoster).value("poster").toObject(), bad);
            auto* column = new QWidget;
            auto* layout = new QVBoxLayout(column);
            layout->setSpacing(24);
            layout->addWidget(new PosterFrameRow({ .options = plan->frameChoice->options, .suggestedId = plan->frameChoice->suggested,
                                                   .onChanged = [](const std::optional<QString>&) { }, .unframedShapeLabels = { "Wide" } }));
            layout->addWidget(new PosterFrameRow({ .options = plan->frameChoice->options, .pickedId = QStringLiteral("f2"),
                                                   .onChanged = [](const std::optional<QString>&) { }, .shape = QStringLiteral("square"),
                                                   .shapeLabel = QStringLiteral("square") }));
            layout->addWidget(new PosterPictureRow({ .choice = *plan->pictureChoice, .pickedId = QStringLiteral("pic-2"),
                                                     .onChanged = [](const std::optional<QString>&) { } }));
            layout->addWidget(new PosterPictureRow({ .choice = *plan->pictureChoice, .readOnly = true }));
            auto page = imageGalleryPage(column, QSize(560, 720));
            testing_kit::drainEvents();
            testing_kit::saveShot(page.get(), dark ? QStringLiteral("poster_rows_dark") : QStringLiteral("poster_rows_light"));
        }
    }
};

QUENBY_TEST(ImageProposalGalleryTest)
#include "image_proposal_gallery.moc"
