#include "theme/mailbox_provider_icon.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int kMailboxIconPx = 16;

} // namespace

MailboxProviderIcon::MailboxProviderIcon(const QString& providerId, QWidget* parent)
    : QWidget(parent)
    , providerId_(providerId)
{
    setFixedSize(kMailboxIconPx, kMailboxIconPx);
    if (providerId_ == QLatin1String("google_workspace"))
        setToolTip(QStringLiteral("Gmail"));
    else if (providerId_ == QLatin1String("microsoft"))
        setToolTip(QStringLiteral("Outlook"));
}

MailboxProviderIcon::Mark MailboxProviderIcon::mark() const
{
    if (providerId_ == QLatin1String("google_workspace"))
        return Mark::asset;
    if (providerId_ == QLatin1String("microsoft"))
        return Mark::fourSquares;
    return Mark::glyph;
}

QSize MailboxProviderIcon::sizeHint() const { return QSize(kMailboxIconPx, kMailboxIconPx); }

void MailboxProviderIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = AppTheme::txtSecondary(this);
    const QRectF box(0, 0, kMailboxIconPx, kMailboxIconPx);
    switch (mark()) {
    case Mark::asset: {
        // The SVG drawn through a source-in filter of the tint.
        QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatioF());
        image.fill(Qt::transparent);
        {
            QPainter ip(&image);
            QSvgRenderer renderer(assetResourcePath(QStringLiteral("assets/icons/google.svg")));
            renderer.render(&ip, box);
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(box, tint);
        }
        painter.drawImage(box, image);
        break;
    }
    case Mark::fourSquares: {
        const qreal scale = kMailboxIconPx / 24.0;
        painter.scale(scale, scale);
        painter.setPen(QPen(tint, 1));
        painter.setBrush(Qt::NoBrush);
        for (const QPointF& at : { QPointF(2, 2), QPointF(13.5, 2), QPointF(2, 13.5), QPointF(13.5, 13.5) })
            painter.drawRect(QRectF(at, QSizeF(8.5, 8.5)));
        break;
    }
    case Mark::glyph:
        AppIcons::paintGlyph(painter, box, QChar(AppIcons::kMail), kMailboxIconPx, tint);
        break;
    }
}
