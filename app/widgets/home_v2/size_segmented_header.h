// The "Size" switch at the top of a home card's more-actions menu: Small, Medium and Large, the card's
// size highlighted. Tapping another size moves the highlight at once and hands the size to the card's
// resize callback; when the resize fails (the callback answers false or throws) the highlight goes back
// to the size it left, unless another tap moved it in the meantime. Tapping the highlighted size does
// nothing. Each segment is a keyboard-operable, checkable control named by its label.
#pragma once

#include "models/home_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class PressableWidget;

struct SizeSegmentedHeaderParams {
    WidgetTileSize current = WidgetTileSize::small;
    // Resizes the card; true when the resize went through.
    std::function<QCoro::Task<bool>(WidgetTileSize size)> onChanged;
};

class SizeSegmentedHeader : public QWidget {
    Q_OBJECT
public:
    explicit SizeSegmentedHeader(SizeSegmentedHeaderParams params, QWidget* parent = nullptr);

    static QString labelFor(WidgetTileSize size);

    WidgetTileSize selected() const { return selected_; }
    // Small, Medium, Large.
    QList<PressableWidget*> segments() const;
    // What a tap on that segment does.
    void pick(WidgetTileSize size);

private:
    void refresh();
    static QCoro::Task<> runChange(QPointer<SizeSegmentedHeader> self, WidgetTileSize size, WidgetTileSize previous);

    SizeSegmentedHeaderParams params_;
    WidgetTileSize selected_;
    QList<QPointer<PressableWidget>> segments_;
    QWidget* track_ = nullptr;
};
