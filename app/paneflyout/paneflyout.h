// The application's end of the "paneflyout" channel with the native maximize-button plug-in: it sends
// the caption's maximize button rectangle (physical pixels of the window's client area) and hands the
// plug-in's pointer events over that rectangle to listeners.
//
// Messages in both directions use the standard method codec. The plug-in lives in the runner, which
// answers "updatePaneflyoutRect" on the platform side (`Paneflyout::platformMessenger()`) and sends its
// "onEvent" calls to the application side (`BinaryMessenger::instance()`).
//
// `paneflyout/`: `Paneflyout::instance()` (channel "paneflyout": calls to the plug-in go over
// `Paneflyout::platformMessenger()`, the plug-in's "onEvent" calls arrive on `BinaryMessenger::instance()`;
// `Paneflyout::create(toPlugin, fromPlugin)` for tests), `PaneflyoutListener`, `Win32Rect`, `paneflyoutRectFor(box,
// ratio)` and `PaneflyoutButton::maximize / unmaximize(brightness, onPressed)` (`setMaximized`, `setBrightness`,
// `setClock` for the 50 ms locate delay).
#pragma once

#include "toolkit/method_channel.h"

#include <QList>

#include <memory>

class BinaryMessenger;

class PaneflyoutListener {
public:
    virtual ~PaneflyoutListener() = default;
    virtual void onPaneflyoutLocate() = 0;
    virtual void onPaneflyoutHover() = 0;
    virtual void onPaneflyoutLeave() = 0;
    virtual void onPaneflyoutDown() = 0;
    virtual void onPaneflyoutUp() = 0;
    virtual void onPaneflyoutClick() = 0;
};

// Left, top, right, bottom in physical pixels; right and bottom exclusive. All 0: empty.
struct Win32Rect {
    qint64 left = 0;
    qint64 top = 0;
    qint64 right = 0;
    qint64 bottom = 0;

    bool isEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const Win32Rect&) const = default;
};

class Paneflyout {
public:
    static constexpr const char* kChannel = "paneflyout";

    // The single instance, made on first use and kept for the process.
    static Paneflyout& instance();
    // Where the runner's plug-in answers the application's calls.
    static BinaryMessenger& platformMessenger();
    // A client over given messengers (tests).
    static std::unique_ptr<Paneflyout> create(BinaryMessenger* toPlugin, BinaryMessenger* fromPlugin);

    // Listeners are called in the order added; one added twice is called twice.
    void addListener(PaneflyoutListener* listener);
    // Removes one occurrence.
    void removeListener(PaneflyoutListener* listener);
    int listenerCount() const { return int(listeners_.size()); }

    // Sends "updatePaneflyoutRect" with the four values as 32-bit integers; completes with the reply.
    QCoro::Task<MethodResult> updatePaneflyoutRect(qint64 left, qint64 top, qint64 right, qint64 bottom);
    // The same without waiting for the reply.
    void sendPaneflyoutRect(const Win32Rect& rect);

private:
    Paneflyout(BinaryMessenger* toPlugin, BinaryMessenger* fromPlugin);
    MethodResult dispatch(const MethodCall& call);

    MethodChannel outgoing_;
    MethodChannel incoming_;
    QList<PaneflyoutListener*> listeners_;
};

// Paneflyout::instance().
Paneflyout& paneflyout();
