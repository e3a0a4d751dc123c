// Which routes that a pending action's card names may be followed from the card: an in-app route under a
// known prefix with at most one id segment after it (decoded, then encoded again as exactly one segment,
// never "." or ".."), or an outside address over https with a host. Anything else is not followed.
//
//     if (const auto target = approvalFollowableRoute(source.route)) target->outside ? open(url) : push(route);
#pragma once

#include <QString>

#include <optional>

struct ApprovalRouteTarget {
    QString location;     // the in-app route, or the outside address
    bool outside = false; // an https address for the browser
    friend bool operator==(const ApprovalRouteTarget&, const ApprovalRouteTarget&) = default;
};

std::optional<ApprovalRouteTarget> approvalFollowableRoute(const QString& route);
// `prefix` (trusted, ending in "/") followed by `id` as one encoded segment; none for a blank id.
std::optional<QString> approvalIdRoute(const QString& prefix, const QString& id);
