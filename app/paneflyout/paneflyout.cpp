#include "paneflyout/paneflyout.h"

#include "toolkit/binary_messenger.h"

#include <QVariantMap>

#include <stdexcept>

namespace {

QVariantMap paneflyoutRectArguments(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    return QVariantMap { { QStringLiteral("left"), int(left) }, { QStringLiteral("top"), int(top) },
        { QStringLiteral("right"), int(right) }, { QStringLiteral("bottom"), int(bottom) } };
}

} // namespace

Paneflyout& Paneflyout::instance()
{
    static Paneflyout* client = new Paneflyout(&platformMessenger(), &BinaryMessenger::instance());
    return *client;
}

BinaryMessenger& Paneflyout::platformMessenger()
{
    static BinaryMessenger* messenger = new BinaryMessenger;
    return *messenger;
}

std::unique_ptr<Paneflyout> Paneflyout::create(BinaryMessenger* toPlugin, BinaryMessenger* fromPlugin)
{
    return std::unique_ptr<Paneflyout>(new Paneflyout(toPlugin, fromPlugin));
}

Paneflyout::Paneflyout(BinaryMessenger* toPlugin, BinaryMessenger* fromPlugin)
    : outgoing_(QString::fromLatin1(kChannel), toPlugin)
    , incoming_(QString::fromLatin1(kChannel), fromPlugin)
{
    incoming_.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> { co_return dispatch(call); });
}

void Paneflyout::addListener(PaneflyoutListener* listener)
{
    listeners_.append(listener);
}

void Paneflyout::removeListener(PaneflyoutListener* listener)
{
    listeners_.removeOne(listener);
}

MethodResult Paneflyout::dispatch(const MethodCall& call)
{
    if (listeners_.isEmpty())
        return MethodResult::success();
    const qsizetype count = listeners_.size();
    for (qsizetype i = 0; i < listeners_.size(); ++i) {
        if (listeners_.size() != count)
            throw std::runtime_error("Paneflyout listeners changed while an event was delivered");
        if (call.method != QLatin1String("onEvent"))
            return MethodResult::notImplemented();
        const QVariant name = call.arguments.toMap().value(QStringLiteral("eventName"));
        if (name.typeId() != QMetaType::QString)
            throw std::invalid_argument("Paneflyout onEvent: eventName is not a string");
        const QString event = name.toString();
        PaneflyoutListener* listener = listeners_[i];
        if (event == QLatin1String("pane-flyout-locate"))
            listener->onPaneflyoutLocate();
        else if (event == QLatin1String("pane-flyout-hover"))
            listener->onPaneflyoutHover();
        else if (event == QLatin1String("pane-flyout-leave"))
            listener->onPaneflyoutLeave();
        else if (event == QLatin1String("pane-flyout-down"))
            listener->onPaneflyoutDown();
        else if (event == QLatin1String("pane-flyout-up"))
            listener->onPaneflyoutUp();
        else if (event == QLatin1String("pane-flyout-click"))
            listener->onPaneflyoutClick();
    }
    if (listeners_.size() != count)
        throw std::runtime_error("Paneflyout listeners changed while an event was delivered");
    return MethodResult::success();
}

QCoro::Task<MethodResult> Paneflyout::updatePaneflyoutRect(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    MethodResult result = co_await outgoing_.invokeMethod(QStringLiteral("updatePaneflyoutRect"),
        paneflyoutRectArguments(left, top, right, bottom));
    co_return result;
}

void Paneflyout::sendPaneflyoutRect(const Win32Rect& rect)
{
    outgoing_.invokeMethod(QStringLiteral("updatePaneflyoutRect"),
        paneflyoutRectArguments(rect.left, rect.top, rect.right, rect.bottom), {});
}

Paneflyout& paneflyout()
{
    return Paneflyout::instance();
}
