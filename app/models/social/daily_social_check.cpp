#include "models/social/daily_social_check.h"

#include "utils/figure_wording.h"
#include "utils/operator_zone.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Raised by a field of the wrong kind; caught in `DailySocialCheck::fromJson`, never outside this file.
struct CheckReadError {
    QString message;
};

const char* kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return "a flag";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a text";
    case QJsonValue::Array: return "a list";
    case QJsonValue::Object: return "a map";
    default: return "nothing";
    }
}

[[noreturn]] void fail(QLatin1StringView key, const char* wanted, const QJsonValue& value)
{
    throw CheckReadError { QStringLiteral("\"%1\" holds %2 where %3 is expected")
                               .arg(key, QLatin1String(kindName(value)), QLatin1String(wanted)) };
}

bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

std::optional<QString> optText(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        fail(key, "a text", value);
    return value.toString();
}

QString text(const QJsonObject& json, QLatin1StringView key, const QString& fallback = {})
{
    return optText(json, key).value_or(fallback);
}

std::optional<double> optReal(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        fail(key, "a number", value);
    return value.toDouble();
}

std::optional<int> optWhole(const QJsonObject& json, QLatin1StringView key)
{
    const std::optional<double> real = optReal(json, key);
    if (!real)
        return std::nullopt;
    const double truncated = std::trunc(*real);
    if (std::isnan(truncated))
        return 0;
    return int(std::clamp(truncated, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int whole(const QJsonObject& json, QLatin1StringView key) { return optWhole(json, key).value_or(0); }
double real(const QJsonObject& json, QLatin1StringView key) { return optReal(json, key).value_or(0); }
bool flag(const QJsonObject& json, QLatin1StringView key) { return json.value(key) == QJsonValue(true); }

std::optional<QJsonObject> optMap(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QStringList texts(const QJsonObject& json, QLatin1StringView key)
{
    QStringList out;
    for (const QJsonValue& element : json.value(key).toArray()) {
        if (element.isString())
            out.append(element.toString());
    }
    return out;
}

// Elements that are maps, read in order; those the reader rejects (none) are skipped.
template <typename Part, typename Reader>
QList<Part> parts(const QJsonObject& json, QLatin1StringView key, Reader read)
{
    QList<Part> out;
    for (const QJsonValue& element : json.value(key).toArray()) {
        if (!element.isObject())
            continue;
        if (std::optional<Part> part = read(element.toObject()))
            out.append(std::move(*part));
    }
    return out;
}

using namespace Qt::StringLiterals;

CheckAccountFacts readFacts(const QJsonObject& json)
{
    CheckAccountFacts facts;
    facts.handle = optText(json, "handle"_L1);
    facts.followers = optWhole(json, "followers"_L1);
    facts.followerChange7d = optWhole(json, "followerChange7d"_L1);
    return facts;
}

std::optional<CheckRankedPost> readRankedPost(const QJsonObject& json)
{
    CheckRankedPost post;
    post.snippet = text(json, "snippet"_L1);
    post.postedAt = text(json, "postedAt"_L1);
    post.rate = real(json, "rate"_L1);
    post.basis = text(json, "basis"_L1, u"per_view"_s);
    post.likes = whole(json, "likes"_L1);
    post.comments = whole(json, "comments"_L1);
    post.shares = whole(json, "shares"_L1);
    post.views = optWhole(json, "views"_L1);
    optText(json, "id"_L1);
    return post;
}

std::optional<CheckRankedPost> optRankedPost(const QJsonObject& json, QLatin1StringView key)
{
    const std::optional<QJsonObject> map = optMap(json, key);
    return map ? readRankedPost(*map) : std::nullopt;
}

CheckPosts readPosts(const QJsonObject& json)
{
    CheckPosts posts;
    posts.best = optRankedPost(json, "best"_L1);
    posts.weakest = optRankedPost(json, "weakest"_L1);
    posts.listed = parts<CheckRankedPost>(json, "listed"_L1, readRankedPost);
    posts.tooNew = whole(json, "tooNew"_L1);
    posts.notReported = whole(json, "notReported"_L1);
    posts.reposts = whole(json, "reposts"_L1);
    posts.inWeek = whole(json, "inWeek"_L1);
    optReal(json, "ranked"_L1);
    return posts;
}

CheckMood readMood(const QJsonObject& json)
{
    return { whole(json, "negative"_L1), whole(json, "neutral"_L1), whole(json, "positive"_L1), whole(json, "unread"_L1) };
}

CheckComments readComments(const QJsonObject& json)
{
    CheckComments comments;
    comments.day = whole(json, "day"_L1);
    comments.week = whole(json, "week"_L1);
    comments.mood = readMood(optMap(json, "mood"_L1).value_or(QJsonObject {}));
    comments.quotes = texts(json, "quotes"_L1);
    return comments;
}

CheckUnanswered readUnanswered(const QJsonObject& json)
{
    CheckUnanswered unanswered;
    unanswered.count = whole(json, "count"_L1);
    unanswered.drafted = whole(json, "drafted"_L1);
    unanswered.noDecision = whole(json, "noDecision"_L1);
    unanswered.oldestAt = optText(json, "oldestAt"_L1);
    return unanswered;
}

CheckReach readReach(const QJsonObject& json)
{
    CheckReach reach;
    reach.kind = text(json, "kind"_L1, u"views_on_days_posts"_s);
    reach.day = whole(json, "day"_L1);
    reach.baseline7d = real(json, "baseline7d"_L1);
    reach.changePct = optReal(json, "changePct"_L1);
    return reach;
}

template <typename Part, typename Reader>
std::optional<Part> optPart(const QJsonObject& json, QLatin1StringView key, Reader read)
{
    const std::optional<QJsonObject> map = optMap(json, key);
    if (!map)
        return std::nullopt;
    return read(*map);
}

CheckSlice readSlice(const QJsonObject& json)
{
    CheckSlice slice;
    slice.localDate = text(json, "localDate"_L1);
    slice.network = text(json, "network"_L1);
    slice.account = readFacts(optMap(json, "account"_L1).value_or(QJsonObject {}));
    slice.posts = optPart<CheckPosts>(json, "posts"_L1, readPosts);
    slice.comments = optPart<CheckComments>(json, "comments"_L1, readComments);
    slice.unanswered = optPart<CheckUnanswered>(json, "unanswered"_L1, readUnanswered);
    slice.reach = optPart<CheckReach>(json, "reach"_L1, readReach);
    slice.quiet = flag(json, "quiet"_L1);
    slice.dataNotes = texts(json, "dataNotes"_L1);
    return slice;
}

std::optional<CheckAccount> readAccount(const QJsonObject& json)
{
    // The fields are read in order before the slice is looked at, so that a wrong kind anywhere fails.
    const std::optional<QString> network = optText(json, "network"_L1);
    const QString networkLabel = text(json, "networkLabel"_L1);
    const std::optional<QString> handle = optText(json, "handle"_L1);
    const std::optional<int> followers = optWhole(json, "followers"_L1);
    const std::optional<QJsonObject> checkMap = optMap(json, "check"_L1);
    if (!checkMap)
        return std::nullopt;
    CheckAccount account;
    account.check = readSlice(*checkMap);
    account.network = network.value_or(account.check.network);
    account.networkLabel = networkLabel;
    account.handle = handle ? handle : account.check.account.handle;
    account.followers = followers ? followers : account.check.account.followers;
    return account;
}

std::optional<CheckNotIn> readNotIn(const QJsonObject& json)
{
    return CheckNotIn { text(json, "network"_L1), text(json, "networkLabel"_L1), optText(json, "handle"_L1) };
}

std::optional<CheckFolded> readFolded(const QJsonObject& json)
{
    CheckFolded folded { text(json, "network"_L1), text(json, "line"_L1) };
    optText(json, "networkLabel"_L1);
    optReal(json, "count"_L1);
    return folded;
}

int unansweredCount(const CheckAccount& account)
{
    return account.check.unanswered ? account.check.unanswered->count : 0;
}

QString plural(int n, const QString& one, const QString& many) { return n == 1 ? one : many; }

QString handleWithoutAt(const std::optional<QString>& handle)
{
    QString text = handle.value_or(QString()).trimmed();
    if (text.startsWith(u'@'))
        text.remove(0, 1);
    return text;
}

QString reachFigure(const CheckReach& reach)
{
    return formatCountExact(double(reach.day)) + u' '
        + (reach.kind == "people_reached"_L1 ? u"reached"_s : u"views"_s);
}

} // namespace

namespace social_check {

QString accountNameOf(const std::optional<QString>& handle, const QString& fallback)
{
    const QString text = handleWithoutAt(handle);
    if (text.isEmpty())
        return fallback;
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
        return text;
    return u'@' + text;
}

QString signedCount(qint64 n)
{
    if (n > 0)
        return u'+' + formatCountExact(double(n));
    if (n == 0)
        return u"0"_s;
    return QChar(0x2212) + formatCountExact(std::abs(double(n)));
}

QString signedPct(double x)
{
    const double r = std::round(x);
    if (std::isnan(r) || r == 0)
        return u"0%"_s;
    const QString digits = QString::number(std::abs(r), 'f', 0);
    return (r > 0 ? u"+"_s : QString(QChar(0x2212))) + digits + u'%';
}

QString rateLabel(double rate)
{
    const double p = rate * 100;
    const bool small = std::isnan(p) || p < 10;
    return QString::number(p, 'f', small ? 1 : 0) + u'%';
}

QString basisNoun(const QString& basis) { return basis == "per_view"_L1 ? u"of views"_s : u"per follower"_s; }

QString reachNoun(const QString& kind)
{
    return kind == "people_reached"_L1 ? u"people reached"_s : u"views on the day's posts"_s;
}

QString dateLabelOf(const QString& text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!dateTime.isValid())
            dateTime = QDateTime::fromString(text, Qt::ISODate);
        date = dateTime.date();
    }
    if (!date.isValid())
        return text;
    return QLocale().toString(date, u"d MMM"_s);
}

std::optional<QDateTime> instantOf(const QString& text)
{
    QDateTime instant = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!instant.isValid())
        instant = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!instant.isValid())
        return std::nullopt;
    return instant;
}

QString dayLabelInZone(const QString& text)
{
    const std::optional<QDateTime> instant = instantOf(text);
    if (!instant)
        return {};
    return QLocale().toString(OperatorZone::instance().local(*instant).date(), u"d MMM"_s);
}

QString sentenceCount(int n)
{
    static const QStringList words { u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s, u"Five"_s,
                                     u"Six"_s, u"Seven"_s, u"Eight"_s, u"Nine"_s };
    if (n >= 1 && n <= 9)
        return words.at(n - 1);
    return QString::number(n);
}

QString joinNames(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(u", "_s) + u" and "_s + names.last();
}

} // namespace social_check

using namespace social_check;

std::optional<QString> CheckSlice::noPostsNote() const
{
    for (const QString& note : dataNotes) {
        if (note.startsWith(u"No posts"_s))
            return note;
    }
    return std::nullopt;
}

QString CheckAccount::name() const { return accountNameOf(handle, networkLabel); }

std::optional<int> CheckAccount::followerCount() const { return followers ? followers : check.account.followers; }

std::optional<QString> CheckAccount::followersLine() const
{
    const std::optional<int> count = followerCount();
    if (!count)
        return std::nullopt;
    QString line = formatCountExact(double(*count)) + u" followers"_s;
    if (check.account.followerChange7d)
        line += u" · "_s + signedCount(*check.account.followerChange7d) + u" in 7 days"_s;
    return line;
}

std::optional<QString> CheckAccount::waitingLabel() const
{
    const int n = unansweredCount(*this);
    if (n < 1)
        return std::nullopt;
    return QString::number(n) + u" waiting"_s;
}

CheckLine CheckAccount::shortLine() const
{
    QStringList lineParts;
    if (const int waiting = unansweredCount(*this); waiting > 0)
        lineParts.append(QString::number(waiting) + u" waiting"_s);
    const int week = check.comments ? check.comments->week : 0;
    const int negative = check.comments ? check.comments->mood.negative : 0;
    if (negative > 0) {
        lineParts.append(u"%1 negative of %2"_s.arg(negative).arg(week));
    } else if (!check.reach) {
        if (week == 0) {
            if (check.posts && check.posts->best)
                lineParts.append(u"best "_s + rateLabel(check.posts->best->rate));
        } else {
            lineParts.append(QString::number(week) + plural(week, u" comment"_s, u" comments"_s));
        }
    } else {
        lineParts.append(reachFigure(*check.reach));
    }
    if (lineParts.isEmpty())
        return { true, u"Nothing new"_s };
    return { false, lineParts.join(u" · "_s) };
}

CheckLine CheckAccount::longLine() const
{
    QStringList lineParts;
    const std::optional<CheckPosts>& posts = check.posts;
    if (posts && posts->best && posts->weakest) {
        lineParts.append(u"Best "_s + rateLabel(posts->best->rate) + u" · weakest "_s + rateLabel(posts->weakest->rate));
    } else if (check.reach) {
        QString part = reachFigure(*check.reach);
        if (check.reach->changePct)
            part += u", "_s + signedPct(*check.reach->changePct);
        lineParts.append(part);
    }
    if (posts && !posts->listed.isEmpty())
        lineParts.append(QString::number(posts->inWeek) + plural(posts->inWeek, u" post"_s, u" posts"_s)
                         + u", too few to rank"_s);
    if (check.comments && check.comments->week > 0) {
        const int week = check.comments->week;
        QString part = QString::number(week) + plural(week, u" comment"_s, u" comments"_s);
        if (check.comments->mood.negative > 0)
            part += u", %1 negative"_s.arg(check.comments->mood.negative);
        lineParts.append(part);
    }
    if (!lineParts.isEmpty())
        return { false, lineParts.join(u" · "_s) };
    QString text = u"Nothing new"_s;
    if (const std::optional<int> count = followerCount())
        text += u" · "_s + formatCountExact(double(*count)) + u" followers"_s;
    return { true, text };
}

QString CheckNotIn::line() const
{
    const QString bare = handleWithoutAt(handle);
    if (bare.isEmpty())
        return networkLabel + u" not in yet"_s;
    return networkLabel + u" @"_s + bare + u" not in yet"_s;
}

std::optional<DailySocialCheck> DailySocialCheck::fromJson(const QJsonValue& value, QString* error)
{
    if (error)
        error->clear();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    try {
        DailySocialCheck check;
        check.label = text(json, "label"_L1, check.label);
        check.localDate = text(json, "localDate"_L1);
        check.zone = text(json, "zone"_L1, check.zone);
        check.zoneChosen = flag(json, "zoneChosen"_L1);
        check.expected = whole(json, "expected"_L1);
        check.landed = whole(json, "landed"_L1);
        check.notIn = parts<CheckNotIn>(json, "notIn"_L1, readNotIn);
        check.compiledAt = optText(json, "compiledAt"_L1);
        check.accounts = parts<CheckAccount>(json, "accounts"_L1, readAccount);
        check.folded = parts<CheckFolded>(json, "folded"_L1, readFolded);
        if (const std::optional<QJsonObject> waiting = optMap(json, "waiting"_L1)) {
            check.waitingCount = whole(*waiting, "count"_L1);
            check.waitingOldestAt = optText(*waiting, "oldestAt"_L1);
        }
        check.allQuiet = flag(json, "allQuiet"_L1);
        return check;
    } catch (const CheckReadError& failure) {
        if (error)
            *error = failure.message;
        return std::nullopt;
    }
}

QString DailySocialCheck::dateLabel() const { return dateLabelOf(localDate); }

QString DailySocialCheck::checkedLine() const
{
    return u"%1 of %2 %3 checked"_s.arg(landed).arg(expected).arg(plural(expected, u"account"_s, u"accounts"_s));
}

QString DailySocialCheck::notInLine() const
{
    return u"Not in yet for "_s + dateLabel() + u". It runs after midnight, "_s + (zoneChosen ? zone : u"UTC"_s)
        + u" · "_s + checkedLine();
}

QString DailySocialCheck::quietLine() const
{
    if (landed >= expected)
        return u"Nothing new on any account · %1 of %2 checked"_s.arg(landed).arg(expected);
    return u"Nothing new on the %1 %2 checked · %3 not in yet"_s.arg(landed)
        .arg(plural(landed, u"account"_s, u"accounts"_s))
        .arg(expected - landed);
}

int DailySocialCheck::drafted() const
{
    int total = 0;
    for (const CheckAccount& account : accounts)
        total += account.check.unanswered ? account.check.unanswered->drafted : 0;
    return total;
}

CheckLead DailySocialCheck::lead() const
{
    if (waitingCount == 0)
        return { u"Nothing waiting for your reply."_s, QString() };
    int accountsWaiting = 0;
    QStringList networks;
    for (const CheckAccount& account : accounts) {
        const int n = unansweredCount(account);
        accountsWaiting += n;
        if (n > 0 && !networks.contains(account.networkLabel))
            networks.append(account.networkLabel);
    }
    QString names;
    if (!networks.isEmpty() && waitingCount == accountsWaiting)
        names = u" on "_s + joinNames(networks);
    QString oldest;
    if (waitingOldestAt) {
        const QString day = dayLabelInZone(*waitingOldestAt);
        if (!day.isEmpty())
            oldest = u", the oldest from "_s + day;
    }
    const int d = drafted();
    QString draftedPart;
    if (d != 0)
        draftedPart = u' ' + sentenceCount(d) + u' ' + plural(d, u"has"_s, u"have"_s) + u" a reply written."_s;
    const QString head = u"%1 %2 waiting for your reply"_s.arg(waitingCount).arg(plural(waitingCount, u"comment"_s, u"comments"_s));
    return { names + oldest + u'.' + draftedPart, head };
}

std::optional<QDateTime> DailySocialCheck::compiledInstant() const
{
    return compiledAt ? instantOf(*compiledAt) : std::nullopt;
}

QList<CheckTile> DailySocialCheck::tiles(const CheckTileOptions& options) const
{
    QList<CheckTile> out;
    out.append({ u"waiting"_s, QString::number(waitingCount), u"waiting for your reply"_s });

    QList<const CheckAccount*> ranked;
    for (const CheckAccount& account : accounts) {
        if (account.check.posts && account.check.posts->best)
            ranked.append(&account);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const CheckAccount* a, const CheckAccount* b) {
        return a->followerCount().value_or(-1) > b->followerCount().value_or(-1);
    });
    if (!ranked.isEmpty()) {
        const CheckAccount& top = *ranked.first();
        const CheckRankedPost& best = *top.check.posts->best;
        out.append({ u"best"_s, rateLabel(best.rate), u"best post, "_s + top.networkLabel + u" · "_s + basisNoun(best.basis) });
        if (options.weakest && top.check.posts->weakest) {
            const CheckRankedPost& weakest = *top.check.posts->weakest;
            out.append({ u"weakest"_s, rateLabel(weakest.rate),
                         u"weakest post, "_s + top.networkLabel + u" · "_s + basisNoun(weakest.basis) });
        }
    }

    const CheckAccount* reachAccount = nullptr;
    for (const CheckAccount& account : accounts) {
        if (account.check.reach && account.check.reach->changePct) {
            reachAccount = &account;
            break;
        }
    }
    if (!reachAccount) {
        for (const CheckAccount& account : accounts) {
            if (account.check.reach) {
                reachAccount = &account;
                break;
            }
        }
    }
    if (reachAccount) {
        const CheckReach& reach = *reachAccount->check.reach;
        const QString label = reachNoun(reach.kind) + u", "_s + reachAccount->networkLabel;
        if (!reach.changePct)
            out.append({ u"reach"_s, formatCountExact(double(reach.day)), label });
        else
            out.append({ u"reach"_s, signedPct(*reach.changePct),
                         options.isShort ? label : label + u", on its 7-day baseline"_s });
    }

    if (options.followers) {
        for (const CheckAccount& account : accounts) {
            if (account.check.account.followerChange7d) {
                out.append({ u"followers"_s, signedCount(*account.check.account.followerChange7d),
                             u"followers in 7 days, "_s + account.name() });
                break;
            }
        }
    }

    if (options.max && out.size() > qMax(0, *options.max))
        out.resize(qMax(0, *options.max));
    return out;
}
