// Three small views drawn in the editorial look (`DeckEditorial`):
// - `DeckGerund`: a 14 by 14 spark (a six-pointed asterisk), 8 of space and a short gerund phrase in the
//   sans 13 at weight 500; spark and text in the given colour, else clay. Takes only the width it needs.
// - `DeckNamedLine`: a serif name (height 1.3) with an optional tail after an inline dot, at most
//   `maxLines` lines with an ellipsis. A tail of only blanks counts as none. Assistive technology reads
//   "name, tail" (or the name alone).
// - `DeckTaglineView`: a gerund line over a large italic serif tagline (27, weight 300, height 1.18),
//   inside margins of 24 across and 28 at the bottom, anchored to the bottom: when the space is too short
//   the first lines are cut off, never the last.
//
// `DeckSpark::paint` and `DeckNamedLine::dot` are the pieces other rows reuse. Tests: `tests/home_views/`.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

class DeckSpark {
public:
    DeckSpark() = delete;
    // Three crossing strokes (1.4 wide, round caps) of length r each way from the centre of `box`, r half
    // its width: the vectors (0, 1), (0.866, 0.5) and (-0.866, 0.5).
    static void paint(QPainter& painter, const QRectF& box, const QColor& color);
};

class DeckGerund : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpark = 14;
    static constexpr int kGap = 8;

    explicit DeckGerund(QString text, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // The colour spark and text are drawn in: the given one, else clay at this widget.
    QColor shownColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<QColor> color_;
};

// The inline dot between a name and its tail: a circle of 3.75 with 0.8 × size of margin on each side,
// moved down by 0.1 × size; `size` is the unscaled serif size of the line.
struct DeckDotSpan {
    qreal diameter = 3.75;
    qreal margin = 0;
    qreal drop = 0;
    QColor color;
    qreal width() const { return diameter + 2 * margin; }
};

struct DeckNamedLineParams {
    QString name;
    std::optional<QString> tail;
    qreal size = 17;
    std::optional<QColor> color;
    std::optional<QColor> tailColor;
    int maxLines = 1;
};

class DeckNamedLine : public QWidget {
    Q_OBJECT
public:
    explicit DeckNamedLine(DeckNamedLineParams params, QWidget* parent = nullptr);

    const DeckNamedLineParams& params() const { return params_; }
    void setParams(DeckNamedLineParams params);
    // The trimmed tail when it counts (not empty).
    std::optional<QString> shownTail() const;
    // What assistive technology reads: "name, tail" or the name alone.
    QString spokenText() const;
    // The dot span of a line of `size`, in `color` or faint.
    static DeckDotSpan dot(const QWidget* context, qreal size, std::optional<QColor> color = std::nullopt);
    // The number of lines drawn at `width` (at most maxLines) and whether the text was cut.
    int lineCountAt(int width, bool* cut = nullptr) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    Layout layoutAt(qreal width) const;

    DeckNamedLineParams params_;
};

class DeckTaglineView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 24;
    static constexpr int kBottom = 28;
    static constexpr int kGap = 12;

    DeckTaglineView(QString gerund, QString line, QColor color, QWidget* parent = nullptr);

    // Height of the content (gerund, gap, tagline) at `width`, margins excluded.
    int contentHeight(int width) const;
    // Top of the content in the widget: the content's bottom sits 28 above the widget's bottom, so a
    // negative top means the first lines are cut off.
    int contentTop() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DeckGerund* gerund_;
    QString line_;
};
