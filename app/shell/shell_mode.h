// Which shell mode a location belongs to. The mode picks the desktop shell's middle column and the
// highlighted rail item; each mode owns a list of route prefixes.
//
// Modes: `ShellModes::modeForPath(path)` → `std::optional<ShellMode>` (the enum lives in `config/route_chrome.h`);
// modes in declaration order, prefixes in order, whole segments ("/chatx" is none). `prefixesOf(mode)`,
// `conversationPrefixes()`, `isUnderPrefix(path, prefix)`.
#pragma once

#include "config/route_chrome.h"

#include <QStringList>

#include <optional>

class ShellModes {
public:
    ShellModes() = delete;

    // The prefixes of `mode`, in the order they are tried.
    static const QStringList& prefixesOf(ShellMode mode);
    // The conversation prefixes ("/unified-home", "/conversation", "/chat", ...), which the artifact
    // panel's route scope shares.
    static const QStringList& conversationPrefixes() { return prefixesOf(ShellMode::Conversation); }

    // True when `path` equals `prefix` or continues it with "/" ("/chat/abc" is under "/chat", "/chatx" not).
    static bool isUnderPrefix(const QString& path, const QString& prefix);

    // The mode of a location's path: modes are tried in declaration order, each with its prefixes in order,
    // and the first match wins ("/analytics/campaigns" is notifications, "/settings/accounts" is setup).
    // None for a path that no prefix covers (and for the empty path).
    static std::optional<ShellMode> modeForPath(const QString& path);
    // Whether the desktop shell shows a middle column in `mode`: every mode but the dashboard; none
    // outside the modes.
    static bool hasMiddleColumn(std::optional<ShellMode> mode) { return mode && *mode != ShellMode::Dashboard; }
};
