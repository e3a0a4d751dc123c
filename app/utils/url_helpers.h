// Building service URLs. Every id or value placed in a path goes through pathSegment(); query values
// are encoded as form components (space as `+`) or, where a service expects it, plainly (space as %20).
//
// Both encodings keep only the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) as they are and
// percent-encode every other UTF-8 byte with upper-case hex, so `/ ? # % & = +` never act as structure.
//
// Dot segments: QUrl (and so QNetworkAccessManager) decodes %2E back to `.`, and a server resolves
// `..` against the path, so "%2E%2E" would still climb a level. A segment that is exactly "." or ".."
// is therefore written with its dots encoded twice ("%252E", "%252E%252E"); the server sees the
// harmless text "%2E%2E" instead of a dot segment. "..." and "a..b" are ordinary names.
// QUrl(built) keeps every other escape as written, so the strings can go straight to QNetworkRequest.
//
// `url::queryComponent(s, QueryEncoding::Form | Plain)`, `url::buildQuery(QueryItems, enc)`, `url::appendQuery(url,
// QueryItems, enc)` (order kept, `?` or `&` chosen, inserted before `#fragment`). Form writes a space as `+`, Plain
// as `%20`. `QUrl(built)` keeps the escapes as written.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Name/value pairs of a query, in the order they are written.
using QueryItems = QList<std::pair<QString, QString>>;

enum class QueryEncoding {
    Form,   // application/x-www-form-urlencoded: space as `+`
    Plain,  // RFC 3986 component: space as %20
};

namespace url {

// One path segment, percent-encoded so that it can never become more or less than one segment.
QString pathSegment(QStringView segment);
// Whether an id from outside may stand as one path segment without surprises: not empty, at most 200
// characters, not "." or "..", and free of white space, control characters and `/ \ ? #`.
bool isPlainId(QStringView id);
// `base` (trusted, e.g. "https://host/api/v1" or "/api") followed by each segment encoded with
// pathSegment(), one slash before each; a trailing slash of base is not doubled. An empty segment
// stays empty ("/items//x"): callers reject empty ids before building the path.
QString joinPath(QStringView base, const QStringList& segments);
// One query name or value in the given encoding.
QString queryComponent(QStringView text, QueryEncoding encoding = QueryEncoding::Form);
// "a=1&b=x+y": the items in order, each name and value encoded; empty items give "".
QString buildQuery(const QueryItems& items, QueryEncoding encoding = QueryEncoding::Form);
// `url` with the items appended to its query in order (adds '?' or '&'), before any '#fragment'.
QString appendQuery(QStringView url, const QueryItems& items, QueryEncoding encoding = QueryEncoding::Form);

} // namespace url
