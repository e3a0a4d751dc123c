// The words and glyphs of the kinds of cloud resource a status strip watches (apps, servers, databases...).
// A kind text is read trimmed and in lower case; a text outside the table reads "Other" with the default
// glyph. The table's order is also the order kind groups are listed in (`rank`), with "resource" (the
// bucket for unknown kinds) after "public ip address" and anything else last.
//
// Tests: `tests/home_views/status_strip_chart_test.cpp`.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class CloudKind {
public:
    CloudKind() = delete;

    // The key the tables are looked up by: the text trimmed, in lower case.
    static QString key(const QString& kind);
    // "Apps", "Servers"... or "Other".
    static QString plural(const QString& kind);
    // A glyph of the application's icon font.
    static QChar icon(const QString& kind);
    // The index of the key in app, server, database, cache, load balancer, cluster, disk, disk snapshot,
    // public ip address, resource; 10 for any other.
    static int rank(const QString& kind);
    // Whether the key is one of the table's kinds (the bucket "resource" is not).
    static bool isKnown(const QString& kind);
    // The kind keys in their order, "resource" last.
    static const QStringList& order();
};
