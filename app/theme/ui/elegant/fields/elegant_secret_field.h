// A boxed text field for passwords, keys and other secrets: masked with "•" until the user presses the
// eye button at its end, which flips between showing and hiding the text. Autocorrect and suggestions
// stay off either way. A new secret field starts masked.
#pragma once

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

struct ElegantSecretFieldParams {
    QPointer<TextEditingController> controller;
    std::optional<QString> label;
    std::optional<QString> hint;
    std::optional<QString> helperText;
    QStringList autofillHints;
    std::function<void(const QString& text)> onChanged;
};

class ElegantSecretField : public QWidget {
    Q_OBJECT
public:
    explicit ElegantSecretField(ElegantSecretFieldParams params = {}, QWidget* parent = nullptr);

    void setParams(ElegantSecretFieldParams params);
    const ElegantSecretFieldParams& params() const { return params_; }

    bool isRevealed() const { return revealed_; }
    ElegantTextField* field() const { return field_; }
    // The eye button inside the field.
    ElegantIconButton* revealButton() const { return reveal_; }

    // The parameters the inner field gets for a given reveal state.
    static ElegantTextFieldParams fieldParams(const ElegantSecretFieldParams& params, bool revealed);

private:
    void rebuild();
    ElegantIconButtonParams revealButtonParams();

    ElegantSecretFieldParams params_;
    bool revealed_ = false;
    ElegantTextField* field_;
    QPointer<ElegantIconButton> reveal_;
};
