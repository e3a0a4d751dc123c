// What the briefing and the period reports read of a home card's metadata: the module it belongs to, the
// subject its instance is bound to, that subject's name, whether the card offers past-window reports, and
// the module titles the briefing shows instead of a card's own title.
//
//     moduleIdFromShapeId(card)   // "a.b-c" -> "b_c"; no shapeId: the card's id, unchanged
//     readModuleId(card)          // metadata `module` when non-empty, else moduleIdFromShapeId
//     readSubjectId(card)         // metadata widgetInstance.subjectId when non-empty
//     readSubjectName(card)       // metadata subject.name when non-empty
#pragma once

#include "models/home_widget.h"

#include <QString>

#include <optional>

QString moduleIdFromShapeId(const HomeWidget& card);
QString readModuleId(const HomeWidget& card);
std::optional<QString> readSubjectId(const HomeWidget& card);
std::optional<QString> readSubjectName(const HomeWidget& card);
// False for the goals module, and for a card that neither names its module nor is bound to a subject.
bool widgetHasModuleActivityDigest(const HomeWidget& card);

// The fixed title of a module in the briefing ("tasks" -> "Overdue tasks"); none for other modules.
std::optional<QString> briefingModuleTitle(const QString& moduleId);
// The module title of the card's module id, else the card's own title.
QString briefingTitleFor(const HomeWidget& card);
