#include "pages/messaging/messaging_conversation_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMessagingTileHeight = 84;

} // namespace

MessagingConversationTile::MessagingConversationTile(MessagingConversationTileParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    QString name = params_.displayName;
    if (params_.unreadCount > 0)
        name += QStringLiteral(", %1 unread").arg(params_.unreadCount);
    setAccessibleName(name);
    setAccessibleDescription(params_.snippet.value_or(QStringLiteral("No messages yet")));
}

QString MessagingConversationTile::avatarLetter(const QString& displayName)
{
    if (displayName.isEmpty())
        return QStringLiteral("?");
    // One user-perceived character, also when it takes two code units.
    const int length = displayName.at(0).isHighSurrogate() && displayName.size() > 1 ? 2 : 1;
    return displayName.left(length).toUpper();
}

qreal MessagingConversationTile::focusRingRadius() const { return OrloRadius::kLg; }

QSize MessagingConversationTile::sizeHint() const { return { 360, kMessagingTileHeight }; }

QSize MessagingConversationTile::minimumSizeHint() const { return { 200, kMessagingTileHeight }; }

void MessagingConversationTile::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, OrloRadius::kLg, OrloRadius::kLg);
    painter.fillPath(shape, AppTheme::bgCard(this));
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.drawPath(shape);
    paintPressWash(painter, OrloRadius::kLg);

    const bool unread = params_.unreadCount > 0;
    const qreal pad = OrloSpacing::kLg;
    // Avatar.
    const QRectF avatar(pad, (height() - kAvatarSize) / 2.0, kAvatarSize, kAvatarSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::accentTint());
    painter.drawEllipse(avatar);
    painter.setFont(AppTheme::labelLarge().withWeight(600).font());
    painter.setPen(AppTheme::accent());
    painter.drawText(avatar, Qt::AlignCenter, avatarLetter(params_.displayName));

    const qreal left = avatar.right() + OrloSpacing::kMd;
    const qreal right = width() - pad;
    qreal top = OrloSpacing::kMd;

    // Time at the right of the first line.
    const QFont timeFont = AppTheme::caption().font();
    qreal timeWidth = 0;
    if (params_.time) {
        painter.setFont(timeFont);
        timeWidth = QFontMetricsF(timeFont).horizontalAdvance(*params_.time);
        painter.setPen(AppTheme::txtTertiary(this));
        painter.drawText(QRectF(right - timeWidth, top, timeWidth, 20), Qt::AlignRight | Qt::AlignVCenter, *params_.time);
    }
    // Name, then the platform icon.
    const QFont nameFont = AppTheme::labelLarge().withWeight(unread ? 700 : 500).font();
    const QFontMetricsF nameMetrics(nameFont);
    const qreal iconRoom = params_.platformIcon ? kIconSize + OrloSpacing::kXs : 0;
    const qreal nameRoom = std::max<qreal>(0, right - timeWidth - OrloSpacing::kSm - left - iconRoom);
    const QString name = nameMetrics.elidedText(params_.displayName, Qt::ElideRight, nameRoom);
    painter.setFont(nameFont);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(left, top, nameRoom, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (params_.platformIcon) {
        const qreal x = left + nameMetrics.horizontalAdvance(name) + OrloSpacing::kXs;
        paintTintedAsset(painter, QRectF(x, top + (20 - kIconSize) / 2.0, kIconSize, kIconSize), *params_.platformIcon,
                         AppTheme::txtSecondary(this));
    }
    top += 20;
    // The account it came in on.
    if (params_.accountLabel) {
        painter.setFont(timeFont);
        painter.setPen(AppTheme::txtSecondary(this));
        const QString on = QFontMetricsF(timeFont).elidedText(QStringLiteral("on ") + *params_.accountLabel, Qt::ElideRight, right - left);
        painter.drawText(QRectF(left, top, right - left, 18), Qt::AlignLeft | Qt::AlignVCenter, on);
        top += 18;
    } else {
        top += 4;
    }
    // Last message with the unread badge.
    qreal badgeWidth = 0;
    if (unread) {
        const QString count = QString::number(params_.unreadCount);
        const QFont badgeFont = AppTheme::caption().withWeight(700).font();
        badgeWidth = std::max<qreal>(20, QFontMetricsF(badgeFont).horizontalAdvance(count) + OrloSpacing::kSm * 2);
        const QRectF badge(right - badgeWidth, top + 1, badgeWidth, 20);
        QPainterPath pill;
        pill.addRoundedRect(badge, 10, 10);
        painter.fillPath(pill, AppTheme::accent());
        painter.setFont(badgeFont);
        painter.setPen(AppTheme::accentOn());
        painter.drawText(badge, Qt::AlignCenter, count);
    }
    const QFont snippetFont = AppTheme::bodySmall().withWeight(unread ? 600 : 400).font();
    painter.setFont(snippetFont);
    painter.setPen(unread ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
    const qreal snippetRoom = std::max<qreal>(0, right - left - (badgeWidth > 0 ? badgeWidth + OrloSpacing::kSm : 0));
    QString snippet = params_.snippet.value_or(QStringLiteral("No messages yet"));
    snippet.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.drawText(QRectF(left, top, snippetRoom, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(snippetFont).elidedText(snippet, Qt::ElideRight, snippetRoom));

    PressableWidget::paintEvent(event); // the focus ring
}
