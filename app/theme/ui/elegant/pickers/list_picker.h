// The list picker: a small modal dialog with a title and a list of choices; a tap on a row answers that
// row's value at once. The row of the current value carries a check mark and cannot be chosen again
// (closing the dialog by its barrier or Esc keeps it).
//
//     const auto picked = co_await showElegantPicker<QString>(this, current, items, QStringLiteral("Time zone"));
//     if (picked) save(picked->value);
//
// ElegantPickerFrame is the frame both pickers draw in (this one and the date picker).
//
// List picker: `co_await showElegantPicker<T>(context, current, QList<ElegantPickerItem<T>>{{value, title}},
// title)` → `std::optional<ElegantPickerChoice<T>>` (`->value`); nothing when closed (barrier, Esc). The row whose
// value equals `current` carries the check mark and ignores taps. 320..420 wide, at most 480 high, the list scrolls
// inside. `showElegantPickerIndex` is the untyped core. `ElegantPickerFrame` (radius 12, medium shadow, title row
// and hairline) and `ElegantPickerLine` are the frame both pickers use. Both pickers count in `ModalPresence` (each
// nested sub-picker once more) and dim with black at 0.35 (`OverlayHost::showDialog(content, options, margin,
// barrierColor)`).
#pragma once

#include "theme/app_theme.h"
#include "theme/pressable_widget.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;
class ShadowCaster;

template <typename T>
struct ElegantPickerItem {
    T value {};
    QString title;
};

// The answer of the list picker.
template <typename T>
struct ElegantPickerChoice {
    T value {};
};

// A card (radius 12, the medium shadow) with the title row and a hairline over the body. The frame is
// `maxWidth` wide at most (and never wider than the window less the dialog inset), at least `minWidth`
// when the window allows, and at most `maxHeight` high; the body takes what is left under the title.
class ElegantPickerFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWindowInset = OrloSpacing::kXxl;
    static constexpr qreal kRadius = OrloRadius::kLg;
    // The pickers' barrier: black at alpha 0.35.
    static QColor barrierColor() { return AppTheme::color(nullptr, OrloColor::pickerBarrier); }

    ElegantPickerFrame(const QString& title, QWidget* body, int minWidth, int maxWidth,
                       std::optional<int> maxHeight = std::nullopt, QWidget* parent = nullptr);

    QWidget* body() const { return body_; }
    QString title() const { return title_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refreshLook();

    QString title_;
    QWidget* body_;
    int minWidth_;
    int maxWidth_;
    std::optional<int> maxHeight_;
    ShadowCaster* shadow_ = nullptr;
};

// A hairline across a picker: 0.5 high in the neutral border colour at alpha 0.1.
class ElegantPickerLine : public QWidget {
    Q_OBJECT
public:
    explicit ElegantPickerLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One row of the list picker: a button (the rows take one Tab stop, the arrow keys move between them);
// the current row takes no press.
class ElegantPickerRow : public PressableWidget {
    Q_OBJECT
public:
    ElegantPickerRow(const QString& title, bool current, QWidget* parent = nullptr);

    QString title() const { return title_; }
    bool isCurrent() const { return current_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return !current_; }
    void trigger() override { emit chosen(); }

private:
    QString title_;
    bool current_;
};

// The list picker's dialog: the rows in a list that shrinks to them and scrolls past the height limit.
// It closes its overlay with the index of the chosen row.
class ElegantListPicker : public ElegantPickerFrame {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 320;
    static constexpr int kMaxWidth = 420;
    static constexpr int kMaxHeight = 480;

    ElegantListPicker(const QString& title, const QStringList& titles, const QList<bool>& current,
                      QWidget* parent = nullptr);

    QList<ElegantPickerRow*> rows() const { return rows_; }
    QScrollArea* listArea() const;
    // Closes with `index` unless that row is the current one (then nothing happens).
    void choose(int index);

private:
    QList<ElegantPickerRow*> rows_;
};

// Shows the list picker over `context`'s window and answers the index of the chosen row, or nothing when
// it was closed without a choice. Counted as an open modal while it shows.
QCoro::Task<std::optional<int>> showElegantPickerIndex(QWidget* context, QStringList titles, QList<bool> current,
                                                       QString title);

template <typename T>
QCoro::Task<std::optional<ElegantPickerChoice<T>>> showElegantPicker(QWidget* context, std::optional<T> current,
                                                                     QList<ElegantPickerItem<T>> items, QString title)
{
    QStringList titles;
    QList<bool> marks;
    for (const ElegantPickerItem<T>& item : items) {
        titles.append(item.title);
        marks.append(current.has_value() && item.value == *current);
    }
    const std::optional<int> index = co_await showElegantPickerIndex(context, titles, marks, title);
    if (!index || *index < 0 || *index >= items.size())
        co_return std::nullopt;
    ElegantPickerChoice<T> choice;
    choice.value = items[*index].value;
    co_return choice;
}
