#include "services/artifact_panel/workbook_buffer_reader.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QBuffer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kWorkbookReaderWorkbook = QStringLiteral("xl/workbook.xml");
const QString kWorkbookReaderRels = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kWorkbookReaderShared = QStringLiteral("xl/sharedStrings.xml");

// A reason the workbook cannot be shown; caught once at the top.
class WorkbookReaderFailure : public std::runtime_error {
public:
    explicit WorkbookReaderFailure(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    QString message_;
};

// The archive's entries by name (the last of a name wins) as their order in the archive, read in walks.
class WorkbookReaderArchive {
public:
    explicit WorkbookReaderArchive(const QByteArray& bytes)
        : bytes_(bytes)
        , zip_(&buffer_)
    {
        buffer_.setData(bytes_);
        if (!buffer_.open(QIODevice::ReadOnly) || !zip_.open(QuaZip::mdUnzip))
            throw WorkbookReaderFailure(QStringLiteral("The file is not a readable workbook archive."));
        int ordinal = 0;
        for (bool more = zip_.goToFirstFile(); more; more = zip_.goToNextFile())
            ordinals_.insert(zip_.getCurrentFileName(), ordinal++);
        if (zip_.getZipError() != UNZ_OK)
            throw WorkbookReaderFailure(QStringLiteral("The file is not a readable workbook archive."));
    }

    bool has(const QString& name) const { return ordinals_.contains(name); }

    // The unzipped bytes of the named entries that exist, in one walk over the archive.
    QHash<QString, QByteArray> read(const QStringList& names)
    {
        QHash<int, QString> wanted;
        for (const QString& name : names) {
            const auto found = ordinals_.constFind(name);
            if (found != ordinals_.constEnd())
                wanted.insert(*found, name);
        }
        QHash<QString, QByteArray> out;
        if (wanted.isEmpty())
            return out;
        int ordinal = 0;
        for (bool more = zip_.goToFirstFile(); more && out.size() < wanted.size(); more = zip_.goToNextFile(), ++ordinal) {
            const auto name = wanted.constFind(ordinal);
            if (name != wanted.constEnd())
                out.insert(*name, readCurrent());
        }
        return out;
    }

private:
    QByteArray readCurrent()
    {
        QuaZipFile file(&zip_);
        if (!file.open(QIODevice::ReadOnly))
            throw WorkbookReaderFailure(QStringLiteral("The file is not a readable workbook archive."));
        QByteArray data;
        char chunk[64 * 1024];
        while (true) {
            const qint64 got = file.read(chunk, sizeof chunk);
            if (got < 0)
                throw WorkbookReaderFailure(QStringLiteral("The file is not a readable workbook archive."));
            if (got == 0)
                break;
            unzipped_ += got;
            if (unzipped_ > kMaxWorkbookUnzippedBytes)
                throw WorkbookReaderFailure(QStringLiteral("The workbook is too large to show here."));
            data.append(chunk, got);
        }
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw WorkbookReaderFailure(QStringLiteral("The file is not a readable workbook archive."));
        return data;
    }

    QByteArray bytes_;
    QBuffer buffer_;
    QuaZip zip_;
    QHash<QString, int> ordinals_;
    qint64 unzipped_ = 0;
};

QString workbookReaderStrictUtf8(const QByteArray& bytes, const QString& part)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw WorkbookReaderFailure(QStringLiteral("The workbook part %1 is not valid UTF-8.").arg(part));
    return text;
}

// A reader that matches names exactly as written ("x:sheet" is not "sheet").
void workbookReaderStart(QXmlStreamReader& xml, const QString& text)
{
    xml.setNamespaceProcessing(false);
    xml.addData(text);
}

void workbookReaderCheck(const QXmlStreamReader& xml, const QString& part)
{
    if (xml.hasError())
        throw WorkbookReaderFailure(QStringLiteral("The workbook part %1 is not well-formed XML: %2").arg(part, xml.errorString()));
}

struct WorkbookReaderSheetRef {
    QString name;
    QString relId;
};

QList<WorkbookReaderSheetRef> workbookReaderSheetRefs(const QString& text)
{
    QList<WorkbookReaderSheetRef> refs;
    QXmlStreamReader xml;
    workbookReaderStart(xml, text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.qualifiedName() != QLatin1String("sheet"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QStringLiteral("name")).toString();
        QString relId = attributes.value(QStringLiteral("r:id")).toString();
        if (!attributes.hasAttribute(QStringLiteral("r:id")))
            relId = attributes.value(QStringLiteral("id")).toString();
        if (!name.isEmpty() && !relId.isEmpty())
            refs.append({ name, relId });
    }
    workbookReaderCheck(xml, kWorkbookReaderWorkbook);
    return refs;
}

QHash<QString, QString> workbookReaderRels(const QString& text)
{
    QHash<QString, QString> targets;
    QXmlStreamReader xml;
    workbookReaderStart(xml, text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.qualifiedName() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.hasAttribute(QStringLiteral("Id")) && attributes.hasAttribute(QStringLiteral("Target")))
            targets.insert(attributes.value(QStringLiteral("Id")).toString(), attributes.value(QStringLiteral("Target")).toString());
    }
    workbookReaderCheck(xml, kWorkbookReaderRels);
    return targets;
}

QStringList workbookReaderSharedStrings(const QString& text)
{
    QStringList strings;
    QXmlStreamReader xml;
    workbookReaderStart(xml, text);
    int depth = 0;
    int itemDepth = -1;
    int textDepth = -1;
    QString item;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (itemDepth < 0 && xml.qualifiedName() == QLatin1String("si")) {
                itemDepth = depth;
                item.clear();
            } else if (itemDepth > 0 && textDepth < 0 && xml.qualifiedName() == QLatin1String("t")) {
                textDepth = depth;
            }
            break;
        case QXmlStreamReader::Characters:
            if (textDepth > 0)
                item.append(xml.text());
            break;
        case QXmlStreamReader::EndElement:
            if (depth == textDepth)
                textDepth = -1;
            if (depth == itemDepth) {
                itemDepth = -1;
                strings.append(item);
            }
            --depth;
            break;
        default:
            break;
        }
    }
    workbookReaderCheck(xml, kWorkbookReaderShared);
    return strings;
}

XlsxSheet workbookReaderSheet(const QString& name, const QString& text, const QStringList& shared, const QString& part)
{
    // Stored values by row, each row's values by column (a later value of a place wins).
    QMap<int, QMap<qint64, QString>> values;
    qint64 widest = -1;

    QXmlStreamReader xml;
    workbookReaderStart(xml, text);
    int depth = 0;
    int dataDepth = -1;
    bool dataSeen = false;
    int rowDepth = -1;
    int rowIndex = -1;
    QMap<qint64, QString> rowValues;
    int cellDepth = -1;
    qint64 cellColumn = -1;
    QString cellType;
    bool valueSeen = false;
    bool inlineSeen = false;
    int valueDepth = -1;
    int inlineDepth = -1;
    int inlineTextDepth = -1;
    QString valueText;
    QString inlineText;

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView element = xml.qualifiedName();
            if (!dataSeen && element == QLatin1String("sheetData")) {
                dataSeen = true;
                dataDepth = depth;
            } else if (dataDepth > 0 && depth == dataDepth + 1 && element == QLatin1String("row")) {
                rowDepth = depth;
                rowValues.clear();
                const QXmlStreamAttributes attributes = xml.attributes();
                rowIndex = -1;
                if (attributes.hasAttribute(QStringLiteral("r"))) {
                    bool ok = false;
                    const int number = attributes.value(QStringLiteral("r")).toInt(&ok);
                    rowIndex = ok && number >= 1 ? number - 1 : -1;
                }
            } else if (rowDepth > 0 && depth == rowDepth + 1 && element == QLatin1String("c")) {
                cellDepth = depth;
                const QXmlStreamAttributes attributes = xml.attributes();
                cellColumn = attributes.hasAttribute(QStringLiteral("r"))
                    ? xlsxColumnRefToIndex(attributes.value(QStringLiteral("r")).toString())
                    : -1;
                cellType = attributes.value(QStringLiteral("t")).toString();
                valueSeen = inlineSeen = false;
                valueText.clear();
                inlineText.clear();
            } else if (cellDepth > 0 && depth == cellDepth + 1 && element == QLatin1String("v") && !valueSeen) {
                valueSeen = true;
                valueDepth = depth;
            } else if (cellDepth > 0 && depth == cellDepth + 1 && element == QLatin1String("is") && !inlineSeen) {
                inlineSeen = true;
                inlineDepth = depth;
            } else if (inlineDepth > 0 && inlineTextDepth < 0 && element == QLatin1String("t")) {
                inlineTextDepth = depth;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (valueDepth > 0)
                valueText.append(xml.text());
            else if (inlineTextDepth > 0)
                inlineText.append(xml.text());
            break;
        case QXmlStreamReader::EndElement:
            if (depth == inlineTextDepth)
                inlineTextDepth = -1;
            if (depth == inlineDepth)
                inlineDepth = -1;
            if (depth == valueDepth)
                valueDepth = -1;
            if (depth == cellDepth) {
                cellDepth = -1;
                if (rowIndex >= 0 && cellColumn >= 0) {
                    widest = std::max(widest, cellColumn);
                    QString value;
                    if (cellType == QLatin1String("inlineStr")) {
                        value = inlineSeen ? inlineText : QString();
                    } else if (valueSeen) {
                        if (cellType == QLatin1String("s")) {
                            bool ok = false;
                            const int index = valueText.toInt(&ok);
                            value = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
                        } else if (cellType == QLatin1String("b")) {
                            value = valueText == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                        } else {
                            value = valueText;
                        }
                    }
                    if (!value.isEmpty())
                        rowValues.insert(cellColumn, value);
                }
            }
            if (depth == rowDepth) {
                rowDepth = -1;
                if (rowIndex >= 0 && !rowValues.isEmpty())
                    values.insert(rowIndex, rowValues);
            }
            if (depth == dataDepth)
                dataDepth = -1;
            --depth;
            break;
        default:
            break;
        }
    }
    workbookReaderCheck(xml, part);

    XlsxSheet sheet;
    sheet.name = name;
    if (values.isEmpty() || widest < 0)
        return sheet;
    const qint64 width = widest + 1;
    const qint64 height = qint64(values.lastKey()) + 1;
    const int columns = int(std::min<qint64>(width, kMaxWorkbookSheetColumns));
    const int rows = int(std::min<qint64>(height, kMaxWorkbookSheetCells / columns));
    sheet.truncated = columns < width || rows < height;
    sheet.rows.reserve(rows);
    QStringList blank;
    blank.resize(columns);
    for (int r = 0; r < rows; ++r)
        sheet.rows.append(blank);
    for (auto row = values.constBegin(); row != values.constEnd() && row.key() < rows; ++row) {
        QStringList& cells = sheet.rows[row.key()];
        for (auto cell = row->constBegin(); cell != row->constEnd() && cell.key() < columns; ++cell)
            cells[int(cell.key())] = cell.value();
    }
    return sheet;
}

QString workbookReaderResolve(const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

QList<XlsxSheet> workbookReaderRead(const QByteArray& bytes)
{
    WorkbookReaderArchive archive(bytes);
    const QHash<QString, QByteArray> parts = archive.read({ kWorkbookReaderWorkbook, kWorkbookReaderRels, kWorkbookReaderShared });

    QList<WorkbookReaderSheetRef> refs;
    if (parts.contains(kWorkbookReaderWorkbook))
        refs = workbookReaderSheetRefs(workbookReaderStrictUtf8(parts.value(kWorkbookReaderWorkbook), kWorkbookReaderWorkbook));
    QHash<QString, QString> rels;
    if (parts.contains(kWorkbookReaderRels))
        rels = workbookReaderRels(workbookReaderStrictUtf8(parts.value(kWorkbookReaderRels), kWorkbookReaderRels));
    QStringList shared;
    if (parts.contains(kWorkbookReaderShared))
        shared = workbookReaderSharedStrings(workbookReaderStrictUtf8(parts.value(kWorkbookReaderShared), kWorkbookReaderShared));

    QList<QPair<QString, QString>> sheetParts; // name, part path
    QStringList paths;
    for (const WorkbookReaderSheetRef& ref : std::as_const(refs)) {
        const auto target = rels.constFind(ref.relId);
        if (target == rels.constEnd())
            continue;
        const QString path = workbookReaderResolve(*target);
        if (!archive.has(path))
            continue;
        sheetParts.append({ ref.name, path });
        if (!paths.contains(path))
            paths.append(path);
    }
    const QHash<QString, QByteArray> sheetBytes = archive.read(paths);

    QList<XlsxSheet> sheets;
    QHash<QString, int> placeByName;
    for (const auto& [name, path] : std::as_const(sheetParts)) {
        XlsxSheet sheet = workbookReaderSheet(name, workbookReaderStrictUtf8(sheetBytes.value(path), path),
                                              shared, path);
        const auto place = placeByName.constFind(name);
        if (place != placeByName.constEnd()) {
            sheets[*place] = std::move(sheet);
        } else {
            placeByName.insert(name, int(sheets.size()));
            sheets.append(std::move(sheet));
        }
    }
    return sheets;
}

} // namespace

qint64 xlsxColumnRefToIndex(const QString& reference)
{
    // Past this every column is beyond any bound; stop counting there instead of overflowing.
    constexpr qint64 kCeiling = qint64(1) << 40;
    qint64 index = 0;
    bool any = false;
    for (const QChar c : reference) {
        const char16_t u = c.unicode();
        int letter = 0;
        if (u >= u'A' && u <= u'Z')
            letter = u - u'A' + 1;
        else if (u >= u'a' && u <= u'z')
            letter = u - u'a' + 1;
        else
            break;
        any = true;
        index = std::min(kCeiling, index * 26 + letter);
    }
    return any ? index - 1 : -1;
}

XlsxReadResult readXlsxWorkbook(const QByteArray& bytes)
{
    XlsxReadResult result;
    try {
        result.sheets = workbookReaderRead(bytes);
    } catch (const WorkbookReaderFailure& failure) {
        result.error = failure.message_;
    }
    return result;
}
