// The voice clip card, a single video card and a video in two parts, in both themes.
#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/proposals/audio_proposal_card.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_proposal_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

class AvGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

QJsonObject avGalleryJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

const char* const kAvGalleryClip = R"({'proposalId': 'clip', 'summary': 'Shop greeting for the answering machine',
    'text': 'Welcome to Fern and Flour. Our spring loaves are out of the oven every morning at eight, and the first coffee is on us this week.',
    'direction': 'Warm and unhurried', 'voice': 'ava',
    'voiceOptions': [{'id': 'ava', 'label': 'Ava — bright and clear', 'description': 'Warm, quick and friendly.', 'sampleUrl': 'https://x/a.wav'},
                     {'id': 'max', 'label': 'Max'}]})";

const char* const kAvGalleryVideo = R"({'proposalId': 'v1', 'script': 'How our sourdough is made, from starter to the morning bake.',
    'summary': 'From starter to bake', 'durationSec': 45, 'purpose': 'explainer', 'backgroundMusic': true, 'voice': 'ava',
    'purposeOptions': [{'key': 'explainer', 'label': 'Explainer', 'means': 'Shows how something works, step by step.', 'costLine': 'About 40 credits.'},
                       {'key': 'teaser', 'label': 'Teaser', 'lengthSec': {'min': 6, 'max': 15}},
                       {'key': 'mood', 'label': 'Mood piece', 'silent': true, 'kind': 'cinematic'}],
    'materials': [{'artifactId': 'p1', 'label': 'Shop front'}, {'artifactId': 'p2', 'label': 'Brand colours', 'role': 'look'}],
    'voiceOptions': [{'id': 'ava', 'label': 'Ava', 'description': 'Warm, quick and friendly.', 'sampleUrl': 'https://x/a.wav'}, {'id': 'max', 'label': 'Max'}]})";

void avGalleryShoot(QWidget* card, const QString& name, QSize size)
{
    for (const bool dark : { false, true }) {
        ActiveTheme::instance().setDark(dark, false);
        AvGalleryPage page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(card);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, size));
        testing_kit::settleAnimations();
        testing_kit::drainEvents();
        testing_kit::saveShot(&page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        card->setParent(nullptr);
    }
    delete card;
}

} // namespace

class AvProposalsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
    }
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void audioCard()
    {
        avGalleryShoot(new AudioProposalCard(*AudioProposalPayloadV1::fromJson(avGalleryJson(kAvGalleryClip)),
                                             QStringLiteral("Here's the clip I'd record")),
                       QStringLiteral("av_audio_card"), QSize(620, 620));
    }

    void videoCard()
    {
        avGalleryShoot(new VideoProposalCard(*VideoProposalPayloadV1::fromJson(avGalleryJson(kAvGalleryVideo)),
                                             QStringLiteral("Here's the video I'd make"), 0),
                       QStringLiteral("av_video_card"), QSize(620, 1300));
    }

    void filmWithFrame()
    {
        avGalleryShoot(new VideoProposalCard(*VideoProposalPayloadV1::fromJson(avGalleryJson(R"({'proposalId': 'f1',
            'script': 'The bakery at dawn, filmed.', 'summary': 'Dawn at the bakery', 'kind': 'cinematic', 'aspect': '9:16', 'durationSec': 20,
            'frameChoice': {'picked': 'gold', 'suggested': 'gold', 'options': [{'id': 'gold', 'line': 'Gold edge with the logo', 'shape': '9:16'},
                                                                               {'id': 'plain', 'line': 'Plain white', 'shape': '16:9', 'shapeLabel': 'wide'}]}})")),
                                             QStringLiteral("Here's the video I'd make"), 0),
                       QStringLiteral("av_video_film"), QSize(620, 1000));
    }

    void videoParts()
    {
        QList<VideoProposalPayloadV1> parts { *VideoProposalPayloadV1::fromJson(avGalleryJson(kAvGalleryVideo)),
                                              *VideoProposalPayloadV1::fromJson(avGalleryJson(
                                                  "{'proposalId': 'v2', 'script': 'Where to find us.', 'summary': 'Visit us', 'durationSec': 30}")) };
        avGalleryShoot(new VideoPartsProposalCard(parts, { ProposalCardKey::make(), ProposalCardKey::make() }),
                       QStringLiteral("av_video_parts"), QSize(620, 1450));
    }
};

QUENBY_TEST(AvProposalsGalleryTest)
#include "av_proposals_gallery.moc"
