// A pending action that waits for the user, shown as one decision row inside another feature's answer
// (home cards, calendar, pipeline, invoices, e-mail threads). The row carries what one line shows, where
// it opens (`route`) and the row actions. Hosts that store rows write them back with toJson; the written
// form reads back to the same row. tryParse never fails: a row without an id or a label gives nothing.
#pragma once

#include "models/action_ref.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

enum class DecisionTone { positive, neutral, negative };

struct DecisionRef {
    QString pendingActionId;
    std::optional<DecisionTone> tone;
    std::optional<QString> actionProse;
    std::optional<QString> why;
    std::optional<QString> failureLine;
    QString label;
    QString route;
    std::optional<std::pair<QString, QString>> about; // node, itemId
    std::optional<QString> thing;
    std::optional<std::pair<QString, QString>> pair;  // verb, thing
    std::optional<QString> icon;
    std::optional<QDateTime> at;
    std::optional<bool> allDay;
    std::optional<bool> bulkEligible;
    QList<ActionRef> actions;

    static std::optional<DecisionRef> tryParse(const QJsonValue& value);
    static QList<DecisionRef> parseList(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    std::optional<QString> atWire() const;
    // A date-only text (YYYY-MM-DD) gives midnight UTC of that day, out-of-range days and months rolling
    // over; any other text is read as an ISO-8601 time; nothing when unreadable.
    static std::optional<QDateTime> parseDecisionAt(const QString& text);

    std::optional<ActionRef> primaryAction() const;
    QList<ActionRef> otherActions() const;
};
