#include "theme/ui/elegant/ask/ask_widget_parts.h"

#include <cmath>

namespace ask_widget_parts {

ThemedLabel* plainLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, QWidget* parent)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

std::optional<ElegantNumber> numberFieldValue(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    if (*value == std::floor(*value) && std::abs(*value) < 9e15)
        return ElegantNumber(qint64(*value));
    return ElegantNumber(*value);
}

} // namespace ask_widget_parts
