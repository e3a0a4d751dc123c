// Registers the calendar, ad-budget and review-request screens of the pending-action detail page.
#pragma once

void installReviewScreens();
