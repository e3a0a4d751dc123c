// The signal line under a list item: the item's tone on a five-stop track from against to forward and its
// relevance from 0 to 10, each followed by the server's word. SignalLine draws it from plain values;
// SignalLineFor from a row's WidgetSignal, compact when narrower than 340.
//
// `SignalLine(SignalLineParams)` / `SignalLineFor(WidgetSignal)` (compact below 340 wide), `ToneSide`,
// `toneSideColor`, `signalScopeWords`; `ToneMixBar(QList<ToneMixSlice>, maxWidth = 360)` (`tone_mix.h`). Empty
// lines and bars hide themselves. `layOut(width)`, `segments(width)`, `legend(width)` expose the geometry.
#pragma once

#include "models/home/widget_signals.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

// The side of a tone score: against below 0, neutral at 0, forward above 0.
enum class ToneSide { against, neutral, forward };

ToneSide toneSideOf(int score);
// forward healthUp, neutral txtSecondary, against errorTextClr.
QColor toneSideColor(const QWidget* context, ToneSide side);
// "toward <toward>" (when not empty), "good for you" / "bad for you" (for "good" / "bad"), joined with
// " · "; nullopt when there are none.
std::optional<QString> signalScopeWords(const std::optional<QString>& forYou, const std::optional<QString>& toward);

struct SignalLineParams {
    std::optional<int> toneScore;
    QString toneWord;
    std::optional<QString> toward;
    std::optional<QString> forYou;
    std::optional<int> relevanceScore;
    QString relevanceWord;
    bool compact = false;
};

// Geometry of the line's tracks, in the track's own box (16 high).
namespace SignalTrackGeometry {
// Centre of stop k (0..4) of a tone track `width` wide: 7 + k × (width − 14) / 4.
qreal toneStopX(int k, qreal width);
// Centre of the knob for a position (clamped to -2..2).
qreal toneKnobX(int position, qreal width);
// Centre of divider i (1..9) of a relevance groove: i × width / 10.
qreal relevanceDividerX(int i, qreal width);
// The coloured part of a relevance groove for a score (clamped to 0..10).
QRectF relevanceFill(int score, qreal width);
// Bar i (0..9) of the ten-bar pip: 3 wide, 10 high, 2 apart.
QRectF pipBar(int i);
constexpr qreal kPipWidth = 48;
} // namespace SignalTrackGeometry

class SignalLine : public QWidget {
    Q_OBJECT
public:
    enum class ElementKind { toneTrack, relevanceTrack, relevancePip, word, muted };
    struct Element {
        ElementKind kind;
        QString text;      // words only
        QColor color;
        int value = 0;     // knob position or relevance score
        QRectF rect;       // in the line's box once laid out
    };

    explicit SignalLine(SignalLineParams params = {}, QWidget* parent = nullptr);

    const SignalLineParams& params() const { return params_; }
    void setParams(SignalLineParams params);

    bool isEmpty() const { return !params_.toneScore && !params_.relevanceScore; }
    qreal trackWidth() const { return params_.compact ? 104 : 148; }
    qreal wordSize() const { return params_.compact ? 13 : 14; }
    qreal spacing() const { return params_.compact ? 8 : 12; }
    // The elements in reading order, placed for a box `width` wide; `height` receives the height they need.
    QList<Element> layOut(qreal width, qreal* height = nullptr) const;
    // The elements at the current width.
    QList<Element> elements() const { return layOut(width()); }

    static QString accessibilityLabel(const SignalLineParams& params);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Element> buildElements() const;
    QSizeF elementSize(const Element& element) const;
    void paintElement(QPainter& painter, const Element& element) const;

    SignalLineParams params_;
};

class SignalLineFor : public QWidget {
    Q_OBJECT
public:
    explicit SignalLineFor(WidgetSignal signal = {}, QWidget* parent = nullptr);

    const WidgetSignal& signal() const { return signal_; }
    void setSignal(WidgetSignal signal);
    SignalLine* line() const { return line_; }
    // The line's values for an offered width: compact below 340.
    static SignalLineParams paramsFor(const WidgetSignal& signal, qreal offeredWidth);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    WidgetSignal signal_;
    SignalLine* line_;
};
