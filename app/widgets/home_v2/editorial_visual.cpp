#include "widgets/home_v2/editorial_visual.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "utils/widget_visual_layout.h"
#include "widgets/home_v2/stage_breakdown.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

qreal lineOf(const TextStyle& style)
{
    return std::max(style.lineHeight(), QFontMetricsF(style.font()).height());
}

HighlightedText* bodyText(const QString& text, qreal size, int maxLines = 6)
{
    HighlightedTextParams params;
    params.text = text;
    params.style = DeckEditorial::body(nullptr, size);
    params.color = [](const QWidget* c) { return DeckEditorial::mute(c); };
    params.maxLines = maxLines;
    return new HighlightedText(params);
}

// The figure: the value in the large serif and, two spaces on, the caption in a muted serif 18; at most
// two lines.
class EditorialFigure : public QWidget {
public:
    EditorialFigure(QString value, QString caption, bool critical)
        : value_(std::move(value)), caption_(std::move(caption)), critical_(critical)
    {
        setObjectName(QStringLiteral("editorialFigure"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAccessibleName(caption_.isEmpty() ? value_ : value_ + QLatin1Char(' ') + caption_);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(layOut(width, nullptr))); }
    QSize sizeHint() const override { return { 300, heightForWidth(300) }; }
    QSize minimumSizeHint() const override { return { 0, heightForWidth(300) }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        layOut(width(), &p);
    }

private:
    // Lays the runs out at `width`, paints them when given a painter, and returns the height.
    qreal layOut(int width, QPainter* painter) const
    {
        const TextStyle valueStyle = DeckEditorial::figure(this, critical_ ? DeckEditorial::terra(this) : AppTheme::txtPrimary(this));
        DeckSerifOptions captionOptions;
        captionOptions.color = DeckEditorial::mute(this);
        const TextStyle captionStyle = DeckEditorial::serifStyle(this, 18, captionOptions);
        const QString text = caption_.isEmpty() ? value_ : value_.isEmpty() ? caption_ : value_ + QStringLiteral("  ") + caption_;
        QTextLayout layout(text, valueStyle.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QList<QTextLayout::FormatRange> formats;
        QTextCharFormat valueFormat;
        valueFormat.setFont(valueStyle.font());
        valueFormat.setForeground(valueStyle.color.value_or(AppTheme::txtPrimary(this)));
        formats.append({ 0, int(value_.size()), valueFormat });
        if (!caption_.isEmpty()) {
            QTextCharFormat captionFormat;
            captionFormat.setFont(captionStyle.font());
            captionFormat.setForeground(DeckEditorial::mute(this));
            formats.append({ int(value_.size()), int(text.size() - value_.size()), captionFormat });
        }
        layout.setFormats(formats);
        layout.beginLayout();
        qreal y = 0;
        int lines = 0;
        const qreal valueLine = valueStyle.size * 0.93 * 1.0;
        while (lines < 2) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1, width));
            const qreal height = std::max(line.height(), lines == 0 && !value_.isEmpty() ? valueLine : 0.0);
            line.setPosition(QPointF(0, y + (height - line.height())));
            y += height;
            ++lines;
        }
        layout.endLayout();
        if (painter)
            layout.draw(painter, QPointF(0, 0));
        return y;
    }

    QString value_;
    QString caption_;
    bool critical_;
};

// The proportion bar: one rounded box per positive series, sized by its flex factor, 3 apart.
class ProportionBar : public QWidget {
public:
    ProportionBar(QList<ProportionPart> parts, QList<std::optional<PreviewTone>> tones)
        : parts_(std::move(parts)), tones_(std::move(tones))
    {
        setObjectName(QStringLiteral("proportionBar"));
        setFixedHeight(5);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QList<ProportionPart> parts() const { return parts_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        double sum = 0;
        for (const ProportionPart& part : parts_)
            sum += part.flex;
        const qreal room = std::max<qreal>(0, width() - 3.0 * (parts_.size() - 1));
        qreal x = 0;
        for (const ProportionPart& part : parts_) {
            const qreal w = sum > 0 ? room * part.flex / sum : 0;
            const std::optional<PreviewTone> tone = tones_.value(part.series);
            p.setBrush(tone == PreviewTone::critical ? DeckEditorial::terra(this)
                       : tone == PreviewTone::warning ? DeckEditorial::ochre(this)
                                                      : DeckEditorial::calm(this));
            p.drawRoundedRect(QRectF(x, 0, w, height()), 3, 3);
            x += w + 3;
        }
    }

private:
    QList<ProportionPart> parts_;
    QList<std::optional<PreviewTone>> tones_;
};

// The editorial grid: rows of two cells under a hairline, each cell a serif figure over its label.
class EditorialGrid : public QWidget {
public:
    explicit EditorialGrid(QList<HomeWidgetStat> stats) : stats_(std::move(stats))
    {
        setObjectName(QStringLiteral("editorialGrid"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(rowHeight() * rows() + 0.5)));
    }

    int rows() const { return int((stats_.size() + 1) / 2); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor hair = DeckEditorial::hair(this);
        const qreal half = width() / 2.0;
        const qreal row = rowHeight();
        p.fillRect(QRectF(0, 0, width(), 0.5), hair);
        const TextStyle figure = DeckEditorial::gridFigure(this);
        const TextStyle label = DeckEditorial::body(this, 12.5);
        const QFontMetricsF figureMetrics(figure.font());
        const QFontMetricsF labelMetrics(label.font());
        for (int i = 0; i < stats_.size(); ++i) {
            const bool left = i % 2 == 0;
            const qreal top = 0.5 + (i / 2) * row;
            const QRectF cell(left ? 0 : half, top, half, row);
            const QRectF content = left ? cell.adjusted(0, 16, -14, -16) : cell.adjusted(16, 16, 0, -16);
            p.fillRect(QRectF(cell.left(), cell.bottom() - 0.5, cell.width(), 0.5), hair);
            if (left)
                p.fillRect(QRectF(cell.right() - 0.5, cell.top(), 0.5, cell.height()), hair);
            const HomeWidgetStat& stat = stats_[i];
            p.setFont(figure.font());
            p.setPen(stat.tone == PreviewTone::critical ? DeckEditorial::terra(this) : AppTheme::txtPrimary(this));
            const qreal figureLine = lineOf(figure);
            p.drawText(QRectF(content.left(), content.top(), content.width(), figureLine), Qt::AlignLeft | Qt::AlignVCenter,
                       figureMetrics.elidedText(stat.value, Qt::ElideRight, content.width()));
            p.setFont(label.font());
            p.setPen(DeckEditorial::mute(this));
            p.drawText(QRectF(content.left(), content.top() + figureLine + 2, content.width(), lineOf(label)),
                       Qt::AlignLeft | Qt::AlignVCenter, labelMetrics.elidedText(stat.label, Qt::ElideRight, content.width()));
        }
    }

private:
    qreal rowHeight() const
    {
        return 16 + lineOf(DeckEditorial::gridFigure(nullptr)) + 2 + lineOf(DeckEditorial::body(nullptr, 12.5)) + 16;
    }

    QList<HomeWidgetStat> stats_;
};

} // namespace

QList<QColor> editorialStageFills(const QWidget* context, const QList<std::optional<PreviewTone>>& tones)
{
    QColor base = DeckEditorial::calm(context);
    if (AppTheme::isDark(context)) {
        const QColor mute = DeckEditorial::mute(context);
        const auto mix = [](int a, int b) { return int(std::round(a + (b - a) * 0.45)); };
        base = QColor(mix(base.red(), mute.red()), mix(base.green(), mute.green()), mix(base.blue(), mute.blue()),
                      mix(base.alpha(), mute.alpha()));
    }
    return stageFills(tones, { DeckEditorial::terra(context), DeckEditorial::ochre(context), base });
}

bool EditorialVisual::handles(const HomeWidgetPreviewVisual& visual, bool editorial)
{
    return editorialVisualHandles(visual, editorial);
}

EditorialVisual::EditorialVisual(HomeWidgetPreviewVisual visual, QWidget* parent)
    : QWidget(parent)
    , visual_(std::move(visual))
{
    setObjectName(QStringLiteral("editorialVisual"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 8);
    column->setSpacing(0);
    if (visual_.kind == WidgetVisualKind::bars)
        buildBars();
    else
        buildStats();
}

void EditorialVisual::addFigure(const QString& value, const QString& caption, bool critical)
{
    figureValue_ = value;
    figureCaption_ = caption;
    figureCritical_ = critical;
    figure_ = new EditorialFigure(value, caption, critical);
    layout()->addWidget(figure_);
}

void EditorialVisual::addGrid(QList<HomeWidgetStat> stats)
{
    gridStats_ = stats.mid(0, 4);
    grid_ = new EditorialGrid(gridStats_);
    layout()->addWidget(grid_);
}

void EditorialVisual::buildBars()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (visual_.summary && !visual_.summary->trimmed().isEmpty()) {
        const auto [value, caption] = splitVisualFigure(*visual_.summary);
        addFigure(value, caption, false);
    } else {
        double sum = 0;
        for (const HomeWidgetMultiSeries& series : std::as_const(visual_.multiSeries))
            sum += visualSeriesSum(series);
        addFigure(visualNumberText(sum), QString(), false);
    }
    const QString alert = visualAlertLine(visual_);
    if (!alert.isEmpty()) {
        column->addSpacing(8);
        alert_ = bodyText(alert, 13);
        alert_->setObjectName(QStringLiteral("alertLine"));
        column->addWidget(alert_);
    }
    QList<std::optional<PreviewTone>> tones;
    QList<double> totals;
    for (const HomeWidgetMultiSeries& series : std::as_const(visual_.multiSeries)) {
        tones.append(series.tone);
        totals.append(visualSeriesSum(series));
    }
    if (visualStageMode(visual_)) {
        column->addSpacing(20);
        const QStringList labels = *visual_.labels;
        const QList<double> stageTotals = visualStageTotals(visual_);
        double largest = 0;
        for (double total : stageTotals)
            largest = std::max(largest, total);
        for (int i = 0; i < labels.size(); ++i) {
            if (i > 0)
                column->addSpacing(kStageGap);
            QList<double> points;
            for (const HomeWidgetMultiSeries& series : std::as_const(visual_.multiSeries))
                points.append(series.points.value(i));
            const auto [figure, suffix] = visualStageValue(visual_, i, stageTotals[i]);
            auto* row = new EditorialStageRow(labels[i], figure, suffix, points, largest, tones);
            stageRows_.append(row);
            column->addWidget(row);
        }
        const bool anyPositive = std::any_of(totals.cbegin(), totals.cend(), [](double t) { return t > 0; });
        if (anyPositive) {
            column->addSpacing(16);
            legend_ = new QWidget;
            legend_->setObjectName(QStringLiteral("stageLegend"));
            auto* wrap = new ElegantWrapLayout(legend_, 14, 6);
            wrap->setCentredLines(false);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (int i = 0; i < visual_.multiSeries.size(); ++i) {
                if (!(totals[i] > 0))
                    continue;
                StageLegendItemParams item;
                item.text = visual_.multiSeries[i].label.toLower();
                item.swatch = [tones, i](const QWidget* c) { return editorialStageFills(c, tones).value(i); };
                item.color = [](const QWidget* c) { return DeckEditorial::faint(c); };
                item.style = [](const QWidget* c) { return DeckEditorial::sansStyle(DeckEditorial::faint(c), 12, { .height = 1.4 }); };
                item.swatchSize = 8;
                item.swatchRadius = 2;
                item.gap = 6;
                wrap->addWidget(new StageLegendItem(item));
            }
            column->addWidget(legend_);
        }
        column->addSpacing(4);
    } else {
        const QList<ProportionPart> parts = proportionFlex(totals);
        if (parts.size() > 1) {
            column->addSpacing(16);
            proportion_ = new ProportionBar(parts, tones);
            column->addWidget(proportion_);
            column->addSpacing(4);
        }
    }
    if (!visual_.stats.isEmpty()) {
        column->addSpacing(16);
        addGrid(visual_.stats);
    }
}

void EditorialVisual::buildStats()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    const EditorialLead lead = editorialLeadOf(visual_.stats, visual_.summary);
    if (lead.lead < 0)
        return;
    const HomeWidgetStat& stat = visual_.stats[lead.lead];
    addFigure(stat.value, lead.caption, stat.tone == PreviewTone::critical);
    if (!lead.bodyLine.isEmpty()) {
        column->addSpacing(8);
        body_ = bodyText(lead.bodyLine, 13);
        body_->setObjectName(QStringLiteral("bodyLine"));
        column->addWidget(body_);
    }
    if (!lead.grid.isEmpty()) {
        column->addSpacing(18);
        QList<HomeWidgetStat> stats;
        for (int index : lead.grid)
            stats.append(visual_.stats[index]);
        addGrid(stats);
    }
}

// ---- stage row

EditorialStageRow::EditorialStageRow(QString label, QString figure, QString suffix, QList<double> points, double largest,
                                     QList<std::optional<PreviewTone>> tones, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , figure_(std::move(figure))
    , suffix_(std::move(suffix))
    , points_(std::move(points))
    , largest_(largest)
    , tones_(std::move(tones))
{
    setObjectName(QStringLiteral("stageRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(headerHeight() + 5 + 6)));
    setAccessibleName(label_ + QStringLiteral(": ") + figure_);
}

qreal EditorialStageRow::headerHeight() const
{
    DeckSerifOptions options;
    options.height = 1.0;
    return std::max(lineOf(DeckEditorial::body(nullptr, 13)), lineOf(DeckEditorial::serifStyle(nullptr, 17, options)));
}

QSize EditorialStageRow::sizeHint() const
{
    return { 300, int(std::ceil(headerHeight() + 11)) };
}

QSize EditorialStageRow::minimumSizeHint() const
{
    return { 0, int(std::ceil(headerHeight() + 11)) };
}

QRectF EditorialStageRow::barRect() const
{
    const StageBarLayout bar = stageBarLayout(points_, largest_, qreal(width()));
    return QRectF(0, headerHeight() + 5, bar.width, 6);
}

QList<QRectF> EditorialStageRow::segmentRects() const
{
    const StageBarLayout bar = stageBarLayout(points_, largest_, qreal(width()));
    QList<QRectF> rects;
    qreal x = 0;
    const qreal top = headerHeight() + 5;
    for (qreal w : bar.segments) {
        rects.append(QRectF(x, top, w, 6));
        x += w + bar.gap;
    }
    return rects;
}

void EditorialStageRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal header = headerHeight();
    const TextStyle labelStyle = DeckEditorial::body(this, 13);
    DeckSerifOptions figureOptions;
    figureOptions.height = 1.0;
    const TextStyle figureStyle = DeckEditorial::serifStyle(this, 17, figureOptions);
    const TextStyle suffixStyle = DeckEditorial::body(this, 11.5);
    const QFontMetricsF labelMetrics(labelStyle.font());
    const QFontMetricsF figureMetrics(figureStyle.font());
    const QFontMetricsF suffixMetrics(suffixStyle.font());
    // The figure block on the right, at most 150 wide.
    const qreal figureWidth = figureMetrics.horizontalAdvance(figure_);
    const qreal suffixWidth = suffix_.isEmpty() ? 0 : suffixMetrics.horizontalAdvance(QStringLiteral("  ") + suffix_);
    const qreal block = std::min<qreal>(150, figureWidth + suffixWidth);
    const qreal baseline = std::max(labelMetrics.ascent(), figureMetrics.ascent()) + (header - std::max(labelMetrics.height(), figureMetrics.height())) / 2;
    qreal x = width() - block;
    p.setFont(figureStyle.font());
    p.setPen(AppTheme::txtPrimary(this));
    const QString figureShown = figureMetrics.elidedText(figure_, Qt::ElideRight, block);
    p.drawText(QPointF(x, baseline), figureShown);
    x += figureMetrics.horizontalAdvance(figureShown);
    if (!suffix_.isEmpty() && x < width()) {
        p.setFont(suffixStyle.font());
        p.setPen(DeckEditorial::faint(this));
        p.drawText(QPointF(x, baseline), suffixMetrics.elidedText(QStringLiteral("  ") + suffix_, Qt::ElideRight, width() - x));
    }
    p.setFont(labelStyle.font());
    p.setPen(DeckEditorial::mute(this));
    p.drawText(QPointF(0, baseline), labelMetrics.elidedText(label_, Qt::ElideRight, std::max<qreal>(0, width() - block - 12)));

    // The bar.
    const StageBarLayout bar = stageBarLayout(points_, largest_, qreal(width()));
    const qreal top = header + 5;
    if (bar.empty)
        return;
    if (bar.track) {
        QColor track = DeckEditorial::faint(this);
        track.setAlphaF(track.alphaF() * 0.16f);
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(0, top, width(), 6), 3, 3);
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, top, bar.width, 6), 3, 3);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    const QList<QColor> fills = editorialStageFills(this, tones_);
    qreal left = 0;
    for (int i = 0; i < bar.segments.size(); ++i) {
        p.setBrush(fills.value(bar.series[i]));
        p.drawRect(QRectF(left, top, bar.segments[i], 6));
        left += bar.segments[i] + bar.gap;
    }
}
