// The context menu at the pointer: a small menu where a secondary click happened, answering the chosen
// value, or nothing when closed by a click outside (or Esc).
//
//     const std::optional<QString> choice = co_await CustomPopupMenu::show<QString>(this,
//         { {.value = "delete", .label = "Delete", .icon = QChar(0xE18E), .iconColor = AppTheme::danger(),
//            .textColor = AppTheme::errorTextClr(this)} }, event->position());
//
// Context menu at the pointer: `co_await CustomPopupMenu::show<T>(context, QList<CustomPopupItem<T>>, windowPoint)`
// answers the value or nullopt.
#pragma once

#include <QChar>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <optional>

template <typename T>
struct CustomPopupItem {
    T value {};
    QString label {};
    QChar icon {};
    std::optional<QColor> iconColor {}; // absent: txtSecondary
    std::optional<QColor> textColor {}; // absent: txtPrimary
};

// The look of one context-menu row, without its value.
struct CustomPopupEntry {
    QString label {};
    QChar icon {};
    std::optional<QColor> iconColor {};
    std::optional<QColor> textColor {};
};

// The menu's panel: at least 180 wide and as wide as its widest row; 40 per row and 12.
class CustomPopupMenuPanel : public QWidget {
    Q_OBJECT
public:
    explicit CustomPopupMenuPanel(QList<CustomPopupEntry> entries, QWidget* parent = nullptr);
    // The row widget of entry `index`.
    QWidget* row(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<CustomPopupEntry> entries_;
    QList<QWidget*> rows_;
};

class CustomPopupMenu {
public:
    CustomPopupMenu() = delete;

    // The chosen entry's index, or nothing. `position` is in window coordinates of `context`'s window.
    static QCoro::Task<std::optional<int>> showEntries(QWidget* context, QList<CustomPopupEntry> entries, QPointF position);

    template <typename T>
    static QCoro::Task<std::optional<T>> show(QWidget* context, QList<CustomPopupItem<T>> items, QPointF position)
    {
        QList<CustomPopupEntry> entries;
        for (const CustomPopupItem<T>& item : items)
            entries.append({ item.label, item.icon, item.iconColor, item.textColor });
        const std::optional<int> index = co_await showEntries(context, std::move(entries), position);
        if (!index || *index < 0 || *index >= items.size())
            co_return std::nullopt;
        co_return std::optional<T>(items[*index].value);
    }
};
