#include "widgets/composer/composer_text_field.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>

ComposerTextField::ComposerTextField(TextEditingController* controller, FocusNode* focusNode, int maxHeight,
                                     qreal fontPixels, QWidget* parent)
    : QPlainTextEdit(parent)
    , controller_(controller)
    , focusNode_(focusNode)
    , maxHeight_(maxHeight)
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setCursor(Qt::IBeamCursor);
    setCursorWidth(2);
    TextStyle style = AppTheme::bodyLarge().withSize(fontPixels);
    setFont(style.font());
    document()->setDocumentMargin(0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    palette.setColor(QPalette::Highlight, AppTheme::textSelection(this));
    setPalette(palette);
    viewport()->setAutoFillBackground(false);

    if (controller_) {
        connect(controller_, &TextEditingController::changed, this, &ComposerTextField::pullFromController);
        pullFromController();
    }
    if (focusNode_) {
        connect(focusNode_, &FocusNode::focusRequested, this, [this] { setFocus(Qt::OtherFocusReason); });
        connect(focusNode_, &FocusNode::unfocusRequested, this, [this] { clearFocus(); });
    }
    connect(this, &QPlainTextEdit::textChanged, this, &ComposerTextField::pushToController);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ComposerTextField::pushToController);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ComposerTextField::updateHeight);
    updateHeight();
}

void ComposerTextField::pullFromController()
{
    if (!controller_ || syncing_)
        return;
    syncing_ = true;
    const TextEditingValue value = controller_->value();
    if (toPlainText() != value.text)
        setPlainText(value.text);
    QTextCursor cursor = textCursor();
    const int length = int(value.text.size());
    if (value.selectionStart >= 0 && value.selectionEnd >= 0) {
        cursor.setPosition(qBound(0, value.selectionStart, length));
        cursor.setPosition(qBound(0, value.selectionEnd, length), QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    setTextCursor(cursor);
    syncing_ = false;
    updateHeight();
}

void ComposerTextField::pushToController()
{
    if (!controller_ || syncing_)
        return;
    syncing_ = true;
    const QTextCursor cursor = textCursor();
    controller_->setValue({toPlainText(), cursor.anchor(), cursor.position()});
    syncing_ = false;
}

void ComposerTextField::insertAtSelection(const QString& text)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    setTextCursor(cursor);
}

int ComposerTextField::contentHeight() const
{
    const qreal lines = document()->documentLayout()->documentSize().height();
    const int line = fontMetrics().lineSpacing();
    return int(std::ceil(std::max<qreal>(lines, line))) + contentsMargins().top() + contentsMargins().bottom();
}

void ComposerTextField::updateHeight()
{
    const int content = contentHeight();
    const int height = std::min(content, maxHeight_);
    setVerticalScrollBarPolicy(content > maxHeight_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (this->height() != height || minimumHeight() != height)
        setFixedHeight(height);
}

QSize ComposerTextField::sizeHint() const
{
    return {200, std::min(contentHeight(), maxHeight_)};
}

QSize ComposerTextField::minimumSizeHint() const
{
    return {40, fontMetrics().lineSpacing()};
}

void ComposerTextField::keyPressEvent(QKeyEvent* event)
{
    if (keyHook_ && keyHook_(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ComposerTextField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (focusNode_)
        focusNode_->setHasFocus(true);
}

void ComposerTextField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (focusNode_)
        focusNode_->setHasFocus(false);
}

void ComposerTextField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    if (extendMenu_)
        extendMenu_(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool ComposerTextField::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !source->hasUrls();
}

void ComposerTextField::insertFromMimeData(const QMimeData* source)
{
    if (canInsertFromMimeData(source))
        insertAtSelection(source->text());
}
