// The member under which a proposal entry carries the blueprint of the thing it proposes. The name is the
// service's own and is kept as it is on the wire; code reads and writes it only through this function.
#pragma once

#include <QString>

inline QString blueprintKey()
{
    return QStringLiteral("spec");
}
