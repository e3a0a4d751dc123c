#include "services/http/api_error_policy.h"

#include "services/http/http_client.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace api_errors {

std::optional<QString> errorCode(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonValue error = body.toObject().value(QLatin1String("error"));
    if (!error.isString())
        return std::nullopt;
    return error.toString().toLower();
}

bool isSignInOrLogoutPath(const QString& path)
{
    static const QRegularExpression pattern(QStringLiteral(
        "/auth/(login|signup|refresh|logout)\\b|/auth/(google|twitter|facebook)(?:$|\\?)"
        "|/oauth/(verify-otp|verify-email|apple/mobile|desktop-exchange)\\b|/push-notification/device"));
    return pattern.match(path).hasMatch();
}

bool skipsUnauthorizedHandling(const QString& path)
{
    static const QStringList handledByCaller = {
        QStringLiteral("/auth/login"),           QStringLiteral("/auth/signup"),
        QStringLiteral("/auth/reset-password"),  QStringLiteral("/auth/change-password"),
        QStringLiteral("/auth/update-password"), QStringLiteral("/auth/refresh"),
        QStringLiteral("/auth/logout"),          QStringLiteral("/push-notification/device"),
    };
    for (const QString& part : handledByCaller) {
        if (path.contains(part))
            return true;
    }
    return false;
}

bool unauthorizedEndsSession(const HttpResponse& failure, QString* logLine)
{
    const auto say = [logLine](const QString& line) {
        if (logLine)
            *logLine = line;
    };
    const QString prefix = QStringLiteral("[ApiHttpClient] _shouldLogoutOn401: ");
    if (!failure.hasStatus() || failure.body.isEmpty()) {
        say(prefix + QStringLiteral("null response data → logout"));
        return true;
    }
    const QJsonValue body = failure.data();
    QString text;
    if (body.isObject()) {
        QStringList parts;
        const QJsonObject object = body.toObject();
        for (const char* key : {"message", "error", "code"}) {
            const QJsonValue value = object.value(QLatin1String(key));
            if (value.isUndefined() || value.isNull())
                continue;
            parts.append((value.isString() ? value.toString() : value.toVariant().toString()).toLower());
        }
        text = parts.join(QLatin1Char(' '));
    } else if (body.isString()) {
        text = body.toString().toLower();
    }
    static const QStringList permissionWords = {
        QStringLiteral("permission"), QStringLiteral("access denied"), QStringLiteral("forbidden"),
        QStringLiteral("not allowed"), QStringLiteral("insufficient"), QStringLiteral("role"),
        QStringLiteral("privilege"),
    };
    static const QStringList sessionWords = {
        QStringLiteral("token"),          QStringLiteral("expired"), QStringLiteral("invalid"),
        QStringLiteral("unauthorized"),   QStringLiteral("authentication"), QStringLiteral("session"),
        QStringLiteral("login"),          QStringLiteral("jwt"),
    };
    const auto containsAny = [&text](const QStringList& words) {
        for (const QString& word : words) {
            if (text.contains(word))
                return true;
        }
        return false;
    };
    if (containsAny(permissionWords)) {
        say(prefix + QStringLiteral("permission-related → skip logout (text: ") + text + QLatin1Char(')'));
        return false;
    }
    if (containsAny(sessionWords)) {
        say(prefix + QStringLiteral("token-related → logout (text: ") + text + QLatin1Char(')'));
        return true;
    }
    say(prefix + QStringLiteral("no keyword match → logout (text: ") + text + QLatin1Char(')'));
    return true;
}

std::optional<Notice> generalErrorNotice(const HttpResponse& failure)
{
    static const QStringList ownErrorPages = {
        QStringLiteral("/auth/login"),           QStringLiteral("/auth/signup"),
        QStringLiteral("/auth/reset-password"),  QStringLiteral("/auth/change-password"),
        QStringLiteral("/auth/update-password"), QStringLiteral("/auth/twitter"),
        QStringLiteral("/auth/google"),          QStringLiteral("/auth/facebook"),
        QStringLiteral("/oauth/verify-email"),   QStringLiteral("/oauth/verify-otp"),
        QStringLiteral("/oauth/desktop-exchange"),
    };
    for (const QString& part : ownErrorPages) {
        if (failure.request.path.contains(part))
            return std::nullopt;
    }
    const auto notice = [](NoticeStyle style, const char* title) {
        Notice result;
        result.style = style;
        result.title = QString::fromUtf8(title);
        return result;
    };
    if (!failure.hasStatus()) {
        switch (failure.error) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
            return notice(NoticeStyle::Warning, "Request timed out. Please try again.");
        case HttpErrorKind::ConnectionError:
            return notice(NoticeStyle::Error, "Unable to reach the server. Please try again later.");
        default:
            return notice(NoticeStyle::Error, "Network error. Please check your connection and try again.");
        }
    }
    const int status = failure.status;
    if (status == 402 || status == 403 || status == 429)
        return std::nullopt;
    if (status == 404)
        return notice(NoticeStyle::Warning, "Resource not found.");
    if (status < 500)
        return notice(NoticeStyle::Warning, "Request failed. Please try again.");
    return notice(NoticeStyle::Error, "Server error. Please try again later.");
}

QString permissionDeniedText(const QJsonValue& body)
{
    const QString fallback = QStringLiteral("Access denied. You don't have permission to access this resource.");
    if (!body.isObject())
        return fallback;
    const QJsonObject object = body.toObject();
    QJsonValue chosen = object.value(QLatin1String("message"));
    if (chosen.isUndefined() || chosen.isNull())
        chosen = object.value(QLatin1String("error"));
    if (chosen.isUndefined() || chosen.isNull())
        return fallback;
    const QString text = chosen.isString() ? chosen.toString() : chosen.toVariant().toString();
    return text.isEmpty() ? fallback : text;
}

std::optional<QString> reconnectProvider(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    static const QStringList lapsedCodes = {QStringLiteral("OAUTH_EXPIRED"), QStringLiteral("OAUTH_NOT_FOUND"),
                                            QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("TOKEN_REVOKED")};
    if (!lapsedCodes.contains(object.value(QLatin1String("code")).toString()))
        return std::nullopt;
    const QString provider = object.value(QLatin1String("provider")).toString();
    if (provider.isEmpty())
        return std::nullopt;
    return provider;
}

QString reconnectTitle(const QString& provider)
{
    if (provider.isEmpty())
        return QStringLiteral(" connection expired");
    return provider.left(1).toUpper() + provider.mid(1) + QStringLiteral(" connection expired");
}

std::optional<BrandMismatchException> brandMismatch(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    if (object.value(QLatin1String("error")).toString().toLower() != QLatin1String("brand_mismatch"))
        return std::nullopt;
    BrandMismatchException exception;
    if (object.value(QLatin1String("message")).isString())
        exception.message = object.value(QLatin1String("message")).toString();
    if (object.value(QLatin1String("registrationBrand")).isString())
        exception.correctBrand = object.value(QLatin1String("registrationBrand")).toString();
    return exception;
}

} // namespace api_errors
