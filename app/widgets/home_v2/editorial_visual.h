// The editorial renderer of a card's preview visual: a large serif figure with a muted caption, an alert
// line, one stacked bar per stage or a proportion bar, and a two-column hairline grid of up to four
// statistics. Used for bars visuals with a summary and, in the editorial look, for stat-grid visuals.
// The arithmetic lives in `utils/widget_visual_layout.h`. Tests: `tests/home_visuals/`.
#pragma once

#include "models/home/widget_visual.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class HighlightedText;

class EditorialVisual : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStageGap = 13;

    explicit EditorialVisual(HomeWidgetPreviewVisual visual, QWidget* parent = nullptr);

    static bool handles(const HomeWidgetPreviewVisual& visual, bool editorial);

    const HomeWidgetPreviewVisual& visual() const { return visual_; }
    // The parts shown (nullptr / empty when absent).
    QWidget* figureView() const { return figure_; }
    QString figureValue() const { return figureValue_; }
    QString figureCaption() const { return figureCaption_; }
    bool figureIsCritical() const { return figureCritical_; }
    HighlightedText* alertLine() const { return alert_; }
    HighlightedText* bodyLine() const { return body_; }
    QWidget* proportionBar() const { return proportion_; }
    QList<QWidget*> stageRows() const { return stageRows_; }
    QWidget* legend() const { return legend_; }
    QWidget* grid() const { return grid_; }
    // The statistics in the grid, in order.
    QList<HomeWidgetStat> gridStats() const { return gridStats_; }

private:
    void buildBars();
    void buildStats();
    void addFigure(const QString& value, const QString& caption, bool critical);
    void addGrid(QList<HomeWidgetStat> stats);

    HomeWidgetPreviewVisual visual_;
    QWidget* figure_ = nullptr;
    QString figureValue_;
    QString figureCaption_;
    bool figureCritical_ = false;
    HighlightedText* alert_ = nullptr;
    HighlightedText* body_ = nullptr;
    QWidget* proportion_ = nullptr;
    QList<QWidget*> stageRows_;
    QWidget* legend_ = nullptr;
    QWidget* grid_ = nullptr;
    QList<HomeWidgetStat> gridStats_;
};

// One stage of the editorial stages block: the stage name and its figure on one line, the bar under it.
class EditorialStageRow : public QWidget {
    Q_OBJECT
public:
    EditorialStageRow(QString label, QString figure, QString suffix, QList<double> points, double largest,
                      QList<std::optional<PreviewTone>> tones, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QString& figure() const { return figure_; }
    const QString& suffix() const { return suffix_; }
    // The bar's rectangle and its segments at the current width.
    QRectF barRect() const;
    QList<QRectF> segmentRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal headerHeight() const;

    QString label_;
    QString figure_;
    QString suffix_;
    QList<double> points_;
    double largest_;
    QList<std::optional<PreviewTone>> tones_;
};

// The fills of stage series at `context`: terra, ochre and the calm base (45 % toward mute in the dark
// theme) by tone, as `stageFills` gives them.
QList<QColor> editorialStageFills(const QWidget* context, const QList<std::optional<PreviewTone>>& tones);
