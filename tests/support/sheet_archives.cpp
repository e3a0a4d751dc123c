#include "sheet_archives.h"

#include <QMap>
#include <QRegularExpression>

#include <array>

namespace {

quint32 sheetArchivesCrc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void sheetArchivesPut16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void sheetArchivesPut32(QByteArray& out, quint32 value)
{
    sheetArchivesPut16(out, value & 0xFFFF);
    sheetArchivesPut16(out, value >> 16);
}

QString sheetArchivesEscape(QString text)
{
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

} // namespace

QByteArray sheetArchives::storedZip(const QList<Entry>& entries)
{
    QByteArray out;
    QByteArray central;
    for (const Entry& entry : entries) {
        const QByteArray name = entry.first.toUtf8();
        const QByteArray& data = entry.second;
        const quint32 crc = sheetArchivesCrc32(data);
        const quint32 offset = quint32(out.size());
        sheetArchivesPut32(out, 0x04034b50);
        sheetArchivesPut16(out, 20);
        sheetArchivesPut16(out, 0x0800); // names in UTF-8
        sheetArchivesPut16(out, 0);      // stored
        sheetArchivesPut16(out, 0);
        sheetArchivesPut16(out, 0x21);
        sheetArchivesPut32(out, crc);
        sheetArchivesPut32(out, quint32(data.size()));
        sheetArchivesPut32(out, quint32(data.size()));
        sheetArchivesPut16(out, quint32(name.size()));
        sheetArchivesPut16(out, 0);
        out.append(name);
        out.append(data);

        sheetArchivesPut32(central, 0x02014b50);
        sheetArchivesPut16(central, 20);
        sheetArchivesPut16(central, 20);
        sheetArchivesPut16(central, 0x0800);
        sheetArchivesPut16(central, 0);
        sheetArchivesPut16(central, 0);
        sheetArchivesPut16(central, 0x21);
        sheetArchivesPut32(central, crc);
        sheetArchivesPut32(central, quint32(data.size()));
        sheetArchivesPut32(central, quint32(data.size()));
        sheetArchivesPut16(central, quint32(name.size()));
        sheetArchivesPut16(central, 0);
        sheetArchivesPut16(central, 0);
        sheetArchivesPut16(central, 0);
        sheetArchivesPut16(central, 0);
        sheetArchivesPut32(central, 0);
        sheetArchivesPut32(central, offset);
        central.append(name);
    }
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    sheetArchivesPut32(out, 0x06054b50);
    sheetArchivesPut16(out, 0);
    sheetArchivesPut16(out, 0);
    sheetArchivesPut16(out, quint32(entries.size()));
    sheetArchivesPut16(out, quint32(entries.size()));
    sheetArchivesPut32(out, quint32(central.size()));
    sheetArchivesPut32(out, centralOffset);
    sheetArchivesPut16(out, 0);
    return out;
}

QByteArray sheetArchives::sheetXml(const QList<QPair<QString, QString>>& cells)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    QList<QString> rowOrder;
    QMap<QString, QString> rows;
    for (const auto& [reference, value] : cells) {
        const QString row = digits.match(reference).captured(0);
        if (!rows.contains(row))
            rowOrder.append(row);
        rows[row] += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(reference, sheetArchivesEscape(value));
    }
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    for (const QString& row : rowOrder)
        xml += QStringLiteral("<row r=\"%1\">%2</row>").arg(row, rows.value(row));
    xml += QStringLiteral("</sheetData></worksheet>");
    return xml.toUtf8();
}

QByteArray sheetArchives::workbook(const QList<QPair<QString, QByteArray>>& sheets, const QList<Entry>& extra)
{
    QString book = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>");
    QString rels = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QList<Entry> entries;
    for (int i = 0; i < sheets.size(); ++i) {
        const int n = i + 1;
        book += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(sheetArchivesEscape(sheets[i].first)).arg(n);
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/worksheet\" Target=\"worksheets/sheet%1.xml\"/>").arg(n);
        entries.append({ QStringLiteral("xl/worksheets/sheet%1.xml").arg(n), sheets[i].second });
    }
    book += QStringLiteral("</sheets></workbook>");
    rels += QStringLiteral("</Relationships>");
    entries.prepend({ QStringLiteral("xl/_rels/workbook.xml.rels"), rels.toUtf8() });
    entries.prepend({ QStringLiteral("xl/workbook.xml"), book.toUtf8() });
    entries.append(extra);
    return storedZip(entries);
}
