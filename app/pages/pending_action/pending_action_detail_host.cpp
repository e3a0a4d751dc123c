#include "pages/pending_action/pending_action_detail_host.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

QString PendingActionDetailHost::truncate(const QString& text)
{
    if (text.size() <= 80)
        return text;
    QString head = text.left(79);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QChar(0x2026);
}

QStringList PendingActionDetailHost::asStringList(const QJsonValue& value)
{
    QStringList list;
    if (!value.isArray())
        return list;
    for (const QJsonValue& element : value.toArray()) {
        QString text;
        if (element.isString())
            text = element.toString();
        else if (element.isDouble() || element.isBool())
            text = element.toVariant().toString();
        else if (element.isObject() || element.isArray())
            text = QString::fromUtf8(element.isObject() ? QJsonDocument(element.toObject()).toJson(QJsonDocument::Compact)
                                                        : QJsonDocument(element.toArray()).toJson(QJsonDocument::Compact));
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}
