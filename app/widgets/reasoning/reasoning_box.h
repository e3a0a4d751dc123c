// The compact reasoning timeline above an assistant answer: one quiet line (the live status with its
// running elapsed time, or the settled summary; view_models/reasoning_timeline.h decides every word) that
// opens the timeline underneath: a row per reasoning round, tool step or batch of steps, or the log of
// sources the tools read.
//
// Rows share a frame: a 16 px rail with the row's glyph and a connector down to the next row, then the
// content. A row that animates in fades and slides up over 180 ms once per key. Reasoning rows open to
// the whole text (plain while live, rendered markdown once settled), step rows with details open to their
// digest block, batch rows to their steps. The timeline opens and closes over 200 ms.
//
// State across rebuilds: the transcript rebuilds the view whenever the message changes; boxes of the same
// message id share one state (open timeline, open rows, played entrances, when the live phase began), so
// a rebuild keeps them. Becoming live starts the one-second ticker on the box's clock; leaving the live
// phase stops it and closes the timeline.
//
// The settled reasoning text renders through `UnifiedMarkdownWidget` in its reasoning variant.
//
// Tests: `tests/reasoning/`; shots `tests/screens/reasoning_gallery.cpp`.
#pragma once

#include "toolkit/clock.h"
#include "view_models/reasoning_timeline.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;
class AnimatedValue;
class QGraphicsOpacityEffect;
struct ReasoningBoxState;

class ReasoningBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kPanelMotionMs = 200;
    static constexpr int kRowMotionMs = 180;

    // `clock`: none is the system clock.
    explicit ReasoningBox(ReasoningViewInputs inputs, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~ReasoningBox() override;

    // New inputs for the same message: the live test of old and new starts or stops the ticker.
    void setInputs(ReasoningViewInputs inputs);
    const ReasoningViewInputs& inputs() const { return inputs_; }

    // What the line shows now ("" when the box draws nothing).
    QString lineText() const;
    bool isExpanded() const;
    bool isTicking() const { return ticker_.isActive(); }
    // Opens or closes the timeline when the line can be opened.
    void toggleExpanded();
    // Keys of the rows on screen, in order.
    QStringList rowKeys() const;

    // The glyph of a row's icon key ("settings" for unknown keys).
    static QChar glyphFor(const QString& iconKey);

    QSize sizeHint() const override;

private:
    void startElapsed();
    void stopElapsed();
    void rebuild();
    void refreshLine();
    void rebuildPanel();
    std::optional<qint64> elapsedMs() const;

    ReasoningViewInputs inputs_;
    Clock* clock_;
    std::shared_ptr<ReasoningBoxState> state_;
    ClockTimer ticker_;
    QVBoxLayout* column_ = nullptr;
    QWidget* line_ = nullptr;
    QWidget* panelHost_ = nullptr;
    QPointer<QWidget> panel_;
    QGraphicsOpacityEffect* panelFade_ = nullptr;
    AnimatedValue* panelMotion_ = nullptr;
};
