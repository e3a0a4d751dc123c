// Rows for the calendar, ad-budget and review-request screens of the detail page ("rv-" ids, kept in the
// detail rows' store of seed_pending_detail.h) and the memory-conflict answer route:
//   POST /memory/conflicts/<id>/answer {"answer": "newer" | "older" | "both"}: resolves the stored row with
//   that answer; an unknown answer 400, a row no longer open 409 with the reason "already_closed".
#pragma once

#include <QJsonObject>
#include <QList>

class StandInService;
enum class LocalHost;

// One row of each screen type (and the budget and goal edge cases the screens are built for).
QList<QJsonObject> reviewScreensDemoRows();
void seedReviewScreens(StandInService& service, LocalHost host);
