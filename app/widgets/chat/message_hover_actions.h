// A message with its action row below it: the row always keeps its place in the layout but is shown
// (fading over 120 ms) only while the pointer is over the message or its row, or while the keyboard focus
// is inside the row; hidden, it is fully transparent and lets the pointer through. Tab still reaches its
// controls, which shows the row.
//
// Tests: `tests/chat_rows/`.
#pragma once

#include <QPointer>
#include <QWidget>

class AnimatedValue;
class QGraphicsOpacityEffect;

class MessageHoverActions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 120;
    static constexpr int kRowGap = 4;

    // Owns `child` and `actions`; both sit at `alignment` (Qt::AlignLeft or Qt::AlignRight), the child at its
    // own width, or across the whole width with `fillWidth` (an answer's text).
    MessageHoverActions(QWidget* child, QWidget* actions, Qt::Alignment alignment, QWidget* parent = nullptr,
                        bool fillWidth = false);
    ~MessageHoverActions() override;

    bool isHovered() const { return hovered_; }
    // The action row's opacity now (0 hidden .. 1 shown).
    qreal actionsOpacity() const;
    QWidget* actions() const { return actions_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void refreshShown();
    void onFocusChanged(QWidget* old, QWidget* now);

    QPointer<QWidget> actions_;
    bool hovered_ = false;
    bool focusInside_ = false;
    AnimatedValue* opacity_;
    QGraphicsOpacityEffect* effect_;
};
