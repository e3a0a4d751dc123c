#include "models/session/session_context.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// Text or nothing; any other type also gives nothing.
std::optional<QString> sessionLenientText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<bool> sessionLenientBool(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

OrderedJsonValue sessionOptionalText(const std::optional<QString>& text)
{
    return text ? OrderedJsonValue(*text) : OrderedJsonValue();
}

} // namespace

std::optional<OwnWorkspace> OwnWorkspace::fromJson(const QJsonObject& object, QString* error)
{
    StrictJsonReader reader(object, QStringLiteral("ownWorkspace"));
    OwnWorkspace workspace;
    workspace.onboardingComplete = reader.optBool(u"onboardingComplete").value_or(false);
    workspace.onboardingStep = reader.optString(u"onboardingStep");
    return reader.finish(workspace, error);
}

OrderedJsonObject OwnWorkspace::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("onboardingComplete"), onboardingComplete);
    object.insert(QStringLiteral("onboardingStep"), sessionOptionalText(onboardingStep));
    return object;
}

std::optional<SessionTeamMembership> SessionTeamMembership::fromJson(const QJsonObject& object, QString* error)
{
    StrictJsonReader reader(object, QStringLiteral("teamMemberships"));
    SessionTeamMembership membership;
    membership.leaderId = reader.optString(u"leaderId").value_or(QString());
    membership.operatorId = reader.optString(u"operatorId").value_or(QString());
    if (membership.operatorId.isEmpty())
        membership.operatorId = membership.leaderId;
    membership.leaderName = reader.optString(u"leaderName").value_or(QString());
    membership.leaderEmail = reader.optString(u"leaderEmail").value_or(QString());
    membership.role = reader.optString(u"role").value_or(QStringLiteral("MEMBER"));
    membership.isPrimary = reader.optBool(u"isPrimary").value_or(false);
    if (const auto permissions = reader.optObject(u"permissions")) {
        // A flag of the wrong type fails the whole membership.
        QString permissionsError;
        if (auto flags = TeamMemberPermissions::fromJson(*permissions, &permissionsError))
            membership.permissions = *flags;
        else
            reader.fail(reader.childPath(u"permissions") + QStringLiteral(": ") + permissionsError);
    }
    if (const auto joined = reader.optTimestamp(u"joinedAt"))
        membership.joinedAt = joined->utc.toLocalTime();
    else
        membership.joinedAt = QDateTime::currentDateTime();
    membership.leaderIsDemoAccount = reader.optBool(u"leaderIsDemoAccount").value_or(false);
    membership.leaderPersonaLayoutId = reader.optString(u"leaderPersonaLayoutId");
    membership.timezone = sessionLenientText(object, "timezone");
    membership.timezoneSet = sessionLenientBool(object, "timezoneSet");
    return reader.finish(membership, error);
}

OrderedJsonObject SessionTeamMembership::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("operatorId"), operatorId);
    object.insert(QStringLiteral("leaderId"), leaderId);
    object.insert(QStringLiteral("leaderName"), leaderName);
    object.insert(QStringLiteral("leaderEmail"), leaderEmail);
    object.insert(QStringLiteral("role"), role);
    object.insert(QStringLiteral("isPrimary"), isPrimary);
    object.insert(QStringLiteral("permissions"), permissions.toJson());
    object.insert(QStringLiteral("joinedAt"), joinedAt.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("leaderIsDemoAccount"), leaderIsDemoAccount);
    object.insert(QStringLiteral("leaderPersonaLayoutId"), sessionOptionalText(leaderPersonaLayoutId));
    return object;
}

SessionTeamMembership SessionTeamMembership::copyWithZone(const QString& zone) const
{
    SessionTeamMembership copy = *this;
    copy.timezone = zone;
    copy.timezoneSet = true;
    return copy;
}

std::optional<SessionContext> SessionContext::fromJson(const QJsonObject& object, QString* error)
{
    StrictJsonReader reader(object, QStringLiteral("session"));
    SessionContext session;
    session.userId = reader.optString(u"userId").value_or(QString());
    session.hasOwnWorkspace = reader.optBool(u"hasOwnWorkspace").value_or(false);
    if (const auto workspace = reader.optObject(u"ownWorkspace")) {
        QString nestedError;
        session.ownWorkspace = OwnWorkspace::fromJson(*workspace, &nestedError);
        if (!session.ownWorkspace)
            reader.fail(nestedError);
    }
    if (const auto supporters = reader.optArray(u"supporterOf")) {
        for (const QJsonValue& entry : *supporters) {
            QString nestedError;
            const auto supporter = entry.isObject() ? SupporterOf::fromJson(entry.toObject(), &nestedError)
                                                    : std::nullopt;
            if (!supporter) {
                reader.fail(nestedError.isEmpty() ? QStringLiteral("session.supporterOf: entry is not an object")
                                                  : nestedError);
                break;
            }
            session.supporterOf.append(*supporter);
        }
    }
    if (const auto memberships = reader.optArray(u"teamMemberships")) {
        QList<SessionTeamMembership> list;
        for (const QJsonValue& entry : *memberships) {
            QString nestedError;
            const auto membership =
                entry.isObject() ? SessionTeamMembership::fromJson(entry.toObject(), &nestedError) : std::nullopt;
            if (!membership) {
                reader.fail(nestedError.isEmpty()
                                ? QStringLiteral("session.teamMemberships: entry is not an object")
                                : nestedError);
                break;
            }
            list.append(*membership);
        }
        session.teamMemberships = list;
    }
    session.isDemoAccount = reader.optBool(u"isDemoAccount").value_or(false);
    session.personaLayoutId = reader.optString(u"personaLayoutId");
    session.timezone = sessionLenientText(object, "timezone");
    session.timezoneSet = sessionLenientBool(object, "timezoneSet");
    const QJsonValue consent = object.value(QLatin1String("aiConsent"));
    if (consent.isObject())
        session.aiConsent = AiConsentStatus::fromJson(consent.toObject());
    const QJsonValue draft = object.value(QLatin1String("hasEditedDraft"));
    session.hasEditedDraft = draft.isBool() && draft.toBool();
    return reader.finish(session, error);
}

OrderedJsonObject SessionContext::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("userId"), userId);
    object.insert(QStringLiteral("hasOwnWorkspace"), hasOwnWorkspace);
    object.insert(QStringLiteral("ownWorkspace"), ownWorkspace ? OrderedJsonValue(ownWorkspace->toJson())
                                                               : OrderedJsonValue());
    OrderedJsonArray supporters;
    for (const SupporterOf& supporter : supporterOf)
        supporters.append(supporter.toJson());
    object.insert(QStringLiteral("supporterOf"), supporters);
    if (teamMemberships) {
        OrderedJsonArray memberships;
        for (const SessionTeamMembership& membership : *teamMemberships)
            memberships.append(membership.toJson());
        object.insert(QStringLiteral("teamMemberships"), memberships);
    } else {
        object.insert(QStringLiteral("teamMemberships"), nullptr);
    }
    object.insert(QStringLiteral("isDemoAccount"), isDemoAccount);
    object.insert(QStringLiteral("personaLayoutId"), sessionOptionalText(personaLayoutId));
    object.insert(QStringLiteral("aiConsent"), aiConsent ? OrderedJsonValue(aiConsent->toJson()) : OrderedJsonValue());
    object.insert(QStringLiteral("hasEditedDraft"), hasEditedDraft);
    return object;
}

QList<SessionTeamMembership> SessionContext::openMemberships() const
{
    return teamMemberships.value_or(QList<SessionTeamMembership>());
}

SessionContext SessionContext::copyWithZone(std::optional<QList<SessionTeamMembership>> memberships,
                                            std::optional<QString> zone, std::optional<bool> zoneSet) const
{
    SessionContext copy = *this;
    if (memberships)
        copy.teamMemberships = std::move(memberships);
    if (zone)
        copy.timezone = std::move(zone);
    if (zoneSet)
        copy.timezoneSet = zoneSet;
    return copy;
}

SessionContext SessionContext::copyWithAiConsent(const AiConsentStatus& consent) const
{
    SessionContext copy = *this;
    copy.aiConsent = consent;
    return copy;
}
