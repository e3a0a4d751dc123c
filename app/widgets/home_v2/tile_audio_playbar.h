// The audio controls inside a home tile. None of them plays anything: the host hands every tile a
// `WidgetTileAudioState` (which item is loaded, how far it is, whether it loads or plays, and the toggle
// and seek requests) and rebuilds the views when the player moves on; the views draw from that state and
// call its callbacks.
//
// - `TilePlaybarStrip`: the card's spoken digest at the top of a rich tile: a round play/pause button and
//   either the progress (`TilePlaybarProgress`, when the digest is loaded and its length known) or the
//   call to action that opens the digest (`TilePlaybarReadCta`).
// - `TileAudioLeading`: the round play/pause mark at the start of a playable preview row.
// - `TileAudioProgressStrip`: under the rows, the playing item's title, its times and a seek slider.
//
// A tap on a row's mark while that row's audio loads is ignored (the player is already busy with it); the
// digest button still toggles while loading. Bars and the slider work in whole milliseconds, the position
// bounded to 0..length; the time texts show the reported values as they are.
//
// Tests: `tests/home_charts/tile_audio_playbar_test.cpp`; shots in the home charts gallery.
#pragma once

#include "models/home/preview_item.h"
#include "models/home/widget_signals.h"
#include "theme/pressable_widget.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

struct WidgetTileAudioState;
class QLabel;
class TextActionButton;

namespace TileAudio {

// "1:15" for 75 s; hours are not shown (1 h 2 min 5 s reads "2:05").
QString fmtDuration(std::chrono::milliseconds duration);
// Whole milliseconds of the loaded audio, and the position bounded to 0..that.
struct Bounded {
    qint64 position = 0;
    qint64 duration = 0;
};
Bounded bounded(std::chrono::milliseconds position, std::chrono::milliseconds duration);
// "Play or Read the <title> Digest", with "  (audio generating)" while the audio is not ready.
QString readCtaText(const QString& title, bool audioReady);
// The preview item a digest is toggled as: its id and title, meta {"audioPlayable": true}.
HomeWidgetPreviewItem digestItem(const HomeWidgetPlaybar& playbar);
// The route the read call to action opens: "/digest/" and the digest id.
QString digestRoute(const QString& digestId);

} // namespace TileAudio

// The round button of the strip and the rows: a circle in the accent holding a spinner while loading,
// else a white pause or play mark.
class TileAudioButton : public PressableWidget {
    Q_OBJECT
public:
    enum class Look { digest, row }; // 36 with SVG marks / 32 with font glyphs
    TileAudioButton(Look look, QColor accent, QWidget* parent = nullptr);

    void setMode(bool loading, bool playing);
    bool isLoading() const { return loading_; }
    bool isPlaying() const { return playing_; }
    // Whether a press acts while loading (the digest button does, a row mark does not).
    void setPressWhileLoading(bool on);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override;
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;

private:
    Look look_;
    QColor accent_;
    bool loading_ = false;
    bool playing_ = false;
    bool pressWhileLoading_ = true;
    std::function<void()> action_;
};

// The digest's call to action: one line of text and an arrow; tappable only with an action.
class TilePlaybarReadCta : public PressableWidget {
    Q_OBJECT
public:
    TilePlaybarReadCta(QString title, bool audioReady, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool acceptsPress() const override;
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::function<void()> onTap_;
};

// The position text, a 3-high bar filled to position / length, and the length text.
class TilePlaybarProgress : public QWidget {
    Q_OBJECT
public:
    TilePlaybarProgress(QColor accent, std::chrono::milliseconds position, std::chrono::milliseconds duration,
        qint64 boundedPosition, qint64 boundedDuration, QWidget* parent = nullptr);
    QString positionText() const;
    QString durationText() const;
    // The filled share of the bar (0..1).
    double fraction() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
    QString positionText_;
    QString durationText_;
    double fraction_;
};

class TilePlaybarStrip : public QWidget {
    Q_OBJECT
public:
    // `onOpenRoute` opens an app route; without it the call to action cannot be tapped.
    TilePlaybarStrip(HomeWidgetPlaybar playbar, QColor accent, const WidgetTileAudioState& audio,
        std::function<void(const QString&)> onOpenRoute = {}, QWidget* parent = nullptr);

    TileAudioButton* button() const { return button_; }
    // One of these is set: the progress while the digest is loaded with a known length, else the cta.
    TilePlaybarProgress* progress() const { return progress_; }
    TilePlaybarReadCta* readCta() const { return cta_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
    TileAudioButton* button_ = nullptr;
    TilePlaybarProgress* progress_ = nullptr;
    TilePlaybarReadCta* cta_ = nullptr;
};

// The mark at the start of a playable row: pause while this row plays, a spinner while it loads (taps
// ignored then), else play.
class TileAudioLeading : public TileAudioButton {
    Q_OBJECT
public:
    TileAudioLeading(const HomeWidgetPreviewItem& item, QColor accent, const WidgetTileAudioState& audio, QWidget* parent = nullptr);
};

// A seek slider in whole milliseconds: a 2.5-high track, the played part and a round thumb of radius 5
// in the accent. Dragging (or the arrow keys) reports each new value; disabled while the maximum is 0.
class TileAudioSlider : public QWidget {
    Q_OBJECT
public:
    TileAudioSlider(QColor accent, QWidget* parent = nullptr);
    void setRange(qint64 maximum, qint64 value);
    qint64 maximum() const { return maximum_; }
    qint64 value() const { return value_; }
    void setOnSeek(std::function<void(qint64)> onSeek) { onSeek_ = std::move(onSeek); }
    // The value a pointer at `x` stands for.
    qint64 valueAt(qreal x) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void seekTo(qint64 value);
    QRectF track() const;

    QColor accent_;
    qint64 maximum_ = 1;
    qint64 value_ = 0;
    bool dragging_ = false;
    std::function<void(qint64)> onSeek_;
};

// Under the rows: the playing item's title, "position / length" and the seek slider.
class TileAudioProgressStrip : public QWidget {
    Q_OBJECT
public:
    TileAudioProgressStrip(const HomeWidgetPreviewItem& item, const WidgetTileAudioState& audio, QColor accent, QWidget* parent = nullptr);

    QString titleText() const;
    QString timesText() const;
    TileAudioSlider* slider() const { return slider_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_;
    QLabel* times_;
    TileAudioSlider* slider_;
    QString fullTitle_;
};
