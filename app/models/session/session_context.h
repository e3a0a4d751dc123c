// What the back end says about the signed-in user's place: own workspace, teams and the leaders they
// work for, supported operators, time zone, AI consent. Read from the `data` object of `/auth/me`.
//
// Readers are strict where no fallback is stated: a present value of the wrong type fails the whole
// read (fromJson gives nothing and `error` says which field). Time-zone fields and `aiConsent` fall back
// to nothing instead, and `hasEditedDraft` is true only for the boolean true.
#pragma once

#include "models/session/ai_consent_status.h"
#include "models/supporter_of.h"
#include "models/session/team_member_permissions.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class OrderedJsonObject;

struct OwnWorkspace {
    bool onboardingComplete = false;
    std::optional<QString> onboardingStep;

    static std::optional<OwnWorkspace> fromJson(const QJsonObject& object, QString* error = nullptr);
    OrderedJsonObject toJson() const;
    bool operator==(const OwnWorkspace&) const = default;
};

// One team the user works in, for a leader.
struct SessionTeamMembership {
    QString operatorId;  // the leader's id when the answer has none
    QString leaderId;
    QString leaderName;
    QString leaderEmail;
    QString role = QStringLiteral("MEMBER");
    bool isPrimary = false;
    TeamMemberPermissions permissions;
    QDateTime joinedAt;  // the time of reading when absent
    bool leaderIsDemoAccount = false;
    std::optional<QString> leaderPersonaLayoutId;
    std::optional<QString> timezone;
    std::optional<bool> timezoneSet;

    static std::optional<SessionTeamMembership> fromJson(const QJsonObject& object, QString* error = nullptr);
    // The time-zone fields are not written.
    OrderedJsonObject toJson() const;
    // A copy with `timezone` set to `zone` and `timezoneSet` true.
    SessionTeamMembership copyWithZone(const QString& zone) const;

    bool operator==(const SessionTeamMembership&) const = default;
};

struct SessionContext {
    QString userId;
    bool hasOwnWorkspace = false;
    std::optional<OwnWorkspace> ownWorkspace;
    QList<SupporterOf> supporterOf;
    std::optional<QList<SessionTeamMembership>> teamMemberships;  // absent differs from empty
    bool isDemoAccount = false;
    std::optional<QString> personaLayoutId;
    std::optional<QString> timezone;
    std::optional<bool> timezoneSet;
    std::optional<AiConsentStatus> aiConsent;
    bool hasEditedDraft = false;

    static std::optional<SessionContext> fromJson(const QJsonObject& object, QString* error = nullptr);
    // The time-zone fields are not written.
    OrderedJsonObject toJson() const;

    // The team memberships, empty when absent.
    QList<SessionTeamMembership> openMemberships() const;

    // A copy in which each given argument replaces its field; arguments not given keep theirs.
    SessionContext copyWithZone(std::optional<QList<SessionTeamMembership>> memberships = std::nullopt,
                                std::optional<QString> zone = std::nullopt,
                                std::optional<bool> zoneSet = std::nullopt) const;
    SessionContext copyWithAiConsent(const AiConsentStatus& consent) const;

};
