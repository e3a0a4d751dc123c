// The contents of a rendered markdown document (`UnifiedMarkdownWidget` in outline mode): one entry per
// rendered heading (its block index in the rendered document and its ordinal among the headings), a jump that
// brings a block to the top, and `topBlockChanged` with the index of the topmost visible block as the reader
// scrolls (subclasses override `onTopBlock`).
//
// A view attaches its renderer with `attach`; the controller reads the headings again whenever the renderer
// rebuilds and follows its scroll bar. It never owns the renderer.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class UnifiedMarkdownWidget;

struct MarkdownContentsHeading {
    int blockIndex = 0;
    int ordinal = 0;
    bool operator==(const MarkdownContentsHeading&) const = default;
};

class MarkdownContentsController : public QObject {
    Q_OBJECT
public:
    explicit MarkdownContentsController(QObject* parent = nullptr);

    void attach(UnifiedMarkdownWidget* renderer);
    UnifiedMarkdownWidget* renderer() const;
    const QList<MarkdownContentsHeading>& headings() const { return headings_; }
    // Scrolls the renderer so that the block is at the top.
    void jumpToBlock(int blockIndex);
    // The index of the topmost visible block (-1 without a renderer).
    int topBlock() const;

protected:
    virtual void onTopBlock(int blockIndex) { Q_UNUSED(blockIndex); }

private:
    void readHeadings();
    void scrolled();

    QPointer<UnifiedMarkdownWidget> renderer_;
    QList<MarkdownContentsHeading> headings_;
    int lastTop_ = -1;
};
