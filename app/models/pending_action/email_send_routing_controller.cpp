#include "models/pending_action/email_send_routing_controller.h"

#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>

namespace {

qsizetype routingRowIndex(const QList<EmailSendRoutingController::Row>& rows, const QString& address)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).first.compare(address, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList routingTicked(const QList<EmailSendRoutingController::Row>& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        if (row.second)
            out.append(row.first);
    }
    return out;
}

} // namespace

EmailSendRoutingController::EmailSendRoutingController(EmailSendRouting routing, Door door, QObject* parent)
    : ChangeNotifier(parent)
    , routing_(std::move(routing))
    , door_(std::move(door))
{
    seed();
}

void EmailSendRoutingController::seed()
{
    seedRecipients();
    seedSavedPick();
    seedMailboxPick();
}

void EmailSendRoutingController::seedRecipients()
{
    const QList<Row> oldTo = to_;
    const QList<Row> oldCc = cc_;
    const auto rebuild = [](const QStringList& addresses, const QList<Row>& old) {
        QList<Row> rows;
        for (const QString& address : addresses) {
            const qsizetype at = routingRowIndex(old, address);
            rows.append({address, at < 0 ? true : old.at(at).second});
        }
        return rows;
    };
    to_ = rebuild(routing_.to, oldTo);
    cc_ = rebuild(routing_.cc, oldCc);
    for (const auto& [address, toCc] : added_) {
        if (routingRowIndex(to_, address) >= 0 || routingRowIndex(cc_, address) >= 0)
            continue;
        const QList<Row>& old = toCc ? oldCc : oldTo;
        const qsizetype at = routingRowIndex(old, address);
        (toCc ? cc_ : to_).append({address, at < 0 ? true : old.at(at).second});
    }
}

void EmailSendRoutingController::seedSavedPick()
{
    if (routing_.savedPick && !chosen_) {
        chosen_ = routing_.savedPick;
        pickedByOperator_ = true;
    }
}

void EmailSendRoutingController::seedMailboxPick()
{
    if (chosen_) {
        bool known = routing_.sendingConnectionId == chosen_;
        for (const auto& candidate : routing_.candidates)
            known = known || candidate.connectionId == *chosen_;
        if (!known) {
            chosen_.reset();
            pickedByOperator_ = false;
        }
    }
    if (!chosen_ && routing_.hasMailboxToPick() && routing_.candidates.size() == 1 && !serverDecision_)
        chosen_ = routing_.candidates.first().connectionId;
}

std::optional<QString> EmailSendRoutingController::blocker() const
{
    if (checking_)
        return std::nullopt;
    if (!routing_.sendingAddress && !chosen_)
        return QString::fromUtf8(routing_.hasMailboxToPick() ? kChooseMailbox : kConnectMailbox);
    if (routing_.hasRecipients && tickedTo().isEmpty())
        return QString::fromUtf8(kKeepSomeoneInTo);
    if (!addText_.trimmed().isEmpty())
        return QString::fromUtf8(kAddTyped);
    return std::nullopt;
}

QStringList EmailSendRoutingController::tickedTo() const
{
    return routingTicked(to_);
}

QStringList EmailSendRoutingController::tickedCc() const
{
    return routingTicked(cc_);
}

std::optional<QJsonObject> EmailSendRoutingController::operatorRecipients() const
{
    if (!routing_.hasRecipients)
        return std::nullopt;
    QJsonObject recipients;
    recipients.insert(QStringLiteral("to"), QJsonArray::fromStringList(tickedTo()));
    recipients.insert(QStringLiteral("cc"), QJsonArray::fromStringList(tickedCc()));
    return recipients;
}

std::optional<QString> EmailSendRoutingController::operatorMailboxChoice() const
{
    if (routing_.sendingAddress)
        return std::nullopt;
    return chosen_;
}

void EmailSendRoutingController::chooseMailbox(const QString& connectionId)
{
    pickedByOperator_ = true;
    if (chosen_ == connectionId)
        return;
    chosen_ = connectionId;
    notifyListeners();
}

void EmailSendRoutingController::setTicked(const QString& address, bool ticked, bool toCc)
{
    QList<Row>& rows = toCc ? cc_ : to_;
    const qsizetype at = routingRowIndex(rows, address);
    if (at < 0 || rows.at(at).second == ticked)
        return;
    rows[at].second = ticked;
    notifyListeners();
}

void EmailSendRoutingController::setAddField(AddTarget target, const QString& text)
{
    const bool wasBlank = addText_.trimmed().isEmpty();
    addTarget_ = target;
    addText_ = target == AddTarget::none ? QString() : text;
    if (wasBlank != addText_.trimmed().isEmpty())
        notifyListeners();
}

bool EmailSendRoutingController::looksLikeEmail(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return shape.match(text).hasMatch();
}

std::optional<QString> EmailSendRoutingController::addAddress(const QString& text, bool toCc)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (!looksLikeEmail(address))
        return QString::fromUtf8(kNotAnAddress);
    QList<Row>& target = toCc ? cc_ : to_;
    QList<Row>& other = toCc ? to_ : cc_;
    const qsizetype here = routingRowIndex(target, address);
    if (here >= 0) {
        target[here].second = true;
        notifyListeners();
        return std::nullopt;
    }
    QString spelling = address;
    const qsizetype there = routingRowIndex(other, address);
    if (there >= 0) {
        spelling = other.at(there).first;
        other.removeAt(there);
    }
    for (qsizetype i = added_.size() - 1; i >= 0; --i) {
        if (added_.at(i).first.compare(address, Qt::CaseInsensitive) == 0)
            added_.removeAt(i);
    }
    target.append({spelling, true});
    added_.append({spelling, toCc});
    notifyListeners();
    return std::nullopt;
}

QCoro::Task<void> EmailSendRoutingController::checkServer()
{
    if (!door_ || released_)
        co_return;
    if (checking_) {
        recheck_ = true;
        co_return;
    }
    checking_ = true;
    notifyListeners();
    QPointer<EmailSendRoutingController> self(this);
    const Door door = door_;
    do {
        recheck_ = false;
        try {
            const SendingMailboxDecision decision = co_await door();
            if (!self)
                co_return;
            if (released_) {
                checking_ = false;
                co_return;
            }
            const bool ignored = !decision.connectionId && decision.reason == QLatin1String(EmailSendRouting::kLookupFailed);
            if (!ignored) {
                serverDecision_ = decision;
                routing_ = routing_.withMailbox(decision);
                if (!pickedByOperator_)
                    chosen_.reset();
                seedSavedPick();
                seedMailboxPick();
            }
        } catch (...) {
            if (!self)
                co_return;
            qCDebug(lcHitl).noquote() << QStringLiteral("[EmailSendRoutingController] sending-mailbox check failed: ")
                    + exceptionText(std::current_exception());
        }
    } while (recheck_ && !released_);
    checking_ = false;
    if (!released_)
        notifyListeners();
}

void EmailSendRoutingController::syncFrom(const EmailSendRouting& routing)
{
    const EmailSendRouting incoming = serverDecision_ ? routing.withMailbox(*serverDecision_) : routing;
    if (incoming.sameRouting(routing_))
        return;
    routing_ = incoming;
    seed();
}
