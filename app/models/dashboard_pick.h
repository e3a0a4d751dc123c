// The dashboard pick: the part of the business (one operated subject, or a group of them) that the home
// dashboard and the scoped reads are narrowed to. No pick means the whole business.
//
// Pick tokens: "subject:<id>" names one operated subject and is the only form the client takes apart;
// every other token the server sends is opaque and goes back unchanged. A stored value without ":" is
// the older bare subject id (upgradeLegacy turns it into a token).
//
// The options come from GET /dashboard/scopes, read from the top level of the body (no envelope).
// Readers never fail: missing or mistyped values take their defaults, and every wire value of a pick or
// group is read as text.
//
// Dashboard pick: `DashboardPick` (`subjectIdOf`, `upgradeLegacy`), `DashboardPickGroup`,
// `DashboardPickOptions::fromJson` (never fails), `PickAnswer`. Scoped reads use `services/scope/page_pick.h`:
// `query += currentPickQuery()` and `pickAnswerOf(answer)`. The pick is
// `WidgetOrchestratorPort::currentScopeToken()` of the orchestrator registered with the `ServiceLocator` (the
// dashboard's orchestrator overrides it); without one there is no pick.
#pragma once

#include "models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct DashboardPick {
    QString token;
    QString label;
    QString kind;  // the kind of the group that holds the pick
    std::optional<QString> hint;
    std::optional<QString> insideId;     // the subject this one lies inside
    std::optional<QString> insideLabel;  // that subject's label, when it is among the offered picks

    static DashboardPick fromJson(const QJsonObject& object, const QString& groupKind);

    // The subject id of a "subject:<id>" token; nothing for other tokens, an empty id and no token.
    static std::optional<QString> subjectIdOf(const std::optional<QString>& token);
    // A stored pick as a token: nothing for no value or empty text, a value holding ":" unchanged,
    // any other value (a bare subject id) with "subject:" in front.
    static std::optional<QString> upgradeLegacy(const std::optional<QString>& stored);

    bool operator==(const DashboardPick&) const = default;

private:
    friend struct DashboardPickOptions;
    DashboardPick withInsideLabel(const std::optional<QString>& label) const;
};

struct DashboardPickGroup {
    QString kind;
    QString label;
    std::optional<QString> unitKind;
    QList<DashboardPick> items;  // picks with a token, in the order sent

    static DashboardPickGroup fromJson(const QJsonObject& object);

    bool operator==(const DashboardPickGroup&) const = default;
};

struct DashboardPickOptions {
    QList<DashboardPickGroup> groups;  // in the order sent, only groups with at least one pick
    int untaggedCount = 0;             // "count" of "untagged"; a fraction is truncated

    static DashboardPickOptions fromJson(const QJsonObject& object);

    bool operator==(const DashboardPickOptions&) const = default;
};

// How a scoped read answered the pick (its "narrowing" object).
enum class PickAnswer {
    none,           // the answer says nothing about the pick
    narrowed,       // the answer covers only the pick
    wholeBusiness,  // the answer covers the whole business although a pick was set
};

// "none", "narrowed", "whole_business".
QString toWire(PickAnswer answer);
template <>
std::optional<PickAnswer> fromWire<PickAnswer>(const QString& wire);
QString label(PickAnswer answer);
