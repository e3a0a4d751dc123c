#include "utils/outbound_link.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

OutboundLinkSettings& outboundLinkSettings()
{
    static OutboundLinkSettings settings;
    return settings;
}

bool outboundLinkIsOwnHost(const QString& host)
{
    QStringList own = OutboundLinkSettings::current().ownHosts;
    own << QStringLiteral("localhost") << QStringLiteral("127.0.0.1");
    for (const QString& candidate : own) {
        const QString name = candidate.toLower();
        if (host == name || host.endsWith(QLatin1Char('.') + name))
            return true;
    }
    return false;
}

} // namespace

const OutboundLinkSettings& OutboundLinkSettings::current()
{
    return outboundLinkSettings();
}

void OutboundLinkSettings::setCurrent(const OutboundLinkSettings& settings)
{
    outboundLinkSettings() = settings;
}

QString withUtmSource(const QString& link)
{
    static const QRegularExpression download(
        QStringLiteral("\\.(pdf|docx?|xlsx?|pptx?|csv|md|txt|zip|json|mp4|mov|webm|mkv|mp3|wav|png|jpe?g|gif|webp|svg)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tagged(QStringLiteral("(^|[?&])utm_source(=|&|$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression signedKey(
        QStringLiteral("(^|[?&])(x-amz-[a-z-]+|x-goog-[a-z-]+|googleaccessid|signature|sig|se|sp|sv|token|access_token|"
                       "expires|key-pair-id|policy|hdnts|__token__|oh|oe)="),
        QRegularExpression::CaseInsensitiveOption);

    if (!link.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !link.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return link;
    const QUrl url(link);
    if (!url.isValid() || url.host().isEmpty())
        return link;
    if (outboundLinkIsOwnHost(url.host().toLower()))
        return link;
    if (download.match(url.path(QUrl::FullyEncoded)).hasMatch())
        return link;
    const QString query = QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (tagged.match(query).hasMatch() || signedKey.match(query).hasMatch())
        return link;

    const qsizetype hash = link.indexOf(QLatin1Char('#'));
    QString base = hash < 0 ? link : link.left(hash);
    const QString fragment = hash < 0 ? QString() : link.mid(hash);
    if (!base.contains(QLatin1Char('?')))
        base += QLatin1Char('?');
    else if (!base.endsWith(QLatin1Char('?')) && !base.endsWith(QLatin1Char('&')))
        base += QLatin1Char('&');
    return base + QStringLiteral("utm_source=") + OutboundLinkSettings::current().primaryHost + fragment;
}
