// A switch between a few choices: labelled segments of one width on a rounded track, with a card-coloured
// thumb that slides to the chosen one. Values are QVariants compared with ==; the page passes the chosen
// value back in after onChanged.
//
// `ElegantSegmentedControl` (QVariant values; `naturalSegmentWidth` / `fittedSegmentWidth` / `boxHeight` hold the
// sizing rules) and `ElegantSegmentBar`.
//
// Tests: `tests/kit_fields/`; gallery shots `kit_fields_{light,dark}.png`.
#pragma once

#include "theme/orlo_tokens.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QButtonGroup;

struct ElegantSegmentedOption {
    QVariant value;
    QString label;
    bool enabled = true;
};

struct ElegantSegmentedControlParams {
    QList<ElegantSegmentedOption> options;
    QVariant value;                                   // no thumb when no option has it
    std::function<void(const QVariant& value)> onChanged;
    bool dense = false;
};

class ElegantSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit ElegantSegmentedControl(ElegantSegmentedControlParams params = {}, QWidget* parent = nullptr);

    const ElegantSegmentedControlParams& params() const { return params_; }
    void setParams(ElegantSegmentedControlParams params);

    // -1 when no option has the value.
    int selectedIndex() const;
    // The segment width at the current size, and one segment's rectangle inside the widget.
    qreal segmentWidth() const;
    QRectF segmentRect(int index) const;
    QRectF trackRect() const;
    QRectF thumbRect() const;     // empty when there is no thumb
    QWidget* segmentWidget(int index) const;

    static constexpr qreal kTrackPadding = OrloSpacing::kXs;
    // The widest label in the selected style plus the side padding on both sides.
    static qreal naturalSegmentWidth(const QStringList& labels, bool dense);
    // The natural width, shrunk equally so that `count` segments fit in `offered` less the track padding.
    static qreal fittedSegmentWidth(qreal natural, int count, std::optional<qreal> offered);
    // Height of the box inside the track: label size × 1.2 plus the vertical padding twice.
    static qreal boxHeight(bool dense);
    static qreal trackHeight(bool dense) { return boxHeight(dense) + 2 * kTrackPadding; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildSegments();
    void placeSegments();
    void tap(int index);

    ElegantSegmentedControlParams params_;
    AnimatedValue* thumb_;
    QList<AnimatedValue*> emphasis_;
    QList<QWidget*> segments_;
    QButtonGroup* group_ = nullptr;
    int shownIndex_ = -1;
};

enum class ElegantBarTone { ink, inkSoft, negative, outline };

struct ElegantBarSegment {
    int count = 0;
    ElegantBarTone tone = ElegantBarTone::ink;
    QString label;
};

// A read-only proportion bar: parts side by side with widths that follow their counts.
class ElegantSegmentBar : public QWidget {
    Q_OBJECT
public:
    explicit ElegantSegmentBar(QList<ElegantBarSegment> segments = {}, qreal height = 6, QWidget* parent = nullptr);

    void setSegments(QList<ElegantBarSegment> segments, qreal height = 6);
    const QList<ElegantBarSegment>& segments() const { return segments_; }

    // The parts that are drawn (count above 0), with their rectangles for a given width.
    QList<ElegantBarSegment> shownSegments() const;
    static QList<QRectF> partRects(const QList<ElegantBarSegment>& shown, qreal width, qreal height);
    // "12 positive, 3 negative"
    static QString describe(const QList<ElegantBarSegment>& segments);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ElegantBarSegment> segments_;
    qreal height_ = 6;
};
