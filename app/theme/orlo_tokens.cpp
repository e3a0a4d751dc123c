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

const std::array<OrloColorEntry, static_cast<size_t>(OrloColor::count)>& OrloTokens::colorTable()
{
    static const std::array<OrloColorEntry, static_cast<size_t>(OrloColor::count)> table { {
        { OrloColor::inkOnAccent, "inkOnAccent", 0xFFFFFFFF, 0xFFFFFFFF },
        { OrloColor::inkOnMedia, "inkOnMedia", 0xFFFFFFFF, 0xFFFFFFFF },
        { OrloColor::mediaStage, "mediaStage", 0xFF000000, 0xFF000000 },
        { OrloColor::shadowInk, "shadowInk", 0xFF000000, 0xFF000000 },
        { OrloColor::shadowSoftNear, "shadowSoftNear", 0x04000000, 0x04000000 },
        { OrloColor::shadowSoftFar, "shadowSoftFar", 0x03000000, 0x03000000 },
        { OrloColor::popupShadow, "popupShadow", 0x1F000000, 0x1F000000 },
        { OrloColor::pickerBarrier, "pickerBarrier", 0x59000000, 0x59000000 },
        { OrloColor::accountMenuBarrier, "accountMenuBarrier", 0x0D000000, 0x0D000000 },
        { OrloColor::sheetVeil, "sheetVeil", 0x08000000, 0x08000000 },
        { OrloColor::sidebarDropdownShade, "sidebarDropdownShade", 0x05000000, 0x05000000 },
        { OrloColor::captionHover, "captionHover", 0x0A000000, 0x0FFFFFFF },
        { OrloColor::captionPressed, "captionPressed", 0x06000000, 0x0BFFFFFF },
        { OrloColor::captionCloseHover, "captionCloseHover", 0xFFC42B1C, 0xFFC42B1C },
        { OrloColor::captionGlyph, "captionGlyph", 0xE4000000, 0xE4FFFFFF },
        { OrloColor::captionGlyphActive, "captionGlyphActive", 0xE4000000, 0xFFFFFFFF },
        { OrloColor::captionGlyphDim, "captionGlyphDim", 0x9B000000, 0xC8FFFFFF },
        { OrloColor::teamTileDark, "teamTileDark", 0xFF201C16, 0xFF201C16 },
        { OrloColor::teamTileBlue, "teamTileBlue", 0xFF0078D4, 0xFF0078D4 },
        { OrloColor::noticeInfo, "noticeInfo", 0xFF0078D4, 0xFF0078D4 },
        { OrloColor::toneCritical, "toneCritical", 0xFFD9534F, 0xFFD9534F },
        { OrloColor::neutralInk, "neutralInk", 0xFF8C887F, 0xFF8C887F },
        { OrloColor::loaderTrack, "loaderTrack", 0xFFE0E0E0, 0xFFE0E0E0 },
        { OrloColor::shimmerEdge, "shimmerEdge", 0x00F5F5F2, 0x00F5F5F2 },
        { OrloColor::unreadFallback, "unreadFallback", 0xFF8B7BB8, 0xFF8B7BB8 },
        { OrloColor::environmentSelectedFill, "environmentSelectedFill", 0xFFFAF7F0, 0xFFFAF7F0 },
        { OrloColor::controlButtonFill, "controlButtonFill", 0x1FFFFFFF, 0x1FFFFFFF },
        { OrloColor::controlButtonFillPressed, "controlButtonFillPressed", 0x3DFFFFFF, 0x3DFFFFFF },
        { OrloColor::controlButtonRing, "controlButtonRing", 0xA0FFFFFF, 0xA0FFFFFF },
        { OrloColor::switchThumb, "switchThumb", 0xFFFFFFFF, 0xFFFFFFFF },
        { OrloColor::accentDeep, "accentDeep", 0xFFBF5A28, 0xFFBF5A28 },
        { OrloColor::signInErrorFill, "signInErrorFill", 0x0AE53E3E, 0x0AE53E3E },
        { OrloColor::signInErrorBorder, "signInErrorBorder", 0x1FE53E3E, 0x1FE53E3E },
        { OrloColor::authGlow1, "authGlow1", 0xFFD4C4A8, 0xFF2F2E2A },
        { OrloColor::authGlow2, "authGlow2", 0xFFCABFA5, 0xFF343330 },
        { OrloColor::authGlow3, "authGlow3", 0xFFCCC0A8, 0xFFFFFFFF },
        { OrloColor::authGlow4, "authGlow4", 0xFFCBBFA4, 0xFFFFFFFF },
        { OrloColor::scoreHighInk, "scoreHighInk", 0xFFB91C1C, 0xFFFCA5A5 },
        { OrloColor::scoreMediumInk, "scoreMediumInk", 0xFFB45309, 0xFFFCD34D },
        { OrloColor::scoreLowInk, "scoreLowInk", 0xFF047857, 0xFF6EE7B7 },
        { OrloColor::scoreHighFill, "scoreHighFill", 0xFFFEE2E2, 0xFF450A0A },
        { OrloColor::scoreMediumFill, "scoreMediumFill", 0xFFFEF3C7, 0xFF451A03 },
        { OrloColor::scoreLowFill, "scoreLowFill", 0xFFD1FAE5, 0xFF052E16 },
        { OrloColor::consoleBackground, "consoleBackground", 0xFF000000, 0xFF000000 },
        { OrloColor::consoleTopLine, "consoleTopLine", 0xFF00AA00, 0xFF00AA00 },
        { OrloColor::consoleText, "consoleText", 0xFF00CC66, 0xFF00CC66 },
        { OrloColor::consoleMuted, "consoleMuted", 0xFF5C8A5C, 0xFF5C8A5C },
        { OrloColor::consoleWarning, "consoleWarning", 0xFFFFB74D, 0xFFFFB74D },
        { OrloColor::consoleError, "consoleError", 0xFFEF5350, 0xFFEF5350 },
        { OrloColor::consoleInfoMessage, "consoleInfoMessage", 0xFF00FF00, 0xFF00FF00 },
        { OrloColor::consoleSelection, "consoleSelection", 0xFF1B3A1B, 0xFF1B3A1B },
        { OrloColor::fileTypeBlue, "fileTypeBlue", 0xFF5B8FB9, 0xFF5B8FB9 },
        { OrloColor::fileTypePurple, "fileTypePurple", 0xFF8B6CAE, 0xFF8B6CAE },
        { OrloColor::fileTypeAmber, "fileTypeAmber", 0xFFBF7B3F, 0xFFBF7B3F },
        { OrloColor::fileTypeRed, "fileTypeRed", 0xFFC05746, 0xFFC05746 },
        { OrloColor::fileTypeGreen, "fileTypeGreen", 0xFF5B9A6B, 0xFF5B9A6B },
        { OrloColor::composerIdleStart, "composerIdleStart", 0xFFBDBDBD, 0xFFBDBDBD },
        { OrloColor::composerIdleEnd, "composerIdleEnd", 0xFF9E9E9E, 0xFF9E9E9E },
        { OrloColor::fileTypeImage, "fileTypeImage", 0xFF2196F3, 0xFF64B5F6 },
        { OrloColor::fileTypeVideo, "fileTypeVideo", 0xFF9C27B0, 0xFFBA68C8 },
        { OrloColor::fileTypeDocument, "fileTypeDocument", 0xFF757575, 0xFFBDBDBD },
        { OrloColor::fileTypeAudio, "fileTypeAudio", 0xFFFF9800, 0xFFFFB74D },
        { OrloColor::codeComment, "codeComment", 0xFF696969, 0xFFD4D0AB },
        { OrloColor::codeVariable, "codeVariable", 0xFFD91E18, 0xFFFFA07A },
        { OrloColor::codeNumber, "codeNumber", 0xFFAA5D00, 0xFFF5AB35 },
        { OrloColor::codeAttribute, "codeAttribute", 0xFFAA5D00, 0xFFFFD700 },
        { OrloColor::codeString, "codeString", 0xFF008000, 0xFFABE338 },
        { OrloColor::codeTitle, "codeTitle", 0xFF007FAA, 0xFF00E0E0 },
        { OrloColor::codeKeyword, "codeKeyword", 0xFF7928A1, 0xFFDCC6E0 },
        { OrloColor::sheetRowTint, "sheetRowTint", 0xFFF7F4EC, 0xFF343330 },
    } };
    return table;
}

QColor OrloTokens::color(OrloColor token, bool dark)
{
    const OrloColorEntry& entry = colorTable()[static_cast<size_t>(token)];
    return QColor::fromRgba(dark ? entry.dark : entry.light);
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
