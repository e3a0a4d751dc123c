// The one rich-text view of the application: assistant answers, cards, digests, running documents, the
// artifact panel's markdown view and the reasoning timeline all render markdown through it.
//
// `UnifiedMarkdownWidget(content, options)`. Whitespace-only content shows nothing (zero size). Otherwise the
// content is cut into sections (`processSpecialSections`, markdown_sections.h): data-visual fences become
// `VizBlockView`s, relevance lines and "Why This Matters" passages become tinted boxes, a link alone between
// blank lines becomes a link card, a bare web address line becomes a URL box, and the markdown between them
// becomes markdown sections (`MarkdownSectionView`). Content without any special block is one markdown view with
// `options.padding`. With `options.outline` nothing is lifted out: the whole content is one scrolling document
// whose first three heading levels are listed by `headings()`.
//
// `setContent` is the streaming path: sections that did not change are kept, so a growing answer re-lays out
// only its last section.
//
// Every link tap goes to `handleMarkdownLinkTap` (markdown_links.h) with `options.onLinkTap` asked first.
//
// Tests: `tests/markdown/`; shots `markdown_*_{light,dark}.png` (markdown gallery).
#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class QTextBrowser;
class MarkdownSectionView;
struct MarkdownSection;

// Type scale and spacing of a markdown view.
enum class MarkdownWidgetVariant { standard, compact, digest, conversation, reasoning };

// Asked first on every link tap; true means the link was handled.
using MarkdownLinkInterceptor = std::function<bool(const QString& url)>;

struct UnifiedMarkdownOptions {
    // Outer padding of the single markdown view (content without special blocks, or the outline document).
    QMargins padding;
    MarkdownWidgetVariant variant = MarkdownWidgetVariant::standard;
    MarkdownLinkInterceptor onLinkTap;
    // One scrolling document whose h1-h3 headings are listed by headings().
    bool outline = false;
    // Serif body, uppercase section labels, admonitions, paper rules, checkboxes and labelled code blocks.
    bool paper = false;
    // Overrides the text colour of body, headings, code and table headers.
    std::optional<QColor> textColor;
    // URLs that stay inline links and never become link cards.
    QSet<QString> suppressedCardUrls;
};

// One heading of the outline document.
struct MarkdownHeading {
    int level = 1;
    QString text;
    bool operator==(const MarkdownHeading&) const = default;
};

class UnifiedMarkdownWidget : public QWidget {
    Q_OBJECT
public:
    explicit UnifiedMarkdownWidget(const QString& content, UnifiedMarkdownOptions options = {}, QWidget* parent = nullptr);
    ~UnifiedMarkdownWidget() override;

    const QString& content() const { return content_; }
    const UnifiedMarkdownOptions& options() const { return options_; }
    // Replaces the content; unchanged leading sections are kept.
    void setContent(const QString& content);

    // Everything shown as plain text, sections joined by blank lines (also the accessible description).
    QString plainText() const;
    // Whether the content was cut into sections because it held a special block.
    bool hasSpecialSections() const { return special_; }
    // The shown section views in order (markdown sections, visual views, boxes, cards).
    QList<QWidget*> sectionViews() const;

    // Outline mode: the h1-h3 headings in order, and scrolling one of them to the top.
    QList<MarkdownHeading> headings() const;
    void scrollToHeading(int index);
    // The outline document (outline mode only).
    QTextBrowser* outlineView() const { return outline_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void headingsChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Built;
    void rebuild();
    void rebuildOutline();
    void rebuildSections();
    void clearBuilt(qsizetype from);
    QWidget* buildSection(const MarkdownSection& section, bool single, MarkdownSectionView** markdown);
    void tapLink(const QString& url);

    QString content_;
    UnifiedMarkdownOptions options_;
    bool special_ = false;
    bool dark_ = false;
    QVBoxLayout* layout_ = nullptr;
    QTextBrowser* outline_ = nullptr;
    QList<MarkdownHeading> headings_;
    QList<int> headingAnchors_;
    QList<Built*> built_;
};
