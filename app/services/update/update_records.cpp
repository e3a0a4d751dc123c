#include "services/update/update_records.h"

QString toWire(UpdatePhase phase)
{
    switch (phase) {
    case UpdatePhase::Idle:
        return QStringLiteral("idle");
    case UpdatePhase::Downloading:
        return QStringLiteral("downloading");
    case UpdatePhase::ReadyToInstall:
        return QStringLiteral("readyToInstall");
    case UpdatePhase::Installing:
        return QStringLiteral("installing");
    case UpdatePhase::Error:
        return QStringLiteral("error");
    }
    return QStringLiteral("idle");
}

template <>
std::optional<UpdatePhase> fromWire<UpdatePhase>(const QString& wire)
{
    for (UpdatePhase phase : {UpdatePhase::Idle, UpdatePhase::Downloading, UpdatePhase::ReadyToInstall,
                              UpdatePhase::Installing, UpdatePhase::Error}) {
        if (toWire(phase) == wire)
            return phase;
    }
    return std::nullopt;
}

QString label(UpdatePhase phase)
{
    return QStringLiteral("UpdatePhase.") + toWire(phase);
}

QString toWire(UpdateCheckOutcome outcome)
{
    switch (outcome) {
    case UpdateCheckOutcome::Available:
        return QStringLiteral("available");
    case UpdateCheckOutcome::UpToDate:
        return QStringLiteral("upToDate");
    case UpdateCheckOutcome::Error:
        return QStringLiteral("error");
    }
    return QStringLiteral("error");
}

template <>
std::optional<UpdateCheckOutcome> fromWire<UpdateCheckOutcome>(const QString& wire)
{
    for (UpdateCheckOutcome outcome :
         {UpdateCheckOutcome::Available, UpdateCheckOutcome::UpToDate, UpdateCheckOutcome::Error}) {
        if (toWire(outcome) == wire)
            return outcome;
    }
    return std::nullopt;
}

QString label(UpdateCheckOutcome outcome)
{
    return QStringLiteral("UpdateCheckOutcome.") + toWire(outcome);
}
