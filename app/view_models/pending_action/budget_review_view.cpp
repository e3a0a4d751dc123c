#include "view_models/pending_action/budget_review_view.h"

#include "utils/figure_wording.h"
#include "utils/pending_action_status.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

const QString kBudgetMinus = QStringLiteral("\u2212");

QString budgetContextLine(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept << part;
    return kept.join(QStringLiteral(" · "));
}

} // namespace

namespace review_text {

QString textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        if (const auto whole = value.toVariant(); whole.typeId() == QMetaType::LongLong)
            return QString::number(whole.toLongLong());
        return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

QString textAt(const QJsonObject& object, const QString& key, const QString& elseKey)
{
    const QJsonValue value = object.value(key);
    if ((value.isUndefined() || value.isNull()) && !elseKey.isEmpty())
        return textOf(object.value(elseKey));
    return textOf(value);
}

QStringList textList(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray()) {
        const QString text = textOf(item);
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

QString truncated(const QString& text)
{
    if (text.size() <= 80)
        return text;
    QString head = text.left(79);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QStringLiteral("…");
}

} // namespace review_text

namespace budget_review {

using review_text::textAt;

double amountOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(parsed) ? parsed : 0.0;
    }
    return 0.0;
}

QString dailyBudget(const QString& currency, double amount)
{
    const double fraction = std::fabs(amount - std::trunc(amount));
    return formatMoneyExact(amount, currency, fraction > 0.001 ? 2 : 0) + QStringLiteral("/day");
}

ReviewChange shiftChange(double current, double proposed, const QString& currency)
{
    const double change = proposed - current;
    const QString sign = change >= 0 ? QStringLiteral("+") : kBudgetMinus;
    const ReviewTone tone = change > 0 ? ReviewTone::success : change < 0 ? ReviewTone::warning : ReviewTone::neutral;
    if (current > 0) {
        const double percent = std::floor(std::fabs(change) / current * 100 + 0.5);
        return { sign + QString::number(qint64(percent)) + QLatin1Char('%'), tone };
    }
    return { sign + formatMoneyExact(std::fabs(change), currency, 2), tone };
}

ReviewChange adSpendChange(double current, double proposed)
{
    if (current <= 0)
        return proposed > 0 ? ReviewChange { QStringLiteral("New"), ReviewTone::success }
                            : ReviewChange { QStringLiteral("No change"), ReviewTone::neutral };
    const qint64 percent = qint64(std::round((proposed - current) / current * 100));
    if (percent == 0)
        return { QStringLiteral("No change"), ReviewTone::neutral };
    if (percent > 0)
        return { QStringLiteral("+%1%").arg(percent), ReviewTone::success };
    return { kBudgetMinus + QStringLiteral("%1%").arg(-percent), ReviewTone::warning };
}

QString platformLabel(const QString& platform)
{
    const QString key = platform.toUpper();
    if (key == QLatin1String("META"))
        return QStringLiteral("Meta Ads");
    if (key == QLatin1String("GOOGLE"))
        return QStringLiteral("Google Ads");
    if (key == QLatin1String("LINKEDIN"))
        return QStringLiteral("LinkedIn Ads");
    if (key == QLatin1String("SNAPCHAT"))
        return QStringLiteral("Snapchat Ads");
    if (key == QLatin1String("TIKTOK"))
        return QStringLiteral("TikTok Ads");
    return platform;
}

QString adSetLabel(const QString& name, const QString& id)
{
    if (!name.isEmpty())
        return name;
    return id.size() < 4 ? QStringLiteral("Ad set") : QStringLiteral("Ad set ") + id.right(4);
}

std::optional<QString> decisionChip(const QString& mandateDescription)
{
    if (mandateDescription.isEmpty())
        return std::nullopt;
    return QStringLiteral("From decision: ") + review_text::truncated(mandateDescription);
}

namespace {

ShiftRow budgetShiftRow(const QString& label, const QString& currency, double current, double proposed)
{
    return { label, dailyBudget(currency, current) + QStringLiteral(" → ") + dailyBudget(currency, proposed),
        shiftChange(current, proposed, currency) };
}

ShiftRow budgetCampaignRow(const QJsonObject& side, const QString& prefix, const QString& fallback, const QString& currency)
{
    QString name = textAt(side, QStringLiteral("campaignName"), QStringLiteral("campaignId"));
    if (name.isEmpty())
        name = fallback;
    return budgetShiftRow(prefix + name, currency, amountOf(side.value(QStringLiteral("currentDailyBudget"))),
        amountOf(side.value(QStringLiteral("proposedDailyBudget"))));
}

} // namespace

BudgetShiftView BudgetShiftView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    const QString kind = textAt(payload, QStringLiteral("kind"));
    const QString currency = textAt(payload, QStringLiteral("currency"));
    BudgetShiftView view;
    view.kindLabel = kind == QLatin1String("within-campaign")  ? QStringLiteral("Within-campaign reallocation")
        : kind == QLatin1String("cross-campaign")              ? QStringLiteral("Cross-campaign shift")
                                                               : QStringLiteral("Budget shift");
    view.contextLine = budgetContextLine({ platformLabel(textAt(payload, QStringLiteral("platform")).toUpper()),
        textAt(payload, QStringLiteral("adAccountName")), view.kindLabel });
    if (kind == QLatin1String("cross-campaign")) {
        const QJsonObject moves = payload.value(QStringLiteral("crossCampaign")).toObject();
        view.rows << budgetCampaignRow(moves.value(QStringLiteral("from")).toObject(), QStringLiteral("Pull from · "),
            QStringLiteral("a campaign"), currency);
        view.rows << budgetCampaignRow(moves.value(QStringLiteral("to")).toObject(), QStringLiteral("Send to · "),
            QStringLiteral("another campaign"), currency);
    } else if (kind == QLatin1String("within-campaign")) {
        const QJsonArray shifts = payload.value(QStringLiteral("withinCampaign")).toObject().value(QStringLiteral("shifts")).toArray();
        view.noShiftsNotice = shifts.isEmpty();
        for (const QJsonValue& item : shifts) {
            const QJsonObject shift = item.toObject();
            view.rows << budgetShiftRow(adSetLabel(textAt(shift, QStringLiteral("adSetName")), textAt(shift, QStringLiteral("adSetId"))),
                currency, amountOf(shift.value(QStringLiteral("currentDailyBudget"))),
                amountOf(shift.value(QStringLiteral("proposedDailyBudget"))));
        }
    }
    view.reason = textAt(payload, QStringLiteral("reason"));
    if (view.reason.isEmpty())
        view.reason = QStringLiteral("Approve the proposed budget reallocation.");
    view.decisionChip = budget_review::decisionChip(textAt(payload, QStringLiteral("mandateDescription")));
    return view;
}

AdSpendView AdSpendView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    const QString currency = textAt(payload, QStringLiteral("currency"));
    const double current = amountOf(payload.value(QStringLiteral("currentDailyBudget")));
    const double proposed = amountOf(payload.value(QStringLiteral("proposedDailyBudget")));
    AdSpendView view;
    view.contextLine = budgetContextLine({ platformLabel(textAt(payload, QStringLiteral("platform")).toUpper()),
        textAt(payload, QStringLiteral("adAccountName")),
        adSetLabel(textAt(payload, QStringLiteral("adSetName")), textAt(payload, QStringLiteral("adSetId"))) });
    view.today = dailyBudget(currency, current);
    view.proposed = dailyBudget(currency, proposed);
    view.change = adSpendChange(current, proposed);
    view.reason = textAt(payload, QStringLiteral("reason"));
    if (view.reason.isEmpty())
        view.reason = QStringLiteral("Adjust the daily budget on this ad set.");
    view.decisionChip = budget_review::decisionChip(textAt(payload, QStringLiteral("mandateDescription")));
    return view;
}

} // namespace budget_review
