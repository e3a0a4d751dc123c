#include "view_models/interrupts/pending_approval_run.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

std::optional<QString> pendingRunText(const Message& member, const char* key)
{
    const QJsonValue value = member.meta(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

PendingMemberState pendingMemberStateOf(const Message& member)
{
    std::optional<QString> status = pendingRunText(member, "interruptStatus");
    if (status)
        status = status->toUpper();
    if (status == QStringLiteral("PENDING") && member.meta(QStringLiteral("retrying")) == QJsonValue(true))
        return PendingMemberState::working;
    if (!status || *status == QLatin1String("PENDING"))
        return PendingMemberState::waiting;
    if (*status == QLatin1String("EXPIRED"))
        return PendingMemberState::lapsed;
    std::optional<QString> kind = pendingRunText(member, "resolutionKind");
    if (kind)
        kind = kind->toLower();
    if (!kind)
        return PendingMemberState::done;
    if (*kind == QLatin1String("failed"))
        return PendingMemberState::failed;
    if (*kind == QLatin1String("approved")) {
        const QJsonValue payload = member.meta(QStringLiteral("resolutionPayload"));
        if (payload.isObject() && !payload.toObject().value(QStringLiteral("failed")).toArray().isEmpty())
            return PendingMemberState::partly;
    }
    if (*kind == QLatin1String("declined") || *kind == QLatin1String("rejected") || *kind == QLatin1String("skipped"))
        return PendingMemberState::declined;
    if (*kind == QLatin1String("expired") || *kind == QLatin1String("superseded") || *kind == QLatin1String("blocked"))
        return PendingMemberState::lapsed;
    if (*kind == QLatin1String("refining"))
        return PendingMemberState::waiting;
    return PendingMemberState::done;
}

bool pendingMemberIsFinished(const Message& member)
{
    const std::optional<QString> kind = pendingRunText(member, "resolutionKind");
    if (!kind)
        return true;
    const QString lower = kind->toLower();
    return lower != QLatin1String("refined") && lower != QLatin1String("refining") && lower != QLatin1String("blocked")
        && lower != QLatin1String("failed");
}

QString pendingMemberMark(PendingMemberState state)
{
    switch (state) {
    case PendingMemberState::waiting: return {};
    case PendingMemberState::done: return QStringLiteral(" ✓");
    case PendingMemberState::declined: return QStringLiteral(" ✕");
    case PendingMemberState::lapsed: return QStringLiteral(" –");
    case PendingMemberState::working: return QStringLiteral(" …");
    case PendingMemberState::failed: return QStringLiteral(" !");
    case PendingMemberState::partly: return QStringLiteral(" ½");
    }
    return {};
}

QString pendingMemberSuffix(PendingMemberState state)
{
    switch (state) {
    case PendingMemberState::waiting: return {};
    case PendingMemberState::done: return QStringLiteral(" — done");
    case PendingMemberState::declined: return QStringLiteral(" — declined");
    case PendingMemberState::lapsed: return QStringLiteral(" — no longer open");
    case PendingMemberState::working: return QStringLiteral(" — trying again");
    case PendingMemberState::failed: return QStringLiteral(" — couldn't finish");
    case PendingMemberState::partly: return QStringLiteral(" — partly done");
    }
    return {};
}

QString pendingMemberChip(PendingMemberState state)
{
    switch (state) {
    case PendingMemberState::waiting: return {};
    case PendingMemberState::done: return QStringLiteral("Done");
    case PendingMemberState::declined: return QStringLiteral("Declined");
    case PendingMemberState::lapsed: return QStringLiteral("No longer open");
    case PendingMemberState::working: return QStringLiteral("Trying again");
    case PendingMemberState::failed: return QStringLiteral("Couldn't finish");
    case PendingMemberState::partly: return QStringLiteral("Partly done");
    }
    return {};
}

QString pendingMemberLabel(const Message& member, int position)
{
    const std::optional<QString> headline = pendingRunText(member, "headline");
    QString text = (headline && !headline->trimmed().isEmpty() ? *headline : member.content).trimmed();
    text.remove(QStringLiteral("**"));
    text.remove(QStringLiteral("__"));
    text.remove(QLatin1Char('`'));
    static const QRegularExpression headingMarks(QStringLiteral("^#+[ \\t]*"), QRegularExpression::MultilineOption);
    text.remove(headingMarks);
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.size() <= 48)
            return line;
        QString cut = line.left(47);
        while (!cut.isEmpty() && cut.back().isSpace())
            cut.chop(1);
        return cut + QStringLiteral("…");
    }
    return QStringLiteral("Approval %1").arg(position + 1);
}

PendingApprovalRun::PendingApprovalRun(QList<Message> members)
    : members_(std::move(members))
{
    activeId_ = firstWaitingId().value_or(members_.isEmpty() ? QString() : members_.constFirst().id);
}

QList<PendingMemberState> PendingApprovalRun::states() const
{
    QList<PendingMemberState> states;
    states.reserve(members_.size());
    for (const Message& member : members_)
        states.append(pendingMemberStateOf(member));
    return states;
}

int PendingApprovalRun::activeIndex() const
{
    for (int i = 0; i < members_.size(); ++i) {
        if (members_.at(i).id == activeId_)
            return i;
    }
    for (int i = 0; i < members_.size(); ++i) {
        if (pendingMemberStateOf(members_.at(i)) == PendingMemberState::waiting)
            return i;
    }
    return 0;
}

std::optional<QString> PendingApprovalRun::firstWaitingId() const
{
    for (const Message& member : members_) {
        if (pendingMemberStateOf(member) == PendingMemberState::waiting)
            return member.id;
    }
    return std::nullopt;
}

std::optional<QString> PendingApprovalRun::nextWaitingIdAfter(int position) const
{
    const int count = int(members_.size());
    for (int step = 1; step <= count; ++step) {
        const Message& member = members_.at((position + step) % count);
        if (pendingMemberStateOf(member) == PendingMemberState::waiting)
            return member.id;
    }
    return std::nullopt;
}

QString PendingApprovalRun::statusLine() const
{
    const int count = int(members_.size());
    int waiting = 0;
    for (const Message& member : members_)
        waiting += pendingMemberStateOf(member) == PendingMemberState::waiting ? 1 : 0;
    if (waiting == count)
        return QStringLiteral("%1 things waiting for you").arg(count);
    return QStringLiteral("%1 of %2 still waiting").arg(waiting).arg(count);
}

void PendingApprovalRun::follow(QList<Message> members)
{
    const QList<Message> previous = std::exchange(members_, std::move(members));
    const auto positionIn = [this](const QList<Message>& list) {
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).id == activeId_)
                return i;
        }
        return -1;
    };
    const int now = positionIn(members_);
    if (activeId_.isEmpty() || now < 0) {
        activeId_ = firstWaitingId().value_or(members_.isEmpty() ? QString() : members_.constFirst().id);
        return;
    }
    const int before = positionIn(previous);
    if (before < 0)
        return;
    const Message& current = members_.at(now);
    if (pendingMemberStateOf(previous.at(before)) == PendingMemberState::waiting
        && pendingMemberStateOf(current) != PendingMemberState::waiting && pendingMemberIsFinished(current)) {
        if (const auto next = nextWaitingIdAfter(now))
            activeId_ = *next;
    }
}

std::shared_ptr<PendingApprovalRun> PendingApprovalRunMemory::runFor(const QList<Message>& members)
{
    for (const Message& member : members) {
        for (qsizetype i = runs_.size() - 1; i >= 0; --i) {
            const std::shared_ptr<PendingApprovalRun> run = runs_.at(i);
            const bool holds = std::any_of(run->members().begin(), run->members().end(),
                                           [&member](const Message& known) { return known.id == member.id; });
            if (!holds)
                continue;
            runs_.removeAt(i);
            runs_.append(run);
            run->follow(members);
            return run;
        }
    }
    auto run = std::make_shared<PendingApprovalRun>(members);
    runs_.append(run);
    while (runs_.size() > kCapacity)
        runs_.removeFirst();
    return run;
}

PendingApprovalRunMemory& PendingApprovalRunMemory::shared()
{
    static PendingApprovalRunMemory memory;
    return memory;
}
