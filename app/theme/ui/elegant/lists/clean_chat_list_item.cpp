#include "theme/ui/elegant/lists/clean_chat_list_item.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class ChatRowIcon : public QWidget {
public:
    explicit ChatRowIcon(QString asset)
        : asset_(std::move(asset))
    {
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintTintedAsset(p, QRectF(rect()), asset_, AppTheme::txtSecondary(this));
    }

private:
    QString asset_;
};

class ChatRowChevron : public QWidget {
public:
    ChatRowChevron()
    {
        setFixedSize(20, 20);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(0xE06F), 20, ColorMath::withAlpha(AppTheme::txtTertiary(this), 0.5));
    }
};

} // namespace

CleanChatListItem::CleanChatListItem(CleanChatListItemParams params, QWidget* parent)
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
    auto* iconHolder = new QVBoxLayout;
    iconHolder->setContentsMargins(0, OrloSpacing::kXxs, 0, 0);
    iconHolder->addWidget(new ChatRowIcon(params_.iconAsset));
    iconHolder->addStretch();
    row->addLayout(iconHolder);
    row->addSpacing(OrloSpacing::kLg);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(OrloSpacing::kMd);
    titleRow->addWidget(new ListRowText(params_.title,
                                        AppTheme::bodyMedium().withWeight(600).withLetterSpacing(-0.1).withHeight(1.3),
                                        &AppTheme::txtPrimary, 1),
                        1);
    titleRow->addWidget(new ListRowText(formatListRelativeTime(params_.time, QDateTime::currentDateTime()),
                                        AppTheme::labelSmall().withSize(11).withWeight(400), &AppTheme::txtTertiary, 1));
    column->addLayout(titleRow);
    if (!params_.preview.isEmpty()) {
        constexpr int kPreviewGap = 6;
        column->addSpacing(kPreviewGap);
        preview_ = new ListRowText(params_.preview, AppTheme::bodySmall().withHeight(1.45).withLetterSpacing(0.1),
                                   &AppTheme::txtSecondary, 2);
        column->addWidget(preview_);
    }
    column->addStretch();
    row->addLayout(column, 1);

    auto* chevronHolder = new QVBoxLayout;
    chevronHolder->setContentsMargins(OrloSpacing::kSm, OrloSpacing::kSm, 0, 0);
    chevronHolder->addWidget(new ChatRowChevron);
    chevronHolder->addStretch();
    row->addLayout(chevronHolder);
}

void CleanChatListItem::activate()
{
    if (params_.onTap) {
        const auto tap = params_.onTap;
        tap();
    }
}

void CleanChatListItem::paintEvent(QPaintEvent*)
{
    if (!isPressed())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::subtleOverlay(this, 0.06));
    p.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
}

