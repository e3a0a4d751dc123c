// Small tone marks: a dot, a label chip (tinted or solid) and the neutral tag chip.
#pragma once

#include "theme/text_style.h"
#include "theme/ui/elegant/figures/elegant_tone.h"

#include <QWidget>

// A filled circle in the tone's colour (the secondary text colour for neutral), with a label for
// assistive technology and no visible text.
class ElegantToneDot : public QWidget {
    Q_OBJECT
public:
    explicit ElegantToneDot(ElegantTone tone, int size = 6, QWidget* parent = nullptr);

    ElegantTone tone() const { return tone_; }
    QColor color() const;
    // "Negative", "Needs a look", "Positive" or "Neutral".
    static QString accessibleLabel(ElegantTone tone);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElegantTone tone_;
    int size_;
};

// A one-line label chip: corner radius 4, 8 by 3 of inner space, 11 at weight 700, cut with an ellipsis.
class ElegantToneChip : public QWidget {
    Q_OBJECT
public:
    ElegantToneChip(const QString& label, ElegantTone tone, bool solid = false, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    ElegantTone tone() const { return tone_; }
    bool isSolid() const { return solid_; }
    QColor fillColor() const;
    QColor textColor() const;
    static TextStyle textStyle();
    // The label as painted into the chip's current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    ElegantTone tone_;
    bool solid_;
};

// A neutral tag: the faint ink tint, corner radius 6, 9 by 3 of inner space, small caption text at 500.
class ElegantTagChip : public QWidget {
    Q_OBJECT
public:
    explicit ElegantTagChip(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    static TextStyle textStyle();
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
