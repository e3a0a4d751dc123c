// One Tab stop for a group of buttons (rating marks, calendar days, icon tiles, picker rows): Tab reaches
// only the group's current button, the arrow keys move the focus between the buttons by where they sit,
// and the button that takes the focus becomes the current one. The buttons are made auto-exclusive
// siblings for the arrow movement, so they should share a parent that holds no other such buttons; they
// are not made checkable.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;

class RovingFocus : public QObject {
    Q_OBJECT
public:
    explicit RovingFocus(QObject* parent = nullptr);

    // The group's buttons and the one Tab reaches (null or not among them: the first enabled button).
    void setButtons(const QList<QAbstractButton*>& buttons, QAbstractButton* current = nullptr);
    void setCurrent(QAbstractButton* button);
    QAbstractButton* current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QList<QPointer<QAbstractButton>> buttons_;
    QPointer<QAbstractButton> current_;
};
