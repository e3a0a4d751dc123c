// What the artifact panel and the manuscript workspace show for a markdown buffer: the reading view or the
// editor (markdown_view.h) and, when the document has at least two outline headings (`ManuscriptToc::parseOutline`)
// and the control is at least 780 wide, a contents rail in the sheet's left margin (180 wide, 72 from the top, 32
// from the bottom, 32 inside the sheet's left edge); the text then moves 172 right while the contents are shown.
// A buffer with a source language never gets a rail.
//
// The rail lists the entries ("Chapters" for a manuscript, else "Contents"): top-level rows numbered 01, 02, ...,
// deeper rows indented 12 per level; the active row is marked and in the accent colour, rows before it are past.
// A tap scrolls to the heading (the editor moves its cursor there and scrolls; the reading view jumps to the
// rendered heading, proportionally when the renderer lists a different number of headings). The active row
// follows the editor's cursor, or the reading position while the counts agree. The toggle ("Hide contents" /
// "Show contents") flips `outlineCollapsed`, which every rail in the app follows.
//
// The outline is read again 300 ms after the last change of the buffer's text controller; an active row past
// the new end is pulled to the last entry (unset when none is left).
//
// Tests: tests/artifact_text/document_outline_rail_test.cpp; shots in the text documents gallery.
#pragma once

#include "utils/manuscript_toc.h"
#include "widgets/artifact_formats/text/markdown_contents_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class MarkdownBuffer;
class MarkdownEditorView;
class MarkdownView;
class QTimer;
class QVBoxLayout;
class DocumentOutlineRail;

namespace DocumentOutlineRailMetrics {
inline constexpr int kMinWidth = 780;
inline constexpr int kMinEntries = 2;
inline constexpr int kInset = 172;
inline constexpr int kRailWidth = 180;
inline constexpr int kRailTop = 72;
inline constexpr int kRailBottom = 32;
inline constexpr int kRailFromSheet = 32;
inline constexpr int kDebounceMs = 300;
} // namespace DocumentOutlineRailMetrics

// The reading view's contents controller that tells the rail which heading is at the top.
class RailTocController : public MarkdownContentsController {
    Q_OBJECT
public:
    explicit RailTocController(DocumentOutlineRail* rail);

protected:
    void onTopBlock(int blockIndex) override;

private:
    QPointer<DocumentOutlineRail> rail_;
};

class DocumentOutlineRail : public QWidget {
    Q_OBJECT
public:
    DocumentOutlineRail(std::shared_ptr<MarkdownBuffer> buffer, bool editing, QWidget* parent = nullptr);
    ~DocumentOutlineRail() override;

    void setEditing(bool editing);
    bool isEditing() const { return editing_; }
    void setBuffer(std::shared_ptr<MarkdownBuffer> buffer);

    const QList<ManuscriptChapterHeading>& entries() const { return entries_; }
    std::optional<int> activeIndex() const { return active_; }
    bool isRailShown() const { return railShown_; }
    // The rail's box (null when no rail is shown) and the document view.
    QWidget* railBox() const { return railBox_; }
    MarkdownView* readingView() const;
    MarkdownEditorView* editorView() const;
    // The rows of the contents list, in order.
    QList<QWidget*> rows() const;

    // Recomputes now (what the debounce timer does).
    void recompute();
    // A row tap.
    void navigateTo(int index);
    // From the reading view's controller: the ordinal of the heading at the top.
    void followReading(int ordinal);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void controllerChanged();
    void syncFromCursor();
    void setActive(std::optional<int> index);
    void rebuildView();
    void rebuildRail();
    void placeRail();
    bool wantsRail(int width) const;

    std::shared_ptr<MarkdownBuffer> buffer_;
    bool editing_;
    QList<ManuscriptChapterHeading> entries_;
    std::optional<int> active_;
    QTimer* debounce_;
    RailTocController* previewToc_;
    QVBoxLayout* column_;
    QPointer<MarkdownView> reading_;
    QPointer<MarkdownEditorView> editor_;
    QPointer<QWidget> railBox_;
    bool railShown_ = false;
    bool viewHasRail_ = false;
    int lastWidth_ = 0;
};
