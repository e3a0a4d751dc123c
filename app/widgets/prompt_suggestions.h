// Starter prompt pills: one sideways-scrolling line of pills (each a preset's label, 14 point medium, on
// the card background with a faint 0.5 border and, in the light theme only, a soft shadow), 8 apart and
// padded 16 at both ends. The whole line's opacity follows the host's fade animation. With no presets
// nothing is drawn and the view takes no space. Pressing a pill (pointer, Space or Enter) hands its preset
// to the selection callback.
//
// Qt's scroll area has no bouncing overscroll; the line scrolls with the wheel and the trackpad.
// Tests: `tests/home_views/small_home_views_test.cpp`; shots in the home views gallery.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class AnimatedValue;
class QGraphicsOpacityEffect;
class QScrollArea;
struct InteractionPreset;

class PromptSuggestions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kSpacing = 8;

    using Select = std::function<void(const InteractionPreset& preset)>;

    // `fade` (owned by the host, 0 to 1) drives the line's opacity; none: fully shown.
    PromptSuggestions(const QList<InteractionPreset>& presets, Select onSelect, AnimatedValue* fade = nullptr,
        QWidget* parent = nullptr);

    int pillCount() const;
    // The pill of preset i (nullptr when out of range).
    QWidget* pill(int index) const;
    qreal opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void followFade();

    QList<QWidget*> pills_;
    QScrollArea* scroll_ = nullptr;
    QGraphicsOpacityEffect* effect_ = nullptr;
    AnimatedValue* fade_ = nullptr;
};
