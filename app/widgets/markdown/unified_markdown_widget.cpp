#include "widgets/markdown/unified_markdown_widget.h"

#include "theme/app_theme.h"
#include "widgets/chat/link_cards.h"
#include "widgets/chat/viz_block_view.h"
#include "widgets/markdown/markdown_links.h"
#include "widgets/markdown/markdown_render.h"
#include "widgets/markdown/markdown_sections.h"
#include "widgets/markdown/markdown_style.h"
#include "widgets/markdown/markdown_views.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

struct UnifiedMarkdownWidget::Built {
    MarkdownSection section;
    bool single = false;
    QWidget* view = nullptr;
    MarkdownSectionView* markdown = nullptr;
};

UnifiedMarkdownWidget::UnifiedMarkdownWidget(const QString& content, UnifiedMarkdownOptions options, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("unifiedMarkdown"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    dark_ = AppTheme::isDark(this);
    content_ = content;
    rebuild();
}

UnifiedMarkdownWidget::~UnifiedMarkdownWidget()
{
    qDeleteAll(built_);
}

void UnifiedMarkdownWidget::setContent(const QString& content)
{
    if (content == content_)
        return;
    content_ = content;
    rebuild();
}

void UnifiedMarkdownWidget::rebuild()
{
    if (options_.outline)
        rebuildOutline();
    else
        rebuildSections();
    setAccessibleDescription(plainText());
    updateGeometry();
}

void UnifiedMarkdownWidget::tapLink(const QString& url)
{
    handleMarkdownLinkTap(this, url, options_.onLinkTap);
}

void UnifiedMarkdownWidget::rebuildOutline()
{
    if (!outline_) {
        outline_ = new QTextBrowser(this);
        outline_->setObjectName(QStringLiteral("markdownOutlineDocument"));
        outline_->setOpenLinks(false);
        outline_->setOpenExternalLinks(false);
        outline_->setFrameShape(QFrame::NoFrame);
        outline_->viewport()->setAutoFillBackground(false);
        outline_->setTextInteractionFlags(Qt::TextBrowserInteraction);
        outline_->document()->setDocumentMargin(0);
        layout_->addWidget(outline_);
        connect(outline_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { tapLink(url.toString()); });
    }
    layout_->setContentsMargins(options_.padding);
    const MarkdownStyle style = MarkdownStyle::build(this, options_.variant, options_.paper, options_.textColor);
    QList<MarkdownHeadingEntry> entries;
    const int scroll = outline_->verticalScrollBar()->value();
    outline_->setHtml(renderMarkdownHtml(content_, style, &entries));
    outline_->verticalScrollBar()->setValue(scroll);
    outline_->setVisible(!content_.trimmed().isEmpty());
    headings_.clear();
    headingAnchors_.clear();
    // Only the first three levels feed the outline.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].level > 3)
            continue;
        headings_.append(MarkdownHeading{entries[i].level, entries[i].text});
        headingAnchors_.append(int(i));
    }
    emit headingsChanged();
}

QWidget* UnifiedMarkdownWidget::buildSection(const MarkdownSection& section, bool single, MarkdownSectionView** markdown)
{
    using Kind = MarkdownSection::Kind;
    QPointer<UnifiedMarkdownWidget> self(this);
    auto onLink = [self](const QString& url) {
        if (self)
            self->tapLink(url);
    };
    *markdown = nullptr;
    switch (section.kind) {
    case Kind::markdown: {
        const MarkdownStyle style = MarkdownStyle::build(this, options_.variant, options_.paper, options_.textColor);
        auto* view = new MarkdownSectionView(section.text, style, onLink, this);
        *markdown = view;
        if (single)
            return view;
        // A section sits in 4 px of space above and below.
        auto* inset = new QWidget(this);
        auto* insetLayout = new QVBoxLayout(inset);
        insetLayout->setContentsMargins(0, 4, 0, 4);
        view->setParent(inset);
        insetLayout->addWidget(view);
        return inset;
    }
    case Kind::viz:
        return new VizBlockView(*section.viz, onLink, this);
    case Kind::relevance:
    case Kind::whyThisMatters: {
        // Boxes always use the theme's own text colours.
        const MarkdownStyle boxStyle = MarkdownStyle::build(this, options_.variant, options_.paper, std::nullopt);
        auto* box = new MarkdownTintBox(section.kind == Kind::relevance ? MarkdownTintBox::Kind::relevance
                                                                        : MarkdownTintBox::Kind::whyThisMatters,
                                        section.text, boxStyle, onLink, this);
        auto* margin = new QWidget(this);
        auto* marginLayout = new QVBoxLayout(margin);
        marginLayout->setContentsMargins(0, 8, 0, 8);
        box->setParent(margin);
        marginLayout->addWidget(box);
        return margin;
    }
    case Kind::linkCard:
        return LinkCardRouter::buildLinkCard(section.url, section.text, this);
    case Kind::urlBox: {
        auto* box = new MarkdownUrlBox(section.url, onLink, this);
        auto* margin = new QWidget(this);
        auto* marginLayout = new QVBoxLayout(margin);
        marginLayout->setContentsMargins(0, 8, 0, 8);
        box->setParent(margin);
        marginLayout->addWidget(box);
        return margin;
    }
    }
    return new QWidget(this);
}

void UnifiedMarkdownWidget::clearBuilt(qsizetype from)
{
    while (built_.size() > from) {
        Built* built = built_.takeLast();
        layout_->removeWidget(built->view);
        delete built->view;
        delete built;
    }
}

void UnifiedMarkdownWidget::rebuildSections()
{
    if (content_.trimmed().isEmpty()) {
        special_ = false;
        clearBuilt(0);
        return;
    }
    ProcessedMarkdown processed = processSpecialSections(content_, options_.suppressedCardUrls);
    if (!processed.special) {
        // No special block: the whole content is one markdown view with the caller's padding.
        processed.sections = {MarkdownSection{MarkdownSection::Kind::markdown, content_, {}, std::nullopt}};
    }
    const bool single = !processed.special;
    if (special_ != processed.special)
        clearBuilt(0);
    special_ = processed.special;
    layout_->setContentsMargins(single ? options_.padding : QMargins());

    qsizetype same = 0;
    while (same < built_.size() && same < processed.sections.size() && built_[same]->section == processed.sections[same])
        ++same;
    // A growing markdown section is updated in place (the streaming case).
    if (same < built_.size() && same < processed.sections.size() && built_[same]->markdown
        && processed.sections[same].kind == MarkdownSection::Kind::markdown) {
        built_[same]->markdown->setMarkdown(processed.sections[same].text);
        built_[same]->section = processed.sections[same];
        ++same;
    }
    clearBuilt(same);
    for (qsizetype i = same; i < processed.sections.size(); ++i) {
        auto* built = new Built;
        built->section = processed.sections[i];
        built->single = single;
        built->view = buildSection(built->section, single, &built->markdown);
        layout_->addWidget(built->view);
        built_.append(built);
    }
}

QString UnifiedMarkdownWidget::plainText() const
{
    if (outline_)
        return outline_->toPlainText().trimmed();
    QStringList parts;
    for (const Built* built : built_) {
        switch (built->section.kind) {
        case MarkdownSection::Kind::markdown:
            if (built->markdown)
                parts.append(built->markdown->plainText());
            break;
        case MarkdownSection::Kind::viz:
            parts.append(QStringLiteral("[visual]"));
            break;
        case MarkdownSection::Kind::relevance:
        case MarkdownSection::Kind::whyThisMatters:
            if (auto* box = built->view->findChild<MarkdownTintBox*>())
                parts.append(box->content()->plainText());
            break;
        case MarkdownSection::Kind::linkCard:
            parts.append(built->section.text);
            break;
        case MarkdownSection::Kind::urlBox:
            parts.append(MarkdownLines::formatDisplayUrl(built->section.url));
            break;
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

QList<QWidget*> UnifiedMarkdownWidget::sectionViews() const
{
    QList<QWidget*> views;
    for (const Built* built : built_) {
        QWidget* view = built->view;
        if (built->markdown)
            view = built->markdown;
        else if (auto* box = view->findChild<MarkdownTintBox*>(QString(), Qt::FindDirectChildrenOnly))
            view = box;
        else if (auto* url = view->findChild<MarkdownUrlBox*>(QString(), Qt::FindDirectChildrenOnly))
            view = url;
        views.append(view);
    }
    return views;
}

QList<MarkdownHeading> UnifiedMarkdownWidget::headings() const
{
    return headings_;
}

void UnifiedMarkdownWidget::scrollToHeading(int index)
{
    if (!outline_ || index < 0 || index >= headingAnchors_.size())
        return;
    outline_->scrollToAnchor(QStringLiteral("h-%1").arg(headingAnchors_[index]));
}

QSize UnifiedMarkdownWidget::sizeHint() const
{
    if (content_.trimmed().isEmpty())
        return QSize(0, 0);
    return QWidget::sizeHint();
}

QSize UnifiedMarkdownWidget::minimumSizeHint() const
{
    if (content_.trimmed().isEmpty())
        return QSize(0, 0);
    return QWidget::minimumSizeHint();
}

bool UnifiedMarkdownWidget::hasHeightForWidth() const
{
    return !outline_;
}

int UnifiedMarkdownWidget::heightForWidth(int width) const
{
    if (content_.trimmed().isEmpty())
        return 0;
    return layout_->hasHeightForWidth() ? layout_->totalHeightForWidth(width) : sizeHint().height();
}

void UnifiedMarkdownWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours are baked into the rich text: a theme change redraws every section.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        const bool dark = AppTheme::isDark(this);
        if (dark != dark_) {
            dark_ = dark;
            clearBuilt(0);
            rebuild();
        }
    }
}
