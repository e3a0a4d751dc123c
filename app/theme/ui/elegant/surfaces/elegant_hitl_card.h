// The frame of the assistant's approval, ask and question cards: radius 6, the card fill, a 1-pixel accent
// border at 40 % and a soft accent glow over a faint shadow. No footer, no tap handling.
#pragma once

#include "theme/box_decoration.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

class ShadowCaster;

class ElegantHitlCard : public QWidget {
    Q_OBJECT
public:
    explicit ElegantHitlCard(QWidget* child, QMargins padding, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QColor borderColor() const;
    static QList<BoxShadow> shadows();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> child_;
    ShadowCaster* shadow_ = nullptr;
};
