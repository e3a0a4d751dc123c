// A place of the business (a branch, a site...) that connected sources can be filed under.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct OperatorPlace {
    QString subjectId;
    QString name;
    std::optional<QString> hint;  // trimmed; nothing when blank

    // Reads "subjectId", "name" and "hint" in their text form; never fails.
    static OperatorPlace fromJson(const QJsonObject& object);
    // A place can be offered only with both an id and a name.
    bool isUsable() const { return !subjectId.isEmpty() && !name.isEmpty(); }

    bool operator==(const OperatorPlace&) const = default;
};
