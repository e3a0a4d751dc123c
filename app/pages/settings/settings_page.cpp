#include "pages/settings/settings_page.h"

#include "toolkit/error_hooks.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "shell/app_scaffold.h"
#include "toolkit/router.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr QChar kSettingsChevron = QChar(57455);

TextStyle settingsTitleStyle(const QWidget* context, bool expanded)
{
    TextStyle style = AppTheme::bodyLarge();
    style.size = expanded ? 14 : 16;
    style.weight = 600;
    style.height = 1.3;
    return AppTheme::weighted(context, style);
}

TextStyle settingsSubtitleStyle(const QWidget* context, bool expanded)
{
    TextStyle style = AppTheme::labelLarge();
    style.size = expanded ? 12 : 14;
    style.weight = 300;
    style.height = 1.4;
    return AppTheme::weighted(context, style);
}

QCoro::Task<> settingsPush(QPointer<QWidget> from, QString route)
{
    Router* router = from ? Router::of(from) : nullptr;
    if (router)
        co_await router->push(route);
}

} // namespace

// ---- SettingsIndexRow

SettingsIndexRow::SettingsIndexRow(SettingsIndexEntry entry, QWidget* parent)
    : PressableWidget(parent)
    , entry_(std::move(entry))
{
    setObjectName(QStringLiteral("settingsIndexRow"));
    setAccessibleName(entry_.title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsIndexRow::setExpandedLayout(bool expanded)
{
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    updateGeometry();
    update();
}

QSize SettingsIndexRow::sizeHint() const
{
    const qreal text = FigureText::lineHeight(settingsTitleStyle(this, expanded_)) + 4
                     + FigureText::lineHeight(settingsSubtitleStyle(this, expanded_));
    return { 320, int(std::ceil(std::max<qreal>(text, iconBoxSide()))) + 2 * 18 };
}

void SettingsIndexRow::trigger()
{
    ErrorHooks::guardDetached(settingsPush(QPointer<QWidget>(this), entry_.route));
}

void SettingsIndexRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, OrloRadius::kSm);
    const qreal side = iconBoxSide();
    constexpr qreal kExpandedIconRadius = 10;
    const qreal radius = expanded_ ? kExpandedIconRadius : OrloRadius::kLg;
    const QRectF box(20, (height() - side) / 2, side, side);
    painter.setPen(QPen(ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.30), 0.5));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, radius, radius);
    const qreal glyph = expanded_ ? 18 : 22;
    AppIcons::paintGlyph(painter, QRectF(box.center().x() - glyph / 2, box.center().y() - glyph / 2, glyph, glyph),
                         entry_.glyph, glyph, AppTheme::txtPrimary(this));

    const qreal chevronX = width() - 20 - 20;
    AppIcons::paintGlyph(painter, QRectF(chevronX, height() / 2.0 - 10, 20, 20), kSettingsChevron, 20,
                         ColorMath::withAlpha(AppTheme::txtSecondary(this), 0.5));

    const qreal x = box.right() + 16;
    const qreal room = std::max<qreal>(0, chevronX - 8 - x);
    const TextStyle title = settingsTitleStyle(this, expanded_);
    const TextStyle subtitle = settingsSubtitleStyle(this, expanded_);
    const qreal titleLine = FigureText::lineHeight(title);
    const qreal subLine = FigureText::lineHeight(subtitle);
    const qreal top = (height() - titleLine - 4 - subLine) / 2;
    FigureText::paint(painter, QRectF(x, top, room, titleLine), title, AppTheme::txtPrimary(this),
                      { FigureText::elided(title, entry_.title, room) });
    FigureText::paint(painter, QRectF(x, top + titleLine + 4, room, subLine), subtitle, AppTheme::txtSecondary(this),
                      { FigureText::elided(subtitle, entry_.subtitle, room) });
}

// ---- SettingsPage

QList<SettingsIndexEntry> SettingsPage::entries()
{
    return {
        { QChar(57684), QStringLiteral("Privacy & Settings"),
          QStringLiteral("Theme, time zone, currency, notifications and support"), QStringLiteral("/settings/privacy") },
        { QChar(57868), QStringLiteral("Diagnostics"), QStringLiteral("Upload logs, copy IDs, help"),
          QStringLiteral("/settings/diagnostics") },
    };
}

SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent)
    , content_(new QWidget)
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* list = new QVBoxLayout(content_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const SettingsIndexEntry& entry : entries()) {
        auto* row = new SettingsIndexRow(entry);
        rows_.append(row);
        CleanContainerParams params;
        params.radius = OrloRadius::kXl;
        params.padding = QMargins();
        auto* card = new CleanContainer(params);
        card->setChild(row);
        list->addWidget(card);
        constexpr int kCardGap = 10;
        list->addSpacing(kCardGap);
    }
    list->addStretch(1);
    content_->setMaximumWidth(kMaxContentWidth);

    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    padding_ = new QVBoxLayout(holder);
    padding_->addWidget(content_, 1, Qt::AlignHCenter);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The scaffold scrolls the padded list as a whole in its centred band and brings the help action.
    AppScaffoldParams params;
    params.title = QStringLiteral("Settings");
    params.body = holder;
    params.scrollable = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));

    setPalette(AppTheme::of(this).palette());
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] {
        setPalette(AppTheme::of(this).palette());
        update();
    });
    applyLayout();
}

void SettingsPage::applyLayout()
{
    const bool expanded = ResponsiveUtils::isExpanded(this);
    constexpr int kExpandedPaddingH = 40;
    constexpr int kExpandedPaddingV = 36;
    padding_->setContentsMargins(expanded ? QMargins(kExpandedPaddingH, kExpandedPaddingV, kExpandedPaddingH, kExpandedPaddingV) : QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg));
    for (SettingsIndexRow* row : rows_)
        row->setExpandedLayout(expanded);
    // The content takes the full band up to its cap.
    content_->setMinimumWidth(std::min(kMaxContentWidth, std::max(0, width() - padding_->contentsMargins().left()
                                                                       - padding_->contentsMargins().right())));
}

void SettingsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void SettingsPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
