// The engraved divider: a 1-pixel divider line over a 1-pixel highlight line, inset on either side.
#pragma once

#include <QWidget>

class ElegantRidge : public QWidget {
    Q_OBJECT
public:
    explicit ElegantRidge(qreal indent = 0, qreal endIndent = 0, QWidget* parent = nullptr);

    void setInsets(qreal indent, qreal endIndent);
    qreal indent() const { return indent_; }
    qreal endIndent() const { return endIndent_; }
    // The two lines, top then bottom, at the current width.
    QRectF topLine() const;
    QRectF bottomLine() const;

    QSize sizeHint() const override { return { 0, 2 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal indent_;
    qreal endIndent_;
};
