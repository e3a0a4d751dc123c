// The placements a deck can be made for (GET /media/placements): the `placements` list of the answer (at
// the top or under `data`), items lacking a string `key`, `label` or `creationAspect` skipped. The list is
// kept for the rest of the run once it is not empty; callers that ask while a request is out share it. A
// failure writes one debug line "[PlacementCatalogService] presets failed: <error>" and gives an empty
// list, and the next call asks again.
//
// Tests: tests/deck_proposals/deck_looks_service_test.cpp.
#pragma once

#include "models/proposals/presentation_proposal_spec_v1.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class PlacementCatalogService {
public:
    static PlacementCatalogService& instance();

    QCoro::Task<QList<PlacementPreset>> creationPresets();
    // Forgets the kept list (tests).
    void reset();

private:
    struct Flight;
    QList<PlacementPreset> presets_;
    std::shared_ptr<Flight> flight_;
};
