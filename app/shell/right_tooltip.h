// A tooltip shown to the right of a control after the pointer rested on it for 400 ms, for controls in
// narrow vertical strips (the rail's icons, the account avatar) where a tooltip above or below would
// cover the neighbours. It is drawn in the window's top layer, pinned 8 to the right of the control's
// right edge and vertically centred on it, and never takes the pointer.
#pragma once

#include "theme/text_style.h"
#include "toolkit/clock.h"
#include "theme/orlo_tokens.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class RightTooltipBubble;

class RightTooltip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 400;
    static constexpr int kGap = OrloSpacing::kSm;

    // Wraps `child` (taken over). An empty `message` gives no tooltip at all; see wrap().
    RightTooltip(QString message, std::optional<QString> detail, QWidget* child, QWidget* parent = nullptr);
    ~RightTooltip() override;

    // `child` itself when `message` is empty (no hover handling), else a RightTooltip around it.
    static QWidget* wrap(QWidget* child, const QString& message, const std::optional<QString>& detail = std::nullopt);

    // The clock of the hover delay (tests). Not owned.
    void setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }

    QWidget* child() const { return child_; }
    QString message() const { return message_; }
    std::optional<QString> detail() const { return detail_; }
    bool isWaiting() const { return timer_.isActive(); }
    bool isShown() const;
    // The drawn tooltip while shown, else nullptr.
    QWidget* bubble() const;

    static TextStyle messageStyle(const QWidget* context);
    static TextStyle detailStyle(const QWidget* context);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showBubble();
    void hideBubble();
    void placeBubble();

    QString message_;
    std::optional<QString> detail_;
    QWidget* child_;
    Clock* clock_;
    ClockTimer timer_;
    QPointer<RightTooltipBubble> bubble_;
};
