#include "theme/ui/elegant/figures/goal_line.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QPainter>

#include <cmath>

namespace {

TextStyle goalLineStyle(qreal size)
{
    return TextStyle { {}, size, 400, 0.2, 1.35, std::nullopt };
}

} // namespace

GoalLine::GoalLine(QString text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , text_(std::move(text))
    , maxLines_(qMax(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_);
}

void GoalLine::setText(QString text)
{
    text_ = std::move(text);
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void GoalLine::setMaxLines(int maxLines)
{
    maxLines_ = qMax(1, maxLines);
    updateGeometry();
    update();
}

QStringList GoalLine::linesFor(qreal width) const
{
    const qreal size = sizeFor(width);
    return FigureText::lines(goalLineStyle(size), text_, width - size - kIconGap, maxLines_);
}

int GoalLine::heightForWidth(int width) const
{
    const qreal size = sizeFor(width);
    const qreal textHeight = linesFor(width).size() * goalLineStyle(size).lineHeight();
    return qCeil(qMax(textHeight, kIconTop + size));
}

QSize GoalLine::sizeHint() const
{
    const int w = qCeil(14 + kIconGap + FigureText::width(goalLineStyle(14), text_));
    return { w, heightForWidth(w) };
}

void GoalLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal size = sizeFor(width());
    const QColor color = AppTheme::txtSecondary(this);
    AppIcons::paintGlyph(p, QRectF(0, kIconTop, size, size), QChar(kGoalGlyph), size, color);
    const QStringList lines = linesFor(width());
    const TextStyle style = goalLineStyle(size);
    FigureText::paint(p, QRectF(size + kIconGap, 0, width() - size - kIconGap, lines.size() * style.lineHeight()), style,
                      color, lines);
}
