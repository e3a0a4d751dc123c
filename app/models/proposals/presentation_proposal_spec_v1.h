// The deck the assistant proposes to build: its blueprint (title, slides, theme, brand marks, shape, the
// placement it is meant for, the brand and the chosen look), the looks it may take and how their
// thumbnails are read again from the server.
//
// Reading: `title` is required; `theme`, `chrome`, `aspectRatio`, `placementPreset`, `lookChoice` and a
// slide's `heading`, `subheading` and `notes` are strict (another JSON type fails the whole read, with
// `error` saying where); `slides`, `brand` and the bullets are tolerant (items of another type are
// skipped). `watermark` is true unless it is exactly false. Unknown enumeration strings fall back: theme
// to light, aspect ratio to 16:9, brand marks to full with a watermark and footer without.
//
// Writing: `toJson` writes title, slides, theme, watermark, chrome, aspectRatio, placementPreset, brand,
// lookChoice, the last three only when set; keys of the received blueprint not listed are dropped, while a
// slide writes back every key it arrived with, its own four set again.
//
// Look tiles: a tile needs a string `id` and `name` (empty ones are fine); `line` and `thumbnailUrl` are
// strict. A refresh handle needs a non-empty `kitId` and `looks`.
//
// Tests: tests/deck_proposals/presentation_proposal_spec_test.cpp.
#pragma once

#include "models/wire_enum.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class OrderedJsonObject;

enum class PresentationTheme { light, dark };
enum class PresentationBrandMarks { full, footer, none };
enum class PresentationAspectRatio { widescreen, standard, wide, vertical, portrait, square, portraitSocial, printA4, printLetter, poster };

QString toWire(PresentationTheme theme);
QString label(PresentationTheme theme);
// "dark" in any case gives dark; anything else light.
PresentationTheme presentationThemeFromWire(const std::optional<QString>& wire);

QString toWire(PresentationBrandMarks marks);
QString label(PresentationBrandMarks marks);
// One of the three wire strings in any case; otherwise full with a watermark, footer without.
PresentationBrandMarks presentationBrandMarksFromWire(const std::optional<QString>& wire, bool watermark);

QString toWire(PresentationAspectRatio ratio);
QString label(PresentationAspectRatio ratio);
// The ratio whose wire string equals the text exactly; anything else 16:9.
PresentationAspectRatio presentationAspectRatioFromWire(const std::optional<QString>& wire);
// The ten ratios in the order the shape picker offers them.
const QList<PresentationAspectRatio>& presentationAspectRatios();

// A placement the deck may be made for; its `creationAspect` is one of the aspect-ratio wire strings.
struct PlacementPreset {
    QString key;
    QString label;
    QString creationAspect;
    friend bool operator==(const PlacementPreset&, const PlacementPreset&) = default;
};

struct PresentationProposalSlideV1 {
    std::optional<QString> heading;
    std::optional<QString> subheading;
    QStringList bullets;
    std::optional<QString> notes;
    QJsonObject extra; // the slide object as received

    // Nothing (with `error`) when a strict key has another type.
    static std::optional<PresentationProposalSlideV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    PresentationProposalSlideV1 copyWith(const std::optional<QString>& newHeading, const std::optional<QStringList>& newBullets) const;
};

// What a copy of the blueprint changes; a member left empty keeps the current value.
struct PresentationSpecChanges {
    std::optional<QList<PresentationProposalSlideV1>> slides;
    std::optional<PresentationTheme> theme;
    std::optional<PresentationBrandMarks> brandMarks; // sets watermark to (marks == full)
    std::optional<PresentationAspectRatio> aspectRatio;
    std::optional<QString> lookChoice;
    bool clearPlacementPreset = false;
};

struct PresentationProposalSpecV1 {
    QString title;
    QList<PresentationProposalSlideV1> slides;
    PresentationTheme theme = PresentationTheme::light;
    bool watermark = true;
    PresentationAspectRatio aspectRatio = PresentationAspectRatio::widescreen;
    PresentationBrandMarks brandMarks = PresentationBrandMarks::full;
    std::optional<QJsonObject> brand;
    std::optional<QString> placementPreset;
    std::optional<QString> lookChoice;

    // Nothing without a string `title` or when a strict key has another type (`error` says which).
    static std::optional<PresentationProposalSpecV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;

    PresentationProposalSpecV1 copyWith(const PresentationSpecChanges& changes) const;
    // The preset's key, and the shape of its creation aspect (16:9 when that is none of the ten).
    PresentationProposalSpecV1 copyWithPreset(const PlacementPreset& preset) const;
    // The words of the card's Brand line.
    QString brandLabel() const;
};

struct DeckLookTile {
    QString id;
    QString name;
    std::optional<QString> line;
    std::optional<QString> thumbnailUrl;

    // Nothing when `id` or `name` is not a string, or when `line` or `thumbnailUrl` has another type
    // (then `malformed` is set as well).
    static std::optional<DeckLookTile> fromJson(const QJsonValue& json, bool* malformed = nullptr);
    // The tiles of a list in order, duplicates kept; anything but a list gives none. `malformed` is set
    // when a tile's `line` or `thumbnailUrl` has another type.
    static QList<DeckLookTile> listFromJson(const QJsonValue& json, bool* malformed = nullptr);
    friend bool operator==(const DeckLookTile&, const DeckLookTile&) = default;
};

struct DeckLooksRefresh {
    QString kitId;
    QString looks;
    QString words;

    static std::optional<DeckLooksRefresh> fromJson(const QJsonValue& json);
    friend bool operator==(const DeckLooksRefresh&, const DeckLooksRefresh&) = default;
};

namespace deck_ids {
// Whether a server id may stand as one path segment: 1 to 128 letters, digits, '-', '_', '.', ':' or
// '~', and not "." or "..".
bool isPlainId(QStringView id);
} // namespace deck_ids
