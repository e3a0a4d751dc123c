#include "theme/ui/elegant/ask/ask_receipt.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "utils/json_writer.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QChar kAskReceiptOpenQuote(0x201C);
const QChar kAskReceiptCloseQuote(0x201D);

QString askReceiptQuoted(const QString& text) { return kAskReceiptOpenQuote + text + kAskReceiptCloseQuote; }

QString askReceiptOptionLabel(const QList<AskOption>& options, const QString& value)
{
    for (const AskOption& option : options)
        if (option.value == value)
            return option.label;
    return value;
}

} // namespace

QString AskReceipt::when(const QString& iso, bool withTime)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}))?)"));
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto match = pattern.match(iso);
    if (!match.hasMatch())
        return iso;
    const int month = std::clamp(match.captured(2).toInt() - 1, 0, 11);
    const QString date = QStringLiteral("%1 %2").arg(match.captured(3).toInt()).arg(QLatin1String(months[month]));
    if (!withTime || !match.hasCaptured(4))
        return date;
    const int hour = match.captured(4).toInt();
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1, %2:%3 %4")
        .arg(date)
        .arg(shown)
        .arg(match.captured(5), hour >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

QString AskReceipt::number(double value) { return QString::fromLatin1(json::formatNumber(value)); }

QString AskReceipt::join(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString AskReceipt::clip(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    QString head = text.left(std::max(0, max - 1));
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QChar(0x2026);
}

QString AskReceipt::text(const AskV2& ask, const AskAnswers& answers)
{
    const QString generic = QStringLiteral("Answered");
    if (ask.steps.size() >= 2) {
        qsizetype n = 0;
        for (const auto& entry : answers.entries())
            if (!entry.second.isEmpty())
                ++n;
        return n == 1 ? QStringLiteral("You answered 1 question") : QStringLiteral("You answered %1 questions").arg(n);
    }
    if (ask.steps.isEmpty())
        return generic;
    const AskStep& step = ask.steps.first();
    const AskAnswer* answer = answers.find(step.id);
    if (!answer || answer->isEmpty())
        return generic;
    const AskField& field = step.field;
    switch (field.kind()) {
    case AskFieldKind::review:
        if (answer->decision == QStringLiteral("decline"))
            return QStringLiteral("You declined");
        if (answer->edits && !answer->edits->isEmpty())
            return QStringLiteral("You approved with edits");
        return QStringLiteral("You approved");
    case AskFieldKind::file: {
        const qsizetype n = answer->files ? answer->files->size() : 0;
        return n == 1 ? QStringLiteral("You attached 1 file") : QStringLiteral("You attached %1 files").arg(n);
    }
    case AskFieldKind::yesno: {
        const auto& yesno = *field.as<AskYesNoField>();
        if (!answer->yes)
            return generic;
        return QStringLiteral("You said %1")
            .arg(*answer->yes ? yesno.yesLabel.value_or(QStringLiteral("Yes")) : yesno.noLabel.value_or(QStringLiteral("No")));
    }
    case AskFieldKind::datetime:
        if (answer->yes == false)
            return QStringLiteral("You declined");
        if (!answer->dateTime)
            return QStringLiteral("You kept it");
        return QStringLiteral("You picked %1").arg(when(*answer->dateTime, !field.as<AskDateTimeField>()->settings.dateOnly));
    case AskFieldKind::rank: {
        if (!answer->order || answer->order->isEmpty())
            return QStringLiteral("You set the order");
        for (const AskOption& option : field.as<AskRankField>()->options)
            if (option.value == answer->order->first())
                return QStringLiteral("You ranked %1 first").arg(option.label);
        return QStringLiteral("You set the order");
    }
    case AskFieldKind::rating:
        if (!answer->number)
            return generic;
        return QStringLiteral("You rated %1 of %2").arg(number(*answer->number)).arg(field.as<AskRatingField>()->scale);
    case AskFieldKind::range:
        if (!answer->number)
            return generic;
        return QStringLiteral("You set %1").arg(number(*answer->number));
    case AskFieldKind::number: {
        if (!answer->number)
            return generic;
        const auto& numberField = *field.as<AskNumberField>();
        QString shown = number(*answer->number);
        if (numberField.currency)
            shown = *numberField.currency + QLatin1Char(' ') + shown;
        if (numberField.unit)
            shown += QLatin1Char(' ') + *numberField.unit;
        return QStringLiteral("You set %1").arg(shown);
    }
    case AskFieldKind::text: {
        const QString typed = answer->text.value_or(QString()).trimmed();
        if (typed.isEmpty())
            return QStringLiteral("You left it blank");
        return QStringLiteral("You wrote %1").arg(askReceiptQuoted(clip(typed, 60)));
    }
    case AskFieldKind::choice: {
        QStringList items;
        const auto& options = field.as<AskChoiceField>()->options;
        for (const QString& value : answer->values.value_or(QStringList()))
            items.append(askReceiptOptionLabel(options, value));
        const QString other = answer->other.value_or(QString()).trimmed();
        if (!other.isEmpty())
            items.append(askReceiptQuoted(clip(other, 40)));
        if (items.isEmpty())
            return generic;
        return QStringLiteral("You chose %1").arg(join(items));
    }
    }
    return generic;
}
