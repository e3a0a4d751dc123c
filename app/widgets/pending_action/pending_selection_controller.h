// The shared selection-mode switch of a pending-action list: the page that owns it shows its own switch
// and hands it through the queue view to the review list, which redraws when it changes.
#pragma once

#include <QObject>

class PendingSelectionController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool selectionMode() const { return selectionMode_; }
    // Tells listeners only when the value changes.
    void setSelectionMode(bool on)
    {
        if (on == selectionMode_)
            return;
        selectionMode_ = on;
        emit changed();
    }
    void toggle()
    {
        selectionMode_ = !selectionMode_;
        emit changed();
    }

signals:
    void changed();

private:
    bool selectionMode_ = false;
};
