// The small views of the image proposal card, each drawn afresh from payload data on every redraw: the
// idea list (the shown idea first, the others in a collapsible "Other ideas" section), the poster
// plan's tags and reason, the facts it prints, its notes, and the brand banner with its link to the brand
// kit page. The plain decisions they draw from are functions here, tested without widgets.
//
// A collapsible section keeps its open state across redraws through the card's `SectionMemory`, keyed by
// the section's identity ("other-ideas-<shown idea id>", "full-brief-<idea id>"), so the other
// ideas start collapsed again whenever another idea becomes the shown one.
//
// Tests: tests/proposals/image_proposal_card_test.cpp.
#pragma once

#include "widgets/proposals/image_proposal_payload.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace image_proposal_views {

// The open sections of one card, by identity.
struct SectionMemory {
    QSet<QString> open;
};

// The idea shown first: the one with the selected id, else the first; none for no concepts.
std::optional<ImageConceptOptionV1> shownConcept(const QList<ImageConceptOptionV1>& concepts, const std::optional<QString>& selectedId);
// The other concepts, in payload order.
QList<ImageConceptOptionV1> otherConcepts(const QList<ImageConceptOptionV1>& concepts, const QString& shownId);
// "One other idea" or "Other ideas (<n>)".
QString otherIdeasHeader(int count);

// The family and composition labels, and the rule shared by every table: the entry, else the value with
// its first character upper-cased.
QString posterLabel(const QHash<QString, QString>& table, const QString& value);
QString posterFamilyLabel(const QString& family);
QString posterCompositionLabel(const QString& composition);
QString posterMoodLabel(const QString& mood);
QString factLabel(const QString& kind);
// The reason, lower-cased, holds both "brand kit" and "set up".
bool mentionsBrandKitSetup(const QString& reason);

QWidget* conceptList(const QList<ImageConceptOptionV1>& concepts, const std::optional<QString>& selectedId,
                     std::function<void(const ImageConceptOptionV1&)> onPick, SectionMemory* memory);
QWidget* posterPlanBlock(const PosterProposalV1& poster);
QWidget* factRows(const QList<PosterFact>& facts);
QWidget* posterNotes(const QStringList& notes);
QWidget* brandReasonBanner(const QString& reason);

} // namespace image_proposal_views
