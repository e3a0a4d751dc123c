// The stamp of an item already handled, as action references carry it under "done": the sentence of what
// was done, when, who did it and an optional link to the result. Readers never fail: `DoneStamp::tryParse`
// gives nothing without a non-blank "line"; `ActionBy::parse` always gives a value ("unknown" kind).
// `toJson` writes what the readers take, so a written and re-read stamp is equal to the first.
#pragma once

#include "utils/json_writer.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QJsonValue;

struct ActionBy {
    QString kind = QStringLiteral("unknown"); // "you", "orlo", "former", "team" or any other text
    std::optional<QString> name;

    static ActionBy parse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    // "you", "Orlo", "a former teammate", the teammate's name (or "a teammate"), else "someone".
    QString word() const;
    friend bool operator==(const ActionBy&, const ActionBy&) = default;
};

struct ResolvedOpen {
    QString label;
    std::optional<QString> route;
    std::optional<QString> url;

    static std::optional<ResolvedOpen> tryParse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    // The route when there is one, else the address.
    QString target() const { return route.value_or(url.value_or(QString())); }
    friend bool operator==(const ResolvedOpen&, const ResolvedOpen&) = default;
};

struct DoneStamp {
    std::optional<QDateTime> at; // UTC
    QString line;
    std::optional<ResolvedOpen> open;
    ActionBy by;

    static std::optional<DoneStamp> tryParse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    friend bool operator==(const DoneStamp&, const DoneStamp&) = default;
};
