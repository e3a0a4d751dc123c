// The rules an ask card and its step controls share, as pure functions: which control draws a step's
// field, whether a step is shown, whether an answer satisfies a step, whether the ask may be sent, what
// the send button says, and the reading and writing of the days and numbers typed into a review's meta
// lines. None keeps state or throws; they run on every rebuild and stay cheap.
//
// - A choice gets picture tiles when any option has an image; a segmented switch when asked for, single,
//   plain and of 2 to 4 one-word labels (1 to 12 characters, no space); a list when an option is rich
//   (description, icon, badge, group or a tone) or a list is asked for; past 5 options or when a dropdown
//   is asked for, a dropdown (a list in many mode); a list when a label is longer than 28 characters;
//   chips otherwise.
// - A step with a `showIf` is shown only when the step it names is itself shown (followed 5 levels deep,
//   which ends cycles) and that step's answer has a token in `anyOf`: a picked value, "yes"/"no", or the
//   review decision.
// - Answered: a choice by its pick count (exactly one in one mode, at least `min` or one in many mode;
//   `max` is not enforced) or by a non-blank own answer when allowed; a number within its bounds; a
//   review once decided; any other kind when its answer is not empty.
// - Can submit: every shown step that is required, or optional but started, is answered.
//
// Tests: tests/ask_card/ask_control_test.cpp.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct AskAnswer;
class AskAnswers;
struct AskField;
struct AskStep;
struct AskV2;

enum class AskControl { chips, dropdown, segmented, list, tiles, text, number, range, rating, rank, datetime, yesno, file, review };

std::optional<AskControl> askControlFor(const AskField& field);
bool askStepVisible(const AskStep& step, const AskAnswers& answers, const QList<AskStep>& steps, int depth = 0);
// `answer` may be null (the step has none).
bool askStepAnswered(const AskStep& step, const AskAnswer* answer);
bool askCanSubmit(const AskV2& ask, const AskAnswers& answers);
QString askSubmitLabel(const AskV2& ask);

// A day typed as 2025-03-05 (a timestamp too), 5 March 2025 or Mar. 5, 2025, written 2025-03-05; none
// for anything else or a day the month does not have.
std::optional<QString> askMetaDay(const QString& text);
// The first number in a text ("About $1,250.50 a month" gives 1250.5), or none.
std::optional<double> askMetaNumber(const QString& text);
// The shortest text that reads back as the number (12 for 12.0, 1e-7 for 0.0000001); empty for none,
// a value that is not finite, and magnitudes of 10^15 or more.
QString askMetaNumberText(std::optional<double> value);
// False for none or a value outside the inclusive bounds.
bool askMetaNumberValid(std::optional<double> value, std::optional<double> min, std::optional<double> max);
