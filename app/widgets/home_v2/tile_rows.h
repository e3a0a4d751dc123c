// The two rows that open a card's "What I would do next" and say who handles the card's work.
//
// `TileUnhandledRow(row, onOpenRoute)`: the line (16 px body style), then, end-aligned and wrapping 8 apart,
// one quiet chip per item opening the item's route and one primary chip with the setup label opening the
// setup route. Without a route opener every chip is drawn without a press.
// `TileCoveredRow(row, onOpenRoute)`: the line, then, when there are any, one quiet chip per covering rule
// (a label longer than 40 characters cut to 39 and "…") and one per covered item, each opening its route.
#pragma once

#include "models/home/widget_preview.h"

#include <QList>
#include <QWidget>

#include <functional>

class ElegantRowAction;

class TileUnhandledRow : public QWidget {
    Q_OBJECT
public:
    TileUnhandledRow(WidgetUnhandledRow row, std::function<void(const QString& route)> onOpenRoute,
                     QWidget* parent = nullptr);

    const QList<ElegantRowAction*>& chips() const { return chips_; }

private:
    QList<ElegantRowAction*> chips_;
};

class TileCoveredRow : public QWidget {
    Q_OBJECT
public:
    TileCoveredRow(WidgetCoveredRow row, std::function<void(const QString& route)> onOpenRoute,
                   QWidget* parent = nullptr);

    const QList<ElegantRowAction*>& chips() const { return chips_; }

private:
    QList<ElegantRowAction*> chips_;
};
