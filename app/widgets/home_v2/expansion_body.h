// The detail blocks of an opened preview row: labelled texts, meters and lists of detail rows in a faint
// full-width block under the row.
#pragma once

#include "models/home/preview_item.h"

#include <QColor>
#include <QList>
#include <QWidget>

class ExpansionBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlockGap = 12;

    ExpansionBody(QList<WidgetDetailBlock> blocks, QColor accent, QWidget* parent = nullptr);

    QList<QWidget*> blockViews() const { return blocks_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QWidget*> blocks_;
};
