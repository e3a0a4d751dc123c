#include "widgets/chat/link_classification.h"

#include <QUrl>
#include <QUrlQuery>
#include <array>
#include <utility>

namespace {

struct ChatLinkPrefix {
    const char* prefix;
    LinkKind kind;
};

// Tried in this order; the first one the link starts with decides.
constexpr std::array<ChatLinkPrefix, 12> kChatLinkPrefixes { {
    { "/tasks/", LinkKind::task },
    { "/goals/", LinkKind::goal },
    { "/decisions/", LinkKind::decision },
    { "/notes/", LinkKind::note },
    { "/subjects/", LinkKind::subject },
    { "/reports/", LinkKind::report },
    { "/input-streams/", LinkKind::inputStream },
    { "/playbooks/", LinkKind::playbook },
    { "/contacts/", LinkKind::contact },
    { "/calendar/", LinkKind::calendarEvent },
    { "/team/member/", LinkKind::teamMember },
    { "/broadcast/", LinkKind::broadcast },
} };

std::optional<LinkKind> chatLinkKindForExtension(const QString& extension)
{
    static const std::array<std::pair<const char*, LinkKind>, 18> table { {
        { "jpg", LinkKind::image }, { "jpeg", LinkKind::image }, { "png", LinkKind::image },
        { "webp", LinkKind::image }, { "gif", LinkKind::image }, { "heic", LinkKind::image },
        { "mp4", LinkKind::video }, { "mov", LinkKind::video }, { "webm", LinkKind::video },
        { "mkv", LinkKind::video },
        { "pdf", LinkKind::pdf },
        { "doc", LinkKind::doc }, { "docx", LinkKind::doc }, { "odt", LinkKind::doc },
        { "md", LinkKind::doc }, { "txt", LinkKind::doc },
        { "xlsx", LinkKind::spreadsheet }, { "xls", LinkKind::spreadsheet },
    } };
    if (extension == QLatin1StringView("csv"))
        return LinkKind::spreadsheet;
    for (const auto& [key, kind] : table)
        if (extension == QLatin1StringView(key))
            return kind;
    return std::nullopt;
}

std::optional<QString> chatLinkExtension(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot < 0 || dot == path.size() - 1 || dot < slash)
        return std::nullopt;
    return path.mid(dot + 1).toLower();
}

} // namespace

QString linkKindText(LinkKind kind)
{
    static const char* const names[] = {
        "task", "goal", "decision", "note", "subject", "report", "inputStream", "playbook", "contact",
        "calendarEvent", "teamMember", "broadcast", "image", "video", "pdf", "doc", "spreadsheet", "external",
    };
    return QStringLiteral("LinkKind.") + QLatin1StringView(names[static_cast<int>(kind)]);
}

bool isEntityLinkKind(LinkKind kind)
{
    return static_cast<int>(kind) <= static_cast<int>(LinkKind::broadcast);
}

bool isFileLinkKind(LinkKind kind)
{
    return kind == LinkKind::pdf || kind == LinkKind::doc || kind == LinkKind::spreadsheet;
}

LinkClassification classifyLink(const QString& href)
{
    const QString link = href.trimmed();
    if (link.isEmpty())
        return {};

    for (const ChatLinkPrefix& entry : kChatLinkPrefixes) {
        const QLatin1StringView prefix(entry.prefix);
        if (!link.startsWith(prefix))
            continue;
        QString rest = link.mid(prefix.size());
        qsizetype cut = rest.size();
        for (const QChar stop : { QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#') }) {
            const qsizetype at = rest.indexOf(stop);
            if (at >= 0 && at < cut)
                cut = at;
        }
        const QString id = rest.left(cut).trimmed();
        if (id.isEmpty())
            return {};
        return { entry.kind, id, std::nullopt, std::nullopt };
    }

    QString path;
    const QUrl parsed(link, QUrl::StrictMode);
    if (parsed.isValid())
        path = parsed.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = link;

    std::optional<QString> fileName;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        fileName = path;
    else if (slash != path.size() - 1)
        fileName = path.mid(slash + 1);

    const std::optional<QString> extension = chatLinkExtension(path);
    if (extension) {
        if (const std::optional<LinkKind> kind = chatLinkKindForExtension(*extension))
            return { *kind, std::nullopt, fileName, extension };
    }
    if (isSignedPdfTail(link))
        return { LinkKind::pdf, std::nullopt, std::nullopt, QStringLiteral("pdf") };
    return {};
}

bool isSignedExpiringUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QUrlQuery query(parsed);
    return query.hasQueryItem(QStringLiteral("sig"))
        || (query.hasQueryItem(QStringLiteral("exp")) && query.hasQueryItem(QStringLiteral("uid")));
}

bool isSignedPdfTail(const QString& link)
{
    if (!isSignedExpiringUrl(link))
        return false;
    const QUrl parsed(link, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !segments.isEmpty() && segments.last().toLower() == QLatin1StringView("pdf");
}
