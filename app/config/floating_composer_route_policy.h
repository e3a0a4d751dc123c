// On which pages the floating composer shows. `policyForRoute(path)` reads the route table below: "/"
// and "" always show it; otherwise each rule's pattern is split on "/" (empty segments dropped) and
// matches when it has no more segments than the path and each of its segments equals the path's segment
// at that position or is "*" (a prefix match by whole segments, so "/contacts" covers a contact's page).
// The best matching rule wins: more segments first, then more literal (non-"*") segments, then the
// earlier rule. No match, or a rule saying InheritFromArea, gives Never.
//
// Callers pass the location path of the top page (no query). The desktop shell hides the composer on a
// Never route; the composer's host, its clearance and the narrow page intro read the same answer.
// Tests: tests/state/floating_composer_test.cpp (a table of routes), tests/shell_layout.
#pragma once

#include "config/route_chrome.h"

#include <QList>
#include <QString>
#include <QStringView>

struct FloatingComposerRouteRule {
    const char* pattern;
    FloatingComposerPolicy policy;
    const char* note; // why, for people reading the table
};

// Every rule in table order.
const QList<FloatingComposerRouteRule>& floatingComposerRouteRules();

FloatingComposerPolicy policyForRoute(QStringView routePath);
