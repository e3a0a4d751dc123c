// Pieces of the sign-in forms shared by the signed-out pages: the error box under a form and the look of
// their single-line fields.
#pragma once

#include "theme/ui/elegant/elegant_text_field.h"

#include <QWidget>

class ThemedLabel;

// A red-tinted box (radius 8, 12 padding) with an alert icon and the wrapped message.
class SignInErrorBox : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kFill = 0x0AE53E3E;
    static constexpr QRgb kBorder = 0x1FE53E3E;
    static constexpr QRgb kIcon = 0xFFE53E3E;

    explicit SignInErrorBox(const QString& message = {}, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* text_;
};

// A sign-in field: filled, single line, a leading 20-pixel icon, a floating label. Secret fields have
// auto-correction and suggestions off; no field asks for autofill.
ElegantTextFieldParams signInFieldParams(TextEditingController* controller, const QString& label, char16_t icon,
                                         QWidget* context, bool secret = false);
