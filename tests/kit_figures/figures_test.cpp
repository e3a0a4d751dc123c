#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/compact_figure.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "theme/ui/elegant/figures/goal_line.h"
#include "theme/ui/elegant/figures/heat_grid.h"
#include "theme/ui/elegant/figures/progress_ring.h"
#include "theme/ui/elegant/fields/rating_marks.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/figures/value_chip.h"
#include "toolkit/fake_clock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QTest>

#include <limits>

namespace {

void figuresHover(QWidget* widget)
{
    const QPointF at(2, 2);
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

void figuresLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

// Hovers `widget` and tells whether its tooltip shows `text` after `delayMs`, and not 1 ms before.
bool figuresTooltipAfter(FakeClock& clock, QWidget* widget, FigureTooltip* tooltip, int delayMs, const QString& text)
{
    figuresHover(widget);
    clock.advance(delayMs - 1);
    if (tooltip->isShown())
        return false;
    clock.advance(1);
    const bool shown = tooltip->isShown() && tooltip->text() == text;
    figuresLeave(widget);
    return shown && !tooltip->isShown();
}

QString longFiguresValue()
{
    return QStringLiteral("Tuesday 14 October, drafts not yet sent to the regional team");
}

} // namespace

// The small figures: chips, compact figures, stat tiles, rings, goal lines, ridges, rating marks and heat
// grids; sizes and values they promise, their tooltips on a fake clock and their states.
class FiguresTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FigureTooltip::setClock(&clock_); }
    void cleanup()
    {
        FigureTooltip::setClock(nullptr);
        ActiveTheme::instance().setDark(false, false);
    }

    void toneColours()
    {
        for (bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            QWidget w;
            QCOMPARE(ElegantToneColors::resolve(&w, ElegantTone::critical), QColor::fromRgba(0xFFD9534F));
            QCOMPARE(ElegantToneColors::resolveText(&w, ElegantTone::critical), AppTheme::errorTextClr(&w));
            QCOMPARE(ElegantToneColors::resolve(&w, ElegantTone::warning), AppTheme::warningClr(&w));
            QCOMPARE(ElegantToneColors::resolveText(&w, ElegantTone::warning), AppTheme::warningClr(&w));
            QCOMPARE(ElegantToneColors::resolve(&w, ElegantTone::action), QColor::fromRgba(0xFFD97548));
            QCOMPARE(ElegantToneColors::resolveText(&w, ElegantTone::action), AppTheme::actionTextClr(&w));
            for (ElegantTone tone : { ElegantTone::neutral, ElegantTone::info, ElegantTone::success }) {
                QCOMPARE(ElegantToneColors::resolve(&w, tone), AppTheme::txtPrimary(&w));
                QCOMPARE(ElegantToneColors::resolveText(&w, tone), AppTheme::txtPrimary(&w));
            }
        }
    }

    void valueChipSizesAndTap()
    {
        DeckValueChipParams params;
        params.icon = QChar(0xE06C);
        params.value = QStringLiteral("Today");
        params.tooltip = QStringLiteral("Day shown");
        DeckValueChip plain(params);
        QCOMPARE(plain.sizeHint().height(), 32);
        params.caption = QStringLiteral("Where");
        DeckValueChip captioned(params);
        QCOMPARE(captioned.sizeHint().height(), 40);

        // The text column never exceeds maxWidth; a longer value is cut with an ellipsis there.
        params.value = longFiguresValue();
        params.maxWidth = 260;
        int taps = 0;
        params.onTap = [&taps] { ++taps; };
        DeckValueChip chip(params);
        QCOMPARE(chip.sizeHint().width(), qCeil(12 + 15 + 6 + 260 + 12));
        QVERIFY(testing_kit::showAt(&chip, chip.sizeHint()));
        QCOMPARE(chip.textColumnWidth(chip.width()), 260.0);
        QVERIFY(chip.shownValue().endsWith(QChar(0x2026)));
        // Short of room the column shrinks.
        QCOMPARE(chip.textColumnWidth(200), 200.0 - 45);
        testing_kit::click(&chip);
        QCOMPARE(taps, 1);

        QVERIFY(figuresTooltipAfter(clock_, &chip, chip.tooltip(), 500, QStringLiteral("Day shown")));
    }

    void valueChipColoursAndWeight()
    {
        for (bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            DeckValueChipParams params;
            params.value = QStringLiteral("3 drafts");
            DeckValueChip chip(params);
            QCOMPARE(chip.contentColor(), AppTheme::txtSecondary(&chip));
            QCOMPARE(chip.valueWeight(), dark ? 500 : 600);
            params.active = true;
            params.regularWeight = true;
            chip.setParams(params);
            QCOMPARE(chip.contentColor(), AppTheme::txtPrimary(&chip));
            QCOMPARE(chip.valueWeight(), 400);
        }
    }

    void tooltipWaitsAndLeaves()
    {
        QWidget host;
        QVERIFY(testing_kit::showAt(&host, QSize(80, 30)));
        FigureTooltip tip(&host);
        tip.setText(QStringLiteral("exact"));
        QCOMPARE(tip.delayMs(), 500);
        // Leaving before the delay cancels it.
        figuresHover(&host);
        clock_.advance(300);
        figuresLeave(&host);
        clock_.advance(1000);
        QVERIFY(!tip.isShown());
        QVERIFY(figuresTooltipAfter(clock_, &host, &tip, 500, QStringLiteral("exact")));
        // A press takes it away; a blank text never shows.
        figuresHover(&host);
        clock_.advance(500);
        QVERIFY(tip.isShown());
        QTest::mousePress(&host, Qt::LeftButton);
        QVERIFY(!tip.isShown());
        QTest::mouseRelease(&host, Qt::LeftButton);
        tip.setText(QStringLiteral("   "));
        figuresHover(&host);
        clock_.advance(2000);
        QVERIFY(!tip.isShown());
        QCOMPARE(clock_.pendingTimerCount(), 0);
    }

    void compactFigureTooltip_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("wide, differs") << 900 << QStringLiteral("$12,480") << true;
        QTest::newRow("exactly 840") << 840 << QStringLiteral("$12,480") << true;
        QTest::newRow("narrow") << 839 << QStringLiteral("$12,480") << false;
        QTest::newRow("same as shown") << 900 << QStringLiteral("$12.5K") << false;
        QTest::newRow("no exact") << 900 << QString() << false;
    }
    void compactFigureTooltip()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, exact);
        QFETCH(bool, tooltip);
        QWidget window;
        auto* figure = new CompactFigure(QStringLiteral("$12.5K"), exact.isNull() ? std::nullopt : std::optional(exact),
                                         std::nullopt, &window);
        figure->move(10, 10);
        QVERIFY(testing_kit::showAt(&window, QSize(windowWidth, 100)));
        QCOMPARE(figure->hasTooltip(), tooltip);
        figuresHover(figure);
        clock_.advance(500);
        QCOMPARE(figure->tooltip()->isShown(), tooltip);
        figuresLeave(figure);
    }

    void statTileForms()
    {
        QString value = QStringLiteral("1,234,567 customers across all regions and channels this quarter");
        ElegantStatTileParams params { value, QStringLiteral("Reached"), ElegantTone::critical, true, {} };
        ElegantStatTile compact(params);
        QVERIFY(compact.card() == nullptr);
        QCOMPARE(compact.figureStyle().size, 22.0);
        QCOMPARE(compact.figureGap(), 3.0);
        QVERIFY(testing_kit::showAt(&compact, QSize(140, 200)));
        QCOMPARE(compact.body()->geometry(), QRect(12, 12, 116, compact.body()->height()));
        QCOMPARE(compact.figureLines().size(), 2);
        QVERIFY(compact.figureLines().last().endsWith(QChar(0x2026)));

        params.compact = false;
        int taps = 0;
        params.onTap = [&taps] { ++taps; };
        ElegantStatTile regular(params);
        QVERIFY(regular.card() != nullptr);
        QCOMPARE(regular.card()->params().padding, QMargins(16, 12, 16, 12));
        QCOMPARE(regular.card()->params().elevation, ElegantElevation::standard);
        QCOMPARE(regular.figureStyle().size, 28.0);
        QCOMPARE(regular.figureGap(), 6.0);
        QVERIFY(testing_kit::showAt(&regular, QSize(140, 400)));
        QVERIFY(regular.figureLines().size() > 2);
        QVERIFY(!regular.figureLines().join(QString()).contains(QChar(0x2026)));
        testing_kit::click(regular.card());
        QCOMPARE(taps, 1);

        // Compact tiles report a tap of their own outline.
        params.compact = true;
        compact.setParams(params);
        testing_kit::click(&compact);
        QCOMPARE(taps, 2);
    }

    void progressRing_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qreal>("sweep");
        QTest::newRow("quarter") << 0.25 << 90.0;
        QTest::newRow("over one") << 1.4 << 360.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0;
    }
    void progressRing()
    {
        QFETCH(double, value);
        QFETCH(qreal, sweep);
        ElegantProgressRing ring({ value, QStringLiteral("3 of 4"), QStringLiteral(" "), QColor(Qt::red) });
        QCOMPARE(ring.sweepDegrees(), sweep);
        QCOMPARE(ring.sizeHint().height(), 30);
        QCOMPARE(ElegantRingPainter::radius(QRectF(0, 0, 30, 30)), 13.25);
        QCOMPARE(ring.trackColor(), ColorMath::withAlpha(AppTheme::txtTertiary(&ring), 0.15));
        QVERIFY(!ring.tooltip()->isActive());
    }

    void progressRingTooltip()
    {
        ElegantProgressRing ring({ 0.5, QStringLiteral("Half"), QStringLiteral("  Halfway to the goal "), QColor(Qt::blue) });
        QVERIFY(testing_kit::showAt(&ring, ring.sizeHint()));
        QVERIFY(figuresTooltipAfter(clock_, &ring, ring.tooltip(), 500, QStringLiteral("Halfway to the goal")));
    }

    void goalLineSizeByWidth()
    {
        QCOMPARE(GoalLine::sizeFor(339), 13.0);
        QCOMPARE(GoalLine::sizeFor(340), 14.0);
        GoalLine line(longFiguresValue() + QStringLiteral(" ") + longFiguresValue(), 2);
        const QStringList two = line.linesFor(200);
        QCOMPARE(two.size(), 2);
        QVERIFY(two.last().endsWith(QChar(0x2026)));
        line.setMaxLines(3);
        QCOMPARE(line.linesFor(200).size(), 3);
        QCOMPARE(line.heightForWidth(200), qCeil(3 * 13 * 1.35));
    }

    void ridgeInsets()
    {
        ElegantRidge ridge(16, 8);
        ridge.resize(200, 2);
        QCOMPARE(ridge.sizeHint().height(), 2);
        QCOMPARE(ridge.topLine(), QRectF(16, 0, 176, 1));
        QCOMPARE(ridge.bottomLine(), QRectF(16, 1, 176, 1));
    }

    void ratingLayout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("firstLine");
        QTest::newRow("5 at 400") << 5 << 400.0 << 8.0 << 40.0 << 5;
        QTest::newRow("10 at 300") << 10 << 300.0 << 40.0 / 9 << 26.0 << 10;
        QTest::newRow("10 at 280 wraps") << 10 << 280.0 << 4.0 << 26.0 << 9;
        QTest::newRow("unbounded") << 7 << 0.0 << 8.0 << 40.0 << 7;
    }
    void ratingLayout()
    {
        QFETCH(int, count);
        QFETCH(qreal, width);
        QFETCH(qreal, gap);
        QFETCH(qreal, size);
        QFETCH(int, firstLine);
        const auto layout = RatingMarksLayout::compute(count, width, true);
        QVERIFY(qAbs(layout.gap - gap) < 1e-9);
        QCOMPARE(layout.size, size);
        int onFirst = 0;
        for (const QRectF& place : layout.places) {
            QCOMPARE(place.height(), 40.0);
            onFirst += place.top() == 0 ? 1 : 0;
        }
        QCOMPARE(onFirst, firstLine);
        const qreal w = width > 0 ? width : count * 40 + (count - 1) * 8;
        QVERIFY(layout.labels.has_value());
        QCOMPARE(layout.labels->top(), layout.places.last().bottom() + 6);
        QCOMPARE(layout.labels->width(), qMin(count * size + (count - 1) * gap, w));
    }

    void ratingMarksStates()
    {
        int picked = 0;
        ElegantRatingMarksParams params;
        params.count = 5;
        params.value = 3;
        params.onChanged = [&picked](int v) { picked = v; };
        params.endLabels = std::pair(QStringLiteral("Poor"), QStringLiteral("Great"));
        ElegantRatingMarks marks(params);
        QVERIFY(testing_kit::showAt(&marks, QSize(400, marks.heightForWidth(400))));
        QCOMPARE(marks.marks().size(), 5);
        for (auto* mark : marks.marks()) {
            QCOMPARE(mark->reached(), mark->number() <= 3);
            QCOMPARE(mark->selected(), mark->number() == 3);
            QCOMPARE(mark->numberWeight(), mark->number() == 3 ? 600 : 400);
            QCOMPARE(mark->accessibleName(), QString::number(mark->number()));
        }
        QTRY_COMPARE(marks.marks()[0]->fill(), AppTheme::selectedTint(&marks));
        QCOMPARE(marks.marks()[4]->fill(), AppTheme::bgSecondary(&marks));
        QCOMPARE(marks.marks()[4]->border(), AppTheme::bdrLight(&marks));
        QCOMPARE(marks.accessibilityValue(), QStringLiteral("3 of 5"));

        // Tapping the chosen mark reports it again.
        testing_kit::click(marks.marks()[2]);
        QCOMPARE(picked, 3);
        testing_kit::click(marks.marks()[4]);
        QCOMPARE(picked, 5);

        // Disabled: drawn at 0.5 and taps are ignored.
        params.enabled = false;
        marks.setParams(params);
        QCOMPARE(marks.targetOpacity(), 0.5);
        QTRY_COMPARE(marks.contentOpacity(), 0.5);
        picked = 0;
        testing_kit::click(marks.marks()[0]);
        QCOMPARE(picked, 0);
    }

    void ratingCountIsClamped()
    {
        ElegantRatingMarksParams params;
        params.count = 1;
        ElegantRatingMarks few(params);
        QCOMPARE(few.marks().size(), 2);
        QCOMPARE(few.accessibilityValue(), QStringLiteral("Nothing picked"));
        params.count = 12;
        params.value = 4;
        ElegantRatingMarks many(params);
        QCOMPARE(many.marks().size(), 10);
        QCOMPARE(many.accessibilityValue(), QStringLiteral("4 of 10"));
        QCOMPARE(many.sizeHint().width(), 10 * 40 + 9 * 8);
    }

    void heatGrid()
    {
        ElegantHeatGrid empty({}, { QStringLiteral("Mon") }, {});
        QVERIFY(empty.isHidden());
        QCOMPARE(empty.heightForWidth(400), 0);

        const HeatCell strong { QStringLiteral("42%"), ElegantTone::action, 2.0, QStringLiteral("42% of sales") };
        const HeatCell faint { QStringLiteral("3%"), ElegantTone::critical, 0.0, QString() };
        ElegantHeatGrid grid({ QStringLiteral("Coffee"), QStringLiteral("Tea") },
                             { QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed") },
                             { { strong, faint, strong }, { faint } });
        QVERIFY(testing_kit::showAt(&grid, QSize(600, grid.heightForWidth(600))));
        // Weights 3 + 3: each column 100 wide, the label column 300.
        const auto layout = grid.currentLayout();
        QCOMPARE(layout.headers[0].left(), 300.0);
        QCOMPARE(layout.cells[0][0], QRectF(302, layout.cells[0][0].top(), 96, 44));
        QCOMPARE(layout.cells[1][0].top(), layout.cells[0][0].bottom() + 4);
        QCOMPARE(layout.rowLabels[0].width(), 288.0);
        QCOMPARE(grid.heightForWidth(600), qCeil(12 * 1.4 + 8 + 2 * 48));

        QCOMPARE(ElegantHeatGrid::tintOpacity(2.0), 0.42);
        QCOMPARE(ElegantHeatGrid::tintOpacity(-1), 0.10);
        QCOMPARE(grid.cellAt(0, 0)->fill(), ColorMath::withAlpha(QColor::fromRgba(0xFFD97548), 0.42));
        QCOMPARE(grid.cellAt(0, 1)->fill(), ColorMath::withAlpha(QColor::fromRgba(0xFFD9534F), 0.10));
        // The short row ends in dashes.
        QVERIFY(grid.cellAt(1, 1)->isMissing());
        QVERIFY(grid.cellAt(1, 2)->isMissing());
        QCOMPARE(grid.cellAt(1, 2)->shownText(), QStringLiteral("\u2014"));
        QCOMPARE(grid.cellAt(1, 2)->fill(), AppTheme::subtleOverlay(&grid, 0.03));
        QVERIFY(!grid.cellAt(1, 2)->tooltip()->isActive());
        // Cell tooltips wait 300 ms.
        QVERIFY(figuresTooltipAfter(clock_, grid.cellAt(0, 0), grid.cellAt(0, 0)->tooltip(), 300,
                                    QStringLiteral("42% of sales")));
    }

private:
    FakeClock clock_;
};

QUENBY_TEST(FiguresTest)
#include "figures_test.moc"
