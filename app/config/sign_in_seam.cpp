#include "config/sign_in_seam.h"

namespace {

struct SignInSeamState {
    bool authenticated = false;
    bool completing = false;
    std::optional<QString> returnLocation;
};

SignInSeamState& signInSeamState()
{
    static SignInSeamState state;
    return state;
}

} // namespace

ChangeNotifier& SignInSeam::notifier()
{
    static ChangeNotifier* notifier = new ChangeNotifier;
    return *notifier;
}

bool SignInSeam::isAuthenticated()
{
    return signInSeamState().authenticated;
}

void SignInSeam::setAuthenticated(bool value)
{
    if (signInSeamState().authenticated == value)
        return;
    signInSeamState().authenticated = value;
    notifier().notifyListeners();
}

bool SignInSeam::completingSignIn()
{
    return signInSeamState().completing;
}

void SignInSeam::setCompletingSignIn(bool value)
{
    signInSeamState().completing = value;
}

void SignInSeam::rememberReturnLocation(const QString& location)
{
    if (location == QLatin1String("/") || !location.startsWith(QLatin1Char('/')) || location.startsWith(QLatin1String("//")))
        return;
    if (location == QLatin1String("/compact") || location.startsWith(QLatin1String("/compact?")))
        return;
    signInSeamState().returnLocation = location;
}

std::optional<QString> SignInSeam::takeReturnLocation()
{
    return std::exchange(signInSeamState().returnLocation, std::nullopt);
}

std::optional<QString> SignInSeam::peekReturnLocation()
{
    return signInSeamState().returnLocation;
}

void SignInSeam::resetForTesting()
{
    signInSeamState() = {};
}
