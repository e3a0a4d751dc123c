// Paints a checkerboard of 8 by 8 cells behind a child that may be transparent (images, previews).
#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class TransparencyBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit TransparencyBackdrop(QWidget* child, bool onDark = false, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // White at 10 % on dark ground, else the theme's faint ink tint.
    QColor cellColor() const;
    // The filled cells of a box of `size` as one path: in cell row r the filled cells start at column
    // r mod 2 and take every second column.
    static QPainterPath checkerPath(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> child_;
    bool onDark_;
};
