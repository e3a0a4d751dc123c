// Small ZIP archives written by the tests themselves (stored, uncompressed entries), and workbooks made
// from them: the parts of a workbook are given as XML texts, so each test shows what the file holds.
//
//     const QByteArray xlsx = sheetArchives::workbook({ { "Q1", sheetArchives::sheetXml({ { "A1", "Name" } }) } });
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace sheetArchives {

using Entry = QPair<QString, QByteArray>;

// A ZIP archive holding the entries in order (a name may repeat).
QByteArray storedZip(const QList<Entry>& entries);

// `<worksheet><sheetData>` rows of inline-string cells, one `<row r=…>` per row number, in the given order.
QByteArray sheetXml(const QList<QPair<QString, QString>>& cells);

// A workbook whose sheets are "xl/worksheets/sheet<n>.xml", named in order; `extra` entries are appended.
QByteArray workbook(const QList<QPair<QString, QByteArray>>& sheets, const QList<Entry>& extra = {});

} // namespace sheetArchives
