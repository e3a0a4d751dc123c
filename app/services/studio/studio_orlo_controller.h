// The switch behind a studio editor's assistant: whether the assistant composer is up (`raised`) and
// whether the conversation thread is docked beside (or over) the editor. The editor page owns one for its
// lifetime and passes it, with its StudioOrloConfig, to the StudioScaffold.
//
// States: down (neither), composer up (raised), docked (raised and docked). Docked implies raised: `dock`
// sets both, `lower` clears both, `undock` clears only docked. Every `dock` counts one more dock
// generation, so each docking starts a fresh thread view.
// Notifications (`changed()`): `raise` always; `lower` and `undock` only when they change something;
// `dock` always; `takePrefill` and `noteConversationId` never.
#pragma once

#include "toolkit/change_notifier.h"

#include <QString>

#include <optional>

class StudioOrloController : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    bool raised() const { return raised_; }
    bool docked() const { return docked_; }
    std::optional<QString> prefill() const { return prefill_; }
    std::optional<QString> conversationId() const { return conversationId_; }
    int dockGeneration() const { return dockGeneration_; }

    // Keeps the stored prefill when none is given.
    void raise(std::optional<QString> prefill = std::nullopt);
    void lower();
    void dock(const std::optional<QString>& conversationId);
    void undock();
    void toggle();
    std::optional<QString> takePrefill();
    // Kept only while docked and when an id is given.
    void noteConversationId(const std::optional<QString>& conversationId);

private:
    bool raised_ = false;
    bool docked_ = false;
    std::optional<QString> prefill_;
    std::optional<QString> conversationId_;
    int dockGeneration_ = 0;
};
