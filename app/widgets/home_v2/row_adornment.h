// The small marks that decorate a card's preview rows and detail rows: a section heading over a run of
// rows, leading marks (a source icon, a file-extension square, a tone dot) and trailing pieces (a value
// chip, a glyph). Each follows the editorial look (`DeckEditorial::of`) where it has two looks.
#pragma once

#include "models/home/preview_item.h"

#include <QColor>
#include <QString>
#include <QWidget>

class PreviewSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSectionHeader(QString label, QWidget* parent = nullptr);
    // The label as shown (upper case in the editorial look).
    QString shownText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The look (and so the height) follows the editorial scope once placed.
    bool event(QEvent* event) override;

private:
    QString label_;
};

class SourceIconLeading : public QWidget {
    Q_OBJECT
public:
    SourceIconLeading(QString assetPath, QColor accent, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString asset_;
    QColor accent_;
};

class FileIconLeading : public QWidget {
    Q_OBJECT
public:
    explicit FileIconLeading(QString extension, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString extension_;
};

class LeadingDot : public QWidget {
    Q_OBJECT
public:
    LeadingDot(PreviewTone tone, QColor accent, bool accentForNeutral, QWidget* parent = nullptr);
    // The dot's colour at this widget: the accent for a neutral tone that takes it, else the tone colour.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewTone tone_;
    QColor accent_;
    bool accentForNeutral_;
};

// The trailing value's text; an empty text draws nothing and takes no space.
class TrailingChip : public QWidget {
    Q_OBJECT
public:
    explicit TrailingChip(PreviewItemTrailing trailing, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewItemTrailing trailing_;
    QString text_;
};

// An SVG asset ("svg:" + path), a provider's icon, or a glyph ("forum", "work", else a default), in the
// tertiary text colour.
class TrailingGlyph : public QWidget {
    Q_OBJECT
public:
    explicit TrailingGlyph(QString icon, QWidget* parent = nullptr);
    // The glyph drawn when no SVG asset applies.
    static char16_t glyphFor(const QString& icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
};
