#include "widgets/artifact_formats/text/markdown_contents_controller.h"

#include "widgets/markdown/unified_markdown_widget.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

MarkdownContentsController::MarkdownContentsController(QObject* parent)
    : QObject(parent)
{
}

void MarkdownContentsController::attach(UnifiedMarkdownWidget* renderer)
{
    if (renderer_)
        disconnect(renderer_, nullptr, this, nullptr);
    renderer_ = renderer;
    headings_.clear();
    lastTop_ = -1;
    if (!renderer_)
        return;
    connect(renderer_, &UnifiedMarkdownWidget::headingsChanged, this, &MarkdownContentsController::readHeadings);
    if (QTextBrowser* view = renderer_->outlineView())
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &MarkdownContentsController::scrolled);
    readHeadings();
}

void MarkdownContentsController::readHeadings()
{
    headings_.clear();
    QTextBrowser* view = renderer_ ? renderer_->outlineView() : nullptr;
    if (!view)
        return;
    // The renderer marks every heading with the anchor "h-<n>".
    static const QRegularExpression anchor(QStringLiteral("^h-[0-9]+$"));
    int ordinal = 0;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        bool heading = false;
        for (auto it = block.begin(); !it.atEnd() && !heading; ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames())
                heading = heading || anchor.match(name).hasMatch();
        }
        if (heading)
            headings_.append({block.blockNumber(), ordinal++});
    }
}

void MarkdownContentsController::jumpToBlock(int blockIndex)
{
    QTextBrowser* view = renderer_ ? renderer_->outlineView() : nullptr;
    if (!view)
        return;
    const QTextBlock block = view->document()->findBlockByNumber(blockIndex);
    if (!block.isValid())
        return;
    const QRectF box = view->document()->documentLayout()->blockBoundingRect(block);
    view->verticalScrollBar()->setValue(int(box.top()));
}

int MarkdownContentsController::topBlock() const
{
    QTextBrowser* view = renderer_ ? renderer_->outlineView() : nullptr;
    if (!view)
        return -1;
    const int position = view->cursorForPosition(QPoint(0, 1)).position();
    return view->document()->findBlock(position).blockNumber();
}

void MarkdownContentsController::scrolled()
{
    const int top = topBlock();
    if (top < 0 || top == lastTop_)
        return;
    lastTop_ = top;
    onTopBlock(top);
}

UnifiedMarkdownWidget* MarkdownContentsController::renderer() const
{
    return renderer_.data();
}
