// Stamps the server's need judgment on home cards: a card whose `shapeId` metadata is ranked gets the
// metadata entry `need` = {"rank": <first position>, "asks": <in the judgment's asks>}; any other card
// loses a stale `need` entry. Cards keep their order and every other field.
#pragma once

#include "models/home/dashboard_need.h"

#include <QList>

#include <optional>

struct HomeWidget;

QList<HomeWidget> applyDashboardNeed(const QList<HomeWidget>& cards, const std::optional<DashboardNeedJudgment>& judgment);
