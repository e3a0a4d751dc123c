#include "theme/orlo_tokens.h"

#include "theme/color_math.h"

#include <QHashFunctions>

#include <array>

namespace {

std::array<const QColor*, 13> orloTokenFields(const OrloTokens& t)
{
    return { &t.bg, &t.bgSecondary, &t.bgCard, &t.canvas, &t.txtPrimary, &t.txtBody, &t.txtSecondary,
             &t.txtTertiary, &t.inkLine, &t.inkWash, &t.accent, &t.accentTint, &t.accentOn };
}

} // namespace

OrloTokens OrloTokens::light()
{
    return OrloTokens {
        QColor::fromRgba(0xFFEBE6DB), QColor::fromRgba(0xFFF2EEE5), QColor::fromRgba(0xFFFAF7F0),
        QColor::fromRgba(0xFFFFFEFA), QColor::fromRgba(0xFF201C16), QColor::fromRgba(0xFF201C16),
        QColor::fromRgba(0xFF5C5850), QColor::fromRgba(0xFF8C887F), QColor::fromRgba(0x0A000000),
        QColor::fromRgba(0x0A000000), QColor::fromRgba(0xFFD97548), QColor::fromRgba(0x1FD97548),
        QColor::fromRgba(0xFFF5F8FA),
    };
}

OrloTokens OrloTokens::dark()
{
    return OrloTokens {
        QColor::fromRgba(0xFF1F1E1B), QColor::fromRgba(0xFF23221F), QColor::fromRgba(0xFF282724),
        QColor::fromRgba(0xFF2F2E2A), QColor::fromRgba(0xFFEDE8DF), QColor::fromRgba(0xFFD9D4CB),
        QColor::fromRgba(0xFFB8B2A7), QColor::fromRgba(0xFF9C968C), QColor::fromRgba(0x12EDE8DF),
        QColor::fromRgba(0x14EDE8DF), QColor::fromRgba(0xFFD97548), QColor::fromRgba(0x1FD97548),
        QColor::fromRgba(0xFFF5F8FA),
    };
}

OrloTokens OrloTokens::lerp(const OrloTokens& other, qreal t) const
{
    OrloTokens out;
    const auto from = orloTokenFields(*this);
    const auto to = orloTokenFields(other);
    const auto into = orloTokenFields(out);
    for (size_t i = 0; i < from.size(); ++i)
        *const_cast<QColor*>(into[i]) = ColorMath::lerp(*from[i], *to[i], t);
    return out;
}

bool OrloTokens::operator==(const OrloTokens& other) const
{
    const auto a = orloTokenFields(*this);
    const auto b = orloTokenFields(other);
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i]->rgba() != b[i]->rgba())
            return false;
    }
    return true;
}

size_t qHash(const OrloTokens& tokens, size_t seed)
{
    for (const QColor* field : orloTokenFields(tokens))
        seed = qHashMulti(seed, field->rgba());
    return seed;
}
