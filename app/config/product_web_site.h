// The product's public web site: where accounts are created (/signup) and the privacy policy lives
// (/privacy). The sign-in pages name its host in their texts ("Sign up at quenby.app").
//
// `ProductWebSite`: the web site's base address, host name and `page(path)`.
#pragma once

#include <QString>
#include <QUrl>

class ProductWebSite {
public:
    ProductWebSite() = delete;

    // The https base address, without a trailing "/".
    static QString baseAddress();
    // The host name as shown to users.
    static QString hostName();
    // The base address followed by `path` ("/signup").
    static QUrl page(const QString& path);
};
