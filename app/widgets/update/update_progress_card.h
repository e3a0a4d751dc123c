// The card that follows an update's download to the point where the app can restart. It sits in the
// lower right corner of its parent (the layer over the shell's content), follows the update service's
// progress, and takes no space while there is nothing to show.
#pragma once

#include "view_models/update/update_notice_state.h"
#include "theme/orlo_tokens.h"

#include <QWidget>

class AnimatedValue;
class ElegantCard;
class PrimaryButton;
class QVBoxLayout;
class UpdateCloseButton;
class UpdateLabel;

// The download bar: 4 px high, its filled part the fraction of the width, changes animated over 100 ms.
class UpdateProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit UpdateProgressBar(QWidget* parent = nullptr);

    static constexpr int kHeight = 4;
    static constexpr int kAnimationMs = 100;

    void setFraction(qreal fraction);
    // The fraction it is moving to, and the one drawn now.
    qreal targetFraction() const;
    qreal drawnFraction() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnimatedValue* fraction_;
};

class UpdateProgressCard : public QWidget {
    Q_OBJECT
public:
    explicit UpdateProgressCard(QWidget* parent = nullptr);

    static constexpr int kRightInset = OrloSpacing::kLg;
    static constexpr int kBottomInset = 80;
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 340;

    const UpdateProgressCardState& state() const { return state_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void showButton(UpdateCardButton kind);
    void place();

    UpdateProgressCardState state_;
    ElegantCard* card_;
    UpdateLabel* title_;
    UpdateCloseButton* close_;
    UpdateProgressBar* bar_;
    UpdateLabel* percent_;
    UpdateLabel* text_;
    QVBoxLayout* column_;
    PrimaryButton* button_ = nullptr; // made afresh for each kind, so it appears in its own look
    UpdateCardButton buttonKind_ = UpdateCardButton::None;
};
