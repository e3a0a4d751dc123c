// What the ad-budget review screens of the pending-action detail page show, read from the raw row:
// the budget shift between campaigns or between the ad sets of one campaign (BUDGET_SHIFT), and the
// change of one ad set's daily budget (AD_SPEND_CHANGE). Readers never fail: a missing or mistyped text
// is empty, a missing amount is 0, a missing list or object is empty, and fixed wordings stand in.
//
// Amounts are written in the payload's currency everywhere, the change of a move from a zero budget too.
//
// Tests: tests/review_screens/budget_review_view_test.cpp.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The tone a screen paints a change in; the widgets map it onto the kit's tones.
enum class ReviewTone { neutral, success, warning };

struct ReviewChange {
    QString text;
    ReviewTone tone = ReviewTone::neutral;

    friend bool operator==(const ReviewChange&, const ReviewChange&) = default;
};

namespace review_text {

// A JSON value as text: strings as they are, numbers and booleans in their text form, null or missing
// as the empty text. Never trimmed.
QString textOf(const QJsonValue& value);
// `key` of the object as text; when it is missing or null, `elseKey` (when given).
QString textAt(const QJsonObject& object, const QString& key, const QString& elseKey = {});
// The values of a list turned into text, empty texts dropped; empty when the value is not a list.
QStringList textList(const QJsonValue& value);
// A text longer than 80 characters: its first 79 with trailing white space removed, then "…".
QString truncated(const QString& text);

} // namespace review_text

namespace budget_review {

// A number, or a text holding one; anything else 0.
double amountOf(const QJsonValue& value);
// "$40/day", "€55.50/day": two decimals only when the fraction is above 0.001.
QString dailyBudget(const QString& currency, double amount);
// The change of one move: a percentage of the current budget, rounded half up ("−25%", "+17%", "+0%"),
// or, from a budget of 0 or less, the amount with two decimals in the currency ("+€25.00").
ReviewChange shiftChange(double current, double proposed, const QString& currency);
// The ad-spend chip: "+25%", "−10%", "No change", or "New" for a first budget.
ReviewChange adSpendChange(double current, double proposed);
// "Meta Ads", "Google Ads", ...; other words as given; empty stays empty.
QString platformLabel(const QString& platform);
// The name, else "Ad set" with the last four characters of an id of four or more.
QString adSetLabel(const QString& name, const QString& id);
// "From decision: " and the truncated description; none for an empty description.
std::optional<QString> decisionChip(const QString& mandateDescription);

struct ShiftRow {
    QString label;
    QString amounts; // "$40/day → $30/day"
    ReviewChange change;
};

struct BudgetShiftView {
    QString kindLabel;
    QString contextLine;   // platform · account · kind, the empty ones left out
    QList<ShiftRow> rows;
    bool noShiftsNotice = false; // "No shifts in payload." in place of the rows
    QString reason;        // the reason, else the fixed request
    std::optional<QString> decisionChip;

    static BudgetShiftView fromRow(const QJsonObject& row);
};

struct AdSpendView {
    QString contextLine;
    QString today;
    QString proposed;
    ReviewChange change;
    QString reason;
    std::optional<QString> decisionChip;

    static AdSpendView fromRow(const QJsonObject& row);
};

inline constexpr char16_t kNoShifts[] = u"No shifts in payload.";

} // namespace budget_review
