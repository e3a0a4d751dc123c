// Reading enumerations from their wire strings: fromWire<E>(text) gives the value or nothing.
// Each enumeration specialises it next to its own toWire.
#pragma once

#include <QString>

#include <optional>

template <typename E>
std::optional<E> fromWire(const QString& wire);
