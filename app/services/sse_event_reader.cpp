#include "services/sse_event_reader.h"

#include <cstring>
#include <utility>

namespace {

bool sseIsAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; p != end; ++p) {
        if (static_cast<unsigned char>(*p) & 0x80)
            return false;
    }
    return true;
}

// UTF-8 to UTF-16. Each maximal ill-formed subsequence becomes one U+FFFD, and a byte order mark
// is kept as a character: decoding a line on its own therefore gives exactly what decoding the
// whole stream would give for it (CR and LF can never continue a sequence).
QString sseDecodeUtf8(QByteArrayView bytes)
{
    if (sseIsAscii(bytes))
        return QString::fromLatin1(bytes);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized); // never more UTF-16 units than bytes
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = in[i++];
        if (lead < 0x80) {
            *out++ = lead;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                lo = 0xA0; // no overlong forms
            else if (lead == 0xED)
                hi = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                lo = 0x90;
            else if (lead == 0xF4)
                hi = 0x8F; // nothing above U+10FFFF
        } else {
            *out++ = 0xFFFD;
            continue;
        }
        bool complete = true;
        for (int k = 0; k < need; ++k) {
            if (i == n || in[i] < lo || in[i] > hi) {
                complete = false; // the offending byte starts the next sequence
                break;
            }
            cp = (cp << 6) | (in[i++] & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        if (!complete) {
            *out++ = 0xFFFD;
        } else if (cp >= 0x10000) {
            *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *out++ = char16_t(cp);
        }
    }
    text.truncate(out - reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// One field value: decoded, with white space stripped at both ends.
QString sseFieldValue(QByteArrayView bytes)
{
    return sseDecodeUtf8(bytes).trimmed();
}

bool sseStartsWith(QByteArrayView line, const char* field, qsizetype length)
{
    return line.size() >= length && std::memcmp(line.data(), field, size_t(length)) == 0;
}

} // namespace

QList<SseEvent> SseEventReader::feed(QByteArrayView chunk)
{
    QList<SseEvent> out;
    feed(chunk, out);
    return out;
}

bool SseEventReader::feed(QByteArrayView chunk, QList<SseEvent>& out)
{
    if (dataTooLong_)
        return false;
    return lines_.feed(chunk, [&](QByteArrayView line) { return handleLine(line, out); }) && !dataTooLong_;
}

void SseEventReader::finish()
{
    lines_.reset();
    name_.clear();
    hasName_ = false;
    data_.clear();
    hasData_ = false;
    dataTooLong_ = false;
}

bool SseEventReader::handleLine(QByteArrayView line, QList<SseEvent>& out)
{
    if (line.isEmpty()) {
        if (hasName_ && hasData_)
            out.append(SseEvent { std::move(name_), std::move(data_) });
        name_.clear();
        hasName_ = false;
        data_.clear();
        hasData_ = false;
        return true;
    }
    if (sseStartsWith(line, "event:", 6)) {
        name_ = sseFieldValue(line.sliced(6));
        hasName_ = true;
    } else if (sseStartsWith(line, "data:", 5)) {
        const QString value = sseFieldValue(line.sliced(5));
        // Every line is bounded, but an event may have any number of them: its data is bounded too.
        if (data_.size() + (hasData_ ? 1 : 0) + value.size() > lines_.maxLineBytes()) {
            data_ = QString();
            dataTooLong_ = true;
            return false;
        }
        if (hasData_)
            data_.append(QLatin1Char('\n'));
        data_.append(value);
        hasData_ = true;
    }
    // Anything else (comments, id, retry, other fields, "event :") is ignored.
    return true;
}
