// Puts the campaign review in its places at start-up: the artifact panel controller's review builder
// (a SagaReviewGridArtifact on the live controller's clock) and the panel body's view of that artifact
// (SagaReviewGridView, answering through the conversation the review was opened from). A second call
// changes nothing.
#pragma once

void installCampaignReview();
