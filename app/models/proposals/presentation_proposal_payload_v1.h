// The payload of a proposed deck (`presentation-proposal-v1`): the blueprint the assistant would build and
// what its card needs around it: the looks to choose from and how to read their thumbnails again, the
// script document that stands for the slides, the announced slide count, the delivery format, a cost
// line and the effort choices.
//
// Reading: `blueprint` (a map whose blueprint reads) and `proposalIndexId` (a string) are required; `disposition`,
// `summary`, `updateArtifactId` and `reasoning` are strict strings (the last three are checked and
// dropped); a look tile's `line` or `thumbnailUrl` of another type fails the whole read as well. The
// rest is tolerant: a value of another type counts as absent. `slideCount` is truncated toward zero.
// `effortOptions` is kept as the list received (the card reads its options).
//
// There is no `toJson`: the answer is the edited blueprint.
//
// Tests: tests/deck_models/presentation_proposal_spec_test.cpp.
#pragma once

#include "models/proposals/presentation_proposal_spec_v1.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

struct PresentationProposalPayloadV1 {
    PresentationProposalSpecV1 blueprint;
    QString proposalIndexId;
    QString disposition = QStringLiteral("create");
    std::optional<QList<DeckLookTile>> looks;
    std::optional<DeckLooksRefresh> looksRefresh;
    std::optional<QString> scriptArtifactId;
    std::optional<QString> scriptHint;
    std::optional<int> slideCount;
    std::optional<QString> deliver;
    std::optional<QString> costLine;
    std::optional<QString> effort;
    std::optional<QJsonArray> effortOptions;

    bool isRestyle() const { return disposition == QLatin1String("restyle"); }

    static std::optional<PresentationProposalPayloadV1> fromJson(const QJsonObject& json, QString* error = nullptr);
};
