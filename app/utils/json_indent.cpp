#include "utils/json_indent.h"

namespace {

// A recursive-descent reader that writes the indented form while it checks the grammar.
class JsonIndentWriter {
public:
    explicit JsonIndentWriter(const QString& text)
        : text_(text)
    {
    }

    std::optional<QString> run()
    {
        skipSpace();
        if (!value(0))
            return std::nullopt;
        skipSpace();
        if (pos_ != text_.size())
            return std::nullopt;
        return out_;
    }

private:
    // Nesting deeper than this is refused rather than risking the stack.
    static constexpr int kMaxDepth = 512;

    void skipSpace()
    {
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            ++pos_;
        }
    }

    void newline(int depth)
    {
        out_ += u'\n';
        out_ += QString(depth * 2, u' ');
    }

    bool value(int depth)
    {
        if (depth > kMaxDepth || pos_ >= text_.size())
            return false;
        const QChar c = text_[pos_];
        if (c == u'{')
            return container(depth, u'}', true);
        if (c == u'[')
            return container(depth, u']', false);
        if (c == u'"')
            return string();
        if (c == u'-' || (c >= u'0' && c <= u'9'))
            return number();
        for (const char* word : {"true", "false", "null"}) {
            const QLatin1StringView literal(word);
            if (QStringView(text_).mid(pos_).startsWith(literal)) {
                out_ += literal;
                pos_ += literal.size();
                return true;
            }
        }
        return false;
    }

    bool container(int depth, QChar close, bool object)
    {
        out_ += text_[pos_++];
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == close) {
            out_ += close;
            ++pos_;
            return true;
        }
        while (true) {
            newline(depth + 1);
            if (object) {
                if (pos_ >= text_.size() || text_[pos_] != u'"' || !string())
                    return false;
                skipSpace();
                if (pos_ >= text_.size() || text_[pos_] != u':')
                    return false;
                ++pos_;
                out_ += QStringLiteral(": ");
                skipSpace();
            }
            if (!value(depth + 1))
                return false;
            skipSpace();
            if (pos_ >= text_.size())
                return false;
            if (text_[pos_] == u',') {
                out_ += u',';
                ++pos_;
                skipSpace();
                continue;
            }
            if (text_[pos_] != close)
                return false;
            ++pos_;
            newline(depth);
            out_ += close;
            return true;
        }
    }

    static bool isHex(QChar c)
    {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }

    bool string()
    {
        const qsizetype start = pos_++;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c == u'"') {
                ++pos_;
                out_ += QStringView(text_).mid(start, pos_ - start);
                return true;
            }
            if (c.unicode() < 0x20)
                return false;
            if (c == u'\\') {
                if (pos_ + 1 >= text_.size())
                    return false;
                const QChar e = text_[pos_ + 1];
                if (e == u'u') {
                    if (pos_ + 5 >= text_.size())
                        return false;
                    for (int i = 2; i <= 5; ++i)
                        if (!isHex(text_[pos_ + i]))
                            return false;
                    pos_ += 6;
                    continue;
                }
                if (!QStringView(u"\"\\/bfnrt").contains(e))
                    return false;
                pos_ += 2;
                continue;
            }
            ++pos_;
        }
        return false;
    }

    bool digits()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9')
            ++pos_;
        return pos_ > start;
    }

    bool number()
    {
        const qsizetype start = pos_;
        if (text_[pos_] == u'-')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'0')
            ++pos_;
        else if (!digits())
            return false;
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            if (!digits())
                return false;
        }
        if (pos_ < text_.size() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-'))
                ++pos_;
            if (!digits())
                return false;
        }
        out_ += QStringView(text_).mid(start, pos_ - start);
        return true;
    }

    const QString& text_;
    qsizetype pos_ = 0;
    QString out_;
};

} // namespace

std::optional<QString> indentJsonText(const QString& text)
{
    return JsonIndentWriter(text).run();
}
