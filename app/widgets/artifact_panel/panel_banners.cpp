#include "widgets/artifact_panel/panel_banners.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr int kPanelBannerPadH = 12;
constexpr int kPanelBannerPadV = 8;
constexpr int kPanelBannerIconGap = 8;
constexpr int kPanelBannerDismissBox = 22;
} // namespace

QString PanelNoticeBanner::leaseLockedDefaultText()
{
    return QStringLiteral("Someone else is editing this document right now. Your changes stay here until you save a copy.");
}

QString PanelNoticeBanner::readOnlySourceText()
{
    return QStringLiteral("Changes here stay in this panel until you download or save a copy.");
}

PanelNoticeBanner::PanelNoticeBanner(Kind kind, QString message, int maxLines, std::function<void()> onDismiss,
                                     QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , message_(std::move(message))
    , maxLines_(kind == Kind::error ? std::clamp(maxLines, 1, 2) : 99)
{
    setObjectName(QStringLiteral("PanelNoticeBanner"));
    setAccessibleName(message_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (kind_ == Kind::error) {
        QPointer<PanelNoticeBanner> self(this);
        new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->message_ : QString(); });
        if (onDismiss) {
            dismiss_ = new PanelIconButton({ QStringLiteral("Dismiss"), PanelGlyphs::kClose, std::move(onDismiss),
                                             std::nullopt, 14 },
                                           this);
            dismiss_->setFixedSize(kPanelBannerDismissBox, kPanelBannerDismissBox);
        }
    }
}

QFont PanelNoticeBanner::textFont() const { return AppTheme::bodySmall().font(); }

QRectF PanelNoticeBanner::textBox(int width) const
{
    const qreal icon = kind_ == Kind::error ? 14 : 13;
    const qreal left = kPanelBannerPadH + icon + kPanelBannerIconGap;
    const qreal right = kPanelBannerPadH + (dismiss_ ? kPanelBannerDismissBox + 4 : 0);
    return QRectF(left, kPanelBannerPadV, std::max<qreal>(width - left - right, 20), 0);
}

QStringList PanelNoticeBanner::linesFor(int textWidth) const
{
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    QTextLayout layout(message_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    int consumed = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        if (lines.size() + 1 == maxLines_) {
            // The last allowed line takes the rest of the message, cut with an ellipsis.
            const QString rest = message_.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, textWidth));
            consumed = int(message_.size());
            break;
        }
        lines.append(message_.mid(line.textStart(), line.textLength()).trimmed());
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(consumed);
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QStringList PanelNoticeBanner::shownLines() const { return linesFor(int(textBox(width()).width())); }

int PanelNoticeBanner::heightForWidth(int width) const
{
    const QFontMetricsF metrics(textFont());
    const int lines = int(linesFor(int(textBox(width).width())).size());
    return int(std::ceil(2 * kPanelBannerPadV + lines * metrics.lineSpacing()));
}

QSize PanelNoticeBanner::sizeHint() const
{
    const int w = std::max(width(), 200);
    return { w, heightForWidth(w) };
}

void PanelNoticeBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (dismiss_)
        dismiss_->move(width() - kPanelBannerPadH - kPanelBannerDismissBox + 4, (height() - kPanelBannerDismissBox) / 2);
}

void PanelNoticeBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor warning = AppTheme::warningClr(this);
    if (kind_ == Kind::readOnlySource) {
        painter.fillRect(rect(), AppTheme::subtleOverlay(this, 0.04));
    } else {
        painter.fillRect(rect(), AppTheme::warningBg(this));
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), ColorMath::withAlpha(warning, 0.3));
    }
    const qreal iconSize = kind_ == Kind::error ? 14 : 13;
    const QFontMetricsF metrics(textFont());
    const QRectF box = textBox(width());
    const QChar glyph = kind_ == Kind::leaseLocked ? QChar(PanelGlyphs::kLock)
        : kind_ == Kind::readOnlySource            ? QChar(PanelGlyphs::kInfo)
                                                   : QChar(PanelGlyphs::kWarning);
    const QColor iconColor = kind_ == Kind::readOnlySource ? AppTheme::txtSecondary(this) : warning;
    AppIcons::paintGlyph(painter, QRectF(kPanelBannerPadH, kPanelBannerPadV + (metrics.lineSpacing() - iconSize) / 2, iconSize, iconSize),
                         glyph, iconSize, iconColor);
    painter.setFont(textFont());
    painter.setPen(kind_ == Kind::readOnlySource ? AppTheme::txtSecondary(this) : AppTheme::txtBody(this));
    qreal y = box.top();
    for (const QString& line : linesFor(int(box.width()))) {
        painter.drawText(QPointF(box.left(), y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}
