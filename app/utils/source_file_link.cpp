#include "utils/source_file_link.h"

#include "config/product_web_site.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

bool sourceFileLinkOwnHost(const QString& host)
{
    const QString lower = host.toLower();
    const QString site = ProductWebSite::hostName().toLower();
    return lower == site || lower == QStringLiteral("www.") + site || lower == QLatin1String("localhost")
        || lower == QLatin1String("127.0.0.1");
}

} // namespace

std::optional<SourceFileLink> parseSourceFileLink(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.path() != QLatin1String("/documents"))
        return std::nullopt;
    const QString scheme = parsed.scheme().toLower();
    if (scheme.isEmpty()) {
        if (trimmed.startsWith(QLatin1String("//")) || !parsed.authority().isEmpty())
            return std::nullopt;
    } else {
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            return std::nullopt;
        if (!sourceFileLinkOwnHost(parsed.host()))
            return std::nullopt;
    }
    const QUrlQuery query(parsed);
    const QString source = query.queryItemValue(QStringLiteral("source"), QUrl::FullyDecoded);
    const QString item = query.queryItemValue(QStringLiteral("open"), QUrl::FullyDecoded);
    if (source.isEmpty() || item.isEmpty())
        return std::nullopt;
    return SourceFileLink { item, query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), source };
}
