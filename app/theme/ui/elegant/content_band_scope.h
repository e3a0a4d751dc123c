// A marker placed around content that already sits inside the centred content band, so that descendants
// (paged lists, empty states, error cards) do not centre themselves a second time.
#pragma once

#include <QWidget>

class ContentBandScope : public QWidget {
    Q_OBJECT
public:
    // The scope holds `child` (may be null) edge to edge; it carries no value of its own.
    explicit ContentBandScope(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    // True when a ContentBandScope encloses `context` (the widget itself does not count).
    static bool isInside(const QWidget* context);

    // The width of the centred band for an available width: the width less two gutters of 48 (none
    // when `gutterPaid`), held within 0 and `maxWidth`; when the width does not exceed the two gutters,
    // the smaller of the width and `maxWidth`.
    static qreal bandWidth(qreal available, qreal maxWidth = 1376, bool gutterPaid = false);
    // The desktop layout: `context`'s window is at least 840 wide.
    static bool isExpanded(const QWidget* context);

private:
    QWidget* child_ = nullptr;
};
