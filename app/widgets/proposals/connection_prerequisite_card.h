// The card of a connection prerequisite: a plan needs an outside account connected first, or (for
// e-mail) a default mailbox chosen. The host draws the answers under it ("Connect now" and "Save for
// later", or "Open Defaults" and "Done"); the card shows which account, why, and offers to connect it on
// the spot through its connect tile. Whether that worked is not sent back: the plan is kept either way.
//
// The payload is read as received: "provider", "oauthInitiateUrl" and "reason" trimmed (an address made of
// blanks counts as none), "action" through connectionPrerequisiteAskOf.
//
// Connecting (`openConnectFlow`, on a tap of the idle tile): with an in-place target for the provider
// (prerequisite_card_parts.h) the tile goes connecting, then connected on success or back to idle (a
// failure shows "Couldn't connect. Try again."). Without one: an in-app "oauthInitiateUrl" ("/...") opens
// on top of the screen when the router knows it; any other address opens in the system browser only when
// it is https (or one of the application's schemes); otherwise "/settings/accounts" opens.
//
// Object names: "connectionPrerequisiteCard", "prerequisiteChip", "prerequisiteHeadline",
// "prerequisiteConnectTile", "connectionPrerequisiteNote", "connectionPrerequisiteReason".
//
// Tests: tests/proposals/prerequisite_cards_test.cpp, tests/proposals/prerequisite_transcript_test.cpp;
// gallery: tests/screens/prerequisite_cards_gallery.cpp.
#pragma once

#include "models/interrupts/connection_prerequisite_ask.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/proposals/prerequisite_card_parts.h"

#include <QCoroTask>

class QVBoxLayout;

class ConnectionPrerequisiteCard : public PrerequisiteCardFrame {
    Q_OBJECT
public:
    explicit ConnectionPrerequisiteCard(QJsonObject payload, QWidget* parent = nullptr);
    ~ConnectionPrerequisiteCard() override;

    static QWidget* forPayload(const QJsonObject& payload, const ProposalCardKeyPtr& key);

    // "provider" (always, possibly empty), "oauthInitiateUrl" when there is one, "action":
    // "choose_default" for a choose-default ask.
    QJsonObject composeEditedPayload() const override;

    ConnectionPrerequisiteAsk ask() const;
    QString provider() const;
    std::optional<QString> oauthInitiateUrl() const;
    QString reason() const;

    // The label shown for a provider word (compared in lower case).
    static QString providerLabel(const QString& provider);
    // The line under the connect tile for `label`.
    static QString noteText(const QString& label, bool connected);

    QCoro::Task<> openConnectFlow();

protected:
    void fillCard(QVBoxLayout* layout) override;
};
