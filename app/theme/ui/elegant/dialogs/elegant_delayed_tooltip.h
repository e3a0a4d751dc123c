// A tooltip that appears once the pointer has rested on a widget (or on a part of it) for 500 ms and goes
// when the pointer leaves or presses. The widget's own Qt tooltip is kept out of the way.
//
// Kit helpers others may use: `ElegantDelayedTooltip(widget, textAt)` (the 500 ms hover tooltip of kit figures) and
// `ElegantButtonAccessible` (one button node for painted buttons: `elegantEnabled` property, accessible name and
// description, invokable `activate()`).
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

class ElegantDelayedTooltip : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 500;

    // `textAt` gives the tooltip for a pointer position in `target` (empty: none there). The helper is a
    // child of `target` and watches it. `delayMs` is how long the pointer rests before it shows.
    using TextAt = std::function<QString(QPoint position)>;
    ElegantDelayedTooltip(QWidget* target, TextAt textAt, int delayMs = kDelayMs);

    // The text waiting for its delay (empty when none) and the text shown last (empty once hidden).
    QString pendingText() const;
    QString shownText() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerAt(QPoint position);
    void cancel();

    QPointer<QWidget> target_;
    TextAt textAt_;
    QTimer* timer_;
    QString pending_;
    QString shown_;
    QPoint position_;
};
