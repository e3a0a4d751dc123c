// The value chip of page decks: a rounded box with a glyph and a value (a small caption above it when
// given), a hover tooltip after 500 ms and an optional tap.
//
// `DeckValueChip(DeckValueChipParams)`, `CompactFigure(text, exact, style)` (`compact_figure.h`; tooltip only on a
// window at least 840 wide), `ElegantStatTile(ElegantStatTileParams)` (`stat_tile.h`),
// `ElegantProgressRing(ElegantProgressRingParams)` and `ElegantRingPainter::paint` (`progress_ring.h`),
// `GoalLine(text, maxLines)` (`goal_line.h`), `ElegantRidge(indent, endIndent)` (`ridge.h`),
// `ElegantRatingMarks(ElegantRatingMarksParams)` with `RatingMarksLayout::compute` (`rating_marks.h`),
// `ElegantHeatGrid(rowLabels, columnLabels, cells, labelFlex = 3)` with `HeatCell` (`heat_grid.h`; cell tooltips
// wait 300 ms).
#pragma once

#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FigureTooltip;

struct DeckValueChipParams {
    QChar icon;
    QString value;
    QString tooltip;
    std::function<void()> onTap;
    bool active = false;
    std::optional<QString> caption;
    std::optional<qreal> maxWidth;     // widest the text column may be
    bool regularWeight = false;
};

// With `onTap` the chip is a button (Tab, Space, Enter), named by its caption and value.
class DeckValueChip : public PressableWidget {
    Q_OBJECT
public:
    static constexpr qreal kPadding = OrloSpacing::kMd;
    static constexpr qreal kIconSize = 15;
    static constexpr qreal kIconGap = 6;

    explicit DeckValueChip(DeckValueChipParams params = {}, QWidget* parent = nullptr);

    const DeckValueChipParams& params() const { return params_; }
    void setParams(DeckValueChipParams params);

    // 40 with a caption, 32 without.
    int chipHeight() const { return params_.caption ? 40 : 32; }
    // Width of the text column inside a chip `width` wide (natural width, at most maxWidth, shrunk to fit).
    qreal textColumnWidth(qreal width) const;
    // The value as drawn at the current width (cut with an ellipsis when it does not fit).
    QString shownValue() const;
    QColor contentColor() const;
    int valueWeight() const;
    FigureTooltip* tooltip() const { return tooltip_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return static_cast<bool>(params_.onTap); }
    void trigger() override;
    qreal focusRingRadius() const override { return 8; }

private:
    qreal naturalTextWidth() const;

    DeckValueChipParams params_;
    FigureTooltip* tooltip_;
};
