#include "widgets/dashboard/section_colour_button.h"

#include "view_models/home/dashboard_config_view_model.h"

QList<SectionSwatch> sectionSwatches() { return {}; }

SectionSwatchButton::SectionSwatchButton(SectionSwatch swatch, bool selected, QWidget* parent)
    : PressableWidget(parent), swatch_(std::move(swatch)), selected_(selected)
{
}
void SectionSwatchButton::trigger() { emit picked(swatch_.color); }
void SectionSwatchButton::paintEvent(QPaintEvent*) { }
QRectF SectionSwatchButton::focusRingRect() const { return QRectF(rect()); }

SectionSwatchGrid::SectionSwatchGrid(QColor, bool, std::function<void(std::optional<QColor>)>, QWidget* parent)
    : QWidget(parent)
{
}

SectionColorButton::SectionColorButton(QString areaKey, QString label, int size, DashboardConfigViewModel* config,
                                       QWidget* parent)
    : PressableWidget(parent), areaKey_(std::move(areaKey)), label_(std::move(label)), size_(size), config_(config)
{
}
SectionColorButton::~SectionColorButton() = default;
QColor SectionColorButton::dotColor() const { return {}; }
bool SectionColorButton::isPopupOpen() const { return false; }
SectionSwatchGrid* SectionColorButton::openGrid() const { return grid_; }
QCoro::Task<> SectionColorButton::save(std::optional<QColor>) { co_return; }
void SectionColorButton::trigger() { }
void SectionColorButton::paintEvent(QPaintEvent*) { }
QRectF SectionColorButton::focusRingRect() const { return QRectF(rect()); }
DashboardConfigViewModel* SectionColorButton::model() const { return config_; }
void SectionColorButton::openPopup() { }
void SectionColorButton::closePopup() { }
