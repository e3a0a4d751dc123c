#include "theme/ui/elegant/fields/elegant_segmented_control.h"

#include "theme/animated_value.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/pressable_widget.h"
#include "theme/text_style.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSegmentedThumbMs = 240;
constexpr int kSegmentedLabelMs = 180;

TextStyle segmentedLabelStyle(bool dense, bool selected)
{
    TextStyle style;
    style.family = AppFonts::sansFamily();
    style.size = dense ? 13 : 14;
    style.letterSpacing = 0.2;
    style.height = 1.4;
    style.weight = selected ? 600 : 500;
    return style;
}

qreal segmentedSidePadding(bool dense) { return dense ? 12 : 20; }

void segmentedInstallAccessibility();

// One segment as its own node for assistive technology and the keyboard (and as the place a tap lands in
// tests). The control paints it; the segment paints only the focus ring. Pointer presses go to the control.
class SegmentedSegmentWidget : public PressableWidget {
public:
    SegmentedSegmentWidget(QString label, std::function<void()> onTrigger, QWidget* parent)
        : PressableWidget(parent)
        , label_(std::move(label))
        , onTrigger_(std::move(onTrigger))
    {
        segmentedInstallAccessibility();
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString label_;
    bool selected_ = false;
    bool optionEnabled_ = true;
    bool changeable_ = false;

protected:
    bool acceptsPress() const override { return optionEnabled_ && changeable_; }
    void trigger() override { onTrigger_(); }
    qreal focusRingRadius() const override { return height() / 2.0; }

private:
    std::function<void()> onTrigger_;
};

class SegmentedSegmentAccessible : public QAccessibleWidget {
public:
    explicit SegmentedSegmentAccessible(SegmentedSegmentWidget* widget)
        : QAccessibleWidget(widget, QAccessible::PageTab)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return segment()->label_;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = segment()->selected_;
        s.checkable = true;
        s.checked = segment()->selected_;
        s.disabled = !segment()->optionEnabled_;
        return s;
    }

private:
    SegmentedSegmentWidget* segment() const { return static_cast<SegmentedSegmentWidget*>(widget()); }
};

QAccessibleInterface* segmentedAccessibleFactory(const QString&, QObject* object)
{
    if (auto* segment = dynamic_cast<SegmentedSegmentWidget*>(object))
        return new SegmentedSegmentAccessible(segment);
    return nullptr;
}

// Installed from the first segment, after the base's own factory, so that this one is asked first.
void segmentedInstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(segmentedAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ElegantSegmentedControl::ElegantSegmentedControl(ElegantSegmentedControlParams params, QWidget* parent)
    : QWidget(parent)
    , thumb_(new AnimatedValue(0, kSegmentedThumbMs, QEasingCurve::OutCubic, this))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(thumb_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setParams(std::move(params));
}

void ElegantSegmentedControl::setParams(ElegantSegmentedControlParams params)
{
    const bool optionsChanged = params.options.size() != params_.options.size()
        || !std::equal(params.options.begin(), params.options.end(), params_.options.begin(),
                       [](const ElegantSegmentedOption& a, const ElegantSegmentedOption& b) {
                           return a.value == b.value && a.label == b.label && a.enabled == b.enabled;
                       })
        || params.dense != params_.dense;
    params_ = std::move(params);
    if (optionsChanged || segments_.isEmpty())
        rebuildSegments();

    const int index = selectedIndex();
    if (index >= 0) {
        // The thumb slides from where it was shown; it appears in place when there was none.
        if (shownIndex_ < 0 || !isVisible())
            thumb_->jumpTo(index);
        else
            thumb_->animateTo(index);
    }
    shownIndex_ = index;
    for (int i = 0; i < emphasis_.size(); ++i) {
        const qreal target = i == index ? 1 : 0;
        if (isVisible())
            emphasis_[i]->animateTo(target);
        else
            emphasis_[i]->jumpTo(target);
        auto* segment = static_cast<SegmentedSegmentWidget*>(segments_[i]);
        segment->selected_ = i == index;
        segment->optionEnabled_ = params_.options[i].enabled;
        segment->changeable_ = static_cast<bool>(params_.onChanged);
        segment->setEnabled(params_.options[i].enabled);
    }
    updateGeometry();
    placeSegments();
    update();
}

void ElegantSegmentedControl::rebuildSegments()
{
    qDeleteAll(segments_);
    segments_.clear();
    qDeleteAll(emphasis_);
    emphasis_.clear();
    if (!group_) {
        // Arrow keys move the focus between the segments.
        group_ = new QButtonGroup(this);
        group_->setExclusive(false);
    }
    for (int i = 0; i < params_.options.size(); ++i) {
        const ElegantSegmentedOption& option = params_.options[i];
        auto* segment = new SegmentedSegmentWidget(option.label, [this, i] { tap(i); }, this);
        group_->addButton(segment);
        segment->setAccessibleName(option.label);
        segment->show();
        segments_.append(segment);
        auto* value = new AnimatedValue(0, kSegmentedLabelMs, QEasingCurve::OutQuad, this);
        connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        emphasis_.append(value);
    }
}

int ElegantSegmentedControl::selectedIndex() const
{
    for (int i = 0; i < params_.options.size(); ++i) {
        if (params_.options[i].value == params_.value)
            return i;
    }
    return -1;
}

qreal ElegantSegmentedControl::naturalSegmentWidth(const QStringList& labels, bool dense)
{
    const QFontMetricsF metrics(segmentedLabelStyle(dense, true).font());
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    return widest + 2 * segmentedSidePadding(dense);
}

qreal ElegantSegmentedControl::fittedSegmentWidth(qreal natural, int count, std::optional<qreal> offered)
{
    if (count <= 0)
        return natural;
    if (offered) {
        const qreal room = std::max<qreal>(0, *offered - 2 * kTrackPadding);
        if (count * natural > room)
            return room / count;
    }
    return natural;
}

qreal ElegantSegmentedControl::boxHeight(bool dense)
{
    return dense ? 13 * 1.2 + 2 * 4 : 14 * 1.2 + 2 * 8;
}

qreal ElegantSegmentedControl::segmentWidth() const
{
    QStringList labels;
    for (const auto& option : params_.options)
        labels << option.label;
    return fittedSegmentWidth(naturalSegmentWidth(labels, params_.dense), int(labels.size()), qreal(width()));
}

QRectF ElegantSegmentedControl::trackRect() const
{
    const qreal inner = segmentWidth() * params_.options.size();
    return QRectF(0, 0, inner + 2 * kTrackPadding, trackHeight(params_.dense));
}

QRectF ElegantSegmentedControl::segmentRect(int index) const
{
    const qreal w = segmentWidth();
    return QRectF(kTrackPadding + index * w, kTrackPadding, w, boxHeight(params_.dense));
}

QRectF ElegantSegmentedControl::thumbRect() const
{
    if (selectedIndex() < 0)
        return {};
    const qreal w = segmentWidth();
    return QRectF(kTrackPadding + thumb_->value() * w, kTrackPadding, w, boxHeight(params_.dense));
}

QWidget* ElegantSegmentedControl::segmentWidget(int index) const
{
    return index >= 0 && index < segments_.size() ? segments_[index] : nullptr;
}

QSize ElegantSegmentedControl::sizeHint() const
{
    QStringList labels;
    for (const auto& option : params_.options)
        labels << option.label;
    const qreal natural = naturalSegmentWidth(labels, params_.dense);
    return QSize(int(std::ceil(natural * labels.size() + 2 * kTrackPadding)), int(std::ceil(trackHeight(params_.dense))));
}

QSize ElegantSegmentedControl::minimumSizeHint() const
{
    return QSize(int(2 * kTrackPadding), int(std::ceil(trackHeight(params_.dense))));
}

void ElegantSegmentedControl::placeSegments()
{
    for (int i = 0; i < segments_.size(); ++i)
        segments_[i]->setGeometry(segmentRect(i).toAlignedRect());
}

void ElegantSegmentedControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSegments();
}

void ElegantSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const qreal round = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorMath::withAlpha(AppTheme::txtTertiary(this), 0.1));
    painter.drawRoundedRect(track, round, round);

    const QRectF thumb = thumbRect();
    if (!thumb.isEmpty()) {
        const qreal r = thumb.height() / 2;
        // Soft shadow: black at 0.08, offset (0, 2), blur 8, built up from a few widening rings.
        for (int step = 4; step >= 1; --step) {
            const qreal spread = step * 1.0;
            painter.setBrush(ColorMath::withAlpha(AppTheme::color(this, OrloColor::shadowInk), 0.08 / 4));
            painter.drawRoundedRect(thumb.translated(0, 2).adjusted(-spread, -spread, spread, spread), r + spread, r + spread);
        }
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(thumb, r, r);
    }

    const QColor selected = AppTheme::txtPrimary(this);
    const QColor unselected = AppTheme::txtTertiary(this);
    for (int i = 0; i < params_.options.size(); ++i) {
        const qreal t = emphasis_[i]->value();
        const TextStyle style = segmentedLabelStyle(params_.dense, t >= 0.5);
        const QRectF cell = segmentRect(i);
        painter.save();
        painter.setOpacity(params_.options[i].enabled ? 1.0 : 0.5);
        painter.setFont(style.font());
        painter.setPen(ColorMath::lerp(unselected, selected, t));
        const QString shown = QFontMetricsF(style.font()).elidedText(params_.options[i].label, Qt::ElideRight, std::max<qreal>(0, cell.width()));
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, shown);
        painter.restore();
    }
}

void ElegantSegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < params_.options.size(); ++i) {
        if (segmentRect(i).contains(event->position())) {
            tap(i);
            return;
        }
    }
}

void ElegantSegmentedControl::tap(int index)
{
    const ElegantSegmentedOption& option = params_.options[index];
    if (!option.enabled || !params_.onChanged)
        return;
    params_.onChanged(option.value);
}

// ---- ElegantSegmentBar

ElegantSegmentBar::ElegantSegmentBar(QList<ElegantBarSegment> segments, qreal height, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSegments(std::move(segments), height);
}

void ElegantSegmentBar::setSegments(QList<ElegantBarSegment> segments, qreal height)
{
    segments_ = std::move(segments);
    height_ = height;
    setAccessibleName(describe(segments_));
    updateGeometry();
    update();
}

QList<ElegantBarSegment> ElegantSegmentBar::shownSegments() const
{
    QList<ElegantBarSegment> shown;
    qint64 total = 0;
    for (const auto& segment : segments_) {
        if (segment.count > 0) {
            shown.append(segment);
            total += segment.count;
        }
    }
    if (total < 1)
        return {};
    return shown;
}

QList<QRectF> ElegantSegmentBar::partRects(const QList<ElegantBarSegment>& shown, qreal width, qreal height)
{
    QList<QRectF> rects;
    qint64 total = 0;
    for (const auto& segment : shown)
        total += segment.count;
    if (total < 1)
        return rects;
    const qreal gap = OrloSpacing::kXxs;
    const qreal room = std::max<qreal>(0, width - gap * (shown.size() - 1));
    qreal x = 0;
    for (const auto& segment : shown) {
        const qreal w = room * segment.count / qreal(total);
        rects.append(QRectF(x, 0, w, height));
        x += w + gap;
    }
    return rects;
}

QString ElegantSegmentBar::describe(const QList<ElegantBarSegment>& segments)
{
    QStringList parts;
    for (const auto& segment : segments) {
        if (segment.count > 0)
            parts << QStringLiteral("%1 %2").arg(segment.count).arg(segment.label);
    }
    return parts.join(QStringLiteral(", "));
}

QSize ElegantSegmentBar::sizeHint() const
{
    if (shownSegments().isEmpty())
        return QSize(0, 0);
    return QSize(120, int(std::ceil(height_)));
}

QSize ElegantSegmentBar::minimumSizeHint() const
{
    if (shownSegments().isEmpty())
        return QSize(0, 0);
    return QSize(0, int(std::ceil(height_)));
}

void ElegantSegmentBar::paintEvent(QPaintEvent*)
{
    const QList<ElegantBarSegment> shown = shownSegments();
    if (shown.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = partRects(shown, width(), height_);
    const QColor ink = AppTheme::txtPrimary(this);
    constexpr qreal kPartRadius = 2;
    for (int i = 0; i < shown.size(); ++i) {
        const QRectF part = rects[i];
        switch (shown[i].tone) {
        case ElegantBarTone::ink:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            break;
        case ElegantBarTone::inkSoft:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ColorMath::withAlpha(ink, 0.3));
            break;
        case ElegantBarTone::negative:
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::errorTextClr(this));
            break;
        case ElegantBarTone::outline:
            painter.setPen(QPen(ColorMath::withAlpha(ink, 0.25), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(part.adjusted(0.5, 0.5, -0.5, -0.5), kPartRadius, kPartRadius);
            continue;
        }
        painter.drawRoundedRect(part, kPartRadius, kPartRadius);
    }
}
