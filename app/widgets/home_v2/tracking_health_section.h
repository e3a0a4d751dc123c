// The "Tracking Health" section of a home card (see `memory_review_section.h` for what it shares with the
// memory review section). A row opens, by its `meta.kind`: the placement question for a "feed-unplaced"
// item with a `feedId` (a saved placement hides the row); the `pickDoorRoute` of a "never-lived" item (the
// row stays); otherwise the check-in sheet with `lastError`, the severity ("quiet" when none), the item id,
// subtitle and title (a decision hides the row). Meta values of the wrong type count as absent.
#pragma once

#include "widgets/home_v2/memory_review_section.h"

class TrackingHealthSection : public HomeRowSection {
    Q_OBJECT
public:
    explicit TrackingHealthSection(HomeSectionParams params, QWidget* parent = nullptr);

protected:
    QCoro::Task<> onTap(HomeWidgetPreviewItem item) override;
};
