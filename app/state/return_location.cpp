#include "state/return_location.h"

namespace {

std::optional<QString>& returnLocationSlot()
{
    static std::optional<QString> pending;
    return pending;
}

} // namespace

void ReturnLocation::remember(const QString& location)
{
    if (location == QLatin1String("/") || !location.startsWith(QLatin1Char('/'))
        || location.startsWith(QLatin1String("//")) || location == QLatin1String("/compact")
        || location.startsWith(QLatin1String("/compact?")))
        return;
    returnLocationSlot() = location;
}

std::optional<QString> ReturnLocation::take()
{
    return std::exchange(returnLocationSlot(), std::nullopt);
}

std::optional<QString> ReturnLocation::peek()
{
    return returnLocationSlot();
}

void ReturnLocation::clear()
{
    returnLocationSlot().reset();
}
