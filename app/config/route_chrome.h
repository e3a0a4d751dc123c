// How a route is framed: the desktop shell's middle-column modes, the help hub's frame and topics, and
// whether the floating composer shows. toWire gives the member name (a help topic travels as its name
// in the "topic" query parameter); label gives the text form "<Enum>.<member>".
#pragma once

#include "models/wire_enum.h"

#include <QList>
#include <QString>

#include <optional>

enum class ShellMode { Dashboard, Conversation, Notifications, Setup, CommandCenter, Settings, Scope };
enum class HelpChrome { Shell, Bare };
enum class HelpTopic {
    GoalsPlans,
    Watching,
    Dashboard,
    Approvals,
    CheckIns,
    Messaging,
    Office,
    Publishing,
    TeamSupporters,
    Analytics,
    Ads,
    Money,
    Personalizing,
    Research,
    Documents,
    Creating,
    Accounts,
};
enum class FloatingComposerPolicy { Always, Never, InheritFromArea };

QString toWire(ShellMode value);
QString toWire(HelpChrome value);
QString toWire(HelpTopic value);
QString toWire(FloatingComposerPolicy value);
template <>
std::optional<ShellMode> fromWire<ShellMode>(const QString& wire);
template <>
std::optional<HelpChrome> fromWire<HelpChrome>(const QString& wire);
// Exact, case-sensitive member names only ("goalsPlans"); anything else gives nothing.
template <>
std::optional<HelpTopic> fromWire<HelpTopic>(const QString& wire);
template <>
std::optional<FloatingComposerPolicy> fromWire<FloatingComposerPolicy>(const QString& wire);
QString label(ShellMode value);
QString label(HelpChrome value);
QString label(HelpTopic value);
QString label(FloatingComposerPolicy value);

// Every member in declaration order.
QList<ShellMode> allShellModes();
QList<HelpTopic> allHelpTopics();
