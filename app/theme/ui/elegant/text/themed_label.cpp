#include "theme/ui/elegant/text/themed_label.h"

#include "theme/active_theme.h"

#include <QEvent>

ThemedLabel::ThemedLabel(const QString& text, StyleToken style, ColorToken color, QWidget* parent)
    : QLabel(text, parent)
    , style_(std::move(style))
    , color_(std::move(color))
{
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &ThemedLabel::refresh);
    refresh();
}

void ThemedLabel::setColorToken(ColorToken color)
{
    color_ = std::move(color);
    refresh();
}

void ThemedLabel::refresh()
{
    if (style_) {
        const QFont font = style_(this).font();
        if (font != this->font())
            setFont(font);
    }
    if (color_) {
        const QColor color = color_(this);
        // Inside a pressable parent a label draws with the button text role: give every text role the colour.
        if (palette().color(QPalette::WindowText) != color || palette().color(QPalette::Text) != color
            || palette().color(QPalette::ButtonText) != color) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, color);
            palette.setColor(QPalette::Text, color);
            palette.setColor(QPalette::ButtonText, color);
            setPalette(palette);
        }
    }
}

bool ThemedLabel::event(QEvent* event)
{
    // A new place in the tree may lie under another theme scope.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        refresh();
    return QLabel::event(event);
}
