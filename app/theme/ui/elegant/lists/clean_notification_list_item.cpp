#include "theme/ui/elegant/lists/clean_notification_list_item.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class NotificationGlyph : public QWidget {
public:
    explicit NotificationGlyph(const CleanNotificationListItem* row)
        : row_(row)
    {
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(CleanNotificationListItem::iconFor(row_->params().type)), 22,
                             row_->iconColor());
    }

private:
    const CleanNotificationListItem* row_;
};

class NotificationDot : public QWidget {
public:
    explicit NotificationDot(const CleanNotificationListItem* row)
        : row_(row)
    {
        setFixedSize(8, 8);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(row_->iconColor());
        p.drawEllipse(QRectF(rect()));
    }

private:
    const CleanNotificationListItem* row_;
};

const QHash<QString, char16_t>& notificationGlyphTable()
{
    static const QHash<QString, char16_t> table = [] {
        QHash<QString, char16_t> t;
        auto put = [&](std::initializer_list<const char*> types, char16_t glyph) {
            for (const char* type : types)
                t.insert(QString::fromLatin1(type), glyph);
        };
        put({ "NEW_CONVERSATION", "CONVERSATION", "ENGAGEMENT_ALERT" }, 0xE116);
        put({ "CONTENT_READY", "DIGEST_READY", "ARTICLE" }, 0xE0CC);
        put({ "PENDING_APPROVAL", "PENDING-APPROVAL", "APPROVAL", "TASK", "TODO" }, 0xE07C);
        put({ "CONTENT_PROPOSAL_READY", "CONTENT_PROPOSAL" }, 0xE412);
        put({ "NEW_TWEET", "TWEET", "TWITTER", "X" }, 0xE0EF);
        put({ "NEW_NEWS", "NEWS", "NEWSPAPER" }, 0xE348);
        put({ "ONBOARDING", "WELCOME" }, 0xE286);
        put({ "ACCOUNT", "PROFILE" }, 0xE19F);
        put({ "NEW_YOUTUBE_VIDEO", "YOUTUBE", "VIDEO" }, 0xE080);
        put({ "NEW_FACEBOOK_POST", "FACEBOOK" }, 0xE1A4);
        put({ "NEW_INSTAGRAM_POST", "INSTAGRAM", "NEW_REEL", "REEL" }, 0xE064);
        put({ "NEW_REDDIT_POST", "REDDIT" }, 0xE40D);
        put({ "NEW_LINKEDIN_POST", "LINKEDIN" }, 0xE062);
        put({ "RESPONSE_SUGGESTION", "SUGGESTION" }, 0xE1C2);
        put({ "WHATSAPP", "MESSAGE" }, 0xE117);
        put({ "TELEGRAM" }, 0xE152);
        put({ "EMAIL", "MAIL", "GMAIL_ALERT", "OUTLOOK_MAIL_ALERT" }, 0xE10F);
        put({ "CONNECTED_SYSTEM_ALERT" }, 0xE102);
        put({ "CALENDAR", "EVENT" }, 0xE063);
        put({ "REMINDER", "ALERT" }, 0xE03A);
        put({ "ANALYTICS", "STATS", "BETTING_ODDS_ALERT" }, 0xE2A3);
        put({ "GOAL_ALERT" }, 0xE180);
        return t;
    }();
    return table;
}

} // namespace

char16_t CleanNotificationListItem::iconFor(const std::optional<QString>& type)
{
    if (!type)
        return 0xE059;
    const QString key = type->toUpper();
    const auto& table = notificationGlyphTable();
    if (const auto found = table.constFind(key); found != table.constEnd())
        return *found;
    return key.endsWith(QLatin1String("_ALERT")) ? 0xE102 : 0xE059;
}

std::optional<QColor> CleanNotificationListItem::severityColor(const QWidget* context, const std::optional<QString>& severity)
{
    if (!severity)
        return std::nullopt;
    if (*severity == QLatin1String("urgent"))
        return ElegantToneColors::resolve(context, ElegantTone::critical);
    if (*severity == QLatin1String("attention"))
        return ElegantToneColors::resolve(context, ElegantTone::warning);
    if (*severity == QLatin1String("info"))
        return ElegantToneColors::resolve(context, ElegantTone::info);
    return std::nullopt;
}

CleanNotificationListItem::CleanNotificationListItem(CleanNotificationListItemParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setAccessibleName(params_.title);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl);
    row->setSpacing(0);
    auto* glyphHolder = new QVBoxLayout;
    glyphHolder->setContentsMargins(0, OrloSpacing::kXxs, 0, 0);
    glyphHolder->addWidget(new NotificationGlyph(this));
    glyphHolder->addStretch();
    row->addLayout(glyphHolder);
    row->addSpacing(OrloSpacing::kLg);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    const int titleWeight = params_.isRead ? 400 : 500;
    column->addWidget(new ListRowText(params_.title, AppTheme::bodyLarge().withHeight(1.3).withWeight(titleWeight),
                                      &AppTheme::txtPrimary, 2));
    constexpr int kTitleBodyGap = 6;
    column->addSpacing(kTitleBodyGap);
    column->addWidget(new ListRowText(params_.body, AppTheme::bodySmall().withHeight(1.5), &AppTheme::txtSecondary, 2));
    column->addSpacing(OrloSpacing::kSm);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(0);
    auto* time = new ListRowText(timeText(), AppTheme::labelSmall().withSize(11), &AppTheme::txtTertiary, 1);
    time->setObjectName(QStringLiteral("notificationTime"));
    timeRow->addWidget(time, 1, Qt::AlignVCenter);
    if (params_.action)
        timeRow->addWidget(params_.action);
    column->addLayout(timeRow);
    row->addLayout(column, 1);

    if (!params_.isRead) {
        auto* dotHolder = new QVBoxLayout;
        dotHolder->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, 0, 0);
        auto* dot = new NotificationDot(this);
        dot->setObjectName(QStringLiteral("notificationDot"));
        dotHolder->addWidget(dot);
        dotHolder->addStretch();
        row->addLayout(dotHolder);
    }
}

QColor CleanNotificationListItem::iconColor() const
{
    if (params_.isRead)
        return AppTheme::txtTertiary(this);
    return severityColor(this, params_.severity).value_or(AppTheme::color(this, OrloColor::unreadFallback));
}

QString CleanNotificationListItem::timeText() const
{
    return formatListRelativeTime(params_.time, QDateTime::currentDateTime());
}

void CleanNotificationListItem::activate()
{
    if (params_.onTap) {
        const auto tap = params_.onTap;
        tap();
    }
}

void CleanNotificationListItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!params_.isRead)
        p.fillRect(rect(), AppTheme::bgSecondary(this));
    if (isPressed())
        p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.06));
}

