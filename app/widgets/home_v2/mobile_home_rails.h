// The two side rails of the narrow home and its horizontal swipes.
//
// Setup rail (left): "Customize dashboard" (only for members who may edit the dashboard), "+ widget",
// "Decisions", "Goals", "Accounts", and "More" ("/setup-hub"). Inbox rail (right): "Alerts", "Approvals",
// "News", "Amplify", "System", then after a divider "Chats", and "More" (goes to "/unified-home/ccc"). Entries
// open their routes on top of the page (push, so back returns here); "More" of the inbox rail replaces it.
//
// Swipes: a horizontal drag that ends faster than 500 px/s to the right pushes "/setup-hub", faster than
// 500 px/s to the left goes to "/unified-home/ccc"; slower drags (500 exactly too) do nothing.
//
// Tests: tests/home_mobile/mobile_home_page_test.cpp.
#pragma once

#include "shell/mobile_rail.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct MobileSetupRailActions {
    bool canEditDashboard = false;
    std::function<void()> openWidgetCatalog;
    std::function<void()> addWidget;
};

// The entries, in order (without the rail's own "More"); `push(route)` opens a route on top of the page.
QList<MobileRailItem> mobileSetupRailItems(const MobileSetupRailActions& actions,
                                           const std::function<void(const QString& route)>& push);
QList<MobileRailItem> mobileInboxRailItems(const std::function<void(const QString& route)>& push);
QList<MobileRailItem> mobileInboxRailExtraItems(const std::function<void(const QString& route)>& push);

MobileRailPanel* openMobileSetupRail(QWidget* context, const MobileSetupRailActions& actions);
MobileRailPanel* openMobileInboxRail(QWidget* context);

enum class MobileHomeSwipe { none, setupHub, commandCentre };
// What a horizontal drag ending at `velocity` (logical px/s, positive to the right) does.
MobileHomeSwipe mobileHomeSwipeFor(qreal velocity);
// Carries the swipe out from `context` (push "/setup-hub" or go "/unified-home/ccc").
void runMobileHomeSwipe(QWidget* context, MobileHomeSwipe swipe);
