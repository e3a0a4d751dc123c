#include "services/artifact_panel/markdown_buffer.h"

#include "models/document_text_controller.h"
#include "utils/json_indent.h"

#include <QCryptographicHash>
#include <QStringDecoder>

QString MarkdownBuffer::initialText(const QByteArray& bytes, bool prettyPrintJson)
{
    if (bytes.isEmpty())
        return {};
    // Malformed sequences become U+FFFD; a byte-order mark stays part of the text as it was loaded.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (prettyPrintJson && !text.trimmed().isEmpty()) {
        if (const std::optional<QString> indented = indentJsonText(text))
            return *indented;
    }
    return text;
}

std::shared_ptr<MarkdownBuffer> MarkdownBuffer::fromBytes(const QByteArray& bytes, bool prettyPrintJson,
                                                          std::optional<QString> sourceLanguage)
{
    return std::make_shared<MarkdownBuffer>(initialText(bytes, prettyPrintJson), bytes, prettyPrintJson,
                                            std::move(sourceLanguage));
}

MarkdownBuffer::MarkdownBuffer(QString text, QByteArray originalBytes, bool prettyPrintJson,
                               std::optional<QString> sourceLanguage, QObject* parent)
    : EditableArtifact(DocumentFormat::markdown, std::move(originalBytes), parent)
    , controller_(new DocumentTextController(text, this))
    , cleanText_(std::move(text))
    , prettyPrintJson_(prettyPrintJson)
    , sourceLanguage_(std::move(sourceLanguage))
{
    connect(controller_, &ChangeNotifier::changed, this, &MarkdownBuffer::onTextChanged);
}

MarkdownBuffer::~MarkdownBuffer() = default;

const QString& MarkdownBuffer::text() const
{
    return controller_->text();
}

QByteArray MarkdownBuffer::serialize() const
{
    return controller_->text().toUtf8();
}

QString MarkdownBuffer::fingerprint() const
{
    return QString::fromLatin1(QCryptographicHash::hash(serialize(), QCryptographicHash::Sha256).toHex());
}

void MarkdownBuffer::setText(const QString& text)
{
    controller_->setText(text);
}

void MarkdownBuffer::onTextChanged()
{
    const QString& text = controller_->text();
    if (text == lastSeenText_)
        return;
    lastSeenText_ = text;
    const bool differs = text != cleanText_;
    if (differs && !isDirty())
        markDirty();
    else if (!differs && isDirty())
        EditableArtifact::markClean();
    else
        changedNow();
}

void MarkdownBuffer::markClean(std::optional<QByteArray> newOriginalBytes)
{
    cleanText_ = controller_->text();
    EditableArtifact::markClean(std::move(newOriginalBytes));
}

void MarkdownBuffer::revertToClean()
{
    if (controller_->text() != cleanText_)
        controller_->setText(cleanText_);
}

void MarkdownBuffer::markManuscript(bool manuscript)
{
    if (manuscript_ == manuscript)
        return;
    manuscript_ = manuscript;
    changedNow();
}

void MarkdownBuffer::dispose()
{
    disconnect(controller_, nullptr, this, nullptr);
    controller_->dispose();
    EditableArtifact::dispose();
}
