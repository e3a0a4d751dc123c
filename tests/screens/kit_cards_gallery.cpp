#include "services/media/api_image_fetch.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

// Complete types that the headers below hold in QPointer.
#include "theme/ui/elegant/text/reading_body.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/control_button.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "theme/ui/elegant/surfaces/orlo_reading_badge.h"
#include "theme/ui/elegant/surfaces/orlo_reading_card.h"
#include "theme/ui/elegant/media/provider_glyph.h"
#include "shell/template_library_scaffold.h"
#include "toolkit/preferences.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

class CardsGalleryGround : public QWidget {
public:
    explicit CardsGalleryGround(QColor fixed = QColor())
        : fixed_(fixed)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), fixed_.isValid() ? fixed_ : AppTheme::bg(this));
    }

private:
    QColor fixed_;
};

void cardsSave(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::settleAnimations();
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

struct CardsEntry {
    QString title;
    QString description;
    QString category;
};

} // namespace

// Screens of the reading card and badge, picture tiles and glyphs, and the template library in both
// themes (written only when QUENBY_SHOTS_DIR is set).
class CardsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApiImageFetch::install(); }
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        Preferences::instance().useFile(QString());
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
        QTemporaryDir dir;
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        ActiveTheme::instance().setDark(dark, false);

        // Reading card with its badge in a stand-in deck, open on a wide window.
        {
            CardsGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            auto* deck = new CardsGalleryGround(AppTheme::bgCard(nullptr));
            auto* deckRow = new QHBoxLayout(deck);
            deckRow->setContentsMargins(16, 12, 16, 12);
            deckRow->addWidget(new OrloReadingBadge({ .active = true, .onTap = [] {} }));
            auto* deckLabel = new QLabel(QStringLiteral("12 open invoices"));
            deckLabel->setPalette(AppTheme::of(&page).palette());
            deckRow->addWidget(deckLabel, 1);
            deckRow->addWidget(new OrloReadingBadge({ .active = false, .onTap = [] {} }));
            OrloReadingCardParams params;
            params.deck = deck;
            params.readings = { QStringLiteral("Three invoices are more than 30 days overdue, all from the same two customers."),
                                QStringLiteral("Cash coming in this week covers payroll with room to spare.") };
            params.open = true;
            params.nextSteps = [] {
                auto* step = new QLabel(QStringLiteral("Send a friendly reminder to both customers"));
                return QList<QWidget*> { step };
            };
            column->addWidget(new OrloReadingCard(params));
            column->addStretch(1);
            cardsSave(&page, QSize(960, 420), QStringLiteral("reading_card"), dark);
        }

        // Picture tiles (placeholder, picture, badge, selection), provider glyphs and control buttons.
        {
            QImage picture(160, 90, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, 160, 90);
            gradient.setColorAt(0, QColor(0xF0A040));
            gradient.setColorAt(1, QColor(0x3A6EA5));
            painter.fillRect(picture.rect(), gradient);
            painter.end();
            const QString path = dir.filePath(QStringLiteral("picture.png"));
            picture.save(path);

            CardsGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            QList<ElegantImageTile> tiles {
                { 1, QStringLiteral("Warm shelf display"), QUrl::fromLocalFile(path), {}, QStringLiteral("Golden light, wide crop"), QStringLiteral("New") },
                { 2, QStringLiteral("Plain background"), {}, {}, QStringLiteral("No picture yet") },
                { 3, QStringLiteral("A very long label that has to be cut after the second line of text somewhere"), QUrl::fromLocalFile(path) },
                { 4, QStringLiteral("Badge on placeholder"), {}, {}, {}, QStringLiteral("Draft") },
                { 5, QStringLiteral("Fifth"), QUrl::fromLocalFile(path) },
            };
            auto* choice = new ElegantImageTileChoice({ tiles, { 1, 3 }, [](const QVariantList&) {}, true, true });
            column->addWidget(choice);
            auto* glyphs = new QHBoxLayout;
            glyphs->setSpacing(16);
            glyphs->addWidget(new ProviderGlyph({ QStringLiteral("youtube") }));
            glyphs->addWidget(new ProviderGlyph({ QStringLiteral("unknown"), 20, true, 1 }));
            glyphs->addWidget(new ProviderGlyph({ QStringLiteral("unknown"), 20, true, 0.5 }));
            auto* bar = new CardsGalleryGround(QColor(0, 0, 0, 160));
            auto* barRow = new QHBoxLayout(bar);
            barRow->setContentsMargins(8, 4, 8, 4);
            barRow->addWidget(new ControlButton({ QStringLiteral("Full screen"), 0xE0B9, [] {} }));
            barRow->addWidget(new ControlButton({ QStringLiteral("Close"), 0xE1B2, [] {} }));
            barRow->addWidget(new ControlButton({ QStringLiteral("Unavailable"), 0xE13C, {} }));
            glyphs->addWidget(bar);
            glyphs->addStretch(1);
            column->addLayout(glyphs);
            auto* disabled = new ElegantImageTileChoice({ tiles.mid(0, 2), { 2 }, [](const QVariantList&) {}, false, false });
            column->addWidget(disabled);
            column->addStretch(1);
            cardsSave(&page, QSize(820, 1000), QStringLiteral("image_tiles"), dark);
        }

        // Template library, wide and narrow, and empty.
        for (const int width : { 1200, 480 }) {
            TemplateLibraryScaffoldParams<CardsEntry> params;
            params.title = QStringLiteral("Goal library");
            params.description = QStringLiteral("Goals I can work towards for you, ready to use.");
            params.pageId = QStringLiteral("goals.library");
            params.shortDescription = QStringLiteral("Ready-made goals.");
            params.searchHint = QStringLiteral("Search goals");
            params.icon = QChar(0xE180);
            params.entries = {
                { QStringLiteral("Grow repeat orders"), QStringLiteral("Bring last month's buyers back with a gentle offer and a reminder."), QStringLiteral("sales_ops") },
                { QStringLiteral("Answer every review"), QStringLiteral("Reply within a day."), QString() },
                { QStringLiteral("Lower refund rate"), QStringLiteral("Fewer returns, happier customers."), QStringLiteral("customer-care") },
                { QStringLiteral("Weekly cash check"), QString(), QStringLiteral("sales_ops") },
            };
            params.titleOf = [](const CardsEntry& e) { return e.title; };
            params.descriptionOf = [](const CardsEntry& e) { return e.description; };
            params.categoryOf = [](const CardsEntry& e) { return e.category; };
            params.metaBuilder = [](QWidget* context, const CardsEntry&) -> QWidget* {
                auto* meta = new QLabel(QStringLiteral("Used by 12 businesses"));
                meta->setPalette(AppTheme::of(context).palette());
                return meta;
            };
            params.trailingBuilder = [](QWidget* context, const CardsEntry&) -> QWidget* {
                auto* use = new QLabel(QStringLiteral("Use this goal"));
                use->setPalette(AppTheme::of(context).palette());
                return use;
            };
            TemplateLibraryScaffold<CardsEntry> page(params);
            cardsSave(&page, QSize(width, 860), QStringLiteral("template_library_%1").arg(width > 800 ? "wide" : "narrow"), dark);
            if (width > 800) {
                params.entries.clear();
                page.setParams(params);
                cardsSave(&page, QSize(width, 600), QStringLiteral("template_library_empty"), dark);
                params.error = QStringLiteral("I couldn't load the goal library just now.");
                page.setParams(params);
                cardsSave(&page, QSize(width, 600), QStringLiteral("template_library_error"), dark);
            }
        }
    }
};

QUENBY_TEST(CardsGalleryTest)
#include "kit_cards_gallery.moc"
