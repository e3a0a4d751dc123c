// Four-slot card rows on the stand-in service (seed_approval_d_slots.cpp), ids starting "pa-four-": a
// reply with an envelope, a required body of at most 500 characters, rest fields, a source and workings;
// a list of ticks; a change list; a long letter; a template with blanks; a media body; a WhatsApp message
// that may go out as an approved template (its templates listed), one whose template list answers 404;
// and an e-mail reply with its sending mailbox and recipients.
//
// Routes (general API host), each taking only the "pa-four-" ids the seed holds:
//   GET /pending-actions/<id>
//   GET /pending-actions/<id>/templates   (404 for the row named by kFourSlotNoTemplatesId)
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

inline constexpr const char* kFourSlotReplyId = "pa-four-reply";
inline constexpr const char* kFourSlotTicksId = "pa-four-ticks";
inline constexpr const char* kFourSlotChangeId = "pa-four-change";
inline constexpr const char* kFourSlotLongId = "pa-four-long";
inline constexpr const char* kFourSlotBlanksId = "pa-four-blanks";
inline constexpr const char* kFourSlotMediaId = "pa-four-media";
inline constexpr const char* kFourSlotTemplateId = "pa-four-template";
inline constexpr const char* kFourSlotNoTemplatesId = "pa-four-template-none";
inline constexpr const char* kFourSlotEmailId = "pa-four-email";

// Every row, freshly built (times relative to now).
QList<QJsonObject> fourSlotDemoRows();
// The row with that id from fourSlotDemoRows(), or an empty object.
QJsonObject fourSlotDemoRow(const QString& id);
