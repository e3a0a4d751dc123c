// The search field of list toolbars, sheets and pickers: a filled, rounded field with a search glyph and,
// while there is text, a clear button. The owner keeps the text in a ValueNotifier<QString> (the field
// writes what is typed into it and shows what the owner sets) and listens to it; the field has no
// debounce of its own. The clear button empties the text, then calls `onCleared`.
//
// Tests: `tests/kit_deck/`; shots `command_deck_{wide,narrow,phone,filter_sheet}_{light,dark}.png`.
#pragma once

#include "toolkit/value_notifier.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

struct PageSearchFieldParams {
    ValueNotifier<QString>* controller = nullptr; // owned by the caller
    QString hintText {};
    std::function<void()> onCleared {};
    std::optional<QColor> fillColor {};              // absent: AppTheme::chatBubbleUser
    bool compact = false;                         // exactly 40 high
};

class PageSearchField : public QWidget {
    Q_OBJECT
public:
    explicit PageSearchField(PageSearchFieldParams params, QWidget* parent = nullptr);

    // Switches to another controller (the field stops listening to the old one).
    void setController(ValueNotifier<QString>* controller);
    // A new fill (absent: AppTheme::chatBubbleUser); owners that fill with a theme token set it again
    // when the theme changes.
    void setFillColor(std::optional<QColor> fillColor);
    // The editing line, for focus (the owner may give it the focus or watch it).
    QLineEdit* lineEdit() const { return edit_; }
    // The clear button, while shown.
    QWidget* clearButton() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncFromController();
    void restyle();
    void clear();

    PageSearchFieldParams params_;
    QPointer<ValueNotifier<QString>> controller_;
    QMetaObject::Connection controllerLink_;
    QLineEdit* edit_;
    QWidget* clear_ {};
};
