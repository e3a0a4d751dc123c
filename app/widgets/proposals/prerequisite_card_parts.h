// What the three prerequisite cards (connection, source adapter, subject to create) share: the headline
// (a solid info-tone chip and a sentence), the section labels and plain lines, the connect tile with its
// three states, the word casing of their labels, and the account connection in place.
//
// Connecting in place goes through the seam of the interrupt host, HitlCardHooks (`resolveConnectTarget`,
// `runInPlaceConnect`, hitl_interrupt_card.h). While either hook is empty no provider has an in-place
// target and the cards take their fallbacks (a page of the application, or an outside address).
//
// Outside addresses: only https addresses with a host, and the application's own schemes (the brand keys,
// which the system hands back to this application), are opened in the system browser; in-app routes only
// when the router knows them.
//
// Tests: tests/proposals/prerequisite_cards_test.cpp.
#pragma once

#include "theme/pressable_widget.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QUrl;
class QVBoxLayout;

// Where the connect tile of a card stands: idle (tappable), connecting, connected (final for the card).
enum class PrerequisiteConnectState { idle, connecting, connected };

// A rounded box tinted and bordered in the info tone (`strong`: a deeper tint and border), resolved at
// paint time so it follows the theme. With `onTap` it is a button: Tab, Space, Enter and the focus ring;
// without, it takes no focus and lets presses through.
class PrerequisiteTintBox : public PressableWidget {
    Q_OBJECT
public:
    explicit PrerequisiteTintBox(bool strong = false, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    bool isStrong() const { return strong_; }
    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return bool(onTap_); }
    void trigger() override;
    qreal focusRingRadius() const override;

private:
    bool strong_;
    std::function<void()> onTap_;
};

// What the three cards have in common: the payload as received, one elevated card redrawn whole on
// each change (the keyboard focus stays where it was), and, for the cards with a connect tile, where
// the tile stands.
class PrerequisiteCardFrame : public QWidget, public PrerequisiteCardState {
    Q_OBJECT
public:
    ~PrerequisiteCardFrame() override;

    PrerequisiteConnectState connectState() const { return state_; }

    // The live card of `key` when it is a `Card`, else a new `Card` attached to `key`.
    template <class Card>
    static QWidget* liveOrNew(const QJsonObject& payload, const ProposalCardKeyPtr& key)
    {
        if (key)
            if (auto* live = key->live<Card>())
                return live;
        auto* card = new Card(payload);
        if (key)
            key->attach(card);
        return card;
    }

protected:
    PrerequisiteCardFrame(QJsonObject payload, const QString& objectName, QWidget* parent);

    const QJsonObject& payload() const { return payload_; }
    // The text under `key`, trimmed; empty when missing or not a text.
    QString trimmedText(const char* key) const;

    // Fills the column of a freshly made card.
    virtual void fillCard(QVBoxLayout* column) = 0;
    // Replaces the card with a fresh one.
    void rebuild();

    void setConnectState(PrerequisiteConnectState state);
    // Sets the connect state while this card exists.
    std::function<void(PrerequisiteConnectState)> connectStateSetter();

private:
    QJsonObject payload_;
    PrerequisiteConnectState state_ = PrerequisiteConnectState::idle;
    QVBoxLayout* layout_;
    QWidget* frame_ = nullptr;
};

namespace prerequisite_cards {

// "Couldn't connect. Try again."
QString connectFailedText();

// The word split at each "_", each piece with its first letter in upper case and the rest unchanged,
// the pieces joined by single spaces.
QString capitalisedPieces(const QString& word);

// The headline: a solid info-tone chip ("prerequisiteChip") with `chipLabel`, then `sentence`
// ("prerequisiteHeadline") in medium weight.
QWidget* headline(const QString& chipLabel, const QString& sentence);
// A serif section label.
QWidget* sectionLabel(const QString& text);
// A wrapped line of body text in the secondary colour.
QWidget* bodyLine(const QString& text, const char* objectName);

// The connect tile ("prerequisiteConnectTile"): tinted and bordered in the info tone, with a link glyph,
// the text and a trailing arrow while idle; a progress ring while connecting; a check once connected.
// Only the idle tile takes presses (`onTap`) and the keyboard.
QWidget* connectTile(PrerequisiteConnectState state, const QString& text, std::function<void()> onTap);

// Whether the seam gives an in-place connection for `identifier`.
bool hasInPlaceTarget(const QString& identifier);
// Connects in place: `apply(connecting)`, runs the connection, then `apply` with connected (success)
// or idle (failure, cancel, error); a failure also shows the error toast. `apply` and the toast happen
// only while `card` exists. An error of the connection propagates after the state went back to idle.
// Without an in-place target nothing happens.
QCoro::Task<> connectInPlace(QWidget* card, QString identifier, std::function<void(PrerequisiteConnectState)> apply);

// Whether `address` may be handed to the system browser: https with a host, or one of the
// application's own schemes.
bool mayOpenOutside(const QUrl& address);
// Opens the in-app `route` on top of the current screen when the router of `context` knows it; false
// otherwise (no router, unknown route).
bool pushKnownRoute(QWidget* context, const QString& route);
// Opens `address` in the system browser when it parses strictly and may be opened; false when it was
// not opened (refused, or the system did not take it).
bool openOutside(const QString& address);

} // namespace prerequisite_cards
