// A text whose letters carry a lighter band passing left to right once per 1600 ms.
#pragma once

#include "theme/text_style.h"

#include <QWidget>

#include <optional>

class AnimatedValue;

struct ShimmerTextParams {
    QString text;
    TextStyle style;
    std::optional<int> maxLines;
    bool ellipsis = false;
};

class ShimmerText : public QWidget {
    Q_OBJECT
public:
    explicit ShimmerText(ShimmerTextParams params, QWidget* parent = nullptr);

    const ShimmerTextParams& params() const { return params_; }
    // Changing the parameters keeps the running clock.
    void setParams(ShimmerTextParams params);

    // Base colour: the style's colour, else warmTextMutedClr; the highlight is it at alpha 0.4.
    QColor baseColor() const;
    qreal position() const;   // −0.5 .. 1.5
    void setPosition(qreal p);
    const AnimatedValue* clock() const { return clock_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QStringList layoutLines(qreal width) const;

    ShimmerTextParams params_;
    AnimatedValue* clock_ = nullptr;
    qreal manualPosition_ = -0.5;
};
