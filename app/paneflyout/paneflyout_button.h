// The caption's maximize / restore button. The flyout plug-in claims the pointer over its rectangle,
// so the button takes no pointer input of its own: hover, press and click arrive as plug-in events,
// and the button reports its rectangle 50 ms after each locate event.
#pragma once

#include "paneflyout/paneflyout.h"

#include <QColor>
#include <QWidget>

#include <functional>

class Clock;

enum class PaneflyoutBrightness { light, dark };

struct PaneflyoutColorScheme {
    QColor normal;
    QColor hover;
    QColor pressed;
};

// The button's rectangle from its logical box in the window and the device pixel ratio; each product is
// truncated toward zero, right and bottom from the sums.
Win32Rect paneflyoutRectFor(const QRectF& logicalBox, qreal devicePixelRatio);

class PaneflyoutButton : public QWidget, public PaneflyoutListener {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 46;
    static constexpr int kMinHeight = 32;
    static constexpr int kLocateDelayMs = 50;

    static PaneflyoutButton* maximize(PaneflyoutBrightness brightness, std::function<void()> onPressed,
        QWidget* parent = nullptr, Paneflyout* client = nullptr);
    static PaneflyoutButton* unmaximize(PaneflyoutBrightness brightness, std::function<void()> onPressed,
        QWidget* parent = nullptr, Paneflyout* client = nullptr);
    ~PaneflyoutButton() override;

    static const PaneflyoutColorScheme& lightBgScheme();
    static const PaneflyoutColorScheme& darkBgScheme();
    static const PaneflyoutColorScheme& lightIconScheme();
    static const PaneflyoutColorScheme& darkIconScheme();

    // The rebuild of the caption: the same state, key and registration with new arguments.
    void setMaximized(bool showsRestore);
    void setBrightness(PaneflyoutBrightness brightness);
    void setOnPressed(std::function<void()> onPressed) { onPressed_ = std::move(onPressed); }

    const QString& iconName() const { return iconName_; }
    bool entered() const { return entered_; }
    bool active() const { return active_; }
    QColor backgroundColor() const;
    QColor iconColor() const;
    // The rectangle as the plug-in gets it; empty while the button is not shown.
    Win32Rect paneflyoutRect() const;

    void setClock(Clock* clock) { clock_ = clock; }

    void onPaneflyoutLocate() override;
    void onPaneflyoutHover() override;
    void onPaneflyoutLeave() override;
    void onPaneflyoutDown() override;
    void onPaneflyoutUp() override;
    void onPaneflyoutClick() override;

    QSize sizeHint() const override { return QSize(kMinWidth, kMinHeight); }
    QSize minimumSizeHint() const override { return QSize(kMinWidth, kMinHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaneflyoutButton(QString iconName, PaneflyoutBrightness brightness, std::function<void()> onPressed, QWidget* parent,
        Paneflyout* client);
    void setEntered(bool value);
    void setActive(bool value);

    QString iconName_;
    PaneflyoutBrightness brightness_;
    std::function<void()> onPressed_;
    Paneflyout* client_;
    Clock* clock_;
    bool entered_ = false;
    bool active_ = false;
};
