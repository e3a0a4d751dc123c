// Words for pending-action items that have no wording of their own, and the heading of a retired goal's
// decisions.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The first non-blank text among the payload's draft, reply, note, message, rationale, first capture and
// body fields, trimmed; "" when there is none.
QString genericItemWords(const QJsonObject& payload);
// "Decisions for a goal you reached" / "... you dropped" / "... that ran out of time" / "... you removed".
QString goalRetiredTitle(const std::optional<QString>& state);
