// Numbered rating marks: 2 to 10 square marks that wrap to the width, the marks up to the chosen value
// tinted and the chosen one bold, optional words under the first and last mark. A tap reports the mark.
#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "theme/pressable_widget.h"

#include <functional>
#include <optional>
#include <utility>

class AnimatedValue;
class RovingFocus;

struct ElegantRatingMarksParams {
    int count = 5;
    std::optional<int> value;
    std::function<void(int)> onChanged;
    std::optional<std::pair<QString, QString>> endLabels;
    bool enabled = true;
};

// Where the marks go for a count (clamped to 2..10) at a width.
struct RatingMarksLayout {
    int count = 0;
    qreal gap = 0;
    qreal size = 0;
    QList<QRectF> places;          // each `size` wide and 40 high
    std::optional<QRectF> labels;  // the end-label row
    qreal height = 0;

    static int clampedCount(int count) { return qBound(2, count, 10); }
    // The width the marks ask for when nothing bounds them: n × 40 + (n − 1) × 8.
    static qreal unboundedWidth(int count);
    static RatingMarksLayout compute(int count, qreal width, bool withLabels);
};

class ElegantRatingMarks : public QWidget {
    Q_OBJECT
public:
    class Mark;

    explicit ElegantRatingMarks(ElegantRatingMarksParams params = {}, QWidget* parent = nullptr);

    const ElegantRatingMarksParams& params() const { return params_; }
    void setParams(ElegantRatingMarksParams params);

    int count() const { return RatingMarksLayout::clampedCount(params_.count); }
    RatingMarksLayout currentLayout() const;
    QList<Mark*> marks() const { return marks_; }
    // "Nothing picked", or "<value> of <count>".
    QString accessibilityValue() const;
    // Opacity the control is drawn at (moves to 0.5 when disabled over 150 ms).
    qreal contentOpacity() const;
    qreal targetOpacity() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMarks();
    void placeMarks();
    void syncFocusStop();

    ElegantRatingMarksParams params_;
    QList<Mark*> marks_;
    AnimatedValue* opacity_;
    RovingFocus* focusStop_;
};

// One mark: a button (the marks take one Tab stop, the arrow keys move between them).
class ElegantRatingMarks::Mark : public PressableWidget {
    Q_OBJECT
public:
    Mark(ElegantRatingMarks* owner, int number);

    int number() const { return number_; }
    bool reached() const;
    bool selected() const;
    // The box's side (the target while it animates).
    qreal boxSize() const { return size_; }
    void setBoxSize(qreal size);
    void refreshState();
    QColor fill() const;
    QColor border() const;
    QColor numberColor() const;
    int numberWeight() const { return selected() ? 600 : 400; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override;
    void trigger() override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override { return 8; }

private:
    ElegantRatingMarks* owner_;
    int number_;
    qreal size_ = 40;
    AnimatedValue* reachedT_;
    AnimatedValue* sizeA_;
    bool sized_ = false;
};
