// What fills the artifact panel under its header and banners:
// - `PanelLoadingPlaceholder`: an 18 px spinner over "Loading <label>…" in small secondary text, centred;
// - `PanelErrorPlaceholder`: a 24 px warning glyph over the message, centred, 24 px from the sides;
// - `PanelMarkdownBody`: the markdown buffer's view. In `edit` mode a plain text editor whose edits go into
//   the buffer; in `preview` the rendered text through `previewFactory()` (by default the unified markdown view
//   as one scrolling document).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ArtifactViewModeController;
class MarkdownBuffer;
class QPlainTextEdit;
class QVBoxLayout;

class PanelLoadingPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit PanelLoadingPlaceholder(const QString& label, QWidget* parent = nullptr);
    QString text() const { return text_; }

private:
    QString text_;
};

class PanelErrorPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit PanelErrorPlaceholder(const QString& message, QWidget* parent = nullptr);
    QString message() const { return message_; }

private:
    QString message_;
};

class PanelMarkdownBody : public QWidget {
    Q_OBJECT
public:
    // The preview of a markdown text; given the text and the parent.
    using PreviewFactory = std::function<QWidget*(const QString& markdown, QWidget* parent)>;
    static PreviewFactory& previewFactory();

    PanelMarkdownBody(std::shared_ptr<MarkdownBuffer> buffer, ArtifactViewModeController* mode, QWidget* parent = nullptr);

    bool isEditing() const { return editor_ != nullptr; }
    QPlainTextEdit* editor() const { return editor_; }
    QWidget* preview() const { return preview_; }

private:
    void rebuild();

    std::shared_ptr<MarkdownBuffer> buffer_;
    QPointer<ArtifactViewModeController> mode_;
    QVBoxLayout* column_;
    QPlainTextEdit* editor_ = nullptr;
    QPointer<QWidget> preview_;
};
