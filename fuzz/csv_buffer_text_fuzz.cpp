// libFuzzer harness for reading CSV text: no crash or sanitizer report on any bytes, and writing the rows
// read and reading them again gives the same rows (a file survives any number of saves unchanged), but for
// last rows of one empty field, which the written form cannot tell from no rows.
#include "services/artifact_panel/csv_buffer_text.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QList<QStringList> rows = csv_text::parseRows(csv_text::normalizedCsvText(input));
    const QByteArray written = csv_text::writeRows(rows);
    const QList<QStringList> again = csv_text::parseRows(csv_text::normalizedCsvText(written));
    // A lone CR inside a field becomes LF when read back; everything else is kept exactly.
    QList<QStringList> expected = rows;
    for (QStringList& row : expected) {
        for (QString& field : row)
            field.replace(u'\r', u'\n');
    }
    // A last row of one empty field is written as nothing after the last line end, so it reads back as no row.
    const auto dropEmptyTail = [](QList<QStringList>& list) {
        while (!list.isEmpty() && list.last() == QStringList { QString() })
            list.removeLast();
    };
    dropEmptyTail(expected);
    QList<QStringList> readBack = again;
    dropEmptyTail(readBack);
    if (readBack != expected)
        abort();
    return 0;
}
