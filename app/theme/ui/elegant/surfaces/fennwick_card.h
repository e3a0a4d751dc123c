// A general list card: leading avatar, title, subtitle, description, extra content and a row of actions
// that folds into an overflow menu past three. Taps anywhere run onTap when one is given.
#pragma once

#include "theme/pressable_widget.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CleanContainer;
class ElegantIconButton;

struct FennwickCardParams {
    QWidget* leading = nullptr;         // taken by the card
    QString title;
    QString subtitle;
    QString description;
    QWidget* extra = nullptr;           // taken by the card
    QList<QWidget*> actions;            // taken by the card
    std::function<void()> onTap;
};

// With onTap the card is a button named by its title (the actions stay buttons of their own).
class FennwickCard : public PressableWidget {
    Q_OBJECT
public:
    explicit FennwickCard(FennwickCardParams params, QWidget* parent = nullptr);

    // The actions shown in the row (all of them up to three; else the first two).
    QList<QWidget*> shownActions() const { return shown_; }
    // The actions behind the overflow button (empty when there is none).
    QList<QWidget*> overflowActions() const { return overflow_; }
    QWidget* overflowButton() const { return overflowButton_; }
    // Runs the press action of an overflow entry: icon buttons and text buttons with a press action;
    // any other view does nothing.
    void chooseOverflow(int index);
    // What an overflow entry reads in the menu.
    static QString entryLabel(const QWidget* action);

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override;
    qreal focusRingRadius() const override { return 16; }

private:
    void openOverflow();

    std::function<void()> onTap_;
    QList<QWidget*> shown_;
    QList<QWidget*> overflow_;
    QPointer<QWidget> overflowButton_;
};
