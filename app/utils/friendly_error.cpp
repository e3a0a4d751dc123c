#include "utils/friendly_error.h"

#include "services/transport_error_info.h"

#include <QJsonObject>

namespace {

QString friendlyDefaultTitle(const std::optional<QString>& whatFailed)
{
    if (whatFailed && !whatFailed->isEmpty())
        return QStringLiteral("I had trouble loading ") + *whatFailed;
    return QStringLiteral("Something went wrong");
}

FriendlyError friendlyGeneric(const std::optional<QString>& whatFailed)
{
    return FriendlyError { friendlyDefaultTitle(whatFailed),
                           QStringLiteral("Something went wrong on my end. Give it another try in a moment."),
                           FriendlyErrorCta::retry, std::nullopt };
}

// A text of the body that is not blank, trimmed.
std::optional<QString> friendlyBodyText(const QJsonObject& body, QLatin1StringView key)
{
    const QJsonValue v = body.value(key);
    if (!v.isString())
        return std::nullopt;
    const QString trimmed = v.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QString label(FriendlyErrorCta cta)
{
    switch (cta) {
    case FriendlyErrorCta::retry:
        return QStringLiteral("Try again");
    case FriendlyErrorCta::reconnect:
        return QStringLiteral("Open Connections");
    case FriendlyErrorCta::signIn:
        return QStringLiteral("Sign in");
    case FriendlyErrorCta::none:
        break;
    }
    return {};
}

QString providerTitleCase(const QString& provider)
{
    QString spaced = provider;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    spaced = spaced.trimmed();
    if (spaced.isEmpty())
        return provider;
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words)
        word = word.left(1).toUpper() + word.mid(1);
    return words.join(QLatin1Char(' '));
}

FriendlyError translateError(const std::exception_ptr& error, const std::optional<QString>& whatFailed)
{
    if (!error)
        return friendlyGeneric(whatFailed);
    try {
        std::rethrow_exception(error);
    } catch (const TransportErrorCarrier& carrier) {
        return translateError(carrier.transportError(), whatFailed);
    } catch (...) {
        return friendlyGeneric(whatFailed);
    }
}

FriendlyError translateError(const std::exception& error, const std::optional<QString>& whatFailed)
{
    if (const auto* carrier = dynamic_cast<const TransportErrorCarrier*>(&error))
        return translateError(carrier->transportError(), whatFailed);
    return friendlyGeneric(whatFailed);
}

FriendlyError translateError(const TransportErrorInfo& error, const std::optional<QString>& whatFailed)
{
    const QString title = friendlyDefaultTitle(whatFailed);
    const auto retryWith = [&title](const char* message) {
        return FriendlyError { title, QString::fromUtf8(message), FriendlyErrorCta::retry, std::nullopt };
    };

    switch (error.kind) {
    case TransportErrorKind::connectionTimeout:
    case TransportErrorKind::sendTimeout:
    case TransportErrorKind::receiveTimeout:
        return retryWith("That took too long to come back. Check your connection and try again.");
    case TransportErrorKind::badCertificate:
        return retryWith("I couldn't make a safe connection just now. Try again in a moment.");
    case TransportErrorKind::cancelled:
        return retryWith("That got cancelled before it finished. Try again when you are ready.");
    case TransportErrorKind::connectionError:
        return retryWith("I couldn't get through just now. Check your connection and try again in a moment.");
    case TransportErrorKind::badResponse:
    case TransportErrorKind::unknown:
        break;
    }

    std::optional<int> status;
    std::optional<QString> code;
    std::optional<QString> provider;
    std::optional<QString> serverMessage;
    if (error.response) {
        status = error.response->statusCode;
        if (error.response->body.isObject()) {
            const QJsonObject body = error.response->body.toObject();
            code = friendlyBodyText(body, QLatin1StringView("code"));
            provider = friendlyBodyText(body, QLatin1StringView("provider"));
            serverMessage = friendlyBodyText(body, QLatin1StringView("message"));
            if (!serverMessage)
                serverMessage = friendlyBodyText(body, QLatin1StringView("error"));
        }
    }
    const auto withServerMessage = [&](const char* fallback, FriendlyErrorCta cta, const QString& heading) {
        return FriendlyError { heading, serverMessage.value_or(QString::fromUtf8(fallback)), cta, std::nullopt };
    };

    if (code == QStringLiteral("OAUTH_EXPIRED") || code == QStringLiteral("OAUTH_NOT_FOUND")
        || code == QStringLiteral("TOKEN_EXPIRED") || code == QStringLiteral("TOKEN_REVOKED")) {
        const QString account = provider ? providerTitleCase(*provider) : QStringLiteral("that account");
        return FriendlyError { QStringLiteral("I lost my connection to ") + account,
                               QStringLiteral("Reconnect ") + account
                                   + QStringLiteral(" and I'll pick up right where I left off."),
                               FriendlyErrorCta::reconnect, provider };
    }
    if (code == QStringLiteral("RATE_LIMITED"))
        return withServerMessage("We've hit a busy patch. Give it a moment and try again.", FriendlyErrorCta::retry, title);

    if (status == 401)
        return withServerMessage("Your session has timed out. Sign in again to pick up where you left off.",
                                 FriendlyErrorCta::signIn, QStringLiteral("Please sign in again"));
    if (status == 403)
        return withServerMessage("This isn't available on your account. If that seems wrong, let the team know.",
                                 FriendlyErrorCta::none, QStringLiteral("You don't have access to this"));
    if (status == 404)
        return withServerMessage("I couldn't find that. It may have been moved or removed.", FriendlyErrorCta::none, title);
    if (status == 409)
        return withServerMessage("That already exists.", FriendlyErrorCta::none, title);
    if (status == 429)
        return withServerMessage("We've hit a busy patch. Give it a moment and try again.", FriendlyErrorCta::retry, title);
    if (status && *status >= 500)
        return retryWith("Something went wrong on my end. Give it a moment and try again.");
    return withServerMessage("Something went wrong. Please try again.", FriendlyErrorCta::retry, title);
}

QString friendlyErrorMessage(const std::exception_ptr& error, const std::optional<QString>& whatFailed)
{
    return translateError(error, whatFailed).message;
}

QString friendlyErrorMessage(const std::exception& error, const std::optional<QString>& whatFailed)
{
    return translateError(error, whatFailed).message;
}

QString friendlyErrorMessage(const TransportErrorInfo& error, const std::optional<QString>& whatFailed)
{
    return translateError(error, whatFailed).message;
}
