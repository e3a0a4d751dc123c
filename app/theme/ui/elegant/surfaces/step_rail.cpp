#include "theme/ui/elegant/surfaces/step_rail.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kStepAnimMs = 150;

TextStyle stepStatusStyle()
{
    return TextStyle { {}, 12, 300, 0.6, 1.4, std::nullopt };
}

} // namespace

ElegantStepRail::ElegantStepRail(int count, QSet<int> answered, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSteps(count, std::move(answered));
}

void ElegantStepRail::setSteps(int count, QSet<int> answered)
{
    count_ = qMax(0, count);
    answered_ = std::move(answered);
    refresh();
}

int ElegantStepRail::answeredCount() const
{
    int n = 0;
    for (int index : answered_)
        n += (index >= 0 && index < count_) ? 1 : 0;
    return n;
}

int ElegantStepRail::currentStep() const
{
    for (int i = 0; i < count_; ++i) {
        if (!answered_.contains(i))
            return i;
    }
    return -1;
}

QString ElegantStepRail::statusText() const
{
    const int n = answeredCount();
    if (n == count_)
        return QStringLiteral("All answered");
    return QString::number(n) + QStringLiteral(" of ") + QString::number(count_) + QStringLiteral(" answered");
}

void ElegantStepRail::refresh()
{
    // One pair of animated values per dot: how answered and how current it looks.
    while (answeredT_.size() < count_) {
        const int i = int(answeredT_.size());
        auto* a = new AnimatedValue(answered_.contains(i) ? 1 : 0, kStepAnimMs, QEasingCurve::Linear, this);
        auto* c = new AnimatedValue(currentStep() == i ? 1 : 0, kStepAnimMs, QEasingCurve::Linear, this);
        connect(a, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        connect(c, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        answeredT_ << a;
        currentT_ << c;
    }
    while (answeredT_.size() > count_) {
        delete answeredT_.takeLast();
        delete currentT_.takeLast();
    }
    const int current = currentStep();
    for (int i = 0; i < count_; ++i) {
        answeredT_[i]->animateTo(answered_.contains(i) ? 1 : 0);
        currentT_[i]->animateTo(i == current ? 1 : 0);
    }
    setAccessibleName(QString::number(answeredCount()) + QStringLiteral(" of ") + QString::number(count_)
                      + QStringLiteral(" answered"));
    updateGeometry();
    update();
}

ElegantStepRail::DotLook ElegantStepRail::dotLook(int index) const
{
    const QColor color = AppTheme::txtPrimary(this);
    if (answered_.contains(index))
        return { DotState::answered, color, color, 1, QString(), AppTheme::bgCard(this), 400 };
    if (index == currentStep())
        return { DotState::current, std::nullopt, color, 1.5, QString::number(index + 1), color, 600 };
    return { DotState::other, std::nullopt, AppTheme::inkHairline(this), 1, QString::number(index + 1),
             AppTheme::txtTertiary(this), 400 };
}

QRectF ElegantStepRail::dotRect(int index) const
{
    return QRectF(index * (kDot + kDotGap), (height() - kDot) / 2, kDot, kDot);
}

QSize ElegantStepRail::sizeHint() const
{
    const qreal dots = count_ > 0 ? count_ * kDot + (count_ - 1) * kDotGap : 0;
    const qreal text = FigureText::width(stepStatusStyle(), statusText());
    return { qCeil(dots + 16 + text), qCeil(qMax(kDot, stepStatusStyle().lineHeight())) };
}

void ElegantStepRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = AppTheme::txtPrimary(this);
    const QColor hairline = AppTheme::inkHairline(this);
    for (int i = 0; i < count_; ++i) {
        const qreal a = answeredT_[i]->value();
        const qreal c = currentT_[i]->value();
        const QRectF box = dotRect(i);
        // Border: hairline for plain dots, the colour when current or answered.
        const QColor border = ColorMath::lerp(hairline, color, qMax(a, c));
        const qreal borderWidth = 1 + 0.5 * c * (1 - a);
        p.setPen(QPen(border, borderWidth));
        QColor fill = color;
        fill.setAlphaF(fill.alphaF() * a);
        p.setBrush(fill);
        const qreal inset = borderWidth / 2;
        p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        if (answered_.contains(i)) {
            QColor check = AppTheme::bgCard(this);
            check.setAlphaF(check.alphaF() * a);
            AppIcons::paintGlyph(p, box, QChar(AppIcons::kCheck), 11, check);
        } else {
            const DotLook look = dotLook(i);
            const TextStyle number { {}, 10, look.weight, 0.0, 1.0, std::nullopt };
            FigureText::paint(p, QRectF(box.left(), box.center().y() - 5, box.width(), 10), number,
                              ColorMath::lerp(AppTheme::txtTertiary(this), color, c), { look.content }, Qt::AlignHCenter);
        }
    }
    const TextStyle style = stepStatusStyle();
    const qreal lh = style.lineHeight();
    FigureText::paint(p, QRectF(0, (height() - lh) / 2, width(), lh), style, AppTheme::txtSecondary(this),
                      { statusText() }, Qt::AlignRight);
}
