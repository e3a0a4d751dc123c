// The quiet state of the home pages, shared by the hero, the dashboard's loading view and the mobile home:
//
// - `homeGreeting(time, name)`: "Good morning" (hours 5 to 11), "Good afternoon" (12 to 16), else "Good evening";
//   then ", " + the trimmed name + "." when the name is not blank, else ".".
// - `SeatedIllustration`: the seated figure ("assets/icons/illustration_seated.svg"), 200 by 100, tinted with the
//   tertiary text colour at alpha 0.85, hidden from assistive technology.
// - `BreathingFigure`: draws its child at a scale of 0.975 to 1 and an opacity of 0.6 to 1, breathing in over 5 s
//   and out over 5 s on an ease-in-out-sine curve, endlessly. While the platform asks for reduced motion
//   (`reducedMotion()`, followed live) it stands still at full size and full opacity.
// - `QuietPromptSuggestions(presets, onPick)`: the first preset as an outlined pill while collapsed, all of them
//   while expanded, 8 px apart; with more than one preset a link under them reads "1 more suggestion",
//   "<n> more suggestions" or "Fewer suggestions" and flips the state. No preset: nothing, no space.
//
// Tests: `tests/home_pages/quiet_home_test.cpp`; shots in the home pages gallery.
#pragma once

#include "services/chat/conversation_side_services.h"

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class QVBoxLayout;
template <typename T>
class ValueNotifier;

QString homeGreeting(const QDateTime& time, const std::optional<QString>& name);

class SeatedIllustration : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static constexpr const char* kAsset = "assets/icons/illustration_seated.svg";

    explicit SeatedIllustration(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { kWidth, kHeight }; }
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BreathingFigure : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHalfBreathMs = 5000;
    static constexpr qreal kMinScale = 0.975;
    static constexpr qreal kMinOpacity = 0.6;

    // Takes `child` (shown only through this view's drawing).
    explicit BreathingFigure(QWidget* child, QWidget* parent = nullptr);
    ~BreathingFigure() override;

    // The platform's request to reduce motion (process-wide; the platform layer or a test sets it).
    static ValueNotifier<bool>& reducedMotion();

    QWidget* child() const { return child_; }
    bool isBreathing() const;
    // 0 at the bottom of the breath, 1 at its top (after the ease).
    qreal breath() const;
    qreal currentScale() const;
    qreal currentOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followMotionSetting();

    QWidget* child_;
    QVariantAnimation* animation_;
    QPixmap picture_;
    bool pictureStale_ = true;
};

class QuietPromptSuggestions : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(const InteractionPreset& preset)>;

    QuietPromptSuggestions(QList<InteractionPreset> presets, Pick onPick, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // The pills shown now, in order.
    QList<QWidget*> prompts() const;
    // The more or fewer link; null with fewer than two presets.
    QWidget* moreLink() const;
    // The link's label for the current state ("" without a link).
    QString moreLabel() const;
    void toggle();

private:
    void rebuild();

    QList<InteractionPreset> presets_;
    Pick onPick_;
    bool expanded_ = false;
    QVBoxLayout* layout_;
    QList<QWidget*> prompts_;
    QPointer<QWidget> more_;
};
