// libFuzzer harness for the workbook reader: no crash, hang or sanitizer report on any archive bytes, and
// every sheet it gives stays within the cell and column bounds with rows of one length.
#include "services/artifact_panel/workbook_buffer_reader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const XlsxReadResult result = readXlsxWorkbook(input);
    if (result.error && !result.sheets.isEmpty())
        abort();
    for (const XlsxSheet& sheet : result.sheets) {
        if (sheet.rows.isEmpty())
            continue;
        const qsizetype width = sheet.rows.first().size();
        if (width > kMaxWorkbookSheetColumns || qint64(width) * sheet.rows.size() > kMaxWorkbookSheetCells)
            abort();
        for (const QStringList& row : sheet.rows) {
            if (row.size() != width)
                abort();
        }
    }
    return 0;
}
