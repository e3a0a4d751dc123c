#include "theme/ui/responsive/scroll_gutters.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QQueue>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

ScrollGutters::ScrollGutters(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout->addWidget(child_);
}

QAbstractScrollArea* ScrollGutters::findDescendantScrollable(QWidget* root)
{
    if (!root)
        return nullptr;
    QQueue<QWidget*> level;
    level.enqueue(root);
    while (!level.isEmpty()) {
        QWidget* current = level.dequeue();
        for (QObject* object : current->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (!widget)
                continue;
            if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
                return area;
            level.enqueue(widget);
        }
    }
    return nullptr;
}

bool ScrollGutters::forwardFromGutter(const QPoint& globalPos, qreal delta)
{
    if (delta == 0)
        return false;
    QAbstractScrollArea* area = findDescendantScrollable(child_);
    if (!area)
        return false;
    if (area->isVisible() && area->rect().contains(area->mapFromGlobal(globalPos)))
        return false; // the scroll area handles the wheel itself
    QScrollBar* bar = area->verticalScrollBar();
    const int next = std::clamp(bar->value() + int(std::lround(delta)), bar->minimum(), bar->maximum());
    if (next == bar->value())
        return false;
    bar->setValue(next);
    return true;
}

void ScrollGutters::wheelEvent(QWheelEvent* event)
{
    qreal delta = 0;
    if (!event->pixelDelta().isNull()) {
        delta = -event->pixelDelta().y();
    } else if (event->angleDelta().y() != 0) {
        QAbstractScrollArea* area = findDescendantScrollable(child_);
        const int step = area ? area->verticalScrollBar()->singleStep() : 20;
        delta = -event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * step;
    }
    if (forwardFromGutter(event->globalPosition().toPoint(), delta))
        event->accept();
    else
        event->ignore();
}
