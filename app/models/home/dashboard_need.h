// The server's judgment of which home cards need the user now: the order of need over card shape ids
// (most pressing first) and the cards that ask for attention at once. It arrives with the freshness
// beacon; the orchestrator keeps the current one in the preferences (`encode` / `decode`) and stamps it on
// the cards (utils/dashboard_need_apply.h).
//
// Readers never throw: anything that is not a valid judgment reads as none. `judgedAt` is only compared
// for equality, never read as a time.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct DashboardNeedJudgment {
    QStringList order;   // shape ids; never empty; duplicates kept (the first position is the rank)
    QStringList asks;    // shape ids without duplicates, in the order received
    QString judgedAt;    // never empty

    // None unless `value` is an object whose `order` is an array holding at least one text and whose
    // `judgedAt` is a non-empty text. Only the text entries of `order` and `asks` are kept; a non-array
    // `asks` gives none asking.
    static std::optional<DashboardNeedJudgment> fromJson(const QJsonValue& value);
    // The JSON text {"order": [...], "asks": [...], "judgedAt": "..."}, keys in that order.
    QString encode() const;
    // None for none, an empty text, or text that is not a valid judgment.
    static std::optional<DashboardNeedJudgment> decode(const std::optional<QString>& text);

    // The 0-based first position of `shapeId` in `order`, or none.
    std::optional<int> rankOf(const QString& shapeId) const;
    bool asksFor(const QString& shapeId) const { return asks.contains(shapeId); }

    friend bool operator==(const DashboardNeedJudgment&, const DashboardNeedJudgment&) = default;
};
