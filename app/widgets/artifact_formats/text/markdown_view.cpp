#include "widgets/artifact_formats/text/markdown_view.h"

#include "models/document_text_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "theme/app_theme.h"
#include "utils/reading_time.h"
#include "widgets/artifact_formats/text/code_native_view.h"
#include "widgets/artifact_formats/text/document_sheet.h"
#include "widgets/artifact_formats/text/markdown_contents_controller.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMarkdownViewReadingLineWords = 200;
constexpr qreal kMarkdownEditorFontSize = 16;
constexpr qreal kMarkdownEditorLineHeight = 1.7;
constexpr int kMarkdownEditorScrollMs = 320;

} // namespace

QFont documentMonospaceFont(qreal pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Menlo"), QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Courier New"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(int(pixelSize));
    return font;
}

MarkdownView::MarkdownView(std::shared_ptr<MarkdownBuffer> buffer, MarkdownContentsController* contents, qreal outlineInset,
                           const ValueNotifier<bool>* collapsed, QWidget* parent)
    : QWidget(parent)
    , buffer_(std::move(buffer))
    , contents_(contents)
    , inset_(outlineInset)
    , collapsed_(collapsed)
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MarkdownView"));
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void MarkdownView::rebuild()
{
    if (buffer_->sourceLanguage()) {
        if (host_) {
            host_->deleteLater();
            host_ = nullptr;
        }
        if (!code_) {
            code_ = new CodeNativeView(buffer_, this);
            column_->addWidget(code_);
        } else {
            code_->rebuild();
        }
        return;
    }
    const QString text = buffer_->text();
    const ReadingTime time = ReadingTime::estimate(text);
    const bool readingLine = time.words >= kMarkdownViewReadingLineWords;
    if (renderer_ && host_ && bool(host_->header()) == readingLine) {
        renderer_->setContent(text);
        if (readingLine)
            host_->header()->setText(time.label());
        return;
    }
    if (host_)
        host_->deleteLater();
    UnifiedMarkdownOptions options;
    using namespace DocumentSheetMetrics;
    options.padding = QMargins(kPadLeft, readingLine ? 0 : kPadTop, kPadRight, kPadBottom);
    options.variant = MarkdownWidgetVariant::digest;
    options.paper = true;
    options.outline = true;
    renderer_ = new UnifiedMarkdownWidget(text, options);
    renderer_->setObjectName(QStringLiteral("MarkdownViewRenderer"));
    if (!contents_)
        contents_ = new MarkdownContentsController(this);
    host_ = new DocumentSheetScrollHost(renderer_, readingLine ? std::optional<QString>(time.label()) : std::nullopt, inset_,
                                        collapsed_.data(), kMaxWidth, this);
    column_->addWidget(host_);
    contents_->attach(renderer_);
}

MarkdownEditorField::MarkdownEditorField(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("MarkdownEditorField"));
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QFont font = documentMonospaceFont(kMarkdownEditorFontSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    setFont(font);
    document()->setDefaultFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    setPlaceholderText(QStringLiteral("Start typing Markdown…"));
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

int MarkdownEditorField::heightForWidth(int width) const
{
    if (width != viewport()->width() || document()->textWidth() != width)
        document()->setTextWidth(width);
    const int lines = int(std::ceil(document()->size().height()));
    const int minimum = int(std::ceil(QFontMetricsF(font()).height() * kMarkdownEditorLineHeight));
    return std::max(lines, minimum) + 2;
}

QSize MarkdownEditorField::sizeHint() const
{
    return QSize(width(), heightForWidth(width()));
}

void MarkdownEditorField::applyLineHeight()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(kMarkdownEditorLineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

MarkdownEditorView::MarkdownEditorView(std::shared_ptr<MarkdownBuffer> buffer, qreal outlineInset,
                                       const ValueNotifier<bool>* collapsed, QWidget* parent)
    : QWidget(parent)
    , buffer_(std::move(buffer))
    , editor_(new MarkdownEditorField)
    , sheet_(new DocumentSheet(editor_, DocumentSheetMetrics::kMaxWidth, outlineInset, collapsed, this))
{
    setObjectName(QStringLiteral("MarkdownEditorView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sheet_);
    pullFromController();
    DocumentTextController* controller = buffer_->textController();
    connect(controller, &ChangeNotifier::changed, this, &MarkdownEditorView::pullFromController);
    connect(editor_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!syncing_ && (removed || added))
            pushToController();
    });
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!syncing_)
            pushToController();
    });
}

int MarkdownEditorView::toEditor(int offset) const
{
    if (!crlf_)
        return offset;
    const QString& text = buffer_->text();
    int position = offset;
    for (int i = 0; i + 1 < std::min<int>(offset, int(text.size())); ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            --position;
    return position;
}

int MarkdownEditorView::fromEditor(int position) const
{
    if (!crlf_)
        return position;
    const QString text = editor_->document()->toRawText();
    int offset = position;
    for (int i = 0; i < std::min<int>(position, int(text.size())); ++i)
        if (text[i] == QChar::ParagraphSeparator)
            ++offset;
    return offset;
}

void MarkdownEditorView::pullFromController()
{
    if (syncing_)
        return;
    const DocumentTextController* controller = buffer_->textController();
    syncing_ = true;
    const QString& text = controller->text();
    QString shown = editor_->document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, u'\n');
    if (crlf_)
        shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (shown != text) {
        crlf_ = text.contains(QStringLiteral("\r\n"));
        editor_->setPlainText(text);
        editor_->applyLineHeight();
        editor_->document()->clearUndoRedoStacks();
    }
    if (controller->selectionBase() >= 0) {
        QTextCursor cursor = editor_->textCursor();
        const int base = toEditor(controller->selectionBase());
        const int extent = toEditor(std::max(controller->selectionExtent(), 0));
        if (cursor.anchor() != base || cursor.position() != extent) {
            cursor.setPosition(base);
            cursor.setPosition(extent, QTextCursor::KeepAnchor);
            editor_->setTextCursor(cursor);
        }
    }
    syncing_ = false;
}

void MarkdownEditorView::pushToController()
{
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    if (crlf_)
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QTextCursor cursor = editor_->textCursor();
    syncing_ = true;
    DocumentTextController* controller = buffer_->textController();
    const bool textChanged = text != controller->text();
    if (textChanged)
        controller->setText(text);
    syncing_ = false;
    controller->setSelection(fromEditor(cursor.anchor()), fromEditor(cursor.position()));
}

int MarkdownEditorView::canvasYOf(int offset) const
{
    QTextDocument* document = editor_->document();
    const QTextBlock block = document->findBlock(std::clamp(toEditor(offset), 0, std::max(document->characterCount() - 1, 0)));
    const qreal top = block.isValid() ? document->documentLayout()->blockBoundingRect(block).top() : 0;
    return editor_->y() + int(top);
}

void MarkdownEditorView::animateScrollTo(int y)
{
    QScrollBar* bar = sheet_->verticalScrollBar();
    const int target = std::clamp(y, 0, bar->maximum());
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kMarkdownEditorScrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    QPointer<QScrollBar> guard(bar);
    connect(animation, &QVariantAnimation::valueChanged, this, [guard](const QVariant& value) {
        if (guard)
            guard->setValue(value.toInt());
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

DocumentSheetScrollHost* MarkdownView::host() const
{
    return host_.data();
}

UnifiedMarkdownWidget* MarkdownView::renderer() const
{
    return renderer_.data();
}

CodeNativeView* MarkdownView::codeView() const
{
    return code_.data();
}

MarkdownContentsController* MarkdownView::contents() const
{
    return contents_.data();
}
