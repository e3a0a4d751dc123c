// The text form of CSV documents, without any buffer: reading rows of fields from text and writing them back.
//
// Reading is lenient and never fails: fields are separated by ","; a field that begins with a double quote
// is quoted ("," and line ends inside are text, "" stands for one quote, characters after the closing
// quote up to the next separator are kept); a quote elsewhere is ordinary text; an unclosed quoted field
// runs to the end. Every LF outside quotes ends a row, an empty line is a row of one empty field, and a
// final line end adds no row. Callers hand in text whose line ends are already LF (`normalizedCsvText`).
//
// Writing quotes a field only when it holds ",", a double quote, CR or LF (inner quotes doubled), joins
// fields with "," and rows with CR LF, and ends the last row without a line end.
//
// Tests: tests/sheet_buffers/csv_buffer_test.cpp; speed: bench/csv_buffer_bench.cpp.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace csv_text {

// UTF-8 with malformed sequences replaced, then CR LF and lone CR turned into LF.
QString normalizedCsvText(const QByteArray& bytes);
// Rows of fields, in file order (see the header comment).
QList<QStringList> parseRows(const QString& text);
// One field as written: bare, or quoted when it must be.
QString quoteField(const QString& field);
// Appends one row (its fields quoted as needed and joined by ",") to `out`.
void appendRow(QString& out, const QStringList& fields);
// The rows as CSV bytes in UTF-8 without a byte-order mark.
QByteArray writeRows(const QList<QStringList>& rows);

} // namespace csv_text
