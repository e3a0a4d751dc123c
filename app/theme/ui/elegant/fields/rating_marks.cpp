#include "theme/ui/elegant/fields/rating_marks.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/roving_focus.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kRatingSlotHeight = 40;
constexpr qreal kRatingLabelTop = 6;
constexpr int kRatingAnimMs = 150;

TextStyle ratingLabelStyle()
{
    return TextStyle { {}, 12, 300, 0.6, 1.4, std::nullopt };
}

} // namespace

qreal RatingMarksLayout::unboundedWidth(int count)
{
    const int n = clampedCount(count);
    return n * 40.0 + (n - 1) * 8.0;
}

RatingMarksLayout RatingMarksLayout::compute(int count, qreal width, bool withLabels)
{
    RatingMarksLayout out;
    const int n = clampedCount(count);
    out.count = n;
    const qreal w = width > 0 ? width : unboundedWidth(n);
    out.gap = qBound<qreal>(4, (w - 26.0 * n) / (n - 1), 8);
    out.size = qBound<qreal>(26, (w - (n - 1) * out.gap) / n, 40);
    const int perLine = qMax(1, int(std::floor((w + out.gap) / (out.size + out.gap) + 1e-6)));
    qreal bottom = 0;
    for (int i = 0; i < n; ++i) {
        const int line = i / perLine;
        const int column = i % perLine;
        const QRectF slot(column * (out.size + out.gap), line * (kRatingSlotHeight + out.gap), out.size, kRatingSlotHeight);
        out.places << slot;
        bottom = qMax(bottom, slot.bottom());
    }
    out.height = bottom;
    if (withLabels) {
        const qreal rowWidth = qMin(n * out.size + (n - 1) * out.gap, w);
        out.labels = QRectF(0, bottom + kRatingLabelTop, rowWidth, ratingLabelStyle().lineHeight());
        out.height = out.labels->bottom();
    }
    return out;
}

ElegantRatingMarks::ElegantRatingMarks(ElegantRatingMarksParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , opacity_(new AnimatedValue(params_.enabled ? 1 : 0.5, kRatingAnimMs, QEasingCurve::Linear, this))
    , focusStop_(new RovingFocus(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(opacity_, &AnimatedValue::changed, this, [this] {
        update();
        for (Mark* mark : std::as_const(marks_))
            mark->update();
    });
    rebuildMarks();
}

void ElegantRatingMarks::setParams(ElegantRatingMarksParams params)
{
    const bool countChanged = RatingMarksLayout::clampedCount(params.count) != count();
    params_ = std::move(params);
    opacity_->animateTo(params_.enabled ? 1 : 0.5);
    if (countChanged)
        rebuildMarks();
    else {
        for (Mark* mark : std::as_const(marks_))
            mark->refreshState();
        placeMarks();
        syncFocusStop();
    }
    updateGeometry();
    update();
}

qreal ElegantRatingMarks::contentOpacity() const
{
    return opacity_->value();
}

qreal ElegantRatingMarks::targetOpacity() const
{
    return opacity_->target();
}

QString ElegantRatingMarks::accessibilityValue() const
{
    if (!params_.value)
        return QStringLiteral("Nothing picked");
    return QString::number(*params_.value) + QStringLiteral(" of ") + QString::number(count());
}

void ElegantRatingMarks::rebuildMarks()
{
    qDeleteAll(marks_);
    marks_.clear();
    for (int i = 1; i <= count(); ++i) {
        auto* mark = new Mark(this, i);
        mark->show();
        marks_ << mark;
    }
    focusStop_->setButtons({ marks_.cbegin(), marks_.cend() });
    placeMarks();
    syncFocusStop();
}

void ElegantRatingMarks::syncFocusStop()
{
    // Tab reaches the chosen mark (the first when none is chosen) unless a mark holds the focus already.
    for (Mark* mark : std::as_const(marks_))
        if (mark->hasFocus())
            return;
    Mark* chosen = marks_.isEmpty() ? nullptr : marks_.first();
    for (Mark* mark : std::as_const(marks_))
        if (mark->selected())
            chosen = mark;
    focusStop_->setCurrent(chosen);
}

RatingMarksLayout ElegantRatingMarks::currentLayout() const
{
    return RatingMarksLayout::compute(params_.count, width(), params_.endLabels.has_value());
}

void ElegantRatingMarks::placeMarks()
{
    setAccessibleDescription(accessibilityValue());
    setAccessibleName(accessibilityValue());
    const RatingMarksLayout layout = currentLayout();
    for (int i = 0; i < marks_.size() && i < layout.places.size(); ++i) {
        marks_[i]->setGeometry(layout.places[i].toAlignedRect());
        marks_[i]->setBoxSize(layout.size);
        marks_[i]->setAttribute(Qt::WA_TransparentForMouseEvents, !params_.enabled);
    }
}

QSize ElegantRatingMarks::sizeHint() const
{
    const qreal w = RatingMarksLayout::unboundedWidth(params_.count);
    return { qCeil(w), heightForWidth(qCeil(w)) };
}

int ElegantRatingMarks::heightForWidth(int width) const
{
    return qCeil(RatingMarksLayout::compute(params_.count, width, params_.endLabels.has_value()).height);
}

void ElegantRatingMarks::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMarks();
}

void ElegantRatingMarks::paintEvent(QPaintEvent*)
{
    const RatingMarksLayout layout = currentLayout();
    if (!params_.endLabels || !layout.labels)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(contentOpacity());
    const TextStyle style = ratingLabelStyle();
    const QRectF row = *layout.labels;
    const qreal half = row.width() / 2;
    const QColor color = AppTheme::txtSecondary(this);
    FigureText::paint(p, QRectF(row.left(), row.top(), half, row.height()), style, color,
                      { FigureText::elided(style, params_.endLabels->first, half + 0.5) }, Qt::AlignLeft);
    FigureText::paint(p, QRectF(row.left() + half, row.top(), half, row.height()), style, color,
                      { FigureText::elided(style, params_.endLabels->second, half + 0.5) }, Qt::AlignRight);
}

ElegantRatingMarks::Mark::Mark(ElegantRatingMarks* owner, int number)
    : PressableWidget(owner)
    , owner_(owner)
    , number_(number)
    , reachedT_(new AnimatedValue(0, kRatingAnimMs, QEasingCurve::Linear, this))
    , sizeA_(new AnimatedValue(40, kRatingAnimMs, QEasingCurve::Linear, this))
{
    connect(sizeA_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::number(number));
    connect(reachedT_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    reachedT_->jumpTo(reached() ? 1 : 0);
    refreshState();
}

bool ElegantRatingMarks::Mark::reached() const
{
    const auto& value = owner_->params().value;
    return value && *value >= number_;
}

bool ElegantRatingMarks::Mark::selected() const
{
    return owner_->params().value == number_;
}

void ElegantRatingMarks::Mark::setBoxSize(qreal size)
{
    size_ = size;
    // The first size is taken at once; later changes move over 150 ms.
    if (sized_)
        sizeA_->animateTo(size);
    else
        sizeA_->jumpTo(size);
    sized_ = true;
    update();
}

void ElegantRatingMarks::Mark::refreshState()
{
    reachedT_->animateTo(reached() ? 1 : 0);
    setAccessibleDescription(selected() ? QStringLiteral("selected") : QString());
    update();
}

QColor ElegantRatingMarks::Mark::fill() const
{
    return ColorMath::lerp(AppTheme::bgSecondary(this), AppTheme::selectedTint(this), reachedT_->value());
}

QColor ElegantRatingMarks::Mark::border() const
{
    return ColorMath::lerp(AppTheme::bdrLight(this), AppTheme::selectedBorder(this), reachedT_->value());
}

QColor ElegantRatingMarks::Mark::numberColor() const
{
    return ColorMath::lerp(AppTheme::txtSecondary(this), AppTheme::txtPrimary(this), reachedT_->value());
}

void ElegantRatingMarks::Mark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(owner_->contentOpacity());
    if (isHovered())
        p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.06));
    const qreal side = sizeA_->value();
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    QPainterPath path;
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
    p.fillPath(path, fill());
    p.setPen(QPen(border(), 1));
    p.drawPath(path);
    const TextStyle style { {}, 14, numberWeight(), 0.0, 1.0, std::nullopt };
    FigureText::paint(p, QRectF(box.left(), box.center().y() - 7, box.width(), 14), style, numberColor(),
                      { QString::number(number_) }, Qt::AlignHCenter);
}

bool ElegantRatingMarks::Mark::acceptsPress() const
{
    const auto& params = owner_->params();
    return params.enabled && static_cast<bool>(params.onChanged);
}

void ElegantRatingMarks::Mark::trigger()
{
    const auto report = owner_->params().onChanged;
    report(number_);
}

QRectF ElegantRatingMarks::Mark::focusRingRect() const
{
    const qreal side = sizeA_->value();
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}
