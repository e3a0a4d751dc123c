#include "widgets/artifact_formats/text/code_native_view.h"

#include "services/artifact_panel/markdown_buffer.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/responsive/scroll_gutters.h"
#include "utils/code_tokens.h"
#include "widgets/artifact_formats/text/document_sheet.h"
#include "widgets/artifact_formats/text/markdown_view.h"

#include <QHash>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QVBoxLayout>

// Colours each line on its own from the tokeniser's classes.
class CodeLineHighlighter : public QSyntaxHighlighter {
public:
    CodeLineHighlighter(QTextDocument* document, QWidget* context)
        : QSyntaxHighlighter(document)
        , context_(context)
    {
    }

    void setLanguage(const QString& language, bool on)
    {
        language_ = language;
        on_ = on;
    }

    void readTheme()
    {
        formats_.clear();
        auto add = [this](std::initializer_list<const char*> kinds, OrloColor token) {
            QTextCharFormat format;
            format.setForeground(AppTheme::color(context_, token));
            for (const char* kind : kinds)
                formats_.insert(QLatin1String(kind), format);
        };
        add({"comment", "quote"}, OrloColor::codeComment);
        add({"variable", "template-variable", "tag", "name", "selector-id", "selector-class", "regexp", "deletion"},
            OrloColor::codeVariable);
        add({"number", "built_in", "builtin-name", "literal", "type", "params", "meta", "link"}, OrloColor::codeNumber);
        add({"attribute"}, OrloColor::codeAttribute);
        add({"string", "symbol", "bullet", "addition"}, OrloColor::codeString);
        add({"title", "section"}, OrloColor::codeTitle);
        add({"keyword", "selector-tag"}, OrloColor::codeKeyword);
        QTextCharFormat emphasis;
        emphasis.setFontItalic(true);
        formats_.insert(QStringLiteral("emphasis"), emphasis);
        QTextCharFormat strong;
        strong.setFontWeight(700);
        formats_.insert(QStringLiteral("strong"), strong);
    }

protected:
    void highlightBlock(const QString& text) override
    {
        if (!on_)
            return;
        for (const CodeToken& token : tokenizeCodeLine(text, language_)) {
            const auto found = formats_.constFind(token.kind);
            if (found != formats_.constEnd())
                setFormat(token.start, token.length, *found);
        }
    }

private:
    QWidget* context_;
    QString language_;
    bool on_ = false;
    QHash<QString, QTextCharFormat> formats_;
};

CodeNativeView::CodeNativeView(std::shared_ptr<MarkdownBuffer> buffer, QWidget* parent)
    : QWidget(parent)
    , buffer_(std::move(buffer))
    , stage_(new QWidget)
    , lines_(new QPlainTextEdit(stage_))
    , highlighter_(new CodeLineHighlighter(lines_->document(), this))
{
    setObjectName(QStringLiteral("CodeNativeView"));
    lines_->setObjectName(QStringLiteral("CodeNativeLines"));
    lines_->setReadOnly(true);
    lines_->setFrameShape(QFrame::NoFrame);
    lines_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lines_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines_->document()->setDocumentMargin(OrloSpacing::kXxl);
    lines_->viewport()->setAutoFillBackground(false);
    lines_->setFont(documentMonospaceFont(13));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ScrollGutters(stage_, this));
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &CodeNativeView::applyTheme);
    rebuild();
    applyTheme();
}

void CodeNativeView::rebuild()
{
    const QString& text = buffer_->text();
    if (text == shownText_ && !lines_->document()->isEmpty())
        return;
    shownText_ = text;
    const QString language = buffer_->sourceLanguage().value_or(QString());
    highlighting_ = codeHighlightingOn(buffer_->sourceLanguage(), text.size());
    highlighter_->setLanguage(language, highlighting_);
    // Lines end at LF only: a CR is not a line of its own, so it is left out of what is shown.
    QString shown = text;
    shown.remove(u'\r');
    lines_->setPlainText(shown);
    // Line height 1.6 on every line.
    QTextCursor cursor(lines_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

void CodeNativeView::applyTheme()
{
    highlighter_->readTheme();
    QPalette palette = lines_->palette();
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    palette.setColor(QPalette::Base, Qt::transparent);
    lines_->setPalette(palette);
    highlighter_->rehighlight();
    update();
}

void CodeNativeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    using namespace DocumentSheetMetrics;
    card_ = QRect(sheetLeft(width()), kOuter, sheetWidth(width()), std::max(height() - 2 * kOuter, 0));
    lines_->setGeometry(card_.adjusted(1, 1, -1, -1));
}

void CodeNativeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration decoration = sheetCanvasDecoration(this);
    decoration.fill = AppTheme::isDark(this) ? AppTheme::bg(this) : AppTheme::bgSecondary(this);
    BoxPainter::paint(painter, QRectF(card_), decoration);
}
