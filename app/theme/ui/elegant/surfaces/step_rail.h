// The step rail: one dot per step of a multi-step question (a check once answered, the first unanswered
// step outlined) and the count of answered steps at the right.
#pragma once

#include "theme/orlo_tokens.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class AnimatedValue;

class ElegantStepRail : public QWidget {
    Q_OBJECT
public:
    enum class DotState { answered, current, other };
    struct DotLook {
        DotState state;
        std::optional<QColor> fill;
        QColor border;
        qreal borderWidth;
        QString content;        // the step number, or empty for the check mark
        QColor contentColor;
        int weight;
    };

    static constexpr qreal kDot = 18;
    static constexpr qreal kDotGap = OrloSpacing::kSm;

    ElegantStepRail(int count = 0, QSet<int> answered = {}, QWidget* parent = nullptr);

    void setSteps(int count, QSet<int> answered);
    int count() const { return count_; }
    // Entries of `answered` from 0 to count − 1.
    int answeredCount() const;
    // The first step not answered, or -1 when all are.
    int currentStep() const;
    // "All answered", or "<n> of <count> answered".
    QString statusText() const;
    DotLook dotLook(int index) const;
    QRectF dotRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    int count_ = 0;
    QSet<int> answered_;
    QList<AnimatedValue*> answeredT_;
    QList<AnimatedValue*> currentT_;
};
