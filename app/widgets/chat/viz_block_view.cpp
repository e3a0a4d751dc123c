#include "widgets/chat/viz_block_view.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/mini_chart.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "utils/operator_zone.h"

#include <QButtonGroup>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

TextStyle vizStatValueStyle() { return AppTheme::plainText(20, 600, 1.1); }
TextStyle vizSmallStyle() { return AppTheme::plainText(12, 400); }
TextStyle vizEmphasisStyle() { return AppTheme::plainText(14, 600); }
TextStyle vizSourceTitleStyle() { return AppTheme::plainText(14, 500); }

// One line of `style` drawn in `box`, cut with an ellipsis, from the top.
void vizPaintLine(QPainter& p, const QRectF& box, const TextStyle& style, const QColor& color, const QString& text,
    Qt::Alignment align = Qt::AlignLeft)
{
    FigureText::paint(p, box, style, color, { FigureText::elided(style, text, box.width()) }, align);
}

// Lays the tiles out in rows, `columns` across, each `tileWidth` wide, `gap` across and `runGap` down.
template <typename Tile>
int vizFlow(const QList<Tile*>& tiles, int columns, int tileWidth, int gap, int runGap, bool apply)
{
    int y = 0;
    for (qsizetype start = 0; start < tiles.size(); start += columns) {
        int rowHeight = 0;
        for (qsizetype k = start; k < std::min<qsizetype>(start + columns, tiles.size()); ++k) {
            const int height = tiles[k]->heightForWidth(tileWidth);
            rowHeight = std::max(rowHeight, height);
            if (apply)
                tiles[k]->setGeometry(int(k - start) * (tileWidth + gap), y, tileWidth, height);
        }
        y += rowHeight + runGap;
    }
    return tiles.isEmpty() ? 0 : y - runGap;
}

} // namespace

namespace VizLayout {

int statColumns(int count, int width)
{
    if (count >= 3)
        return width >= 480 ? 3 : 2;
    return std::max(count, 1);
}

int imageColumns(int width)
{
    return width >= 520 ? 4 : 3;
}

int tileWidth(int width, int columns)
{
    if (columns <= 0)
        return 0;
    return std::max(0, int(std::floor(double(width - kGap * (columns - 1)) / columns)));
}

int imageTileWidth(int width, int columns)
{
    return std::clamp(tileWidth(width, columns), 0, 150);
}

QString sourceDate(const QString& text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return text;
    if (parsed.timeSpec() == Qt::UTC)
        parsed = OperatorZone::instance().local(parsed);
    return QLocale(QLocale::English).toString(parsed.date(), QStringLiteral("d MMM yyyy"));
}

QString sourceMeta(const VizSource& source)
{
    QStringList parts;
    if (source.source)
        parts.append(*source.source);
    if (source.date)
        parts.append(sourceDate(*source.date));
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace VizLayout

// ---- frame

VizFrame::VizFrame(QWidget* parent)
    : QWidget(parent)
{
}

QPainterPath VizFrame::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2), kRadius, kRadius);
    return path;
}

void VizFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::bdrHairline(this), kBorder));
    p.setBrush(AppTheme::bgCard(this));
    p.drawPath(shape());
}

// ---- stats

VizStatBox::VizStatBox(VizStat stat, VizNavigate navigate, QWidget* parent)
    : PressableWidget(parent)
    , stat_(std::move(stat))
    , navigate_(std::move(navigate))
{
    setObjectName(QStringLiteral("vizStat"));
    QStringList name { stat_.value, stat_.label };
    if (stat_.delta)
        name.append(*stat_.delta);
    setAccessibleName(name.join(QLatin1Char(' ')));
    if (stat_.route)
        setCursor(Qt::PointingHandCursor);
}

int VizStatBox::heightForWidth(int width) const
{
    const qreal inner = width - 2 * VizBlockView::kFramePadding;
    qreal height = 2 * VizBlockView::kFramePadding + FigureText::lineHeight(vizStatValueStyle()) + 4
        + FigureText::lines(vizSmallStyle(), stat_.label, inner, 2).size() * FigureText::lineHeight(vizSmallStyle());
    if (stat_.delta)
        height += 2 + FigureText::lineHeight(vizSmallStyle());
    return int(std::ceil(height));
}

void VizStatBox::trigger()
{
    if (stat_.route && navigate_)
        navigate_(*stat_.route);
}

void VizStatBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal b = VizFrame::kBorder;
    p.setPen(QPen(AppTheme::bdrHairline(this), b));
    p.setBrush(AppTheme::bgCard(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(b / 2, b / 2, -b / 2, -b / 2), VizFrame::kRadius, VizFrame::kRadius);
    if (isHovered() && stat_.route)
        paintPressWash(p, VizFrame::kRadius);

    const qreal pad = VizBlockView::kFramePadding;
    const qreal inner = width() - 2 * pad;
    qreal y = pad;
    const TextStyle value = vizStatValueStyle();
    vizPaintLine(p, QRectF(pad, y, inner, FigureText::lineHeight(value)), value,
        ElegantToneColors::resolveText(this, stat_.tone), stat_.value);
    y += FigureText::lineHeight(value) + 4;
    const TextStyle small = vizSmallStyle();
    const QStringList label = FigureText::lines(small, stat_.label, inner, 2);
    FigureText::paint(p, QRectF(pad, y, inner, label.size() * FigureText::lineHeight(small)), small,
        AppTheme::txtSecondary(this), label);
    y += label.size() * FigureText::lineHeight(small);
    if (stat_.delta) {
        y += 2;
        vizPaintLine(p, QRectF(pad, y, inner, FigureText::lineHeight(small)), small, AppTheme::txtTertiary(this), *stat_.delta);
    }
}

VizStatsView::VizStatsView(VizStats stats, VizNavigate navigate, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vizStats"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const VizStat& stat : stats.stats)
        tiles_.append(new VizStatBox(stat, navigate, this));
}

int VizStatsView::place(int width, bool apply) const
{
    const int columns = VizLayout::statColumns(int(tiles_.size()), width);
    return vizFlow(tiles_, columns, VizLayout::tileWidth(width, columns), VizLayout::kGap, VizLayout::kGap, apply);
}

int VizStatsView::heightForWidth(int width) const { return place(width, false); }
QSize VizStatsView::sizeHint() const { return { 480, heightForWidth(480) }; }
void VizStatsView::resizeEvent(QResizeEvent*) { place(width(), true); }

// ---- trend

VizTrendView::VizTrendView(VizTrend trend, QWidget* parent)
    : QWidget(parent)
    , trend_(std::move(trend))
{
    setObjectName(QStringLiteral("vizTrend"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chart_ = new MiniChart(trend_.points, [](const QWidget* context) { return AppTheme::txtSecondary(context); },
        kChartHeight, this);
    setFixedHeight(sizeHint().height());
    QStringList name;
    if (trend_.label)
        name.append(*trend_.label);
    if (trend_.latest)
        name.append(latestText());
    setAccessibleName(name.join(QLatin1Char(' ')));
}

QString VizTrendView::latestText() const
{
    if (!trend_.latest)
        return {};
    return trend_.unit ? *trend_.latest + QLatin1Char(' ') + *trend_.unit : *trend_.latest;
}

int VizTrendView::headerHeight() const
{
    if (!hasHeader())
        return 0;
    return int(std::ceil(std::max(FigureText::lineHeight(vizSmallStyle()), FigureText::lineHeight(vizEmphasisStyle())))) + 8;
}

QSize VizTrendView::sizeHint() const { return { 320, headerHeight() + kChartHeight }; }
QSize VizTrendView::minimumSizeHint() const { return { 0, headerHeight() + kChartHeight }; }

void VizTrendView::resizeEvent(QResizeEvent*)
{
    chart_->setGeometry(0, headerHeight(), width(), kChartHeight);
}

void VizTrendView::paintEvent(QPaintEvent*)
{
    if (!hasHeader())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle small = vizSmallStyle();
    const TextStyle emphasis = vizEmphasisStyle();
    const QString latest = latestText();
    const qreal latestWidth = latest.isEmpty() ? 0 : FigureText::width(emphasis, latest) + 1;
    const qreal rowHeight = headerHeight() - 8;
    // Both texts share one baseline.
    const QFontMetricsF smallMetrics(small.font());
    const QFontMetricsF emphasisMetrics(emphasis.font());
    const qreal baseline = std::max(smallMetrics.ascent(), emphasisMetrics.ascent()) + (rowHeight - std::max(smallMetrics.height(), emphasisMetrics.height())) / 2;
    const qreal labelWidth = std::max<qreal>(0, width() - latestWidth - (latest.isEmpty() ? 0 : 8));
    p.setFont(small.font());
    p.setPen(AppTheme::txtSecondary(this));
    p.drawText(QPointF(0, baseline), smallMetrics.elidedText(trend_.label.value_or(QString()), Qt::ElideRight, labelWidth));
    if (!latest.isEmpty()) {
        p.setFont(emphasis.font());
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QPointF(width() - latestWidth, baseline), latest);
    }
}

// ---- meter

InlineMeter::InlineMeter(QString label, double ratio, QString display, ElegantTone tone, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , ratio_(ratio)
    , display_(std::move(display))
    , tone_(tone)
{
    setObjectName(QStringLiteral("inlineMeter"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setAccessibleName(label_ + QLatin1Char(' ') + display_);
}

QSize InlineMeter::sizeHint() const
{
    const qreal row = std::max(FigureText::lineHeight(vizSmallStyle()), FigureText::lineHeight(vizEmphasisStyle()));
    return { 320, int(std::ceil(row)) + kBarGap + kBarHeight };
}

QSize InlineMeter::minimumSizeHint() const { return { 0, sizeHint().height() }; }

QRectF InlineMeter::barRect() const
{
    return QRectF(0, height() - kBarHeight, width(), kBarHeight);
}

QRectF InlineMeter::fillRect() const
{
    const QRectF bar = barRect();
    return QRectF(bar.left(), bar.top(), bar.width() * std::clamp(ratio_, 0.0, 1.0), bar.height());
}

void InlineMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle small = vizSmallStyle();
    const TextStyle emphasis = vizEmphasisStyle();
    const QFontMetricsF smallMetrics(small.font());
    const QFontMetricsF emphasisMetrics(emphasis.font());
    const qreal row = height() - kBarGap - kBarHeight;
    const qreal baseline = std::max(smallMetrics.ascent(), emphasisMetrics.ascent())
        + (row - std::max(smallMetrics.height(), emphasisMetrics.height())) / 2;
    const qreal displayWidth = emphasisMetrics.horizontalAdvance(display_) + 1;
    p.setFont(small.font());
    p.setPen(AppTheme::txtSecondary(this));
    p.drawText(QPointF(0, baseline), smallMetrics.elidedText(label_, Qt::ElideRight, std::max<qreal>(0, width() - displayWidth - 8)));
    p.setFont(emphasis.font());
    p.setPen(ElegantToneColors::resolveText(this, tone_));
    p.drawText(QPointF(width() - displayWidth, baseline), display_);

    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::subtleOverlay(this, 0.1));
    p.drawRoundedRect(barRect(), 2, 2);
    const QRectF fill = fillRect();
    if (fill.width() > 0) {
        p.setBrush(ElegantToneColors::resolve(this, tone_));
        p.drawRoundedRect(fill, 2, 2);
    }
}

// ---- sources

VizThumb::VizThumb(QString url, QWidget* parent)
    : QWidget(parent)
    , picture_(new NetworkPicture(std::move(url), NetworkPictureFit::cover, NetworkPictureBackdrop::none, false, this))
{
    setFixedSize(kSize, kSize);
    picture_->setGeometry(rect());
    picture_->setCornerRadius(4);
    // The background alone until the first frame arrives.
    connect(picture_, &NetworkPicture::failed, this, &VizThumb::failed);
}

void VizThumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::bgSecondary(this));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

VizSourceRow::VizSourceRow(VizSource source, VizNavigate navigate, QWidget* parent)
    : PressableWidget(parent)
    , source_(std::move(source))
    , navigate_(std::move(navigate))
    , meta_(VizLayout::sourceMeta(source_))
    , ink_(new AnimatedValue(0, kInkMs, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("vizSourceRow"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(meta_.isEmpty() ? source_.title : source_.title + QStringLiteral(", ") + meta_);
    if (source_.route)
        setCursor(Qt::PointingHandCursor);
    if (source_.image) {
        thumb_ = new VizThumb(*source_.image, this);
        connect(thumb_, &VizThumb::failed, this, [this] {
            // The thumbnail and its gap go.
            if (thumb_)
                thumb_->deleteLater();
            thumb_ = nullptr;
            updateGeometry();
            update();
        });
    }
    connect(ink_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

std::optional<QChar> VizSourceRow::trailingGlyph() const
{
    if (!source_.route)
        return std::nullopt;
    return QChar(source_.route->startsWith(QLatin1Char('/')) ? kChevronGlyph : kExternalGlyph);
}

qreal VizSourceRow::textLeft() const
{
    return kPadX + (thumb_ ? VizThumb::kSize + 12 : 0);
}

qreal VizSourceRow::textWidth(int width) const
{
    return std::max<qreal>(0, width - textLeft() - kPadX - (source_.route ? 8 + 16 : 0));
}

int VizSourceRow::heightForWidth(int width) const
{
    const qreal text = FigureText::lines(vizSourceTitleStyle(), source_.title, textWidth(width), 2).size()
            * FigureText::lineHeight(vizSourceTitleStyle())
        + (meta_.isEmpty() ? 0 : FigureText::lineHeight(vizSmallStyle()));
    const qreal content = std::max<qreal>(text, thumb_ ? VizThumb::kSize : 0);
    return int(std::ceil(content)) + 2 * kPadY;
}

QSize VizSourceRow::sizeHint() const { return { 360, heightForWidth(360) }; }

void VizSourceRow::trigger()
{
    if (source_.route && navigate_)
        navigate_(*source_.route);
}

void VizSourceRow::pointerStateChanged()
{
    ink_->animateTo(source_.route && (isHovered() || isPressed()) ? 1 : 0);
}

void VizSourceRow::resizeEvent(QResizeEvent*)
{
    if (thumb_)
        thumb_->move(kPadX, (height() - VizThumb::kSize) / 2);
}

void VizSourceRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (ink_->value() > 0) {
        // The hover fill stays inside the frame's rounded corners.
        p.save();
        if (auto* frame = qobject_cast<VizFrame*>(parentWidget()))
            p.setClipPath(frame->shape().translated(-pos()));
        QColor ink = AppTheme::subtleOverlay(this, 0.04);
        ink.setAlphaF(ink.alphaF() * ink_->value());
        p.fillRect(rect(), ink);
        p.restore();
    }
    const TextStyle title = vizSourceTitleStyle();
    const TextStyle small = vizSmallStyle();
    const qreal textW = textWidth(width());
    const QStringList lines = FigureText::lines(title, source_.title, textW, 2);
    const qreal block = lines.size() * FigureText::lineHeight(title) + (meta_.isEmpty() ? 0 : FigureText::lineHeight(small));
    qreal y = (height() - block) / 2;
    FigureText::paint(p, QRectF(textLeft(), y, textW, lines.size() * FigureText::lineHeight(title)), title,
        AppTheme::txtPrimary(this), lines);
    y += lines.size() * FigureText::lineHeight(title);
    if (!meta_.isEmpty())
        vizPaintLine(p, QRectF(textLeft(), y, textW, FigureText::lineHeight(small)), small, AppTheme::txtTertiary(this), meta_);
    if (const std::optional<QChar> glyph = trailingGlyph()) {
        const QRectF box(width() - kPadX - 16, (height() - 16) / 2.0, 16, 16);
        AppIcons::paintGlyph(p, box, *glyph, 16, AppTheme::txtTertiary(this));
    }
}

VizSourcesView::VizSourcesView(VizSources sources, VizNavigate navigate, QWidget* parent)
    : VizFrame(parent)
{
    setObjectName(QStringLiteral("vizSources"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The arrow keys move along the rows.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (qsizetype i = 0; i < sources.sources.size(); ++i) {
        if (i > 0)
            layout->addWidget(new ElegantDivider(std::nullopt, 0.04, this));
        auto* row = new VizSourceRow(sources.sources[i], navigate, this);
        group->addButton(row);
        rows_.append(row);
        layout->addWidget(row);
    }
    layout->addStretch(1);
}

// ---- images

VizImageTile::VizImageTile(VizImage image, VizNavigate navigate, QWidget* parent)
    : PressableWidget(parent)
    , image_(std::move(image))
    , navigate_(std::move(navigate))
    , picture_(new NetworkPicture(image_.image, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this))
{
    setObjectName(QStringLiteral("vizImageTile"));
    picture_->setCornerRadius(VizFrame::kRadius);
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(image_.source ? image_.title + QStringLiteral(", ") + *image_.source : image_.title);
    if (image_.route)
        setCursor(Qt::PointingHandCursor);
    connect(picture_, &NetworkPicture::failed, this, qOverload<>(&QWidget::update));
}

int VizImageTile::heightForWidth(int width) const
{
    const TextStyle small = vizSmallStyle();
    qreal height = width + 6 + FigureText::lines(small, image_.title, width, 2).size() * FigureText::lineHeight(small);
    if (image_.source)
        height += FigureText::lineHeight(small);
    return int(std::ceil(height));
}

void VizImageTile::trigger()
{
    if (image_.route && navigate_)
        navigate_(*image_.route);
}

void VizImageTile::resizeEvent(QResizeEvent*)
{
    picture_->setGeometry(0, 0, width(), width());
}

void VizImageTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, width(), width());
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::bgSecondary(this));
    p.drawRoundedRect(square, VizFrame::kRadius, VizFrame::kRadius);
    if (picture_->state() == NetworkPictureState::failed)
        AppIcons::paintGlyph(p, square, QChar(kBrokenGlyph), 22, AppTheme::txtTertiary(this));
    const TextStyle small = vizSmallStyle();
    qreal y = width() + 6;
    const QStringList title = FigureText::lines(small, image_.title, width(), 2);
    FigureText::paint(p, QRectF(0, y, width(), title.size() * FigureText::lineHeight(small)), small,
        AppTheme::txtPrimary(this), title);
    y += title.size() * FigureText::lineHeight(small);
    if (image_.source)
        vizPaintLine(p, QRectF(0, y, width(), FigureText::lineHeight(small)), small, AppTheme::txtTertiary(this), *image_.source);
}

VizImagesView::VizImagesView(VizImages images, VizNavigate navigate, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vizImages"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const VizImage& image : images.images)
        tiles_.append(new VizImageTile(image, navigate, this));
}

int VizImagesView::place(int width, bool apply) const
{
    const int columns = VizLayout::imageColumns(width);
    return vizFlow(tiles_, columns, VizLayout::imageTileWidth(width, columns), VizLayout::kGap, kRunSpacing, apply);
}

int VizImagesView::heightForWidth(int width) const { return place(width, false); }
QSize VizImagesView::sizeHint() const { return { 520, heightForWidth(520) }; }
void VizImagesView::resizeEvent(QResizeEvent*) { place(width(), true); }

// ---- the block

VizBlockView::VizBlockView(VizBlock block, VizNavigate navigate, QWidget* parent)
    : QWidget(parent)
    , block_(std::move(block))
{
    setObjectName(QStringLiteral("vizBlock"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kOuterSpace, 0, kOuterSpace);
    layout->setSpacing(0);
    auto framed = [&](QWidget* inner) {
        auto* frame = new VizFrame(this);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(kFramePadding, kFramePadding, kFramePadding, kFramePadding);
        frameLayout->addWidget(inner);
        frameLayout->addStretch(1);
        return frame;
    };
    std::visit([&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, VizStats>) {
            content_ = new VizStatsView(kind, navigate, this);
            layout->addWidget(content_);
        } else if constexpr (std::is_same_v<Kind, VizTrend>) {
            content_ = new VizTrendView(kind);
            layout->addWidget(framed(content_));
        } else if constexpr (std::is_same_v<Kind, VizBars>) {
            BarBreakdownChartParams params;
            QStringList displays;
            for (const VizBar& bar : kind.bars) {
                params.categories.append(bar.label);
                params.values.append(bar.value);
                displays.append(bar.display);
            }
            params.valueLabels = displays;
            params.color = [](const QWidget* context) { return AppTheme::txtSecondary(context); };
            params.height = 132;
            content_ = new BarBreakdownChart(std::move(params));
            layout->addWidget(framed(content_));
        } else if constexpr (std::is_same_v<Kind, VizMeter>) {
            content_ = new InlineMeter(kind.label, kind.ratio, kind.display, kind.tone);
            layout->addWidget(framed(content_));
        } else if constexpr (std::is_same_v<Kind, VizSources>) {
            content_ = new VizSourcesView(kind, navigate, this);
            layout->addWidget(content_);
        } else {
            content_ = new VizImagesView(kind, navigate, this);
            layout->addWidget(content_);
        }
    }, block_.value);
    // Given more height than it needs, the block keeps to the top.
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}
