// The reading view of a source-text buffer (one with a source language: JSON, YAML, a log): the text as
// read-only monospace lines (13 px, line height 1.6) on a card up to 800 wide with 24 px around it (the app
// background in dark mode, the secondary background in light mode, a hairline border, radius 8, the themed
// shadow), in `ScrollGutters`. Long lines wrap; only the lines on screen are laid out.
//
// Colouring: per line with `tokenizeCodeLine` (utils/code_tokens.h) while `codeHighlightingOn` (a language other
// than "log", at most 300,000 characters); the token classes take the code colour tokens (`OrloColor::code*`) of
// the theme in force and follow theme changes. Lines are cut at LF; an empty text shows one empty line, a text
// ending in LF a last empty line.
//
// `rebuild()` reads the buffer again when its text differs from the text last shown (the view does not listen
// to the buffer). Tests: tests/artifact_text/code_view_test.cpp; shots in the text documents gallery.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class MarkdownBuffer;
class QPlainTextEdit;
class CodeLineHighlighter;

class CodeNativeView : public QWidget {
    Q_OBJECT
public:
    explicit CodeNativeView(std::shared_ptr<MarkdownBuffer> buffer, QWidget* parent = nullptr);

    void rebuild();

    QPlainTextEdit* lines() const { return lines_; }
    bool isHighlighting() const { return highlighting_; }
    // The card's rectangle in the view.
    QRect cardRect() const { return card_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTheme();

    std::shared_ptr<MarkdownBuffer> buffer_;
    QWidget* stage_;
    QPlainTextEdit* lines_;
    CodeLineHighlighter* highlighter_;
    QString shownText_;
    bool highlighting_ = false;
    QRect card_;
};
