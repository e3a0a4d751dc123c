#include "services/artifact_panel/workbook_buffer.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/buffer_registry.h"
#include "services/artifact_panel/csv_buffer.h"
#include "services/artifact_panel/csv_buffer_text.h"

#include "toolkit/log_categories.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>


namespace {

[[noreturn]] void workbookBufferFail(const QString& message)
{
    qCDebug(lcArtifacts).noquote() << QStringLiteral("[XlsxBuffer] reading the workbook failed: ") + message;
    throw ArtifactIOError(message);
}

} // namespace

std::shared_ptr<XlsxBuffer> XlsxBuffer::fromBytes(const QByteArray& bytes)
{
    XlsxReadResult result = readXlsxWorkbook(bytes);
    if (result.error)
        workbookBufferFail(*result.error);
    return std::make_shared<XlsxBuffer>(std::move(result.sheets), bytes);
}

QCoro::Task<std::shared_ptr<XlsxBuffer>> XlsxBuffer::read(QByteArray bytes)
{
    XlsxReadResult result = co_await QtConcurrent::run(&readXlsxWorkbook, bytes);
    if (result.error)
        workbookBufferFail(*result.error);
    co_return std::make_shared<XlsxBuffer>(std::move(result.sheets), std::move(bytes));
}

XlsxBuffer::XlsxBuffer(QList<XlsxSheet> sheets, QByteArray originalBytes, QObject* parent)
    : EditableArtifact(DocumentFormat::xlsx, std::move(originalBytes), parent)
    , sheets_(std::move(sheets))
{
    if (!sheets_.isEmpty())
        activeSheetName_ = sheets_.first().name;
}

XlsxBuffer::~XlsxBuffer() = default;

QString XlsxBuffer::fingerprint() const
{
    return QString::fromLatin1(QCryptographicHash::hash(serialize(), QCryptographicHash::Sha256).toHex());
}

QStringList XlsxBuffer::sheetNames() const
{
    QStringList names;
    for (const XlsxSheet& sheet : sheets_)
        names.append(sheet.name);
    return names;
}

const XlsxSheet* XlsxBuffer::sheet(const QString& name) const
{
    for (const XlsxSheet& sheet : sheets_) {
        if (sheet.name == name)
            return &sheet;
    }
    return nullptr;
}

void XlsxBuffer::setActiveSheetName(const QString& name)
{
    if (activeSheetName_ == name)
        return;
    activeSheetName_ = name;
    changedNow();
}

QStringList XlsxBuffer::headersFor(const QString& name) const
{
    const XlsxSheet* found = sheet(name);
    return found && !found->rows.isEmpty() ? found->rows.first() : QStringList();
}

QList<QStringList> XlsxBuffer::bodyFor(const QString& name) const
{
    const XlsxSheet* found = sheet(name);
    return found && found->rows.size() > 1 ? found->rows.mid(1) : QList<QStringList>();
}

QByteArray XlsxBuffer::exportSheetAsCsv(const QString& name) const
{
    const XlsxSheet* found = sheet(name);
    if (!found)
        return {};
    QString out;
    for (const QStringList& row : found->rows) {
        csv_text::appendRow(out, row);
        out.append(QStringLiteral("\r\n"));
    }
    return out.toUtf8();
}

void registerSheetBuffers()
{
    BufferRegistry::registerBuilder(DocumentFormat::csv, [](const QByteArray& bytes, const BufferOptions&) {
        return std::static_pointer_cast<EditableArtifact>(CsvBuffer::fromBytes(bytes));
    });
    BufferRegistry::registerBuilder(DocumentFormat::xlsx, [](const QByteArray& bytes, const BufferOptions&) {
        return std::static_pointer_cast<EditableArtifact>(XlsxBuffer::fromBytes(bytes));
    });
    BufferRegistry::registerAsyncBuilder(DocumentFormat::xlsx,
                                         [](QByteArray bytes, BufferOptions) -> QCoro::Task<std::shared_ptr<EditableArtifact>> {
                                             std::shared_ptr<XlsxBuffer> buffer = co_await XlsxBuffer::read(std::move(bytes));
                                             co_return std::static_pointer_cast<EditableArtifact>(std::move(buffer));
                                         });
}
