#include "theme/ui/elegant/fields/elegant_secret_field.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"

#include <QVBoxLayout>

namespace {

constexpr char16_t kSecretEyeGlyph = 0xE0BA;
constexpr char16_t kSecretEyeOffGlyph = 0xE0BB;

} // namespace

ElegantSecretField::ElegantSecretField(ElegantSecretFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    reveal_ = new ElegantIconButton(revealButtonParams());
    field_ = new ElegantTextField(fieldParams(params_, revealed_), this);
    layout->addWidget(field_);
    rebuild();
}

void ElegantSecretField::setParams(ElegantSecretFieldParams params)
{
    params_ = std::move(params);
    rebuild();
}

ElegantTextFieldParams ElegantSecretField::fieldParams(const ElegantSecretFieldParams& params, bool revealed)
{
    ElegantTextFieldParams p;
    p.controller = params.controller;
    p.label = params.label;
    p.hint = params.hint;
    p.helperText = params.helperText;
    p.autofillHints = params.autofillHints;
    p.onChanged = params.onChanged;
    p.maxLines = 1;
    p.obscureText = !revealed;
    p.autocorrect = false;
    p.enableSuggestions = false;
    p.textCapitalization = ElegantCapitalization::none;
    p.enabled = true;
    p.readOnly = false;
    p.autofocus = false;
    return p;
}

ElegantIconButtonParams ElegantSecretField::revealButtonParams()
{
    ElegantIconButtonParams p;
    p.icon = revealed_ ? kSecretEyeOffGlyph : kSecretEyeGlyph;
    p.tooltip = revealed_ ? QStringLiteral("Hide") : QStringLiteral("Show");
    p.size = 20;
    p.onPressed = [this] {
        revealed_ = !revealed_;
        rebuild();
    };
    return p;
}

void ElegantSecretField::rebuild()
{
    if (reveal_)
        reveal_->setParams(revealButtonParams());
    ElegantTextFieldParams p = fieldParams(params_, revealed_);
    p.suffix = reveal_;
    field_->setParams(std::move(p));
}
