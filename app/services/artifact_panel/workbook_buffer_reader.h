// Reads the worksheets of an Office Open XML workbook (".xlsx") into grids of texts. Pure and thread-safe:
// the workbook buffer runs it on a worker thread.
//
// The archive's entries are indexed by full name (a later entry of a name replaces an earlier one). Sheets
// come from "xl/workbook.xml" (every element "sheet" with "name" and "r:id", else "id"), their parts from
// "xl/_rels/workbook.xml.rels" (Id to Target; "/x" is "x", any other target is under "xl/"), shared strings
// from "xl/sharedStrings.xml". Element and attribute names match exactly as written, prefix included. A
// sheet without a target or part is skipped; a repeated sheet name replaces the earlier grid in its place.
//
// One sheet: its first "sheetData"; each "row" with a readable "r" of at least 1; each "c" with a reference
// whose letters give the column. Values: inline strings, shared strings by index, booleans as "TRUE" and
// "FALSE", anything else as stored (no number formats, dates as serial numbers, formulas by their stored
// result). The grid is dense from A1 to the last row with a value and the widest referenced column.
//
// Bounds: an entry's unzipped bytes are counted while they are read (the archive's declared sizes are not
// trusted) and all entries together may not pass `kMaxWorkbookUnzippedBytes`; a sheet's grid holds at most
// `kMaxWorkbookSheetColumns` columns and `kMaxWorkbookSheetCells` cells, the first columns and rows kept
// (`XlsxSheet::truncated` says so).
//
// Failures (`XlsxReadResult::error`): bytes that are no readable ZIP archive, a workbook, relationships,
// shared strings or referenced sheet part that is not strict UTF-8 or not well-formed XML, and a workbook
// past the byte bound.
//
// Tests: tests/sheet_buffers/workbook_buffer_test.cpp.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline constexpr qint64 kMaxWorkbookUnzippedBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxWorkbookSheetCells = 1'000'000;
inline constexpr int kMaxWorkbookSheetColumns = 1'000;

struct XlsxSheet {
    QString name;
    // Rows of texts, all of one length.
    QList<QStringList> rows;
    // The sheet reaches past the bounds; `rows` holds its first columns and rows.
    bool truncated = false;
};

struct XlsxReadResult {
    QList<XlsxSheet> sheets;
    // Set when the workbook cannot be read; `sheets` is then empty.
    std::optional<QString> error;
};

XlsxReadResult readXlsxWorkbook(const QByteArray& bytes);

// "A1" gives 0, "Z9" 25, "AA3" 26; a reference that does not start with a letter gives -1. Columns past
// the bounds of a sheet give a value above them (never an overflow).
qint64 xlsxColumnRefToIndex(const QString& reference);
