#include "services/studio/studio_orlo_config.h"

QString toWire(StudioOrloOutcome outcome)
{
    switch (outcome) {
    case StudioOrloOutcome::handledLocally:
        return QStringLiteral("handledLocally");
    case StudioOrloOutcome::toConversation:
        return QStringLiteral("toConversation");
    case StudioOrloOutcome::refused:
        return QStringLiteral("refused");
    }
    return QString();
}

template <>
std::optional<StudioOrloOutcome> fromWire<StudioOrloOutcome>(const QString& wire)
{
    for (StudioOrloOutcome outcome :
         { StudioOrloOutcome::handledLocally, StudioOrloOutcome::toConversation, StudioOrloOutcome::refused }) {
        if (toWire(outcome) == wire)
            return outcome;
    }
    return std::nullopt;
}

QString label(StudioOrloOutcome outcome)
{
    switch (outcome) {
    case StudioOrloOutcome::handledLocally:
        return QStringLiteral("Handled by the editor");
    case StudioOrloOutcome::toConversation:
        return QStringLiteral("Sent to the conversation");
    case StudioOrloOutcome::refused:
        return QStringLiteral("Not sent");
    }
    return QString();
}
