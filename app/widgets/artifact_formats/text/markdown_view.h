// The two ways a markdown buffer shows on the paper sheet (document_sheet.h):
//
// - `MarkdownView`, the reading view: the buffer's text rendered (`UnifiedMarkdownWidget` in outline mode, the
//   digest type scale with paper styling, padding 56 / 48 / 56 / 64) in a `DocumentSheetScrollHost`, with the
//   reading line ("≈ 2 min read · 200 words", `ReadingTime`) pinned above it from 200 words on (the renderer's
//   top padding is then 0). A buffer with a source language shows the code view (`CodeNativeView`) instead. The
//   view reads the buffer when built and on `rebuild()`; it does not listen to the buffer itself. It uses the
//   contents controller it is given (never deleting it), else one of its own.
// - `MarkdownEditorView`, the editor: a plain-text field bound to the buffer's text controller
//   (`DocumentTextController`) in a `DocumentSheet`: monospace 16 px with line height 1.7, no frame, the hint
//   "Start typing Markdown…", growing with its text so that the sheet scrolls. Every keystroke edits the buffer;
//   a change of the controller from elsewhere (reverting, the contents rail moving the cursor) shows in the
//   field. A document with CR LF line ends keeps them when edited.
//
// Both take the outline inset and collapse flag of the contents rail (`outlineInset`, `collapsed`).
//
// Tests: tests/artifact_text/document_views_test.cpp.
#pragma once

#include "toolkit/value_notifier.h"

#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <memory>

class DocumentSheet;
class DocumentSheetScrollHost;
class MarkdownBuffer;
class MarkdownContentsController;
class CodeNativeView;
class UnifiedMarkdownWidget;
class QVBoxLayout;

// The monospace stack of document text at `pixelSize`.
QFont documentMonospaceFont(qreal pixelSize);

class MarkdownView : public QWidget {
    Q_OBJECT
public:
    MarkdownView(std::shared_ptr<MarkdownBuffer> buffer, MarkdownContentsController* contents = nullptr,
                 qreal outlineInset = 0, const ValueNotifier<bool>* collapsed = nullptr, QWidget* parent = nullptr);

    // Reads the buffer again (the parent calls it after the buffer changed).
    void rebuild();

    // What is shown: the host with the renderer, or the code view.
    DocumentSheetScrollHost* host() const;
    UnifiedMarkdownWidget* renderer() const;
    CodeNativeView* codeView() const;
    MarkdownContentsController* contents() const;

private:
    std::shared_ptr<MarkdownBuffer> buffer_;
    QPointer<MarkdownContentsController> contents_;
    qreal inset_;
    QPointer<const ValueNotifier<bool>> collapsed_;
    QVBoxLayout* column_;
    QPointer<DocumentSheetScrollHost> host_;
    QPointer<UnifiedMarkdownWidget> renderer_;
    QPointer<CodeNativeView> code_;
};

// The editor's field: a QTextEdit as tall as its text.
class MarkdownEditorField : public QTextEdit {
    Q_OBJECT
public:
    explicit MarkdownEditorField(QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Applies the line height to every block.
    void applyLineHeight();
};

class MarkdownEditorView : public QWidget {
    Q_OBJECT
public:
    MarkdownEditorView(std::shared_ptr<MarkdownBuffer> buffer, qreal outlineInset = 0,
                       const ValueNotifier<bool>* collapsed = nullptr, QWidget* parent = nullptr);

    MarkdownEditorField* editor() const { return editor_; }
    DocumentSheet* sheet() const { return sheet_; }
    // The y of the line that holds `offset` (an offset of the buffer's text) on the sheet's scrolled canvas.
    int canvasYOf(int offset) const;
    // Scrolls the sheet towards `y` over 320 ms (ease-out cubic), clamped to the scroll range.
    void animateScrollTo(int y);

private:
    void pullFromController();
    void pushToController();
    int toEditor(int offset) const;
    int fromEditor(int position) const;

    std::shared_ptr<MarkdownBuffer> buffer_;
    MarkdownEditorField* editor_;
    DocumentSheet* sheet_;
    bool syncing_ = false;
    bool crlf_ = false;
};
