// The card of a proposed deck: the looks to pick from, the effort, the slides' headings and bullet lines
// (or, when the assistant wrote the deck as a script, a row that opens the script in the artifact panel),
// what the user gets, the theme, the brand, the brand marks and the shape or placement.
//
// The card keeps an edited copy of the blueprint from the moment it is made: typing folds into it at once
// without a redraw, picks replace it and redraw. `composeEditedPayload` is the edited spec's JSON plus
// `effort` when one is chosen; the first look is shown selected, but `lookChoice` is sent only when the
// blueprint had one or the user picked one.
//
// Background work, each ending quietly when the card has gone: the look thumbnails are read again when
// the card is made and whenever the application comes back to the foreground (only with looks and a
// refresh handle; a failed or empty answer changes nothing, a look mapped to nothing keeps its
// thumbnail); the placements are asked for only when the blueprint names one and the deck is not a restyle.
//
// Opening the script: when the panel already holds it, the panel is shown. Otherwise the conversation's
// bound artifacts are listed; a bound script opens as bound (the panel decides whether it may be saved);
// else a fresh signed link is asked for and the script opens read-only, with a save address
// (/documents/<encoded id>/content) only when the script is bound to this conversation. Nothing opens
// without a link, and the user sees no error.
//
// Object names: "deckLook_<n>", "deckScriptRow", "deckHeading_<n>", "deckBullets_<n>", "deckTheme",
// "deckBrandMarks", "deckShape", "deckPreset", "deckEffort".
// Tests: tests/deck_cards/presentation_proposal_card_test.cpp; gallery: tests/screens/deck_proposal_gallery.cpp.
#pragma once

#include "models/proposals/presentation_proposal_payload_v1.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class InteractiveProposalCard;
class QVBoxLayout;
class TextEditingController;
struct ProposalFieldSchema;

class PresentationProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    PresentationProposalCard(PresentationProposalPayloadV1 payload, std::optional<QString> conversationId, QString heading,
                             QWidget* parent = nullptr);
    ~PresentationProposalCard() override;

    QJsonObject composeEditedPayload() const;
    QJsonObject editedJson() const override { return composeEditedPayload(); }

    const PresentationProposalSpecV1& editedSpec() const { return editedSpec_; }
    const QList<DeckLookTile>& looks() const { return looks_; }
    std::optional<QString> effort() const { return effort_; }
    const QList<PlacementPreset>& presets() const { return presets_; }
    bool isRestyle() const { return payload_.isRestyle(); }
    // No slides, and a script to open instead.
    bool scriptInPanel() const;
    // The keys of the fields shown now, in order.
    QStringList fieldKeys() const;

    // What the "You get" line says for a delivery format.
    static QString deliverWords(const QString& deliver);

    // Reads the look thumbnails again (see above); the card runs it itself.
    QCoro::Task<> refreshLooks();
    // Opens the script in the artifact panel (see above); the script row runs it.
    QCoro::Task<> openScript();

signals:
    // After every redraw.
    void redrawn();

private:
    void redraw();
    QList<ProposalFieldSchema> buildSchema();
    void foldSlide(int index, const std::optional<QString>& heading, const std::optional<QString>& bulletsText);
    QCoro::Task<> loadPresets();
    void setEditedSpec(const PresentationProposalSpecV1& blueprint);

    PresentationProposalPayloadV1 payload_;
    std::optional<QString> conversationId_;
    QString heading_;
    PresentationProposalSpecV1 editedSpec_;
    QList<DeckLookTile> looks_;
    std::optional<QString> effort_;
    QList<PlacementPreset> presets_;
    QList<TextEditingController*> headingControllers_;
    QList<TextEditingController*> bulletsControllers_;
    QVBoxLayout* layout_;
    QPointer<InteractiveProposalCard> card_;
};

// Puts the deck and deck-change cards into MediaProposalCards.
void installPresentationProposalCards();
