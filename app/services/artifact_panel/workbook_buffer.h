// The buffer of a workbook (".xlsx") in the artifact panel: every readable worksheet as a grid of texts,
// read once when it is built (workbook_buffer_reader.h), and the sheet the viewer shows. It is never edited
// in the panel, so it is always clean, and saving writes back exactly the bytes it was opened from.
//
//     auto buffer = co_await XlsxBuffer::read(bytes);   // the archive is read on a worker thread
//     buffer->headersFor("Q1");                         // the sheet's first row
//     buffer->exportSheetAsCsv("Q1");                   // every row ended by CR LF
//
// `fromBytes` reads on the calling thread; the panel's builder uses `read`, so a large workbook never holds
// the interface thread. Both throw `ArtifactIOError` with the reader's message when the workbook cannot be
// read. `fingerprint` is the SHA-256 of the loaded bytes in lowercase hex.
//
// `registerSheetBuffers()` puts the CSV and workbook builders into `BufferRegistry` (start-up calls it).
// Views: widgets/artifact_formats/sheet/. Tests: tests/sheet_buffers/.
#pragma once

#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/workbook_buffer_reader.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class XlsxBuffer : public EditableArtifact {
    Q_OBJECT
public:
    static std::shared_ptr<XlsxBuffer> fromBytes(const QByteArray& bytes);
    static QCoro::Task<std::shared_ptr<XlsxBuffer>> read(QByteArray bytes);
    XlsxBuffer(QList<XlsxSheet> sheets, QByteArray originalBytes, QObject* parent = nullptr);
    ~XlsxBuffer() override;

    QString kind() const override { return QStringLiteral("xlsx"); }
    QString fingerprint() const override;
    QByteArray serialize() const override { return originalBytes().value_or(QByteArray()); }

    QStringList sheetNames() const;
    // The sheet, or null.
    const XlsxSheet* sheet(const QString& name) const;
    const std::optional<QString>& activeSheetName() const { return activeSheetName_; }
    // Notifies only when the name changes; it need not name a sheet.
    void setActiveSheetName(const QString& name);
    // The first row; empty without such a sheet or rows.
    QStringList headersFor(const QString& name) const;
    // The rows after the first.
    QList<QStringList> bodyFor(const QString& name) const;
    // Each row's cells quoted as needed, joined by "," and ended by CR LF; empty bytes without such a sheet.
    QByteArray exportSheetAsCsv(const QString& name) const;

private:
    QList<XlsxSheet> sheets_;
    std::optional<QString> activeSheetName_;
};

void registerSheetBuffers();
