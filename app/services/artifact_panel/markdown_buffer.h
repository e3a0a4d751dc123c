// The editable buffer of a markdown (or plain text, or source) document. It holds the current text, the text
// last saved, whether JSON is shown pretty-printed and the source language (for code files), and the
// manuscript stamp. Edits through `setText` notify and mark the buffer dirty while the text differs from the
// last saved one.
//
//     auto buffer = MarkdownBuffer::fromBytes(bytes);
//     buffer->setText(buffer->text() + "\nmore");   // dirty, notifies
//     buffer->serialize();                          // the UTF-8 of the current text
//
// `fingerprint` is "markdown:" followed by the first 16 hex digits of the SHA-256 of the current text, read
// at the moment of use.
#pragma once

#include "services/artifact_panel/editable_artifact.h"

#include <QString>

#include <memory>
#include <optional>

class MarkdownBuffer : public EditableArtifact {
    Q_OBJECT
public:
    // With `prettyPrintJson`, bytes that are a JSON document are shown indented; other bytes as they are.
    static std::shared_ptr<MarkdownBuffer> fromBytes(const QByteArray& bytes, bool prettyPrintJson = false,
                                                     std::optional<QString> sourceLanguage = std::nullopt);
    MarkdownBuffer(QString text, QByteArray originalBytes, bool prettyPrintJson, std::optional<QString> sourceLanguage,
                   QObject* parent = nullptr);
    ~MarkdownBuffer() override;

    QString kind() const override { return QStringLiteral("markdown"); }
    QString fingerprint() const override;
    QByteArray serialize() const override { return text_.toUtf8(); }

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const QString& lastSavedText() const { return lastSavedText_; }
    // The current text becomes the last saved one and the buffer clean with `savedBytes` as original bytes.
    void recordSaved(const QByteArray& savedBytes);
    // Drops unsaved edits: the text returns to the last saved one.
    void revertToClean();

    bool prettyPrintJson() const { return prettyPrintJson_; }
    const std::optional<QString>& sourceLanguage() const { return sourceLanguage_; }

    // The manuscript stamp; none until known. Notifies when the value changes.
    std::optional<bool> isManuscript() const { return manuscript_; }
    void markManuscript(bool manuscript);

private:
    QString text_;
    QString lastSavedText_;
    bool prettyPrintJson_;
    std::optional<QString> sourceLanguage_;
    std::optional<bool> manuscript_;
};
