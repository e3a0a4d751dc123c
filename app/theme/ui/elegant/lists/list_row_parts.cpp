#include "theme/ui/elegant/lists/list_row_parts.h"

#include "theme/app_icons.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

QString formatListRelativeTime(const QDateTime& time, const QDateTime& now)
{
    const qint64 seconds = time.secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m ago");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h ago");
    const qint64 days = hours / 24;
    if (days < 7)
        return QString::number(days) + QStringLiteral("d ago");
    static const char* const kMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate date = time.date();
    return QStringLiteral("%1 %2").arg(date.day(), 2, 10, QLatin1Char('0')).arg(QLatin1String(kMonths[date.month() - 1]));
}


ListRowText::ListRowText(QString text, TextStyle style, ColorToken color, int maxLines, QWidget* parent)
    : QWidget(parent)
    , text_(std::move(text))
    , style_(std::move(style))
    , color_(std::move(color))
    , maxLines_(maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text_);
}

QStringList ListRowText::linesAt(int width) const
{
    return FigureText::lines(style_, text_, width, maxLines_);
}

int ListRowText::heightForWidth(int width) const
{
    return int(std::ceil(linesAt(width).size() * style_.lineHeight()));
}

QSize ListRowText::sizeHint() const
{
    const int w = int(std::ceil(FigureText::width(style_, text_)));
    return { w, heightForWidth(qMax(w, 1)) };
}

QSize ListRowText::minimumSizeHint() const
{
    return { 0, int(std::ceil(style_.lineHeight())) };
}

void ListRowText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FigureText::paint(p, QRectF(rect()), style_, color_(this), linesAt(width()));
}
