#include "widgets/dashboard/section_colour_button.h"

#include "state/dashboard_area_registry.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/app_scope.h"
#include "toolkit/value_notifier.h"
#include "utils/dashboard_area_colors.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// WCAG relative luminance of an sRGB colour.
qreal sectionColourLuminance(const QColor& color)
{
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// Lays the swatches out in rows within the grid's width, 10 apart.
class SectionSwatchFlow : public QWidget {
public:
    explicit SectionSwatchFlow(QList<SectionSwatchButton*> swatches, QWidget* parent = nullptr)
        : QWidget(parent), swatches_(std::move(swatches))
    {
        setFixedWidth(SectionSwatchGrid::kGridWidth);
        const int perRow = (SectionSwatchGrid::kGridWidth + 10) / (SectionSwatchButton::kSize + 10);
        for (int i = 0; i < swatches_.size(); ++i) {
            swatches_[i]->setParent(this);
            swatches_[i]->move((i % perRow) * (SectionSwatchButton::kSize + 10), (i / perRow) * (SectionSwatchButton::kSize + 10));
            swatches_[i]->resize(SectionSwatchButton::kSize, SectionSwatchButton::kSize);
        }
        const int rows = swatches_.isEmpty() ? 0 : (int(swatches_.size()) + perRow - 1) / perRow;
        setFixedHeight(rows == 0 ? 0 : rows * SectionSwatchButton::kSize + (rows - 1) * 10);
    }

private:
    QList<SectionSwatchButton*> swatches_;
};

} // namespace

DashboardConfigViewModel* sectionConfigModel(const QWidget* widget)
{
    if (AppScope* scope = widget ? AppScope::of(widget) : nullptr) {
        if (auto* model = scope->model<DashboardConfigViewModel>())
            return model;
    }
    return DashboardConfigViewModel::live();
}

QList<SectionSwatch> sectionSwatches()
{
    QList<SectionSwatch> swatches;
    QStringList keys = DashboardAreaRegistry::order();
    keys.append(QString::fromLatin1(dashboard_areas::kSystemKey));
    const QColor neutral = *dashboardParseHex(QString::fromLatin1(dashboard_areas::kSystemColor));
    for (const QString& key : keys) {
        const bool system = key == QLatin1String(dashboard_areas::kSystemKey);
        const std::optional<QColor> color = system ? neutral : dashboardParseHex(DashboardAreaRegistry::colorHexFor(key));
        const QString label = system ? QString::fromLatin1(dashboard_areas::kSystemLabel) : widgetAreaLabel(key);
        swatches.append({ color.value_or(neutral), QStringLiteral("The standard colour of ") + label });
    }
    swatches.append({ QColor::fromRgba(0xFF2B4C7E), QStringLiteral("Navy") });
    swatches.append({ QColor::fromRgba(0xFF2F6B4F), QStringLiteral("Forest green") });
    swatches.append({ QColor::fromRgba(0xFF4BA3C7), QStringLiteral("Sky blue") });
    swatches.append({ QColor::fromRgba(0xFF6A3D7C), QStringLiteral("Plum") });
    swatches.append({ QColor::fromRgba(0xFF8A6A4F), QStringLiteral("Brown") });
    swatches.append({ QColor::fromRgba(0xFF8C887F), QStringLiteral("Stone grey") });
    return swatches;
}

SectionSwatchButton::SectionSwatchButton(SectionSwatch swatch, bool selected, QWidget* parent)
    : PressableWidget(parent), swatch_(std::move(swatch)), selected_(selected)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(swatch_.name);
    setCheckable(true);
    setChecked(selected_);
}

void SectionSwatchButton::trigger()
{
    emit picked(swatch_.color);
}

QRectF SectionSwatchButton::focusRingRect() const
{
    return QRectF(rect());
}

void SectionSwatchButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor adapted = AppTheme::accentAdapted(this, swatch_.color);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (selected_) {
        QColor glow = adapted;
        glow.setAlphaF(0.45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(rect()));
    }
    painter.setPen(selected_ ? QPen(AppTheme::bgCard(this), 2) : Qt::NoPen);
    painter.setBrush(adapted);
    painter.drawEllipse(selected_ ? box.adjusted(1, 1, -1, -1) : box);
    if (selected_) {
        const QColor mark = sectionColourLuminance(adapted) > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kCheck), 14, mark);
    }
    PressableWidget::paintEvent(event);
}

SectionSwatchGrid::SectionSwatchGrid(QColor current, bool hasOverride, std::function<void(std::optional<QColor>)> onPick,
                                     QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(0);
    const auto pick = std::make_shared<std::function<void(std::optional<QColor>)>>(std::move(onPick));
    for (const SectionSwatch& swatch : sectionSwatches()) {
        auto* button = new SectionSwatchButton(swatch, swatch.color.rgb() == current.rgb());
        connect(button, &SectionSwatchButton::picked, this, [pick](const QColor& color) {
            if (*pick)
                (*pick)(color);
        });
        swatches_.append(button);
    }
    column->addWidget(new SectionSwatchFlow(swatches_));
    if (hasOverride) {
        column->addSpacing(8);
        TextActionButtonParams params;
        params.padding = QMargins(4, 6, 4, 6);
        params.borderRadius = 4;
        params.onPressed = [pick] {
            if (*pick)
                (*pick)(std::nullopt);
        };
        auto* standard = new TextActionButton(params);
        standard->setAccessibleName(QStringLiteral("Use the standard colour"));
        standard->setChild(new ThemedLabel(QStringLiteral("Use the standard colour"),
                                           [](const QWidget*) { return AppTheme::plainText(14, 400); }, AppTheme::txtSecondary));
        column->addWidget(standard, 0, Qt::AlignLeft);
        standard_ = standard;
    } else {
        column->addSpacing(4);
    }
}

SectionColorButton::SectionColorButton(QString areaKey, QString label, int size, DashboardConfigViewModel* config,
                                       QWidget* parent)
    : PressableWidget(parent), areaKey_(std::move(areaKey)), label_(std::move(label)), size_(size), config_(config)
{
    setFixedSize(size_, size_);
    setCursor(Qt::PointingHandCursor);
    const QString name = QStringLiteral("Change the colour of ") + label_;
    setToolTip(name);
    setAccessibleName(name);
    glow_ = new AnimatedValue(0, 120, QEasingCurve::OutCubic, this);
    connect(glow_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // Repaints when this section's own colour changes, and only then.
    connect(&DashboardSectionColors::revision(), &ChangeNotifier::changed, this, [this] {
        const std::optional<QString> own = DashboardSectionColors::ownHexFor(areaKey_);
        if (own != shownOwn_) {
            shownOwn_ = own;
            update();
        }
    });
    shownOwn_ = DashboardSectionColors::ownHexFor(areaKey_);
}

SectionColorButton::~SectionColorButton()
{
    closePopup();
}

DashboardConfigViewModel* SectionColorButton::model() const
{
    return config_ ? static_cast<DashboardConfigViewModel*>(config_.data()) : sectionConfigModel(this);
}

QColor SectionColorButton::dotColor() const
{
    return AppTheme::accentAdapted(this, dashboardSectionColor(areaKey_));
}

bool SectionColorButton::isPopupOpen() const
{
    return popup_ && !popup_->isDismissed();
}

SectionSwatchGrid* SectionColorButton::openGrid() const
{
    return isPopupOpen() ? grid_.data() : nullptr;
}

void SectionColorButton::trigger()
{
    openPopup();
}

void SectionColorButton::pointerStateChanged()
{
    glow_->animateTo(isHovered() ? 1 : 0);
}

void SectionColorButton::openPopup()
{
    if (isPopupOpen()) {
        closePopup();
        return;
    }
    DashboardConfigViewModel* config = model();
    const bool hasOverride = config && config->sectionColorOverride(areaKey_).has_value();
    QPointer<SectionColorButton> self = this;
    auto* grid = new SectionSwatchGrid(dashboardSectionColor(areaKey_), hasOverride, [self](std::optional<QColor> color) {
        if (!self)
            return;
        self->closePopup();
        self->save(color);
    });
    grid_ = grid;
    ElegantPopupOptions options;
    options.header = grid;
    options.menuWidth = 246;
    options.estimatedHeight = 190;
    popup_ = std::make_unique<ElegantPopupHandle>(showElegantPopupEntries(this, this, {}, {}, [](int) { }, options));
    if (popup_->isDismissed() && grid_ && !grid_->parent())
        delete grid_.data();
}

void SectionColorButton::closePopup()
{
    if (popup_ && !popup_->isDismissed())
        popup_->dismiss();
}

QCoro::Task<> SectionColorButton::save(std::optional<QColor> color)
{
    QPointer<SectionColorButton> self = this;
    QPointer<QWidget> window = this->window();
    QPointer<DashboardConfigViewModel> config = model();
    if (!config)
        co_return;
    const QColor standard = dashboardSectionStandardColor(areaKey_);
    std::optional<QString> hex;
    if (color && color->rgb() != standard.rgb())
        hex = dashboardColorHex(*color);
    const std::optional<QString> current = config->sectionColorOverride(areaKey_);
    if (hex.has_value() == current.has_value() && (!hex || hex->compare(*current, Qt::CaseInsensitive) == 0))
        co_return;
    const bool saved = co_await config->setSectionColor(areaKey_, hex);
    if (saved || !config || !config->isLoaded())
        co_return;
    if (window && window->isVisible())
        showError(self ? static_cast<QWidget*>(self.data()) : window.data(), QStringLiteral("I couldn't change that colour. Please try again."));
}

QRectF SectionColorButton::focusRingRect() const
{
    return QRectF(rect()).adjusted(2, 2, -2, -2);
}

void SectionColorButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dot = dotColor();
    const QPointF centre = QRectF(rect()).center();
    if (glow_->value() > 0) {
        QColor glow = dot;
        glow.setAlphaF(0.28 * glow_->value());
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 5 + 4 * glow_->value(), 5 + 4 * glow_->value());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(centre, 5, 5);
    PressableWidget::paintEvent(event);
}
