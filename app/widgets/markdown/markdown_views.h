// The views a markdown section is drawn with: rich-text blocks, code blocks with their copy button, block
// quotes (plain, emoji and admonition boxes in the paper look), rules and images; the tinted boxes of the
// section pass (relevance, "Why This Matters") and the URL box.
//
// `MarkdownSectionView` shows one markdown text as one view per top-level block; `setMarkdown` keeps the views
// of unchanged leading blocks and updates only from the first changed one (the streaming path).
// `MarkdownCodeBlock` copies its code with trailing white space removed and shows "Copied" until 1.5 s after
// the last copy (the clock is a seam for tests).
#pragma once

#include "theme/pressable_widget.h"
#include "toolkit/clock.h"
#include "widgets/markdown/markdown_render.h"
#include "widgets/markdown/markdown_style.h"
#include "widgets/text/keyboard_link_label.h"

#include <QWidget>

#include <functional>

class AnimatedValue;
class QLabel;
class QVBoxLayout;

using MarkdownLinkTap = std::function<void(const QString& url)>;

// One rich-text block; links go to the tap handler, Tab reaches them.
class MarkdownTextBlock : public KeyboardLinkLabel {
    Q_OBJECT
public:
    MarkdownTextBlock(const MarkdownPiece& piece, MarkdownLinkTap onLink, QWidget* parent = nullptr);
    void setPiece(const MarkdownPiece& piece);
    const QString& plain() const { return plain_; }

private:
    QString plain_;
};

// The code block's copy button: copy glyph, or the check mark ("Copied") until 1.5 s after the last copy.
class MarkdownCopyButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 27;
    static constexpr qint64 kCopiedMs = 1500;
    MarkdownCopyButton(std::function<QString()> text, Clock* clock, QWidget* parent = nullptr);
    bool isCopied() const { return copied_; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setCopied(bool copied, bool force = false);

    std::function<QString()> text_;
    Clock* clock_;
    AnimatedValue* fade_;
    ClockTimer reset_;
    bool copied_ = false;
};

class MarkdownCodeBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 16;
    MarkdownCodeBlock(const MarkdownPiece& piece, const MarkdownStyle& style, QWidget* parent = nullptr);
    void setPiece(const MarkdownPiece& piece);

    const QString& code() const { return code_; }
    // What the copy button puts on the clipboard: the code without trailing white space.
    QString copyText() const;
    MarkdownCopyButton* copyButton() const { return copy_; }
    // The language label (paper look with a language only), else null.
    QLabel* languageLabel() const { return language_; }
    QLabel* codeLabel() const { return codeLabel_; }

    // The clock of every later code block's copy button (none: the system clock).
    static void setClock(Clock* clock);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHeader();

    MarkdownStyle style_;
    QString code_;
    QLabel* codeLabel_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* language_ = nullptr;
    MarkdownCopyButton* copy_ = nullptr;
};

class MarkdownQuoteBox : public QWidget {
    Q_OBJECT
public:
    enum class Look { plain, emoji, admonition };
    MarkdownQuoteBox(const MarkdownPiece& piece, const MarkdownStyle& style, MarkdownLinkTap onLink, QWidget* parent = nullptr);
    Look look() const { return look_; }
    // The admonition's tag ("WARNING"), empty otherwise.
    const QString& tag() const { return tag_; }
    MarkdownTextBlock* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_ = Look::plain;
    QString tag_;
    QColor tone_;
    MarkdownStyle style_;
    MarkdownTextBlock* body_ = nullptr;
};

class MarkdownRule : public QWidget {
    Q_OBJECT
public:
    MarkdownRule(bool paper, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool paper_;
};

class MarkdownSectionView : public QWidget {
    Q_OBJECT
public:
    MarkdownSectionView(const QString& markdown, MarkdownStyle style, MarkdownLinkTap onLink, QWidget* parent = nullptr);
    const QString& markdown() const { return markdown_; }
    void setMarkdown(const QString& markdown);
    // The shown blocks as plain text, joined by blank lines.
    QString plainText() const;
    QList<QWidget*> blockViews() const { return views_; }
    const QList<MarkdownPiece>& pieces() const { return pieces_; }

private:
    QWidget* buildView(const MarkdownPiece& piece);

    MarkdownStyle style_;
    MarkdownLinkTap onLink_;
    QString markdown_;
    QList<MarkdownPiece> pieces_;
    QList<QWidget*> views_;
    QVBoxLayout* layout_ = nullptr;
};

// A tinted box around box markdown: the relevance line or a "Why This Matters" passage.
class MarkdownTintBox : public QWidget {
    Q_OBJECT
public:
    enum class Kind { relevance, whyThisMatters };
    MarkdownTintBox(Kind kind, const QString& markdown, const MarkdownStyle& boxStyle, MarkdownLinkTap onLink,
                    QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    MarkdownSectionView* content() const { return content_; }
    QColor fill() const;
    QColor border() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    MarkdownSectionView* content_ = nullptr;
};

// A bare web address: link glyph, the shortened address, the open-outside glyph; a press opens the address.
class MarkdownUrlBox : public PressableWidget {
    Q_OBJECT
public:
    MarkdownUrlBox(QString url, MarkdownLinkTap onLink, QWidget* parent = nullptr);
    const QString& url() const { return url_; }
    QString shownText() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString url_;
    MarkdownLinkTap onLink_;
    QLabel* text_ = nullptr;
};
