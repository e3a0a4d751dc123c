// Pieces shared by the accordions at the top of a transcript (what the conversation started from, what
// setup session it is): a glyph that follows the theme, a chevron that turns half a turn while open, the
// header row that toggles the accordion, and a wrapping text label drawn with a text style.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/text_style.h"

#include <QChar>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class AnimatedValue;

using ContextColorToken = std::function<QColor(const QWidget* context)>;

// One glyph of the icon font in a square box, in a colour token.
class ContextGlyph : public QWidget {
    Q_OBJECT
public:
    ContextGlyph(QChar glyph, int size, ContextColorToken color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar glyph_;
    int size_;
    ContextColorToken color_;
};

// A chevron pointing down while closed and up while open, turning over `durationMs`.
class ContextChevron : public QWidget {
    Q_OBJECT
public:
    ContextChevron(bool open, int size, int durationMs, ContextColorToken color, QWidget* parent = nullptr);

    void setOpen(bool open, bool animate = true);
    // 0 closed .. 0.5 open, in turns (where the chevron is heading).
    qreal turns() const;
    // Where the chevron is now, in turns.
    qreal currentTurns() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    ContextColorToken color_;
    AnimatedValue* turn_;
};

// A label drawn in a text style and colour token that follow theme changes; wraps unless told otherwise.
class ContextText : public QLabel {
    Q_OBJECT
public:
    ContextText(const QString& text, TextStyle style, ContextColorToken color, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void applyLook();

    TextStyle style_;
    ContextColorToken color_;
};

// The header of a context accordion: the whole row is one button (Tab, Space, Enter) with the ink wash;
// an icon, the text taking the free width, and the turning chevron.
class ContextAccordionHeader : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kChevronMs = 160;

    ContextAccordionHeader(QChar glyph, int iconSize, const QString& text, TextStyle textStyle,
        ContextColorToken textColor, std::function<void()> onToggle, QWidget* parent = nullptr);

    // Turns the chevron (at once when `animate` is false) and tells assistive technology.
    void setOpen(bool open, bool animate = true);
    ContextChevron* chevron() const { return chevron_; }
    ContextText* textLabel() const { return text_; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override;

private:
    ContextText* text_;
    ContextChevron* chevron_;
    std::function<void()> onToggle_;
};
