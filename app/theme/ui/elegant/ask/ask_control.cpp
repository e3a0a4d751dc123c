#include "theme/ui/elegant/ask/ask_control.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "utils/json_writer.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

bool askControlRich(const AskOption& option)
{
    return (option.description && !option.description->isEmpty()) || option.icon || option.badge || option.group
        || option.tone != AskOptionTone::neutral;
}

bool askControlOneWord(const QString& label)
{
    const QString trimmed = label.trimmed();
    return !trimmed.isEmpty() && trimmed.size() <= 12 && !trimmed.contains(QLatin1Char(' '));
}

AskControl askControlChoice(const AskChoiceField& field)
{
    const qsizetype n = field.options.size();
    bool image = false;
    bool rich = false;
    bool allOneWord = true;
    bool longLabel = false;
    for (const AskOption& option : field.options) {
        image = image || option.image.has_value();
        rich = rich || askControlRich(option);
        allOneWord = allOneWord && askControlOneWord(option.label);
        longLabel = longLabel || option.label.size() > 28;
    }
    if (image)
        return AskControl::tiles;
    if (field.presentation == AskPresentation::segmented && field.mode == AskChoiceMode::one && !rich && n >= 2
        && n <= 4 && allOneWord)
        return AskControl::segmented;
    if (rich || field.presentation == AskPresentation::list)
        return AskControl::list;
    if (n > 5 || field.presentation == AskPresentation::dropdown)
        return field.mode == AskChoiceMode::many ? AskControl::list : AskControl::dropdown;
    if (longLabel)
        return AskControl::list;
    return AskControl::chips;
}

int askControlMonth(const QString& name)
{
    static const QList<std::pair<QString, int>> months = {
        {"jan", 1}, {"feb", 2}, {"mar", 3}, {"apr", 4}, {"may", 5}, {"jun", 6}, {"jul", 7},
        {"aug", 8}, {"sep", 9}, {"sept", 9}, {"oct", 10}, {"nov", 11}, {"dec", 12}};
    const auto look = [](const QString& key) {
        for (const auto& [n, m] : months)
            if (n == key)
                return m;
        return 0;
    };
    const QString lower = name.toLower();
    int month = look(lower.size() > 4 ? lower.left(4) : lower);
    if (month == 0 && lower.size() > 3)
        month = look(lower.left(3));
    return month;
}

} // namespace

std::optional<AskControl> askControlFor(const AskField& field)
{
    switch (field.kind()) {
    case AskFieldKind::review: return AskControl::review;
    case AskFieldKind::file: return AskControl::file;
    case AskFieldKind::yesno: return AskControl::yesno;
    case AskFieldKind::datetime: return AskControl::datetime;
    case AskFieldKind::rank: return AskControl::rank;
    case AskFieldKind::rating: return AskControl::rating;
    case AskFieldKind::range: return AskControl::range;
    case AskFieldKind::number: return AskControl::number;
    case AskFieldKind::text: return AskControl::text;
    case AskFieldKind::choice: return askControlChoice(*field.as<AskChoiceField>());
    }
    return std::nullopt;
}

bool askStepVisible(const AskStep& step, const AskAnswers& answers, const QList<AskStep>& steps, int depth)
{
    if (!step.showIf)
        return true;
    const AskShowIf& condition = *step.showIf;
    if (depth < 5) {
        for (const AskStep& other : steps) {
            if (other.id == condition.step && other.id != step.id) {
                if (!askStepVisible(other, answers, steps, depth + 1))
                    return false;
                break;
            }
        }
    }
    const AskAnswer* answer = answers.find(condition.step);
    if (!answer || answer->isEmpty())
        return false;
    QStringList tokens = answer->values.value_or(QStringList());
    if (answer->yes)
        tokens.append(*answer->yes ? QStringLiteral("yes") : QStringLiteral("no"));
    if (answer->decision)
        tokens.append(*answer->decision);
    for (const QString& token : tokens)
        if (condition.anyOf.contains(token))
            return true;
    return false;
}

bool askStepAnswered(const AskStep& step, const AskAnswer* answer)
{
    if (!answer || answer->isEmpty())
        return false;
    switch (step.field.kind()) {
    case AskFieldKind::choice: {
        const auto& field = *step.field.as<AskChoiceField>();
        const qsizetype picked = answer->values ? answer->values->size() : 0;
        const bool enough = field.mode == AskChoiceMode::many ? picked >= field.min.value_or(1) : picked == 1;
        if (enough)
            return true;
        return field.allowOther && answer->other && !answer->other->trimmed().isEmpty();
    }
    case AskFieldKind::number: {
        const auto& field = *step.field.as<AskNumberField>();
        if (!answer->number)
            return false;
        return !(field.min && *answer->number < *field.min) && !(field.max && *answer->number > *field.max);
    }
    case AskFieldKind::review:
        return answer->decision.has_value();
    default:
        return true;
    }
}

bool askCanSubmit(const AskV2& ask, const AskAnswers& answers)
{
    for (const AskStep& step : ask.steps) {
        if (!askStepVisible(step, answers, ask.steps))
            continue;
        const AskAnswer* answer = answers.find(step.id);
        const bool mustPass = !step.optional || (answer && !answer->isEmpty());
        if (mustPass && !askStepAnswered(step, answer))
            return false;
    }
    return true;
}

QString askSubmitLabel(const AskV2& ask)
{
    if (ask.submitLabel && !ask.submitLabel->trimmed().isEmpty())
        return ask.submitLabel->trimmed();
    int reviews = 0;
    for (const AskStep& step : ask.steps)
        if (step.field.kind() == AskFieldKind::review)
            ++reviews;
    if (reviews >= 2)
        return QStringLiteral("Send decisions");
    if (reviews == 1) {
        switch (ask.stakes) {
        case AskStakes::irreversible: return QStringLiteral("Approve, cannot be undone");
        case AskStakes::money: return QStringLiteral("Approve and spend");
        default: return QStringLiteral("Approve");
        }
    }
    return ask.steps.size() <= 1 ? QStringLiteral("Send answer") : QStringLiteral("Send answers");
}

std::optional<QString> askMetaDay(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ].*)?$)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})\s+([A-Za-z]+)\.?,?\s+(\d{4})$)"));
    static const QRegularExpression monthFirst(QStringLiteral(R"(^([A-Za-z]+)\.?\s+(\d{1,2}),?\s+(\d{4})$)"));
    const QString trimmed = text.trimmed();
    int year = 0;
    int month = 0;
    int day = 0;
    if (const auto m = iso.match(trimmed); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (const auto m2 = dayFirst.match(trimmed); m2.hasMatch()) {
        day = m2.captured(1).toInt();
        month = askControlMonth(m2.captured(2));
        year = m2.captured(3).toInt();
    } else if (const auto m3 = monthFirst.match(trimmed); m3.hasMatch()) {
        month = askControlMonth(m3.captured(1));
        day = m3.captured(2).toInt();
        year = m3.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QStringLiteral("%1-%2-%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

std::optional<double> askMetaNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(-?\d[\d,]*(?:\.\d+)?)"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(0).remove(QLatin1Char(','));
    bool ok = false;
    double value = 0;
    if (!digits.contains(QLatin1Char('.'))) {
        const qlonglong whole = digits.toLongLong(&ok);
        if (ok)
            value = static_cast<double>(whole);
    }
    if (!ok)
        value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString askMetaNumberText(std::optional<double> value)
{
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 1e15)
        return {};
    return QString::fromLatin1(json::formatNumber(*value));
}

bool askMetaNumberValid(std::optional<double> value, std::optional<double> min, std::optional<double> max)
{
    if (!value)
        return false;
    return !(min && *value < *min) && !(max && *value > *max);
}
