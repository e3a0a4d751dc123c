// What the template picker of a message that may only go out as an approved template decides, without
// widgets: reading the listed templates, the template chosen now, the filled preview, a template's title,
// and the edits a choice writes.
//
// Edit keys: "__template" holds {"name": ..., "language": ...} as JSON text; "var1", "var2", ... hold the
// trimmed slot values (none for an empty value). Choosing the card's own template with its own values
// again removes "__template" and every slot key, so an untouched card approves as drafted.
#pragma once

#include "models/pending_action/card_edits.h"
#include "models/pending_action/card_v1.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One approved template as listed for an action.
struct ApprovedTemplate {
    QString name;
    QString bodyText;
    QString language; // empty when the server gives none
    int slotCount = 0; // numbered slots in the body ("slots")

    friend bool operator==(const ApprovedTemplate&, const ApprovedTemplate&) = default;
};

namespace template_pick {

inline constexpr const char* kTemplateKey = "__template";

// The `templates` of the answer's `data`: entries that are objects with text `name` and `bodyText`, in
// order (others skipped); an empty list when `data` or `templates` has another shape. None when a kept
// entry is unreadable: a `language` that is not text, or `slots` that is not a number.
std::optional<QList<ApprovedTemplate>> readList(const QJsonValue& body);
// Each "{{ n }}" (spaces allowed inside) becomes the trimmed value of slot n (from 1); a slot out of range
// or empty shows as "[n]".
QString fill(const QString& body, const QStringList& values);
// "order_update-reminder" -> "Order update reminder"; the raw name when nothing is left.
QString title(const QString& name);
// Whether the edit key is a slot value ("var" and digits).
bool isSlotKey(const QString& key);
// The chosen name and language: from "__template" when it reads as an object with a text name, else the
// pick's current template; none when neither names one.
std::optional<std::pair<QString, QString>> chosen(const EditsMap& edits, const std::optional<CardV1::TemplatePick>& pick);
// The index of the first listed template with the chosen name (and language, when one is chosen); -1.
int chosenIndex(const QList<ApprovedTemplate>& list, const EditsMap& edits, const std::optional<CardV1::TemplatePick>& pick);
// The template the draft goes out as now: the pick's name and, when the pick has one, its language.
bool isHeld(const ApprovedTemplate& tpl, const std::optional<CardV1::TemplatePick>& pick);
// The edits after choosing `tpl` with the slot values `values` (untrimmed): every slot key removed, then
// either "__template" removed too (the held template with the held values) or "__template" and one slot
// key per slot written.
EditsMap write(EditsMap edits, const ApprovedTemplate& tpl, const QStringList& values,
               const std::optional<CardV1::TemplatePick>& pick, const QStringList& heldValues);

} // namespace template_pick
