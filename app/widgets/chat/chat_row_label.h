// A text of a transcript row: the interface face at a size, weight and slant, in a colour token that is
// resolved again whenever the theme changes. Rows of the transcript build their lines from it so that a
// theme switch needs no rebuild.
//
// `chatClockTime(instant)` is the clock time rows show under a message ("3:07 PM", "h:mm a" in the
// operator's zone).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QLabel>

#include <functional>

class ChatRowLabel : public QLabel {
    Q_OBJECT
public:
    using ColorToken = std::function<QColor(const QWidget* context)>;

    struct Style {
        qreal size = 14;
        int weight = 400;
        bool italic = false;
        qreal letterSpacing = 0;
    };

    ChatRowLabel(const QString& text, Style style, ColorToken color, QWidget* parent = nullptr);

    const Style& style() const { return style_; }
    void setColorToken(ColorToken color);
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    Style style_;
    ColorToken color_;
};

// One glyph of the icon font, `size` px square, in a colour token.
class ChatRowGlyph : public QWidget {
    Q_OBJECT
public:
    ChatRowGlyph(QChar glyph, int size, ChatRowLabel::ColorToken color, QWidget* parent = nullptr);

    QChar glyph() const { return glyph_; }
    QColor color() const { return color_(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar glyph_;
    int size_;
    ChatRowLabel::ColorToken color_;
};

// "h:mm a" in the operator's time zone: "3:07 PM"; empty for an invalid instant.
QString chatClockTime(const QDateTime& instant);
