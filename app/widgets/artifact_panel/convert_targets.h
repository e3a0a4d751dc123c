// What the convert sheet can ask the assistant to make from a markdown document, and the instruction
// for each: a whole-document form and a chapter form that names the chapter between straight double
// quotes. Rows come in the order illustration, narration, slides.
//
//     composeConvertInstruction(ConvertTarget::slides, QStringLiteral("Launch plan"))
//         == "Turn the chapter \"Launch plan\" of this document into a slide deck."
//
// The chapters it offers come from `ManuscriptToc::parse` (utils/manuscript_toc.h).
//
// Tests: tests/artifact_actions/convert_action_test.cpp (tables).
#pragma once

#include "utils/manuscript_toc.h"

#include <QList>
#include <QString>

#include <optional>

enum class ConvertTarget { illustration, narration, slides };

struct ConvertTargetText {
    ConvertTarget target;
    QString label;
    QString subLine;
};

// The three rows in order.
QList<ConvertTargetText> convertTargetRows();
// The instruction for a target, for one chapter when `chapter` is given (inserted unchanged).
QString composeConvertInstruction(ConvertTarget target, const std::optional<QString>& chapter);
