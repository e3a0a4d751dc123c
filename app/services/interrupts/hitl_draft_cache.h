// Keeps the unsent work of interrupt cards (HitlDraft) in the preference store for a day, so that a card
// built again (after a window switch, a closed conversation, a restart) shows the note and edits again.
//
// One entry per interrupt, under "hitl_draft_" + the interrupt id, holding JSON text: the draft's JSON
// plus "savedAt", the saving time in whole milliseconds since the epoch (read from the clock). An entry
// lives until the card clears it after answering, an empty draft is saved over it, or the first load
// more than 24 hours after its last save, which removes it. An entry without a whole-number "savedAt"
// never expires.
//
// No operation fails towards its caller: an error of the store or of decoding is one debug line
// ("[HitlDraftCache] load failed for <id>: <reason>") and the operation ends normally; a load then gives
// nothing, and an entry that cannot be decoded is left where it is. Two saves for one interrupt: the
// last one wins.
//
// The object is a light handle over a store and a clock: make one where it is needed,
// `HitlDraftCache().load(id)`; tests pass a FakeClock and point Preferences at a file of their own.
//
// The preference store treats "/" and "\" in a key as group separators, so in the key these two and "%"
// are written as "%2F", "%5C" and "%25": an id holding them can never reach another interrupt's entry
// (clearing "a" would otherwise also clear the entry of "a/b"). Every other id is used as it is.
#pragma once

#include "models/interrupts/hitl_draft.h"

#include <QString>

#include <optional>

class Clock;
class Preferences;

class HitlDraftCache {
public:
    static constexpr qint64 kLifetimeMs = 24LL * 60 * 60 * 1000;

    explicit HitlDraftCache(Preferences* store = nullptr, Clock* clock = nullptr);

    // The preference key of an interrupt's entry.
    static QString key(const QString& interruptId);

    // Stores the draft with the current time, replacing an earlier entry; an empty draft removes it.
    void save(const QString& interruptId, const HitlDraft& draft) const;
    // The stored draft; nothing when none is stored, it cannot be read, it is empty or it has expired
    // (an expired entry is removed).
    std::optional<HitlDraft> load(const QString& interruptId) const;
    void clear(const QString& interruptId) const;

private:
    std::optional<HitlDraft> read(const QString& interruptId) const;

    Preferences* store_;
    Clock* clock_;
};
