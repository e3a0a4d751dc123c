#include "config/product_web_site.h"

QString ProductWebSite::baseAddress()
{
    return QStringLiteral("https://quenby.app");
}

QString ProductWebSite::hostName()
{
    return QStringLiteral("quenby.app");
}

QUrl ProductWebSite::page(const QString& path)
{
    return QUrl(baseAddress() + path);
}
