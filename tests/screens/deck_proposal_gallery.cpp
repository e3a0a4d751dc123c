// The deck cards: a proposed deck with its looks, effort, slides and pickers, a deck written as a script,
// and the four kinds of slide change, in both themes.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/image_loader.h"
#include "widgets/proposals/presentation_edit_proposal_card.h"
#include "widgets/proposals/presentation_proposal_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class DeckGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

class DeckProposalGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void deckCard()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        const QByteArray deck = R"({"proposalIndexId":"deck-1","spec":{"title":"Spring plan","placementPreset":"meeting-screen","slides":[
            {"heading":"Where we stand","bullets":["Sales up 12% on last spring","Two new regulars a week"]},
            {"heading":"What we try next","subheading":"Three small bets for April"}]},
            "looks":[{"id":"brand","name":"Your brand","line":"Your colours and fonts"},{"id":"editorial","name":"Editorial"},{"id":"bold","name":"Bold"}],
            "looksRefresh":{"kitId":"kit-spring","looks":"brand,editorial"},
            "effort":"medium","effortOptions":[{"id":"low","label":"Quick","costLine":"About 2 credits"},
            {"id":"medium","label":"Balanced","costLine":"About 5 credits"},{"id":"high","label":"Polished","costLine":"About 12 credits"}],
            "deliver":"pptx","costLine":"About 5 credits at balanced effort"})";
        const QByteArray script = R"json({"proposalIndexId":"deck-2","disposition":"restyle","spec":{"title":"Quarterly review",
            "brand":{"none":true,"name":"Larkin Florists"},"chrome":"footer"},"scriptArtifactId":"s1","scriptHint":"Script: Quarterly review (12 slides)",
            "slideCount":12,"deliver":"pdf"})json";
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            for (const auto& [name, json] : {std::pair {"deck", deck}, std::pair {"deck_script", script}}) {
                DeckGalleryPage page;
                auto* column = new QVBoxLayout(&page);
                column->setContentsMargins(24, 24, 24, 24);
                auto* card = new PresentationProposalCard(*PresentationProposalPayloadV1::fromJson(QJsonDocument::fromJson(json).object()),
                                                          QStringLiteral("c1"), QStringLiteral("Here's the deck I drafted"));
                column->addWidget(card);
                column->addStretch(1);
                QVERIFY(testing_kit::showAt(&page, QSize(640, json == deck ? 1360 : 680)));
                if (json == deck) {
                    QTRY_VERIFY(!card->presets().isEmpty());
                    QTRY_VERIFY(card->looks().at(0).thumbnailUrl.has_value());
                    QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
                    testing_kit::drainEvents();
                }
                testing_kit::settleAnimations();
                testing_kit::saveShot(&page, QString::fromLatin1(name) + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
        }
    }

    void slideEditCards()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        const QList<QByteArray> payloads = {
            R"({"artifactId":"d","operation":"add","proposalIndexId":"p","after":{"heading":"Our April offer"}})",
            R"({"artifactId":"d","operation":"replace","proposalIndexId":"p","slideIndex":3,"before":{"heading":"Old prices"}})",
            R"({"artifactId":"d","operation":"remove","proposalIndexId":"p","slideIndex":5})",
            R"({"artifactId":"d","operation":"reorder","proposalIndexId":"p","slideIndex":1,"before":{"heading":"Intro"}})",
        };
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            DeckGalleryPage page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            for (const QByteArray& json : payloads)
                column->addWidget(new PresentationEditProposalCard(*PresentationEditProposalPayloadV1::fromJson(QJsonDocument::fromJson(json).object()),
                                                                   QStringLiteral("Here's the change I'm proposing")));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(560, 1160)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, dark ? QStringLiteral("slide_edit_dark") : QStringLiteral("slide_edit_light"));
        }
    }
};

QUENBY_TEST(DeckProposalGalleryTest)
#include "deck_proposal_gallery.moc"
