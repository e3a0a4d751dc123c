#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

// Complete types that the headers below hold in QPointer.
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/compact_figure.h"
#include "theme/ui/elegant/figures/goal_line.h"
#include "theme/ui/elegant/figures/heat_grid.h"
#include "theme/ui/elegant/figures/progress_ring.h"
#include "theme/ui/elegant/lists/rank_list.h"
#include "theme/ui/elegant/fields/rating_marks.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/figures/signal_line.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/surfaces/step_rail.h"
#include "theme/ui/elegant/figures/tone_mix.h"
#include "theme/ui/elegant/figures/value_chip.h"
#include "utils/figure_wording.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page ground that paints the theme's background.
class GalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

QVBoxLayout* galleryColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    return column;
}

void gallerySave(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

} // namespace

// Screens of the figures in both themes (written only when QUENBY_SHOTS_DIR is set).
class FiguresGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");

        {
            GalleryGround page;
            auto* column = galleryColumn(&page);
            SignalLineParams both;
            both.toneScore = 1;
            both.toneWord = QStringLiteral("Encouraging");
            both.toward = QStringLiteral("the new menu");
            both.forYou = QStringLiteral("good");
            both.relevanceScore = 7;
            both.relevanceWord = QStringLiteral("High relevance");
            column->addWidget(new SignalLine(both));
            SignalLineParams against;
            against.toneScore = -2;
            against.toneWord = QStringLiteral("Critical");
            against.compact = true;
            column->addWidget(new SignalLine(against));
            SignalLineParams neutral;
            neutral.toneScore = 0;
            neutral.toneWord = QStringLiteral("Mixed");
            neutral.forYou = QStringLiteral("bad");
            column->addWidget(new SignalLine(neutral));
            SignalLineParams relevance;
            relevance.relevanceScore = 4;
            relevance.relevanceWord = QStringLiteral("Some relevance");
            column->addWidget(new SignalLine(relevance));
            WidgetSignal signal;
            signal.tone = WidgetSignalTone { 2, QStringLiteral("Delighted"), std::nullopt, std::nullopt };
            signal.relevance = WidgetSignalRelevance { 9, QStringLiteral("Top priority") };
            auto* narrow = new SignalLineFor(signal);
            narrow->setFixedWidth(300);
            column->addWidget(narrow);
            column->addWidget(new ToneMixBar({ { ToneSide::forward, 12, QStringLiteral("12 liked it") },
                                               { ToneSide::neutral, 5, QStringLiteral("5 shrugged") },
                                               { ToneSide::against, 3, QStringLiteral("3 criticised it") } }));
            column->addStretch();
            gallerySave(&page, QSize(640, 360), QStringLiteral("signal_line"), dark);
        }
        {
            GalleryGround page;
            auto* column = galleryColumn(&page);
            auto* chips = new QHBoxLayout;
            chips->addWidget(new DeckValueChip({ QChar(0xE10F), QStringLiteral("Tuesday 14 Oct"), QStringLiteral("Day shown"), [] { },
                                                 true, std::nullopt, std::nullopt, false }));
            chips->addWidget(new DeckValueChip({ QChar(0xE0F9), formatMoneyCompact(12480, QStringLiteral("USD")), QStringLiteral("Spend"),
                                                 {}, false, QStringLiteral("Where"), 160.0, true }));
            chips->addWidget(new CompactFigure(formatCountCompact(12345), formatCountExact(12345)));
            chips->addStretch();
            column->addLayout(chips);
            auto* tiles = new QHBoxLayout;
            tiles->addWidget(new ElegantStatTile({ formatMoneyCompact(48200, QStringLiteral("USD")), QStringLiteral("Revenue"),
                                                   ElegantTone::action, false, {} }));
            tiles->addWidget(new ElegantStatTile({ QStringLiteral("7"), QStringLiteral("Overdue"), ElegantTone::critical, true, {} }));
            tiles->addWidget(new ElegantStatTile({ groupThousands(1204), QStringLiteral("Contacts"), ElegantTone::neutral, true, {} }));
            column->addLayout(tiles);
            auto* rings = new QHBoxLayout;
            rings->addWidget(new ElegantProgressRing({ 0.68, QStringLiteral("68%"), QStringLiteral("Goal progress"), AppTheme::accent() }));
            rings->addWidget(new ElegantProgressRing({ 1.0, QStringLiteral("Done"), std::nullopt, AppTheme::healthUp(nullptr) }));
            rings->addWidget(new ElegantProgressRing({ 0, QStringLiteral("Not started"), std::nullopt, AppTheme::accent() }));
            rings->addStretch();
            column->addLayout(rings);
            column->addWidget(new GoalLine(QStringLiteral("Grow weekday lunch covers by a fifth before the end of the quarter, "
                                                          "without adding staff hours or cutting the menu"), 2));
            column->addWidget(new ElegantRidge(0, 0));
            ElegantRatingMarksParams rating;
            rating.count = 5;
            rating.value = 3;
            rating.endLabels = std::pair(QStringLiteral("Not at all"), QStringLiteral("Completely"));
            auto* marks = new ElegantRatingMarks(rating);
            marks->setFixedWidth(300);
            column->addWidget(marks);
            ElegantRatingMarksParams off = rating;
            off.count = 10;
            off.value = std::nullopt;
            off.enabled = false;
            auto* offMarks = new ElegantRatingMarks(off);
            offMarks->setFixedWidth(280);
            column->addWidget(offMarks);
            column->addStretch();
            gallerySave(&page, QSize(640, 620), QStringLiteral("figures"), dark);
        }
        {
            GalleryGround page;
            auto* column = galleryColumn(&page);
            const HeatCell hot { QStringLiteral("42%"), ElegantTone::action, 1.0, QStringLiteral("42% of sales") };
            const HeatCell warm { QStringLiteral("18%"), ElegantTone::action, 0.4, QString() };
            const HeatCell low { QStringLiteral("4%"), ElegantTone::critical, 0.1, QString() };
            column->addWidget(new ElegantHeatGrid({ QStringLiteral("Coffee"), QStringLiteral("Pastries"), QStringLiteral("Sandwiches") },
                                                  { QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu") },
                                                  { { hot, warm, low, warm }, { warm, low }, { low, hot, hot, warm } }));
            column->addStretch();
            gallerySave(&page, QSize(640, 260), QStringLiteral("heat_grid"), dark);
        }
        {
            GalleryGround page;
            auto* column = galleryColumn(&page);
            ElegantRankListParams params;
            params.items = { { 1, QStringLiteral("Price"), QStringLiteral("What it costs each month") },
                             { 2, QStringLiteral("Speed"), std::nullopt },
                             { 3, QStringLiteral("Support"), QStringLiteral("Answers within a day") } };
            params.order = { 2, 1, 3 };
            column->addWidget(new ElegantRankList(params));
            params.enabled = false;
            column->addWidget(new ElegantRankList(params));
            column->addWidget(new ElegantStepRail(4, { 0, 2 }));
            column->addWidget(new ElegantStepRail(3, { 0, 1, 2 }));
            column->addStretch();
            gallerySave(&page, QSize(560, 560), QStringLiteral("lists"), dark);
        }
    }
};

QUENBY_TEST(FiguresGalleryTest)
#include "kit_figures_gallery.moc"
