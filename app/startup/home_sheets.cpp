#include "startup/home_sheets.h"

#include "widgets/home_v2/feed_placement_sheet.h"
#include "widgets/home_v2/memory_review_sheet.h"
#include "widgets/home_v2/tracking_health_sheet.h"

void installHomeSheets()
{
    HomeSectionSheets& sheets = HomeSectionSheets::hooks();
    sheets.memoryReview = &showMemoryReviewSheet;
    sheets.trackingHealth = &showTrackingHealthSheet;
    sheets.feedPlacement = &showFeedPlacementSheet;
}
