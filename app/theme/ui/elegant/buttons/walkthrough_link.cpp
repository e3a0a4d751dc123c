#include "theme/ui/elegant/buttons/walkthrough_link.h"

#include "platform/url_launcher.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr char16_t kWalkthroughExternalGlyph = 0xE0B9;
constexpr qreal kWalkthroughGlyph = 14;
constexpr qreal kWalkthroughGap = 6;
constexpr qreal kWalkthroughFontSize = 11.5;
constexpr qreal kWalkthroughLineHeight = 1.4;

QFont walkthroughFont()
{
    TextStyle style;
    style.family = QStringLiteral("monospace");
    style.size = kWalkthroughFontSize;
    style.height = kWalkthroughLineHeight;
    QFont font = style.font();
    font.setStyleHint(QFont::Monospace);
    return font;
}

qreal walkthroughLine() { return std::ceil(kWalkthroughFontSize * kWalkthroughLineHeight); }

// Wraps `text` into lines of at most `width`; returns the start and length of each line.
QList<QPair<int, int>> walkthroughLines(const QString& text, qreal width)
{
    QTextLayout layout(text, walkthroughFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}
} // namespace

WalkthroughLink::WalkthroughLink(const QString& url, QWidget* parent)
    : PressableWidget(parent)
    , url_(url)
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setAccessibleName(url_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WalkthroughLink::activate()
{
    const QPointer<WalkthroughLink> self(this);
    bool opened = false;
    if (const auto address = parseWebAddress(url_)) {
        try {
            opened = UrlLauncher::open(*address);
        } catch (...) {
            qCDebug(lcUi).noquote() << "[WalkthroughLink] open failed:" << exceptionText(std::current_exception());
        }
    }
    if (opened || !self || !isVisible())
        return;
    showError(this, QStringLiteral("Couldn't open that link"), QStringLiteral("Copy the address and open it in your browser."));
}

QSize WalkthroughLink::sizeHint() const
{
    const QFontMetricsF metrics(walkthroughFont());
    const qreal text = std::ceil(metrics.horizontalAdvance(url_));
    return QSize(int(kWalkthroughGlyph + kWalkthroughGap + text), heightForWidth(int(kWalkthroughGlyph + kWalkthroughGap + text)));
}

int WalkthroughLink::heightForWidth(int width) const
{
    const qreal textWidth = width - kWalkthroughGlyph - kWalkthroughGap;
    const int lines = std::max<int>(1, walkthroughLines(url_, textWidth).size());
    return int(std::max(lines * walkthroughLine(), kWalkthroughGlyph + 2) + 4);
}

void WalkthroughLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPressWash(painter, OrloRadius::kXs);
    const QColor accent = AppTheme::accent();
    AppIcons::paintGlyph(painter, QRectF(0, 2 + 2, kWalkthroughGlyph, kWalkthroughGlyph), QChar(kWalkthroughExternalGlyph),
                         kWalkthroughGlyph, accent);
    const QFont font = walkthroughFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const qreal left = kWalkthroughGlyph + kWalkthroughGap;
    const qreal line = walkthroughLine();
    qreal top = 2;
    for (const auto& [start, length] : walkthroughLines(url_, width() - left)) {
        const QString piece = url_.mid(start, length);
        const qreal baseline = top + (line - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(accent);
        painter.drawText(QPointF(left, baseline), piece);
        const qreal underline = baseline + std::max<qreal>(1, metrics.underlinePos());
        painter.setPen(QPen(ColorMath::withAlpha(accent, 0.5), 1));
        painter.drawLine(QPointF(left, underline), QPointF(left + metrics.horizontalAdvance(piece.trimmed()), underline));
        top += line;
    }
}
