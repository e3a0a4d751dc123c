// What the convert sheet can ask the assistant to make from a markdown document, and the instruction
// for each: a whole-document form and a chapter form that names the chapter between straight double
// quotes. Rows come in the order illustration, narration, slides.
//
//     composeConvertInstruction(ConvertTarget::slides, QStringLiteral("Launch plan"))
//         == "Turn the chapter \"Launch plan\" of this document into a slide deck."
//
// Tests: tests/artifact_actions/convert_action_test.cpp (tables).
#pragma once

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

// One level-2 heading of a markdown text.
struct ManuscriptChapterHeading {
    QString title;
    int offset = 0;     // character offset of the heading line
    int level = 2;
};

// The chapters of a markdown text: each "## Title" line outside fenced code blocks, in order, with
// the title trimmed and empty titles skipped. A line of up to three spaces then three or more
// backticks (and no further backtick), or three or more tildes, opens or closes a fence.
class ManuscriptToc {
public:
    static QList<ManuscriptChapterHeading> parse(const QString& markdown);
};
