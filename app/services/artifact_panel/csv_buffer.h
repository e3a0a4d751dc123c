// The editable buffer of a CSV document: a header row and data rows of text cells (numbers are never read
// as numbers). Every data row has an id that survives reordering and insertion and is never reused by the
// same buffer; a new buffer counts ids from 0 again in file order.
//
//     auto buffer = CsvBuffer::fromBytes("name,qty\r\nnuts,\"1,5\"");
//     buffer->setCellById(buffer->rows()[0].id, 1, "2");   // dirty, notifies once
//     buffer->serialize();                                  // "name,qty\r\nnuts,2"
//
// Loading (csv_buffer_text.h) never fails. The header row is the first row (the single header "column_1" for
// an empty file), widened with empty names to the widest row of the file so that no cell of a ragged row
// is lost at the next save; the other rows are filled with empty cells up to the header count.
//
// Every operation that passes its checks marks the buffer dirty once after the change (`setCellById` and
// `renameColumn` only when the text really changes; the reorders even when the order stays); a refused one
// changes nothing. The last column can never be deleted. `serialize` writes CR LF between rows, quotes a
// field only when it must and ends without a line end; `serializeAs(markdown)` gives `toMarkdownTable`.
// `fingerprint` is the SHA-256 of `serialize` in lowercase hex.
//
// Views: the spreadsheet editor (widgets/artifact_formats/sheet/csv_grid.h). Tests: tests/sheet_buffers/.
#pragma once

#include "services/artifact_panel/editable_artifact.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

struct CsvRow {
    int id = 0;
    QStringList cells;
};

class CsvBuffer : public EditableArtifact {
    Q_OBJECT
public:
    static std::shared_ptr<CsvBuffer> fromBytes(const QByteArray& bytes);
    CsvBuffer(QStringList headers, const QList<QStringList>& rows, QByteArray originalBytes, QObject* parent = nullptr);
    ~CsvBuffer() override;

    QString kind() const override { return QStringLiteral("csv"); }
    QString fingerprint() const override;
    QByteArray serialize() const override;
    std::optional<QByteArray> serializeAs(DocumentFormat format) const override;

    const QStringList& headers() const { return headers_; }
    const QList<CsvRow>& rows() const { return rows_; }
    int columnCount() const { return int(headers_.size()); }
    int rowCount() const { return int(rows_.size()); }
    int nextRowId() const { return nextRowId_; }
    // The row's position, or -1.
    int indexOfRowId(int id) const { return rowIndexById_.value(id, -1); }
    // The row with that id, or null.
    const CsvRow* rowById(int id) const;

    void setCellById(int id, int column, const QString& text);
    // At `position` clamped to 0..rowCount; `values` fill the first cells, extra values are ignored.
    CsvRow insertRow(int position, const std::optional<QStringList>& values = std::nullopt);
    // A copy directly below the row; none when no row has the id.
    std::optional<CsvRow> duplicateRow(int id);
    void deleteRowById(int id);
    // Refused unless the list names every row exactly once.
    void reorderRowsByIds(const QList<int>& ids);
    // At `position` clamped to 0..columnCount; row i gets values[i] when there is one, else an empty cell.
    void insertColumn(int position, const QString& name, const std::optional<QStringList>& values = std::nullopt);
    // Refused for the only column and for an index outside the columns.
    void deleteColumn(int column);
    // Stored as given (no trimming).
    void renameColumn(int column, const QString& name);
    // Refused unless `order` names every column index exactly once.
    void reorderColumns(const QList<int>& order);
    // The column's cells top to bottom (empty for an index outside the columns).
    QStringList columnCells(int column) const;

    QString toMarkdownTable() const;

private:
    void reindex();

    QStringList headers_;
    QList<CsvRow> rows_;
    int nextRowId_ = 0;
    QHash<int, int> rowIndexById_;
};
