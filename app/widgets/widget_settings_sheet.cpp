#include "widgets/widget_settings_sheet.h"

WidgetSettingsSheet::WidgetSettingsSheet(WidgetSettingsParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), subject_(params_.subject)
{
}

WidgetSettingsSheet::~WidgetSettingsSheet() = default;

QCoro::Task<> WidgetSettingsSheet::show(QWidget*, WidgetSettingsParams)
{
    co_return;
}

std::optional<QString> WidgetSettingsSheet::normalized(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QJsonObject WidgetSettingsSheet::buildPatch() const
{
    return {};
}

QCoro::Task<> WidgetSettingsSheet::save()
{
    co_return;
}

void WidgetSettingsSheet::cancel() { }

void WidgetSettingsSheet::clearSubject()
{
    subject_.reset();
}

void WidgetSettingsSheet::refresh() { }
