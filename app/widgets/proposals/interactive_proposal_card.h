// The common frame of every proposal card: a heading line (with an optional control at its end), an
// optional hero title with its accent bar, an optional quote under "We heard you say", an optional header
// block, one block per field and an optional footer, inside one elevated card (radius 6, no hairline).
//
// The frame holds no state: the card that owns it builds a fresh one (with a fresh field list) on every
// redraw. Each field block shows its label upper-cased, its hint when not empty, whatever its builder
// returns, and an error line when `errors` holds a non-empty message under the field's key (a message
// under a key no field has shows nothing). Empty or absent hero titles and quotes draw nothing; an empty
// heading still takes its line.
//
// Object names for tests and assistive technology: "proposalHeading", "proposalHeroTitle",
// "proposalHeardText", "proposalField_<key>", and inside a block "proposalFieldLabel",
// "proposalFieldHint", "proposalFieldError".
//
// Tests: tests/proposals/interactive_proposal_card_test.cpp; gallery: tests/screens/proposal_card_gallery.cpp.
#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One field of a proposal card, in display order. `builder` draws the field's editor or read-only value
// for the frame it is given (the parent of the returned widget).
struct ProposalFieldSchema {
    QString key;
    QString label;
    std::optional<QString> hint;
    std::function<QWidget*(QWidget* context)> builder;
};

struct InteractiveProposalCardParams {
    QList<ProposalFieldSchema> fields;
    QString heading;
    QWidget* headingTrailing = nullptr;   // taken by the card
    std::optional<QString> heroTitle;
    std::optional<QString> heardText;
    QWidget* header = nullptr;            // taken by the card
    QHash<QString, QString> errors;       // field key -> message
    QWidget* footer = nullptr;            // taken by the card
};

class InteractiveProposalCard : public ElegantCard {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = OrloRadius::kSm;
    static constexpr int kAccentBarWidth = 40;
    static constexpr int kAccentBarHeight = 2;
    static constexpr int kErrorDot = 6;

    explicit InteractiveProposalCard(InteractiveProposalCardParams params, QWidget* parent = nullptr);

    // The block of a field, or null when no field has that key.
    QWidget* fieldBlock(const QString& key) const;
    // The keys of the shown fields, in order.
    QStringList fieldKeys() const { return keys_; }

private:
    QStringList keys_;
};
