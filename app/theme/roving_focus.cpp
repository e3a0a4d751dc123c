#include "theme/roving_focus.h"

#include <QAbstractButton>
#include <QEvent>

RovingFocus::RovingFocus(QObject* parent)
    : QObject(parent)
{
}

void RovingFocus::setButtons(const QList<QAbstractButton*>& buttons, QAbstractButton* current)
{
    for (const QPointer<QAbstractButton>& old : std::as_const(buttons_))
        if (old)
            old->removeEventFilter(this);
    buttons_.clear();
    for (QAbstractButton* button : buttons) {
        button->setAutoExclusive(true);
        button->installEventFilter(this);
        buttons_.append(button);
    }
    current_ = buttons.contains(current) ? current : nullptr;
    apply();
}

void RovingFocus::setCurrent(QAbstractButton* button)
{
    if (!button || current_ == button)
        return;
    for (const QPointer<QAbstractButton>& candidate : std::as_const(buttons_))
        if (candidate == button) {
            current_ = button;
            apply();
            return;
        }
}

void RovingFocus::apply()
{
    if (!current_) {
        for (const QPointer<QAbstractButton>& button : std::as_const(buttons_))
            if (button && button->isEnabled()) {
                current_ = button;
                break;
            }
    }
    for (const QPointer<QAbstractButton>& button : std::as_const(buttons_))
        if (button)
            button->setFocusPolicy(button == current_ ? Qt::TabFocus : Qt::NoFocus);
}

bool RovingFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        setCurrent(qobject_cast<QAbstractButton*>(watched));
    return QObject::eventFilter(watched, event);
}
