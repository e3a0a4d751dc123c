#include "services/artifact_panel/markdown_buffer.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace {

QString markdownBufferInitialText(const QByteArray& bytes, bool prettyPrintJson)
{
    if (prettyPrintJson) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError && !document.isNull())
            return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    }
    return QString::fromUtf8(bytes);
}

} // namespace

std::shared_ptr<MarkdownBuffer> MarkdownBuffer::fromBytes(const QByteArray& bytes, bool prettyPrintJson,
                                                          std::optional<QString> sourceLanguage)
{
    return std::make_shared<MarkdownBuffer>(markdownBufferInitialText(bytes, prettyPrintJson), bytes, prettyPrintJson,
                                            std::move(sourceLanguage));
}

MarkdownBuffer::MarkdownBuffer(QString text, QByteArray originalBytes, bool prettyPrintJson,
                               std::optional<QString> sourceLanguage, QObject* parent)
    : EditableArtifact(DocumentFormat::markdown, std::move(originalBytes), parent)
    , text_(text)
    , lastSavedText_(std::move(text))
    , prettyPrintJson_(prettyPrintJson)
    , sourceLanguage_(std::move(sourceLanguage))
{
}

MarkdownBuffer::~MarkdownBuffer() = default;

QString MarkdownBuffer::fingerprint() const
{
    const QByteArray digest = QCryptographicHash::hash(text_.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("markdown:") + QString::fromLatin1(digest.left(16));
}

void MarkdownBuffer::setText(const QString& text)
{
    if (text == text_ || isDisposed())
        return;
    text_ = text;
    if (text_ == lastSavedText_) {
        if (isDirty()) {
            markClean();
            return;
        }
    } else if (!isDirty()) {
        markDirty();
        return;
    }
    changedNow();
}

void MarkdownBuffer::recordSaved(const QByteArray& savedBytes)
{
    lastSavedText_ = text_;
    markClean(savedBytes);
}

void MarkdownBuffer::revertToClean()
{
    if (text_ == lastSavedText_ && !isDirty())
        return;
    text_ = lastSavedText_;
    if (isDirty())
        markClean();
    else
        changedNow();
}

void MarkdownBuffer::markManuscript(bool manuscript)
{
    if (manuscript_ == manuscript)
        return;
    manuscript_ = manuscript;
    changedNow();
}
