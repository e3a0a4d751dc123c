// The views of the proposal kinds themselves: the "Change the words" dialog of a rendered poster and the
// paragraph shown when a proposal cannot be read, in both themes.
#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"

#include <QJsonArray>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A plain page for the dialog to open over, or to hold the paragraph.
class ProposalKindsGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

// With QUENBY_SHOTS_DIR set, saves the recompose dialog and the apology paragraph in both themes.
class ProposalKindsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        MediaProposalCards::instance() = {};
    }

    void recomposeDialog()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        auto& cards = MediaProposalCards::instance();
        cards.imageCard = [](const ImageProposalItem&, const QString&, const ProposalCardKeyPtr&) { return new QWidget; };
        cards.imagePartsCard = [](const QList<ImageProposalItem>&, const QList<ProposalCardKeyPtr>&) { return new QWidget; };
        const QJsonArray lines { QJsonObject { { "id", "k" }, { "role", "kicker" }, { "text", "This weekend" } },
                                 QJsonObject { { "id", "h" }, { "role", "headline" }, { "text", "Spring sale in the flower shop" } },
                                 QJsonObject { { "id", "c" }, { "role", "caption" }, { "text", "Open 9 to 6" } } };
        Message message;
        message.id = QStringLiteral("m1");
        message.metadata = QJsonObject { { "payload", QJsonObject { { "creativeBrief", "b" }, { "subject", "s" },
                                                                    { "poster", QJsonObject { { "copySlots", lines } } } } } };
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            ProposalKindsGalleryPage page;
            QVERIFY(testing_kit::showAt(&page, QSize(900, 720)));
            HitlPayloadController controller;
            std::unique_ptr<QWidget> body(media_payload_kinds::renderImageProposalBody(&page, message, controller));
            auto task = media_payload_kinds::composeImageProposalRecomposeEvent(&page, message, controller);
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, dark ? QStringLiteral("recompose_dark") : QStringLiteral("recompose_light"));
            while (OverlayHost::of(&page)->dismissTop()) { }
            QVERIFY(!QCoro::waitFor(std::move(task)));
        }
    }

    void apologyParagraph()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            ProposalKindsGalleryPage page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->addWidget(proposal_kind_views::apologyParagraph(
                QStringLiteral("I planned an image but couldn't load its details here. Please try again.")));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(420, 140)));
            testing_kit::saveShot(&page, dark ? QStringLiteral("apology_dark") : QStringLiteral("apology_light"));
        }
    }
};

QUENBY_TEST(ProposalKindsGalleryTest)

#include "proposal_kinds_gallery.moc"
