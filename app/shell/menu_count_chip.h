// The small count badge beside a menu entry: the count in secondary text on the card colour inside a
// faint rounded border.
#pragma once

#include "theme/text_style.h"

#include <QWidget>

class MenuCountChip : public QWidget {
    Q_OBJECT
public:
    explicit MenuCountChip(int count, QWidget* parent = nullptr);

    int count() const { return count_; }
    QString text() const { return QString::number(count_); }
    static TextStyle textStyle(const QWidget* context);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
};
