// Labels a kind of action with its glyph: a secondary-colour glyph, then the label on one line.
#pragma once

#include <QString>
#include <QWidget>

class HighlightedText;

class ActionTag : public QWidget {
    Q_OBJECT
public:
    ActionTag(char16_t icon, const QString& label, QWidget* parent = nullptr);

    char16_t icon() const { return icon_; }
    QString label() const;
    HighlightedText* labelText() const { return label_; }

private:
    char16_t icon_;
    HighlightedText* label_;
};
