#include "services/artifact_panel/csv_buffer_text.h"

#include <QStringDecoder>

namespace {

constexpr char16_t kCsvTextQuote = u'"';
constexpr char16_t kCsvTextComma = u',';
constexpr char16_t kCsvTextLineFeed = u'\n';

bool csvTextNeedsQuotes(const QString& field)
{
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u == kCsvTextComma || u == kCsvTextQuote || u == u'\r' || u == kCsvTextLineFeed)
            return true;
    }
    return false;
}

} // namespace

QString csv_text::normalizedCsvText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QString text = QString::fromUtf8(bytes);
    if (!text.contains(u'\r'))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QList<QStringList> csv_text::parseRows(const QString& text)
{
    QList<QStringList> rows;
    const qsizetype n = text.size();
    if (n == 0)
        return rows;
    const QChar* s = text.constData();
    QStringList row;
    qsizetype i = 0;
    while (true) {
        QString field;
        if (s[i].unicode() == kCsvTextQuote) {
            ++i;
            qsizetype start = i;
            bool closed = false;
            while (i < n) {
                if (s[i].unicode() != kCsvTextQuote) {
                    ++i;
                    continue;
                }
                field.append(s + start, i - start);
                if (i + 1 < n && s[i + 1].unicode() == kCsvTextQuote) {
                    field.append(QChar(kCsvTextQuote));
                    i += 2;
                    start = i;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            if (!closed)
                field.append(s + start, i - start);
            // Whatever follows the closing quote up to the next separator belongs to the field.
            const qsizetype rest = i;
            while (i < n && s[i].unicode() != kCsvTextComma && s[i].unicode() != kCsvTextLineFeed)
                ++i;
            if (i > rest)
                field.append(s + rest, i - rest);
        } else {
            const qsizetype start = i;
            while (i < n && s[i].unicode() != kCsvTextComma && s[i].unicode() != kCsvTextLineFeed)
                ++i;
            field = QString(s + start, i - start);
        }
        row.append(std::move(field));
        if (i >= n) {
            rows.append(std::move(row));
            break;
        }
        if (s[i].unicode() == kCsvTextComma) {
            ++i;
            if (i >= n) {
                // "a," ends with an empty last field.
                row.append(QString());
                rows.append(std::move(row));
                break;
            }
            continue;
        }
        rows.append(std::move(row));
        row = QStringList();
        ++i;
        if (i >= n)
            break;
    }
    return rows;
}

QString csv_text::quoteField(const QString& field)
{
    if (!csvTextNeedsQuotes(field))
        return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"") + quoted + QStringLiteral("\"");
}

void csv_text::appendRow(QString& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.append(QChar(kCsvTextComma));
        const QString& field = fields[i];
        if (csvTextNeedsQuotes(field))
            out.append(quoteField(field));
        else
            out.append(field);
    }
}

QByteArray csv_text::writeRows(const QList<QStringList>& rows)
{
    QString out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out.append(QStringLiteral("\r\n"));
        appendRow(out, rows[r]);
    }
    return out.toUtf8();
}
