// Where tapping a home card leads: the card's declared destination when the router knows it, else its
// insight layout ("/insight/<layout>?subjectId=…&title=…"), else nowhere.
#pragma once

#include <QString>

#include <optional>

struct HomeWidget;
class Router;

// A declared destination is used only when `router` matches it (services/navigation/route_resolves.h).
std::optional<QString> drillRouteFor(const HomeWidget& card, const Router* router);
