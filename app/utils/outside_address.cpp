#include "utils/outside_address.h"

#include <QString>
#include <QUrl>

bool isSafeOutsideAddress(const QUrl& url, const std::function<bool(const QString& scheme)>& schemeAllowed)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return schemeAllowed && schemeAllowed(scheme);
}
