#include "seed_dictation.h"

#include "local_service_seeds.h"
#include "seed_sign_in.h"
#include "stand_in_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

namespace {

void dictationSeedSend(QWebSocket* socket, const QJsonObject& message)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

QJsonObject dictationSeedMessage(const char* type, const char* text = nullptr)
{
    QJsonObject message {{QStringLiteral("type"), QLatin1String(type)}};
    if (text)
        message.insert(QStringLiteral("text"), QLatin1String(text));
    return message;
}

void dictationSeedSocket(QWebSocket* socket, const StandInRequest& upgrade)
{
    if (upgrade.queryItem(QStringLiteral("token")) != QLatin1String(kSignInDemoAccessToken)) {
        socket->close(QWebSocketProtocol::CloseCode(kDictationSeedRefusedCode), QLatin1String(kDictationSeedRefusedReason));
        return;
    }
    dictationSeedSend(socket, dictationSeedMessage("ready"));
    auto heard = std::make_shared<bool>(false);
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [socket, heard](const QByteArray&) {
        if (std::exchange(*heard, true))
            return;
        dictationSeedSend(socket, dictationSeedMessage("partial", kDictationSeedPartial));
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [socket](const QString& text) {
        if (QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("type")).toString() != QLatin1String("stop"))
            return;
        dictationSeedSend(socket, dictationSeedMessage("transcribing"));
        dictationSeedSend(socket, dictationSeedMessage("final", kDictationSeedFinal));
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("done"));
    });
}

} // namespace

void seedDictation(StandInService& service, LocalHost host)
{
    if (host != LocalHost::Assistant)
        return;
    service.routeWebSocket(QStringLiteral("/fennwick/ws/transcribe"), dictationSeedSocket);
}
