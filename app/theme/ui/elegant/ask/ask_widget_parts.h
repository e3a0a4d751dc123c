// Small pieces the ask step controls and the review step share.
#pragma once

#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <optional>

namespace ask_widget_parts {

// A wrapping label that shows its text as plain text (never as markup).
ThemedLabel* plainLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, QWidget* parent);
// A number field's value: whole numbers (within the exact range of a double) as integers, other finite numbers
// as they are; none for no value or a value that is not finite.
std::optional<ElegantNumber> numberFieldValue(const std::optional<double>& value);

} // namespace ask_widget_parts
