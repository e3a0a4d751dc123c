#include "stand_in_service.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/completer.h"
#include "widgets/chat/link_cards.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class LinkGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QByteArray linkGalleryPhoto()
{
    QImage image(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(200 - x / 2, 120 + y / 2, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Screens of every link view in both themes (written only when QUENBY_SHOTS_DIR is set).
class LinkGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        LinkCardHooks::reset();
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }

    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        StandInService service;
        QVERIFY(service.listen());
        const QByteArray photo = linkGalleryPhoto();
        service.route("GET", "/shop.png", [photo](const StandInRequest&, StandInReply& reply) { reply.send(200, photo, "image/png"); });
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(service.port());

        Completer<std::optional<EntityLinkDisplay>> never;
        LinkCardHooks::instance().fetch = [&never](LinkKind kind, QString, QString) -> QCoro::Task<std::optional<EntityLinkDisplay>> {
            if (kind == LinkKind::task)
                co_return EntityLinkDisplay { "Call the bank about the overdraft", "Working on it - due 1 Jul" };
            if (kind == LinkKind::contact)
                co_return EntityLinkDisplay { "Ann Lee", "CEO at Acme Bakery" };
            if (kind == LinkKind::goal) {
                std::optional<EntityLinkDisplay> display = co_await never.wait();
                co_return display;
            }
            co_return std::nullopt;
        };
        LinkCardHooks::instance().openInPanel = [](QWidget*, QString, std::optional<QString>, std::optional<QString>) -> QCoro::Task<> { co_return; };

        LinkGalleryGround page;
        ResponsiveUtils::setMediaWidthOverride(&page, 1200);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(0);
        const QList<QPair<QString, QString>> links {
            { "/tasks/t1", "Overdraft task" },
            { "/contacts/c1", "Ann" },
            { "/goals/g1", "Grow" },
            { "/broadcast/b1", "Spring sale broadcast" },
            { "https://x.test/files/123/pdf?sig=abc", "" },
            { "https://x.test/plans/Launch%20plan.docx", "" },
            { "https://x.test/d/sales.csv", "Sales by week" },
            { base + "/shop.png", "Shop front" },
            { "http://127.0.0.1:9/missing.jpg", "" },
            { "https://x.test/v/tour.mp4", "Store tour" },
            { "https://example.test/about", "About the bakery" },
        };
        for (const auto& [href, text] : links)
            column->addWidget(LinkCardRouter::buildLinkCard(href, text));
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(520, 820)));
        // The pictures load from the stand-in service (or fail on the closed port) before the shot.
        QVERIFY(QTest::qWaitFor([&page] {
            for (ImageLinkCard* card : page.findChildren<ImageLinkCard*>())
                if (card->row()->thumbState() == LinkCardRow::ThumbState::loading)
                    return false;
            return true;
        }));
        testing_kit::settleAnimations();

        testing_kit::saveShot(&page, dark ? QStringLiteral("chat_link_cards_dark") : QStringLiteral("chat_link_cards_light"));
        LinkCardHooks::reset();
    }
};

QUENBY_TEST(LinkGalleryTest)
#include "chat_links_gallery.moc"
