#include "models/proposals/document_proposal_payload_v1.h"

#include "models/interrupts/why_map.h"
#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Any JSON number rounded half away from zero and kept within int; nothing for other values.
std::optional<int> documentRoundedWords(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double rounded = std::round(value.toDouble());
    if (!std::isfinite(rounded))
        return std::nullopt;
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

std::optional<DocumentProposalPayloadV1> DocumentProposalPayloadV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json);
    DocumentProposalPayloadV1 payload;
    payload.proposalId = reader.optString(u"proposalId").value_or(QString());
    const std::optional<QString> brief = reader.optString(u"brief");
    payload.summary = reader.optString(u"summary").value_or(QString()).trimmed();
    payload.title = reader.optString(u"title").value_or(QString()).trimmed();
    payload.documentKind = reader.optString(u"documentKind").value_or(kDefaultKind);
    payload.quality = reader.optString(u"quality").value_or(kDefaultQuality);
    payload.writingRegister = reader.optString(u"register").value_or(kDefaultRegister);
    if (reader.ok() && !brief)
        reader.fail(QStringLiteral("brief: missing"));
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    payload.brief = *brief;
    if (payload.title.isEmpty())
        payload.title = kDefaultTitle;
    payload.targetWords = documentRoundedWords(json.value(u"targetWords")).value_or(kDefaultTargetWords);
    payload.why = whyMapOf(json.value(u"why"));
    return payload;
}

OrderedJsonObject DocumentProposalPayloadV1::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("proposalId"), proposalId);
    out.insert(QStringLiteral("brief"), brief);
    if (!summary.isEmpty())
        out.insert(QStringLiteral("summary"), summary);
    out.insert(QStringLiteral("title"), title);
    out.insert(QStringLiteral("documentKind"), documentKind);
    out.insert(QStringLiteral("quality"), quality);
    out.insert(QStringLiteral("register"), writingRegister);
    out.insert(QStringLiteral("targetWords"), targetWords);
    return out;
}

DocumentProposalPayloadV1 DocumentProposalPayloadV1::copyWith(std::optional<QString> newTitle, std::optional<QString> newQuality,
                                                              std::optional<QString> newRegister, std::optional<int> newTargetWords) const
{
    DocumentProposalPayloadV1 copy = *this;
    if (newTitle)
        copy.title = *newTitle;
    if (newQuality)
        copy.quality = *newQuality;
    if (newRegister)
        copy.writingRegister = *newRegister;
    if (newTargetWords)
        copy.targetWords = *newTargetWords;
    return copy;
}

const QList<DocumentWritingChoice>& DocumentProposalPayloadV1::qualities()
{
    static const QList<DocumentWritingChoice> choices {
        { QStringLiteral("regular"), QStringLiteral("Regular"),
          QStringLiteral("Quickest, and uses the least of your allowance. Good for a first pass or something internal.") },
        { QStringLiteral("good"), QStringLiteral("Good"),
          QString::fromUtf8("The balance most work wants \u2014 noticeably better writing, still quick.") },
        { QStringLiteral("best"), QStringLiteral("Best"),
          QStringLiteral("The most care taken over the writing, and the slowest. Worth it when the result really matters.") },
    };
    return choices;
}

const QList<DocumentWritingChoice>& DocumentProposalPayloadV1::registers()
{
    static const QList<DocumentWritingChoice> choices {
        { QStringLiteral("straightforward"), QStringLiteral("Straightforward"),
          QString::fromUtf8("Clear and explanatory \u2014 plain words, structure you can skim. Best when the job is to be understood.") },
        { QStringLiteral("creative"), QStringLiteral("Creative"),
          QStringLiteral("Tighter and more persuasive. Leads with a hook and varies its rhythm, while still saying the thing.") },
        { QStringLiteral("highly-creative"), QStringLiteral("Highly creative"),
          QString::fromUtf8("Takes an angle \u2014 an unexpected framing or a line worth quoting. Bolder, and less predictable.") },
    };
    return choices;
}

const QList<int>& DocumentProposalPayloadV1::standardLengths()
{
    static const QList<int> lengths { 400, 900, 1500, 3000 };
    return lengths;
}

std::optional<DocumentWritingChoice> DocumentProposalPayloadV1::choiceOf(const QList<DocumentWritingChoice>& choices, const QString& wire)
{
    for (const DocumentWritingChoice& choice : choices) {
        if (choice.wire == wire)
            return choice;
    }
    return std::nullopt;
}

bool DocumentProposalPayloadV1::isScript(const QString& documentKind)
{
    return documentKind.toLower().contains(QLatin1String("script"));
}

QString DocumentProposalPayloadV1::lengthHint(int words, const QString& documentKind)
{
    const bool script = isScript(documentKind);
    const double minutes = double(words) / (script ? 150.0 : 250.0);
    const QString duration = minutes >= 1.0 ? QStringLiteral("~%1 min").arg(qint64(std::round(minutes)))
                                            : QStringLiteral("under a minute");
    return QString::fromUtf8("%1 words \u00b7 %2 %3").arg(words).arg(duration, script ? QStringLiteral("spoken") : QStringLiteral("to read"));
}

QList<int> DocumentProposalPayloadV1::lengthOptions(int current)
{
    QList<int> options = standardLengths();
    if (!options.contains(current))
        options.append(current);
    std::sort(options.begin(), options.end());
    return options;
}
