#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace {
UrlLauncher::Handler& urlLauncherHandler()
{
    static UrlLauncher::Handler handler;
    return handler;
}
} // namespace

bool UrlLauncher::open(const QUrl& url)
{
    const auto handler = urlLauncherHandler();
    if (handler)
        return handler(url);
    return QDesktopServices::openUrl(url);
}

void UrlLauncher::setHandler(Handler handler) { urlLauncherHandler() = std::move(handler); }

std::optional<QUrl> parseWebAddress(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}
