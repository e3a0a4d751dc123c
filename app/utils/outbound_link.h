// Tags links that leave for the browser with the product's utm_source.
#pragma once

#include <QString>
#include <QStringList>

// The deployment's own web domains (never tagged) and the primary one, which is the utm_source value.
struct OutboundLinkSettings {
    QStringList ownHosts { QStringLiteral("quenby.app"), QStringLiteral("orlo.app") };
    QString primaryHost = QStringLiteral("quenby.app");

    static const OutboundLinkSettings& current();
    static void setCurrent(const OutboundLinkSettings& settings);
};

// The link with "utm_source=<primary host>" added before any fragment, or unchanged when it is not http(s),
// has no host, points at an own host or the local machine, names a downloadable file, already carries
// utm_source, or is a signed link that an extra parameter would break.
QString withUtmSource(const QString& link);
