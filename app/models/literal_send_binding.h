// Where a composer sends the user's words verbatim (a page-owned channel such as a reply thread).
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

struct LiteralSendBinding {
    QString kind;
    QString label;
    QString addressee;
    QMap<QString, QString> parameters; // sorted by name
    QJsonObject extra;

    static LiteralSendBinding pageOwned(const QString& label, const QString& addressee, const QString& id)
    {
        return { QStringLiteral("page_owned"), label, addressee, { { QStringLiteral("id"), id } }, {} };
    }
    // kind ":" name=value pairs sorted by name, joined by ";".
    QString targetKey() const
    {
        QStringList pairs;
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            pairs.append(it.key() + QLatin1Char('=') + it.value());
        return kind + QLatin1Char(':') + pairs.join(QLatin1Char(';'));
    }
};
