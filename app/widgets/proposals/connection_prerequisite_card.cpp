#include "widgets/proposals/connection_prerequisite_card.h"

#include "theme/orlo_tokens.h"
#include "toolkit/error_hooks.h"

#include <QHash>
#include <QPointer>
#include <QVBoxLayout>

ConnectionPrerequisiteCard::ConnectionPrerequisiteCard(QJsonObject payload, QWidget* parent)
    : PrerequisiteCardFrame(std::move(payload), QStringLiteral("connectionPrerequisiteCard"), parent)
{
    rebuild();
}

ConnectionPrerequisiteCard::~ConnectionPrerequisiteCard() = default;

QWidget* ConnectionPrerequisiteCard::forPayload(const QJsonObject& payload, const ProposalCardKeyPtr& key)
{
    return liveOrNew<ConnectionPrerequisiteCard>(payload, key);
}

ConnectionPrerequisiteAsk ConnectionPrerequisiteCard::ask() const
{
    return connectionPrerequisiteAskOf(payload());
}

QString ConnectionPrerequisiteCard::provider() const
{
    return trimmedText("provider");
}

std::optional<QString> ConnectionPrerequisiteCard::oauthInitiateUrl() const
{
    const QString address = trimmedText("oauthInitiateUrl");
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QString ConnectionPrerequisiteCard::reason() const
{
    return trimmedText("reason");
}

QJsonObject ConnectionPrerequisiteCard::composeEditedPayload() const
{
    QJsonObject edited { { QStringLiteral("provider"), provider() } };
    if (const auto address = oauthInitiateUrl())
        edited.insert(QStringLiteral("oauthInitiateUrl"), *address);
    if (ask() == ConnectionPrerequisiteAsk::chooseDefault)
        edited.insert(QStringLiteral("action"), QStringLiteral("choose_default"));
    return edited;
}

QString ConnectionPrerequisiteCard::providerLabel(const QString& provider)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("twitter"), QStringLiteral("X") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },
        { QStringLiteral("linkedin"), QStringLiteral("LinkedIn") },
        { QStringLiteral("reddit"), QStringLiteral("Reddit") },
        { QStringLiteral("instagram"), QStringLiteral("Instagram") },
        { QStringLiteral("facebook"), QStringLiteral("Facebook") },
        { QStringLiteral("meta_ads"), QStringLiteral("Meta Ads") },
        { QStringLiteral("news"), QStringLiteral("News") },
        { QStringLiteral("rtsp_camera"), QStringLiteral("RTSP camera") },
        { QStringLiteral("email"), QStringLiteral("Email") },
        { QStringLiteral("connection"), QStringLiteral("this account") },
        { QStringLiteral("manual_csv"), QStringLiteral("CSV upload") },
        { QStringLiteral("webhook_generic"), QStringLiteral("Webhook") },
    };
    if (provider.isEmpty())
        return QStringLiteral("this vendor");
    const auto known = labels.constFind(provider.toLower());
    if (known != labels.constEnd())
        return *known;
    return prerequisite_cards::capitalisedPieces(provider);
}

QString ConnectionPrerequisiteCard::noteText(const QString& label, bool connected)
{
    if (connected)
        return QStringLiteral("You're connected. \"Save for later\" locks this plan in.");
    return QStringLiteral("\"Save for later\" keeps this plan. It starts working once ") + label + QStringLiteral(" is connected.");
}

QCoro::Task<> ConnectionPrerequisiteCard::openConnectFlow()
{
    if (connectState() != PrerequisiteConnectState::idle)
        co_return;
    const QString identifier = provider();
    if (prerequisite_cards::hasInPlaceTarget(identifier)) {
        co_await prerequisite_cards::connectInPlace(this, identifier, connectStateSetter());
        co_return;
    }
    const std::optional<QString> address = oauthInitiateUrl();
    if (address && address->startsWith(QLatin1Char('/'))) {
        if (prerequisite_cards::pushKnownRoute(this, *address))
            co_return;
    } else if (address) {
        // Web addresses and the application's own schemes; openOutside refuses anything else.
        if (prerequisite_cards::openOutside(*address))
            co_return;
    }
    prerequisite_cards::pushKnownRoute(this, QStringLiteral("/settings/accounts"));
}

void ConnectionPrerequisiteCard::fillCard(QVBoxLayout* layout)
{
    const QString label = providerLabel(provider());
    if (ask() == ConnectionPrerequisiteAsk::chooseDefault) {
        layout->addWidget(prerequisite_cards::headline(label, QStringLiteral("Choose a default mailbox")));
        layout->addWidget(prerequisite_cards::bodyLine(QStringLiteral("New emails need a mailbox to send from. Pick one in Settings → Defaults."),
                                                       "connectionPrerequisiteNote"));
    } else {
        layout->addWidget(prerequisite_cards::headline(label, QStringLiteral("I'd need to connect this first")));
        layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("What I need")));
        QString tileText;
        switch (connectState()) {
        case PrerequisiteConnectState::connecting: tileText = QStringLiteral("Connecting ") + label + QStringLiteral("…"); break;
        case PrerequisiteConnectState::connected: tileText = label + QStringLiteral(" connected"); break;
        case PrerequisiteConnectState::idle: tileText = QStringLiteral("Connect ") + label; break;
        }
        const QPointer<ConnectionPrerequisiteCard> self(this);
        layout->addWidget(prerequisite_cards::connectTile(connectState(), tileText, [self] {
            if (self)
                ErrorHooks::guardDetached(self->openConnectFlow());
        }));
        layout->addWidget(prerequisite_cards::bodyLine(noteText(label, connectState() == PrerequisiteConnectState::connected), "connectionPrerequisiteNote"));
        const QString why = reason();
        if (!why.isEmpty()) {
            layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("Why")));
            layout->addWidget(prerequisite_cards::bodyLine(why, "connectionPrerequisiteReason"));
        }
    }
}
