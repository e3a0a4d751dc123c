// How the answer composers of the proposal kinds reach the cards their bodies show.
//
// A body gives every card it builds a key. The card, once built, attaches itself to its key; while the
// card exists the key yields it, and once it is gone the key yields nothing and the composer falls back
// to the item as the payload gave it. A body that keeps a key across its rebuilds (the same proposals
// again) lets the card and the user's edits in it survive: a card factory handed a key whose card is
// still alive hands that card back instead of building a new one. A fresh key always means a new card.
//
//     auto key = ProposalCardKey::make();
//     QWidget* card = factory(item, heading, key);       // the card calls key->attach(this)
//     if (auto* live = key->live<EditedProposalCard>()) json = live->editedJson();
//
// The card-state interfaces below are what the composers read; a card implements the ones of its kind.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ProposalCardKey {
public:
    static std::shared_ptr<ProposalCardKey> make() { return std::shared_ptr<ProposalCardKey>(new ProposalCardKey); }

    // Called by the card built under this key (a later card under the same key replaces it).
    void attach(QWidget* card) { card_ = card; }
    // The card while it exists; nothing once it is gone.
    QWidget* card() const { return card_.data(); }
    template <typename State>
    State* live() const { return dynamic_cast<State*>(card_.data()); }

private:
    ProposalCardKey() = default;
    QPointer<QWidget> card_;
};
using ProposalCardKeyPtr = std::shared_ptr<ProposalCardKey>;

// A card whose edited proposal goes back as one JSON object: the edited payload of an image, video,
// voice clip, document or story; the edited blueprint of a goal, decision, subject or watched source; the
// edited payload of a deck ("effort" added when chosen), a deck change or a playbook rule.
class EditedProposalCard {
public:
    virtual ~EditedProposalCard() = default;
    virtual QJsonObject editedJson() const = 0;
};

// A dashboard widget card: its edited blueprint and the texts of its focus and policy fields.
class WidgetProposalCardState {
public:
    virtual ~WidgetProposalCardState() = default;
    virtual QJsonObject editedSpec() const = 0;
    virtual QString focusText() const = 0;
    virtual QString policyText() const = 0;
};

// A project or check-in card: its blueprint and the texts of its name field (and, for a check-in, its
// action field).
class NamedProposalCardState {
public:
    virtual ~NamedProposalCardState() = default;
    virtual QJsonObject blueprint() const = 0;
    virtual QString nameText() const = 0;
    virtual QString actionText() const { return {}; }
};

// A form card: the edited form payload, or nothing when it cannot give one.
class FormProposalCardState {
public:
    virtual ~FormProposalCardState() = default;
    virtual std::optional<QJsonObject> composeEdited() const = 0;
};

// A prerequisite card: the payload with the user's choices applied.
class PrerequisiteCardState {
public:
    virtual ~PrerequisiteCardState() = default;
    virtual QJsonObject composeEditedPayload() const = 0;
};

// The keep-or-drop table of a batch: which rows the user dropped.
class BatchProposalTableState {
public:
    virtual ~BatchProposalTableState() = default;
    virtual bool allDropped() const = 0;
    // Positions of the dropped rows, ascending.
    virtual QList<int> droppedIndices() const = 0;
};
