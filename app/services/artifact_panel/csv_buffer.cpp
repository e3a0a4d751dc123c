#include "services/artifact_panel/csv_buffer.h"

#include "services/artifact_panel/csv_buffer_text.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>

namespace {

QString csvBufferMarkdownCell(QString text)
{
    text.replace(QStringLiteral("|"), QStringLiteral("\\|"));
    text.replace(u'\n', u' ');
    return text;
}

QString csvBufferMarkdownLine(const QStringList& cells)
{
    QStringList escaped;
    escaped.reserve(cells.size());
    for (const QString& cell : cells)
        escaped.append(csvBufferMarkdownCell(cell));
    return QStringLiteral("| ") + escaped.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}

} // namespace

std::shared_ptr<CsvBuffer> CsvBuffer::fromBytes(const QByteArray& bytes)
{
    QList<QStringList> rows = csv_text::parseRows(csv_text::normalizedCsvText(bytes));
    QStringList headers;
    if (rows.isEmpty()) {
        headers.append(QStringLiteral("column_1"));
    } else {
        headers = rows.takeFirst();
        // A row longer than the header line would lose its last cells at the next save: give them columns.
        qsizetype widest = headers.size();
        for (const QStringList& row : std::as_const(rows))
            widest = std::max(widest, row.size());
        while (headers.size() < widest)
            headers.append(QString());
    }
    return std::make_shared<CsvBuffer>(std::move(headers), rows, bytes);
}

CsvBuffer::CsvBuffer(QStringList headers, const QList<QStringList>& rows, QByteArray originalBytes, QObject* parent)
    : EditableArtifact(DocumentFormat::csv, std::move(originalBytes), parent)
    , headers_(std::move(headers))
{
    if (headers_.isEmpty())
        headers_.append(QStringLiteral("column_1"));
    rows_.reserve(rows.size());
    for (const QStringList& cells : rows) {
        CsvRow row { nextRowId_++, cells };
        if (row.cells.size() > headers_.size())
            row.cells.resize(headers_.size());
        while (row.cells.size() < headers_.size())
            row.cells.append(QString());
        rows_.append(std::move(row));
    }
    reindex();
}

CsvBuffer::~CsvBuffer() = default;

QString CsvBuffer::fingerprint() const
{
    return QString::fromLatin1(QCryptographicHash::hash(serialize(), QCryptographicHash::Sha256).toHex());
}

QByteArray CsvBuffer::serialize() const
{
    // One allocation for the text: the cells, their separators and a little room for quotes.
    qsizetype size = 0;
    for (const QString& header : headers_)
        size += header.size() + 1;
    for (const CsvRow& row : rows_) {
        size += 2;
        for (const QString& cell : row.cells)
            size += cell.size() + 1;
    }
    QString out;
    out.reserve(size + size / 8 + 16);
    csv_text::appendRow(out, headers_);
    for (const CsvRow& row : rows_) {
        out.append(QStringLiteral("\r\n"));
        csv_text::appendRow(out, row.cells);
    }
    return out.toUtf8();
}

std::optional<QByteArray> CsvBuffer::serializeAs(DocumentFormat format) const
{
    if (format == DocumentFormat::markdown)
        return toMarkdownTable().toUtf8();
    return std::nullopt;
}

const CsvRow* CsvBuffer::rowById(int id) const
{
    const int index = indexOfRowId(id);
    return index < 0 ? nullptr : &rows_[index];
}

void CsvBuffer::reindex()
{
    rowIndexById_.clear();
    rowIndexById_.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i)
        rowIndexById_.insert(rows_[i].id, i);
}

void CsvBuffer::setCellById(int id, int column, const QString& text)
{
    const int index = indexOfRowId(id);
    if (index < 0 || column < 0 || column >= columnCount())
        return;
    QStringList& cells = rows_[index].cells;
    while (cells.size() <= column)
        cells.append(QString());
    if (cells[column] == text)
        return;
    cells[column] = text;
    markDirty();
}

CsvRow CsvBuffer::insertRow(int position, const std::optional<QStringList>& values)
{
    CsvRow row { nextRowId_++, QStringList() };
    row.cells.reserve(headers_.size());
    for (int i = 0; i < headers_.size(); ++i)
        row.cells.append(values && i < values->size() ? values->at(i) : QString());
    const int at = std::clamp(position, 0, rowCount());
    rows_.insert(at, row);
    reindex();
    markDirty();
    return row;
}

std::optional<CsvRow> CsvBuffer::duplicateRow(int id)
{
    const int index = indexOfRowId(id);
    if (index < 0)
        return std::nullopt;
    CsvRow copy { nextRowId_++, rows_[index].cells };
    rows_.insert(index + 1, copy);
    reindex();
    markDirty();
    return copy;
}

void CsvBuffer::deleteRowById(int id)
{
    const int index = indexOfRowId(id);
    if (index < 0)
        return;
    rows_.removeAt(index);
    reindex();
    markDirty();
}

void CsvBuffer::reorderRowsByIds(const QList<int>& ids)
{
    if (ids.size() != rows_.size())
        return;
    QSet<int> seen;
    seen.reserve(ids.size());
    for (const int id : ids) {
        if (indexOfRowId(id) < 0 || seen.contains(id))
            return;
        seen.insert(id);
    }
    QList<CsvRow> reordered;
    reordered.reserve(rows_.size());
    for (const int id : ids)
        reordered.append(std::move(rows_[indexOfRowId(id)]));
    rows_ = std::move(reordered);
    reindex();
    markDirty();
}

void CsvBuffer::insertColumn(int position, const QString& name, const std::optional<QStringList>& values)
{
    const int at = std::clamp(position, 0, columnCount());
    headers_.insert(at, name);
    for (int i = 0; i < rows_.size(); ++i) {
        QStringList& cells = rows_[i].cells;
        const QString value = values && i < values->size() ? values->at(i) : QString();
        cells.insert(std::min<qsizetype>(at, cells.size()), value);
    }
    markDirty();
}

void CsvBuffer::deleteColumn(int column)
{
    if (columnCount() <= 1 || column < 0 || column >= columnCount())
        return;
    headers_.removeAt(column);
    for (CsvRow& row : rows_) {
        if (column < row.cells.size())
            row.cells.removeAt(column);
    }
    markDirty();
}

void CsvBuffer::renameColumn(int column, const QString& name)
{
    if (column < 0 || column >= columnCount() || headers_[column] == name)
        return;
    headers_[column] = name;
    markDirty();
}

void CsvBuffer::reorderColumns(const QList<int>& order)
{
    if (order.size() != headers_.size())
        return;
    QSet<int> seen;
    for (const int index : order) {
        if (index < 0 || index >= columnCount() || seen.contains(index))
            return;
        seen.insert(index);
    }
    QStringList headers;
    for (const int index : order)
        headers.append(headers_[index]);
    headers_ = std::move(headers);
    for (CsvRow& row : rows_) {
        QStringList cells;
        cells.reserve(order.size());
        for (const int index : order)
            cells.append(index < row.cells.size() ? row.cells[index] : QString());
        row.cells = std::move(cells);
    }
    markDirty();
}

QStringList CsvBuffer::columnCells(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    QStringList cells;
    cells.reserve(rows_.size());
    for (const CsvRow& row : rows_)
        cells.append(column < row.cells.size() ? row.cells[column] : QString());
    return cells;
}

QString CsvBuffer::toMarkdownTable() const
{
    QString out = csvBufferMarkdownLine(headers_);
    out.append(u'\n');
    QStringList separators;
    for (int i = 0; i < headers_.size(); ++i)
        separators.append(QStringLiteral("---"));
    out.append(QStringLiteral("| ") + separators.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
    for (const CsvRow& row : rows_) {
        out.append(u'\n');
        out.append(csvBufferMarkdownLine(row.cells));
    }
    out.append(u'\n');
    return out;
}
