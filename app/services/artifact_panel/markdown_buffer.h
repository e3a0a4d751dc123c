// The editable buffer of a text document: markdown, plain text, or a source-text file (JSON, YAML, a log).
//
// The live text is held by the buffer's own `DocumentTextController`, created once with the loaded text and
// disposed with the buffer; the markdown editor binds to it, so every keystroke edits the buffer. The buffer
// listens to it: every change of the text notifies exactly once, and the buffer is dirty exactly while the
// live text differs from `cleanText` (the text as loaded or as last saved), so typing a character and deleting
// it again leaves the buffer clean. A pure cursor move changes nothing and notifies nobody.
//
//     auto buffer = MarkdownBuffer::fromBytes(bytes, /*prettyPrintJson*/ true, QStringLiteral("json"));
//     buffer->setText(buffer->text() + "\n");   // dirty, one notification
//     buffer->serialize();                      // the UTF-8 of the live text
//
// Loading: bytes are decoded as UTF-8 with malformed sequences replaced (never an error); with
// `prettyPrintJson` a text that is one JSON value is shown indented by two spaces (`indentJsonText`, keys and
// numbers as written), any other text exactly as loaded. `sourceLanguage` ("json", "yaml", "log") makes the
// reading view show the text as code.
//
// `fingerprint` is the SHA-256 of `serialize()` as 64 lowercase hex digits. `markClean` first takes the live
// text as the clean text; `revertToClean` puts the clean text back into the controller. `markManuscript`
// notifies only when the stamp changes.
//
// Tests: tests/text_outline/markdown_buffer_test.cpp.
#pragma once

#include "services/artifact_panel/editable_artifact.h"

#include <QString>

#include <memory>
#include <optional>

class DocumentTextController;

class MarkdownBuffer : public EditableArtifact {
    Q_OBJECT
public:
    static std::shared_ptr<MarkdownBuffer> fromBytes(const QByteArray& bytes, bool prettyPrintJson = false,
                                                     std::optional<QString> sourceLanguage = std::nullopt);
    // The text shown for `bytes` (decoded, pretty-printed when asked and possible).
    static QString initialText(const QByteArray& bytes, bool prettyPrintJson);

    MarkdownBuffer(QString text, QByteArray originalBytes, bool prettyPrintJson, std::optional<QString> sourceLanguage,
                   QObject* parent = nullptr);
    ~MarkdownBuffer() override;

    QString kind() const override { return QStringLiteral("markdown"); }
    QString fingerprint() const override;
    QByteArray serialize() const override;

    // The live text (`rawMarkdown`), and putting a new text into the controller (as the editor does).
    const QString& text() const;
    const QString& rawMarkdown() const { return text(); }
    void setText(const QString& text);
    DocumentTextController* textController() const { return controller_; }

    const QString& cleanText() const { return cleanText_; }
    const QString& lastSavedText() const { return cleanText_; }
    // The live text becomes the clean text, then the base rule: new original bytes when given, clean, notify.
    void markClean(std::optional<QByteArray> newOriginalBytes = std::nullopt) override;
    void recordSaved(const QByteArray& savedBytes) { markClean(savedBytes); }
    // Drops unsaved edits: the clean text goes back into the controller. Nothing when the text is clean.
    void revertToClean();

    bool prettyPrintJson() const { return prettyPrintJson_; }
    const std::optional<QString>& sourceLanguage() const { return sourceLanguage_; }

    // The manuscript stamp; none until someone decided. Notifies when the value changes.
    std::optional<bool> isManuscript() const { return manuscript_; }
    void markManuscript(bool manuscript);

    void dispose() override;

private:
    void onTextChanged();

    DocumentTextController* controller_;
    QString cleanText_;
    QString lastSeenText_;
    bool prettyPrintJson_;
    std::optional<QString> sourceLanguage_;
    std::optional<bool> manuscript_;
};
