#include "view_models/pending_action/template_pick.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace template_pick {

std::optional<QList<ApprovedTemplate>> readList(const QJsonValue& body)
{
    QList<ApprovedTemplate> list;
    const QJsonValue templates = body.toObject().value(u"data").toObject().value(u"templates");
    if (!templates.isArray())
        return list;
    for (const QJsonValue& entry : templates.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        const QJsonValue name = object.value(u"name");
        const QJsonValue bodyText = object.value(u"bodyText");
        if (!name.isString() || !bodyText.isString())
            continue;
        const QJsonValue language = object.value(u"language");
        const QJsonValue slotsValue = object.value(u"slots");
        if (!(language.isUndefined() || language.isNull() || language.isString()))
            return std::nullopt;
        if (!(slotsValue.isUndefined() || slotsValue.isNull() || slotsValue.isDouble()))
            return std::nullopt;
        list.append({ name.toString(), bodyText.toString(), language.toString(),
                      slotsValue.isDouble() ? qBound(0, static_cast<int>(slotsValue.toDouble()), 1000) : 0 });
    }
    return list;
}

QString fill(const QString& body, const QStringList& values)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{\\s*(\\d+)\\s*\\}\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += body.mid(last, match.capturedStart() - last);
        bool ok = false;
        const qlonglong n = match.captured(1).toLongLong(&ok);
        const QString value = ok && n >= 1 && n <= values.size() ? values.at(n - 1).trimmed() : QString();
        out += value.isEmpty() ? QStringLiteral("[") + match.captured(1) + QStringLiteral("]") : value;
        last = match.capturedEnd();
    }
    out += body.mid(last);
    return out;
}

QString title(const QString& name)
{
    static const QRegularExpression runs(QStringLiteral("[_-]+"));
    QString words = QString(name).replace(runs, QStringLiteral(" ")).trimmed();
    if (words.isEmpty())
        return name;
    words[0] = words.at(0).toUpper();
    return words;
}

bool isSlotKey(const QString& key)
{
    static const QRegularExpression slot(QStringLiteral("^var\\d+$"));
    return slot.match(key).hasMatch();
}

std::optional<std::pair<QString, QString>> chosen(const EditsMap& edits, const std::optional<CardV1::TemplatePick>& pick)
{
    const auto it = edits.constFind(QLatin1String(kTemplateKey));
    if (it != edits.constEnd() && it->has_value()) {
        const QJsonDocument doc = QJsonDocument::fromJson(it->value().toUtf8());
        const QJsonValue name = doc.object().value(u"name");
        if (doc.isObject() && name.isString())
            return std::pair { name.toString(), doc.object().value(u"language").toString() };
    }
    if (pick && pick->name)
        return std::pair { *pick->name, pick->language.value_or(QString()) };
    return std::nullopt;
}

int chosenIndex(const QList<ApprovedTemplate>& list, const EditsMap& edits, const std::optional<CardV1::TemplatePick>& pick)
{
    const auto choice = chosen(edits, pick);
    if (!choice)
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).name == choice->first && (choice->second.isEmpty() || list.at(i).language == choice->second))
            return i;
    return -1;
}

bool isHeld(const ApprovedTemplate& tpl, const std::optional<CardV1::TemplatePick>& pick)
{
    if (!pick || !pick->name || tpl.name != *pick->name)
        return false;
    return !pick->language || tpl.language == *pick->language;
}

EditsMap write(EditsMap edits, const ApprovedTemplate& tpl, const QStringList& values,
               const std::optional<CardV1::TemplatePick>& pick, const QStringList& heldValues)
{
    for (auto it = edits.begin(); it != edits.end();)
        it = isSlotKey(it.key()) ? edits.erase(it) : std::next(it);
    QStringList trimmed;
    for (const QString& value : values)
        trimmed.append(value.trimmed());
    if (isHeld(tpl, pick) && trimmed.size() == heldValues.size()) {
        bool same = true;
        for (int i = 0; i < trimmed.size() && same; ++i)
            same = trimmed.at(i) == heldValues.at(i).trimmed();
        if (same) {
            edits.remove(QLatin1String(kTemplateKey));
            return edits;
        }
    }
    // Written by hand so that "name" comes before "language".
    const auto quoted = [](const QString& text) {
        const QByteArray list = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(list.mid(1, list.size() - 2));
    };
    edits.insert(QLatin1String(kTemplateKey),
                 QStringLiteral("{\"name\":") + quoted(tpl.name) + QStringLiteral(",\"language\":") + quoted(tpl.language) + QLatin1Char('}'));
    for (int i = 0; i < trimmed.size(); ++i)
        edits.insert(QStringLiteral("var%1").arg(i + 1),
                     trimmed.at(i).isEmpty() ? std::nullopt : std::optional<QString>(trimmed.at(i)));
    return edits;
}

} // namespace template_pick
