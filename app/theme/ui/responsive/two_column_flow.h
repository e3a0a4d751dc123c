// A form's sections in two columns on wide content: from `minWidth` (880) with at least two sections,
// each section is half of the width less the gap, except those listed as full width, which take a run
// of their own; narrower, the sections stack at full width with `gap` between them.
#pragma once

#include "theme/orlo_tokens.h"

#include <QLayout>
#include <QList>
#include <QSet>
#include <QWidget>

class TwoColumnFlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit TwoColumnFlowLayout(QWidget* parent = nullptr);
    ~TwoColumnFlowLayout() override;

    void setFullWidth(QSet<int> indices);
    void setMinWidth(int minWidth);
    void setGap(int gap);
    int gap() const { return gap_; }

    // Whether a box `width` wide shows two columns.
    bool isTwoColumn(int width) const;
    // The rectangles of the items for a box at the origin `width` wide.
    QList<QRect> itemRects(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> items_;
    QSet<int> fullWidth_;
    int minWidth_ = 880;
    int gap_ = OrloSpacing::kLg;
};

class TwoColumnFlow : public QWidget {
    Q_OBJECT
public:
    explicit TwoColumnFlow(const QList<QWidget*>& children, QSet<int> fullWidth = {}, int minWidth = 880,
                           int gap = OrloSpacing::kLg, QWidget* parent = nullptr);

    TwoColumnFlowLayout* flowLayout() const { return layout_; }

private:
    TwoColumnFlowLayout* layout_;
};
