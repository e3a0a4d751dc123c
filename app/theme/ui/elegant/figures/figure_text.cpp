#include "theme/ui/elegant/figures/figure_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace FigureText {

qreal width(const TextStyle& style, const QString& text)
{
    return QFontMetricsF(style.font()).horizontalAdvance(text);
}

qreal lineHeight(const TextStyle& style)
{
    return style.lineHeight();
}

QString elided(const TextStyle& style, const QString& text, qreal maxWidth)
{
    return QFontMetricsF(style.font()).elidedText(text, Qt::ElideRight, qMax<qreal>(0, maxWidth));
}

QStringList lines(const TextStyle& style, const QString& text, qreal maxWidth, int maxLines)
{
    const QFont font = style.font();
    QStringList out;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QString& para = paragraphs[p];
        if (maxWidth <= 0 || para.isEmpty()) {
            out << para;
        } else {
            QTextLayout layout(para, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(maxWidth);
                out << para.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
        }
        if (maxLines > 0 && out.size() > maxLines) {
            // Cut: the last kept line takes the rest of the text and ends in an ellipsis.
            QStringList kept = out.mid(0, maxLines);
            QString rest = out.mid(maxLines - 1).join(QLatin1Char(' '));
            for (int q = p + 1; q < paragraphs.size(); ++q)
                rest += QLatin1Char(' ') + paragraphs[q];
            const QFontMetricsF fm(font);
            const qreal limit = maxWidth > 0 ? maxWidth : 1e9;
            QString last = fm.elidedText(rest, Qt::ElideRight, limit);
            if (!last.endsWith(QChar(0x2026)))
                last = fm.elidedText(last, Qt::ElideRight, limit - fm.horizontalAdvance(QChar(0x2026))) + QChar(0x2026);
            kept[maxLines - 1] = last;
            return kept;
        }
    }
    return out;
}

void paint(QPainter& painter, const QRectF& box, const TextStyle& style, const QColor& color,
           const QStringList& lines, Qt::Alignment align)
{
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    const qreal lh = style.lineHeight();
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    for (int i = 0; i < lines.size(); ++i) {
        const qreal top = box.top() + i * lh;
        const qreal baseline = top + (lh - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
        const qreal w = fm.horizontalAdvance(lines[i]);
        qreal x = box.left();
        if (align & Qt::AlignRight)
            x = box.right() - w;
        else if (align & Qt::AlignHCenter)
            x = box.left() + (box.width() - w) / 2;
        painter.drawText(QPointF(x, baseline), lines[i]);
    }
    painter.restore();
}

} // namespace FigureText
