// The "More" button of an approval card: an ellipsis icon button whose menu lists the card's secondary
// actions in order; choosing an entry runs its action. With no items it is hidden and takes no space.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantIconButton;

struct ApprovalOverflowItem {
    QString label;
    std::function<void()> action;
};

class ApprovalOverflowButton : public QWidget {
    Q_OBJECT
public:
    explicit ApprovalOverflowButton(QList<ApprovalOverflowItem> items, bool enabled = true, QWidget* parent = nullptr);

    const QList<ApprovalOverflowItem>& items() const { return items_; }
    // Runs the item at `index` as if chosen from the menu (nothing when out of range).
    void choose(int index);

private:
    void openMenu();

    QList<ApprovalOverflowItem> items_;
    ElegantIconButton* button_ = nullptr;
};
