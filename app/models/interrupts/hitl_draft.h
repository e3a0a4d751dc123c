// The unsent work of one interrupt card: the note the user typed to the assistant and the payload items
// as edited so far. Kept by HitlDraftCache (services/interrupts/hitl_draft_cache.h) so that a card built
// again shows it.
//
// A draft is empty when its note is missing or blank and its edited list is missing or empty; an empty
// draft is never stored and never read back.
#pragma once

#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct HitlDraft {
    // The note as typed.
    std::optional<QString> note;
    // The edited payload items in payload order, as the kind's confirm composer produced them.
    std::optional<QJsonArray> editedPayload;

    bool isEmpty() const;

    // "note" (trimmed) when it is not blank, then "editedPayload" when the list is not empty.
    OrderedJsonObject toJson() const;
    // "note" when it is text and "editedPayload" when it is a list; other kinds count as missing.
    // Nothing when what is read is empty. The note is taken as stored (toJson wrote it trimmed).
    static std::optional<HitlDraft> fromJson(const QJsonObject& json);

    friend bool operator==(const HitlDraft&, const HitlDraft&) = default;
};
