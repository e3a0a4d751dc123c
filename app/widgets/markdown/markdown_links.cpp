#include "widgets/markdown/markdown_links.h"

#include "platform/url_launcher.h"
#include "shell/artifact_panel_calls.h"
#include "theme/toast.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "utils/outbound_link.h"
#include "widgets/chat/link_cards.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

#include <stdexcept>

namespace {

QCoro::Task<> mdPushRoute(QPointer<QWidget> context, QString route)
{
    try {
        Router* router = context ? Router::of(context) : nullptr;
        if (!router)
            throw std::runtime_error("no router");
        QCoro::Task<QVariant> pushed = router->push(route);
        co_await std::move(pushed);
    } catch (...) {
        qCDebug(lcMarkdown).noquote() << QStringLiteral("[MarkdownLink] in-app push failed for ") + route
                + QStringLiteral(": ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<> mdOpenInPanel(QPointer<QWidget> context, QString url, std::optional<QString> title, QString format,
                            int generation)
{
    try {
        ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
        if (!calls.openFromUrl)
            throw std::runtime_error("the artifact panel is not available");
        co_await calls.openFromUrl(url, title.value_or(QString()), format, std::nullopt, std::nullopt);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCDebug(lcMarkdown).noquote() << QStringLiteral("[DocPanel] openFromUrl failed for ") + url + QStringLiteral(": ")
                + exceptionText(error);
        // Only when no newer load started: the panel otherwise shows the failed load itself.
        if (const auto& close = MarkdownLinkHooks::instance().closeIfStillOnGeneration)
            close(generation);
        if (context)
            showError(context, QStringLiteral("Could not open document"), friendlyErrorMessage(error));
    }
}

bool mdExpanded(const QWidget* context)
{
    const auto& hook = MarkdownLinkHooks::instance().isExpanded;
    return hook ? hook(context) : ResponsiveUtils::isExpanded(context);
}

} // namespace

MarkdownLinkHooks& MarkdownLinkHooks::instance()
{
    static MarkdownLinkHooks hooks;
    return hooks;
}

void MarkdownLinkHooks::reset()
{
    instance() = MarkdownLinkHooks{};
}

void handleMarkdownLinkTap(QWidget* context, const QString& url, const std::function<bool(const QString&)>& interceptor)
{
    if (interceptor && interceptor(url))
        return;
    if (std::optional<SourceFileLink> file = parseSourceFileLink(url)) {
        const bool inViewer = mdExpanded(context);
        if (const auto& open = MarkdownLinkHooks::instance().openSourceFile)
            open(context, *file, inViewer);
        else
            qCDebug(lcMarkdown).noquote() << QStringLiteral("[MarkdownLink] no opener for connected-drive files: ") + url;
        return;
    }
    if (url.startsWith(QLatin1Char('/'))) {
        mdPushRoute(QPointer<QWidget>(context), url);
        return;
    }
    if (tryOpenMarkdownLinkInPanel(context, url))
        return;
    launchMarkdownUrl(url);
}

bool tryOpenMarkdownLinkInPanel(QWidget* context, const QString& url)
{
    if (!mdExpanded(context))
        return false;
    const std::optional<QUrl> parsed = parseWebAddress(url);
    if (!parsed || isDriveWebPage(*parsed))
        return false;
    const auto& detect = MarkdownLinkHooks::instance().detectFormat;
    const std::optional<QString> format = detect ? detect(url) : detectLinkDocumentFormat(url);
    if (!format)
        return false;
    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    if (!calls.openFromUrl)
        return false;
    const int generation = calls.loadGeneration ? calls.loadGeneration() : 0;
    mdOpenInPanel(QPointer<QWidget>(context), url, markdownLinkTitle(*parsed), *format, generation);
    return true;
}

bool launchMarkdownUrl(const QString& url)
{
    try {
        const std::optional<QUrl> parsed = parseWebAddress(withUtmSource(url));
        const QString scheme = parsed ? parsed->scheme().toLower() : QString();
        // Assistant-written text may hold any scheme: only web and mail addresses leave the application.
        if (!parsed || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))) {
            qCDebug(lcMarkdown).noquote() << QStringLiteral("Could not launch URL: ") + url;
            return false;
        }
        if (!UrlLauncher::open(*parsed)) {
            qCDebug(lcMarkdown).noquote() << QStringLiteral("Could not launch URL: ") + url;
            return false;
        }
        return true;
    } catch (...) {
        qCDebug(lcMarkdown).noquote() << QStringLiteral("Error launching URL: ") + url + QStringLiteral(" - ")
                + exceptionText(std::current_exception());
        return false;
    }
}

bool isDriveWebPage(const QUrl& url)
{
    static const QStringList hosts = {
        QStringLiteral("drive.google.com"),    QStringLiteral("docs.google.com"),
        QStringLiteral("drive.usercontent.google.com"), QStringLiteral("sheets.google.com"),
        QStringLiteral("slides.google.com"),   QStringLiteral("onedrive.live.com"),
        QStringLiteral("photos.onedrive.com"), QStringLiteral("onedrive.com"),
        QStringLiteral("www.onedrive.com"),    QStringLiteral("1drv.ms"),
        QStringLiteral("d.docs.live.net"),
    };
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    return hosts.contains(host) || host.endsWith(QLatin1String(".onedrive.live.com"))
        || host.endsWith(QLatin1String(".sharepoint.com"));
}

std::optional<QString> markdownLinkTitle(const QUrl& url)
{
    const QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return std::nullopt;
    const QString last = segments.last();
    // Signed export links end in a bare "pdf" segment.
    if (last.toLower() == QLatin1String("pdf"))
        return QStringLiteral("PDF document");
    return last;
}

const QRegularExpression& linkedTextUrlPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(" \\((https?://[^\\s()]+)\\)|https?://[^\\s<>()\"']+[^\\s<>()\"'.,;:!?]"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
