#include "pages/pending_action/screens/review_screens_install.h"

#include "pages/pending_action/screens/calendar_budget_screens.h"
#include "pages/pending_action/screens/review_request_screens.h"

void installReviewScreens()
{
    calendar_budget_screens::install();
    review_request_screens::install();
}
