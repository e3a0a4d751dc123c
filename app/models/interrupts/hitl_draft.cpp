#include "models/interrupts/hitl_draft.h"

#include "utils/json_read.h"

bool HitlDraft::isEmpty() const
{
    const bool noNote = !note || note->trimmed().isEmpty();
    const bool noEdits = !editedPayload || editedPayload->isEmpty();
    return noNote && noEdits;
}

OrderedJsonObject HitlDraft::toJson() const
{
    OrderedJsonObject out;
    if (note && !note->trimmed().isEmpty())
        out.insert(QStringLiteral("note"), note->trimmed());
    if (editedPayload && !editedPayload->isEmpty())
        out.insert(QStringLiteral("editedPayload"), *editedPayload);
    return out;
}

std::optional<HitlDraft> HitlDraft::fromJson(const QJsonObject& json)
{
    HitlDraft draft;
    draft.note = json::optString(json, u"note");
    draft.editedPayload = json::optArray(json, u"editedPayload");
    if (draft.isEmpty())
        return std::nullopt;
    return draft;
}
