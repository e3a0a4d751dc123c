#include "widgets/home_v2/tile_header.h"

#include "models/home/widget_preview.h"
#include "state/dashboard_area_registry.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/home_widget_ordering.h"
#include "utils/widget_tile_choices.h"
#include "widgets/home_v2/card_menu.h"
#include "widgets/home_v2/preview_item_row.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

std::optional<QString> kickerAreaLabel(const HomeWidget& widget)
{
    const std::optional<QString> area = areaForHomeWidget(widget);
    if (!area || area->isEmpty())
        return std::nullopt;
    return DashboardAreaRegistry::labelFor(*area);
}

QCoro::Task<bool> applyTileSize(std::function<void(WidgetTileSize)> onSetSize, WidgetTileSize size)
{
    onSetSize(size);
    co_return true;
}

} // namespace

TileEditorialKicker::TileEditorialKicker(const HomeWidget& widget, QWidget* parent)
    : QWidget(parent)
    , text_(widgetKickerText(widget, kickerAreaLabel(widget)))
    , icon_(widget.icon)
    , iconAsset_(widget.iconAsset && !widget.iconAsset->isEmpty() ? widget.iconAsset : std::nullopt)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

QSize TileEditorialKicker::sizeHint() const
{
    const QFontMetricsF metrics(DeckEditorial::kicker(QColor()).font());
    const int height = std::max<int>(kGlyph, qCeil(metrics.height()));
    return { kGlyph + kGap + qCeil(metrics.horizontalAdvance(text_)), height };
}

QSize TileEditorialKicker::minimumSizeHint() const
{
    return { kGlyph + kGap, sizeHint().height() };
}

void TileEditorialKicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor clay = DeckEditorial::clay(this);
    const QRectF glyph(0, (height() - kGlyph) / 2.0, kGlyph, kGlyph);
    if (iconAsset_)
        paintTintedAsset(p, glyph, *iconAsset_, clay);
    else if (icon_)
        AppIcons::paintGlyph(p, glyph, QChar(icon_), kGlyph, clay);
    const TextStyle style = DeckEditorial::kicker(clay);
    p.setFont(style.font());
    p.setPen(clay);
    const QRectF textBox(kGlyph + kGap, 0, std::max(0, width() - kGlyph - kGap), height());
    const QString shown = p.fontMetrics().elidedText(text_, Qt::ElideRight, int(textBox.width()));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

TileWholeBusinessNote::TileWholeBusinessNote(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 0);
    auto* label = new ThemedLabel(
        kText, [](const QWidget*) { return AppTheme::plainText(12, 300).withLetterSpacing(0.6); },
        [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    column->addWidget(label);
}

QWidget* makeTileConnectGlyph(const std::function<void(const QString& route)>& onOpenRoute, QWidget* parent)
{
    if (!onOpenRoute) {
        auto* nothing = new QWidget(parent);
        nothing->setFixedSize(0, 0);
        return nothing;
    }
    ElegantIconButtonParams params;
    params.icon = AppIcons::forActionIconKey(QStringLiteral("connect")).unicode();
    params.tooltip = QStringLiteral("Connect an account");
    params.accent = true;
    params.size = 18;
    params.onPressed = [onOpenRoute] { onOpenRoute(QStringLiteral("/settings/accounts")); };
    return new ElegantIconButton(params, parent);
}

TileEmptyReasonRow::TileEmptyReasonRow(WidgetEmptyReason reason, std::function<void(const QString& route)> onOpenRoute,
                                       QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 12);
    row->setSpacing(8);
    auto* label = new ThemedLabel(
        widgetEmptyReasonText(reason), [](const QWidget*) { return AppTheme::plainText(13, 400, 1.4); },
        [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    label->setWordWrap(true);
    label_ = label;
    row->addWidget(label_, 1);
    if (reason == WidgetEmptyReason::notConnected) {
        glyph_ = makeTileConnectGlyph(onOpenRoute, this);
        row->addWidget(glyph_, 0, Qt::AlignVCenter);
    }
}

QString TileEmptyReasonRow::text() const
{
    return label_->text();
}

TileSettingsButton::TileSettingsButton(std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , onPressed_(std::move(onPressed))
{
    setToolTip(kTooltip);
    setAccessibleName(kTooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(24, 24);
}

void TileSettingsButton::activate()
{
    if (onPressed_)
        onPressed_();
}

void TileSettingsButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, 6);
        QColor color = AppTheme::txtTertiary(this);
        color.setAlphaF(color.alphaF() * 0.55);
        AppIcons::paintGlyph(p, QRectF(4, 4, 16, 16), QChar(kGlyph), 16, color);
    }
    PressableWidget::paintEvent(event);
}

bool TileTopRightControls::wanted(const TileControlsParams& params)
{
    WidgetTileControlsInputs inputs;
    inputs.dismiss = static_cast<bool>(params.onDismiss);
    inputs.setSize = static_cast<bool>(params.onSetSize);
    inputs.refresh = static_cast<bool>(params.onRefresh);
    inputs.toggleSticky = static_cast<bool>(params.onToggleSticky);
    inputs.settings = static_cast<bool>(params.onSettings);
    inputs.digest = static_cast<bool>(params.openDigest);
    return widgetTileControlsWanted(inputs);
}

TileTopRightControls::TileTopRightControls(TileControlsParams params, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    CardMenuInputs inputs;
    inputs.size = params.size;
    if (params.onSetSize)
        inputs.onSize = [onSetSize = params.onSetSize](WidgetTileSize size) { return applyTileSize(onSetSize, size); };
    inputs.onRefresh = params.onRefresh;
    inputs.pinned = params.isSticky;
    inputs.onPin = params.onToggleSticky;
    inputs.onDismiss = params.onDismiss;
    inputs.openDigest = params.openDigest;
    const bool more = CardMoreButton::wanted(inputs);
    if (params.onSettings) {
        settings_ = new TileSettingsButton(params.onSettings, this);
        row->addWidget(settings_, 0, Qt::AlignVCenter);
        if (more)
            row->addSpacing(8);
    }
    if (more) {
        more_ = new CardMoreButton(inputs, this);
        row->addWidget(more_, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TileRichHeader::TileRichHeader(TileHeaderParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setAccessibleName(params_.widget.title);
    if (params_.onTap)
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(params_.onTap ? Qt::TabFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 12, 4);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    kicker_ = new TileEditorialKicker(params_.widget, this);
    kicker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(kicker_);
    column->addSpacing(6);
    title_ = previewText(params_.widget.title, DeckEditorial::title(nullptr),
                         [](const QWidget* context) { return AppTheme::txtPrimary(context); }, 1);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title_);
    if (params_.widget.showsWholeBusiness()) {
        note_ = new TileWholeBusinessNote(this);
        note_->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(note_);
    }
    row->addLayout(column, 1);
    if (TileTopRightControls::wanted(params_.controls)) {
        controls_ = new TileTopRightControls(params_.controls, this);
        row->addWidget(controls_, 0, Qt::AlignBottom);
    }
}

void TileRichHeader::activate()
{
    if (params_.onTap)
        params_.onTap();
}

void TileRichHeader::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (params_.onTap)
            paintPressWash(p, 0);
    }
    PressableWidget::paintEvent(event);
}
