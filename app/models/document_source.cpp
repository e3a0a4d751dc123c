#include "models/document_source.h"

#include "utils/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace {

const QString kDocumentSourceSeparator = QStringLiteral(" · ");

std::optional<qint64> documentSourceWhole(StrictJsonReader& reader, QStringView key)
{
    const std::optional<double> number = reader.optDouble(key);
    return number ? std::optional<qint64>(qint64(*number)) : std::nullopt;
}

// Each item in its text form (a number as its digits, true as "true").
std::optional<QStringList> documentSourceTexts(StrictJsonReader& reader, QStringView key)
{
    const std::optional<QJsonArray> items = reader.optArray(key);
    if (!items)
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& item : *items) {
        if (item.isString())
            texts.append(item.toString());
        else if (item.isDouble())
            texts.append(QString::number(item.toDouble(), 'g', QLocale::FloatingPointShortest));
        else if (item.isBool())
            texts.append(item.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else if (item.isNull())
            texts.append(QStringLiteral("null"));
        else
            texts.append(QString::fromUtf8(QJsonDocument::fromVariant(item.toVariant()).toJson(QJsonDocument::Compact)));
    }
    return texts;
}

// The object items of a list, each read by `read`; one that does not read fails the reader.
template <typename T, typename Read>
QList<T> documentSourceObjects(StrictJsonReader& reader, QStringView key, Read read)
{
    QList<T> out;
    for (const QJsonValue& item : reader.optArray(key).value_or(QJsonArray())) {
        if (!item.isObject())
            continue;
        QString why;
        std::optional<T> value = read(item.toObject(), &why);
        if (!value)
            reader.fail(why);
        else
            out.append(std::move(*value));
    }
    return out;
}

} // namespace

QString DocumentSource::place() const
{
    const qsizetype at = label.indexOf(kDocumentSourceSeparator);
    return at < 0 ? label : label.left(at);
}

std::optional<QString> DocumentSource::account() const
{
    const qsizetype at = label.indexOf(kDocumentSourceSeparator);
    if (at < 0)
        return std::nullopt;
    return label.mid(at + kDocumentSourceSeparator.size());
}

std::optional<DocumentSource> DocumentSource::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("source"));
    DocumentSource source;
    source.id = reader.string(u"id");
    source.kind = reader.optString(u"kind").value_or(QStringLiteral("orlo"));
    source.label = reader.optString(u"label").value_or(QString());
    source.usable = reader.optBool(u"usable").value_or(false);
    source.reason = reader.optString(u"reason");
    return reader.finish(std::move(source), error);
}

std::optional<SourceTemplate> SourceTemplate::fromJson(const QJsonObject& json, bool mine, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("template"));
    SourceTemplate value;
    value.mine = mine;
    if (mine)
        value.connectionId = reader.optString(u"connectionId");
    value.id = reader.string(u"id");
    value.label = reader.optString(u"label").value_or(QString());
    value.kind = reader.optString(u"kind").value_or(QStringLiteral("sheet"));
    value.appliesTo = documentSourceTexts(reader, u"appliesTo").value_or(QStringList());
    if (!mine)
        value.headers = documentSourceTexts(reader, u"headers");
    return reader.finish(std::move(value), error);
}

std::optional<SourceCrumb> SourceCrumb::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("crumb"));
    SourceCrumb crumb;
    crumb.id = reader.string(u"id");
    crumb.name = reader.optString(u"name").value_or(QString());
    return reader.finish(std::move(crumb), error);
}

std::optional<SourceEntry> SourceEntry::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("entry"));
    SourceEntry entry;
    entry.id = reader.string(u"id");
    entry.name = reader.optString(u"name").value_or(QString());
    entry.isFolder = reader.optBool(u"isFolder").value_or(false);
    entry.kind = reader.optString(u"kind").value_or(QStringLiteral("file"));
    entry.mimeType = reader.optString(u"mimeType");
    entry.sizeBytes = documentSourceWhole(reader, u"sizeBytes");
    const QJsonValue modified = json.value(QLatin1String("modifiedAt"));
    if (modified.isString()) {
        const QDateTime date = QDateTime::fromString(modified.toString(), Qt::ISODateWithMs);
        if (date.isValid())
            entry.modifiedAt = date.toLocalTime();
    }
    entry.webViewLink = reader.optString(u"webViewLink");
    entry.parentId = reader.optString(u"parentId");
    entry.orlo = reader.optString(u"orlo");
    entry.reading = reader.optString(u"reading");
    entry.readingNote = reader.optString(u"readingNote");
    entry.templateId = reader.optString(u"template");
    entry.thumbnailUrl = reader.optString(u"thumbnailUrl");
    return reader.finish(std::move(entry), error);
}

std::optional<SourceFolderPage> SourceFolderPage::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("page"));
    SourceFolderPage page;
    page.filteredBy = reader.optString(u"filteredBy");
    page.orlo = reader.optString(u"orlo");
    page.breadcrumb = documentSourceObjects<SourceCrumb>(reader, u"breadcrumb", &SourceCrumb::fromJson);
    page.entries = documentSourceObjects<SourceEntry>(reader, u"entries", &SourceEntry::fromJson);
    page.nextCursor = reader.optString(u"nextCursor");
    return reader.finish(std::move(page), error);
}

std::optional<SourceOpen> SourceOpen::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("open"));
    SourceOpen open;
    open.url = reader.optString(u"url");
    open.format = reader.optString(u"format");
    open.name = reader.optString(u"name").value_or(QString());
    open.mimeType = reader.optString(u"mimeType");
    open.sizeBytes = documentSourceWhole(reader, u"sizeBytes");
    open.reason = reader.optString(u"reason");
    open.webViewLink = reader.optString(u"webViewLink");
    return reader.finish(std::move(open), error);
}

std::optional<MadeSourceFile> MadeSourceFile::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("made"));
    MadeSourceFile made;
    const QJsonValue entry = json.value(QLatin1String("entry"));
    if (entry.isObject()) {
        QString why;
        made.entry = SourceEntry::fromJson(entry.toObject(), &why);
        if (!made.entry)
            reader.fail(why);
    }
    made.moved = reader.optBool(u"moved").value_or(true);
    return reader.finish(std::move(made), error);
}
