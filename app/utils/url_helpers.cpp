#include "utils/url_helpers.h"

namespace {

bool urlHelpersIsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

void urlHelpersAppendEscaped(QString& out, unsigned char byte)
{
    static const char kUpperHex[] = "0123456789ABCDEF";
    out.append(u'%');
    out.append(QLatin1Char(kUpperHex[byte >> 4]));
    out.append(QLatin1Char(kUpperHex[byte & 0xF]));
}

QString urlHelpersEncode(QStringView text, bool spaceAsPlus)
{
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (urlHelpersIsUnreserved(c))
            out.append(QLatin1Char(c));
        else if (c == ' ' && spaceAsPlus)
            out.append(u'+');
        else
            urlHelpersAppendEscaped(out, static_cast<unsigned char>(c));
    }
    return out;
}

} // namespace

namespace url {

bool isPlainId(QStringView id)
{
    if (id.isEmpty() || id.size() > 200 || id == u"." || id == u"..")
        return false;
    for (const QChar c : id) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == u'?' || c == u'#')
            return false;
    }
    return true;
}

QString pathSegment(QStringView segment)
{
    if (segment == u"." )
        return QStringLiteral("%252E");
    if (segment == u"..")
        return QStringLiteral("%252E%252E");
    return urlHelpersEncode(segment, false);
}

QString joinPath(QStringView base, const QStringList& segments)
{
    QString out = base.toString();
    if (!segments.isEmpty() && out.endsWith(u'/'))
        out.chop(1);
    for (const QString& segment : segments) {
        // Always one slash per segment: an empty segment stays an empty segment ("a//b") instead of
        // vanishing and shifting the segments after it one level up.
        out.append(u'/');
        out.append(pathSegment(segment));
    }
    return out;
}

QString queryComponent(QStringView text, QueryEncoding encoding)
{
    return urlHelpersEncode(text, encoding == QueryEncoding::Form);
}

QString buildQuery(const QueryItems& items, QueryEncoding encoding)
{
    QString out;
    for (const auto& [name, value] : items) {
        if (!out.isEmpty())
            out.append(u'&');
        out.append(queryComponent(name, encoding));
        out.append(u'=');
        out.append(queryComponent(value, encoding));
    }
    return out;
}

QString appendQuery(QStringView url, const QueryItems& items, QueryEncoding encoding)
{
    if (items.isEmpty())
        return url.toString();
    const qsizetype hash = url.indexOf(u'#');
    const QStringView head = hash < 0 ? url : url.left(hash);
    const QStringView fragment = hash < 0 ? QStringView() : url.mid(hash);
    QString out = head.toString();
    const qsizetype question = head.indexOf(u'?');
    if (question < 0)
        out.append(u'?');
    else if (question != head.size() - 1 && !head.endsWith(u'&'))
        out.append(u'&');
    out.append(buildQuery(items, encoding));
    out.append(fragment);
    return out;
}

} // namespace url
