#include "view_models/pending_action/approval_route.h"

#include "utils/outside_address.h"
#include "utils/url_helpers.h"

#include <QStringList>
#include <QUrl>

namespace {

// Routes with an id after them.
const QStringList& approvalRouteIdPrefixes()
{
    static const QStringList prefixes {
        QStringLiteral("/emails/"), QStringLiteral("/conversation/"), QStringLiteral("/tasks/"),
        QStringLiteral("/notes/"), QStringLiteral("/contacts/"), QStringLiteral("/tickets/"),
        QStringLiteral("/pending-action/"), QStringLiteral("/decisions/"), QStringLiteral("/profile/playbooks/"),
        QStringLiteral("/deals/"), QStringLiteral("/leads/"), QStringLiteral("/invoices/"),
        QStringLiteral("/documents/"), QStringLiteral("/messaging/"),
    };
    return prefixes;
}

// Routes taken whole.
const QStringList& approvalRouteWholes()
{
    static const QStringList wholes {
        QStringLiteral("/messaging"), QStringLiteral("/inbox"), QStringLiteral("/calendar"),
        QStringLiteral("/decisions"), QStringLiteral("/tasks"), QStringLiteral("/notes"),
    };
    return wholes;
}

} // namespace

std::optional<QString> approvalIdRoute(const QString& prefix, const QString& id)
{
    const QString decoded = QUrl::fromPercentEncoding(id.trimmed().toUtf8());
    if (decoded.trimmed().isEmpty() || decoded == QLatin1String(".") || decoded == QLatin1String(".."))
        return std::nullopt;
    return prefix + url::pathSegment(decoded);
}

std::optional<ApprovalRouteTarget> approvalFollowableRoute(const QString& route)
{
    const QString text = route.trimmed();
    if (text.startsWith(QLatin1Char('/'))) {
        if (text.startsWith(QLatin1String("//")) || text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('?'))
            || text.contains(QLatin1Char('#')))
            return std::nullopt;
        if (approvalRouteWholes().contains(text))
            return ApprovalRouteTarget { text, false };
        for (const QString& prefix : approvalRouteIdPrefixes()) {
            if (!text.startsWith(prefix))
                continue;
            const QString rest = text.mid(prefix.size());
            if (rest.contains(QLatin1Char('/')))
                return std::nullopt;
            const QString decoded = QUrl::fromPercentEncoding(rest.toUtf8());
            if (decoded.contains(QLatin1Char('/')) || decoded.contains(QLatin1Char('\\')))
                return std::nullopt;
            if (const std::optional<QString> location = approvalIdRoute(prefix, rest))
                return ApprovalRouteTarget { *location, false };
            return std::nullopt;
        }
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!text.isEmpty() && isSafeOutsideAddress(url))
        return ApprovalRouteTarget { text, true };
    return std::nullopt;
}
