#include "utils/connector_name.h"

#include <QRegularExpression>
#include <QStringList>

QString prettyConnectorName(const QString& provider)
{
    const QString key = provider.trimmed().toLower();
    if (key.isEmpty())
        return QStringLiteral("Connected account");
    if (key == QLatin1String("aws"))
        return QStringLiteral("AWS");
    if (key == QLatin1String("gcp"))
        return QStringLiteral("Google Cloud");
    if (key == QLatin1String("azure"))
        return QStringLiteral("Azure");
    static const QRegularExpression separators(QStringLiteral("[_-]"));
    QStringList parts;
    for (const QString& part : key.split(separators, Qt::SkipEmptyParts))
        parts << part.left(1).toUpper() + part.mid(1);
    return parts.join(QLatin1Char(' '));
}
