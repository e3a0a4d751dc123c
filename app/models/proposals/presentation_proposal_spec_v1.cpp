#include "models/proposals/presentation_proposal_spec_v1.h"

#include "models/proposals/blueprint_key.h"
#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

struct DeckSpecRatioRow {
    PresentationAspectRatio ratio;
    const char* wire;
    const char* label;
};

constexpr DeckSpecRatioRow kDeckSpecRatios[] = {
    {PresentationAspectRatio::widescreen, "16:9", "16:9"},
    {PresentationAspectRatio::standard, "4:3", "4:3"},
    {PresentationAspectRatio::wide, "16:10", "16:10"},
    {PresentationAspectRatio::vertical, "9:16", "Vertical (9:16)"},
    {PresentationAspectRatio::portrait, "3:4", "Portrait (3:4)"},
    {PresentationAspectRatio::square, "1:1", "Square (1:1)"},
    {PresentationAspectRatio::portraitSocial, "4:5", "Portrait (4:5)"},
    {PresentationAspectRatio::printA4, "A4", "Print (A4)"},
    {PresentationAspectRatio::printLetter, "Letter", "Print (US Letter)"},
    {PresentationAspectRatio::poster, "2:3", "Portrait (2:3)"},
};

QString deckSpecKey(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

QString toWire(PresentationTheme theme)
{
    return theme == PresentationTheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString label(PresentationTheme theme)
{
    return theme == PresentationTheme::dark ? QStringLiteral("Dark") : QStringLiteral("Light");
}

PresentationTheme presentationThemeFromWire(const std::optional<QString>& wire)
{
    return wire && wire->toLower() == QLatin1String("dark") ? PresentationTheme::dark : PresentationTheme::light;
}

QString toWire(PresentationBrandMarks marks)
{
    switch (marks) {
    case PresentationBrandMarks::full: return QStringLiteral("full");
    case PresentationBrandMarks::footer: return QStringLiteral("footer");
    case PresentationBrandMarks::none: return QStringLiteral("none");
    }
    return QStringLiteral("full");
}

QString label(PresentationBrandMarks marks)
{
    switch (marks) {
    case PresentationBrandMarks::full: return QStringLiteral("Full");
    case PresentationBrandMarks::footer: return QStringLiteral("Footer only");
    case PresentationBrandMarks::none: return QStringLiteral("None");
    }
    return QStringLiteral("Full");
}

PresentationBrandMarks presentationBrandMarksFromWire(const std::optional<QString>& wire, bool watermark)
{
    if (wire) {
        const QString lower = wire->toLower();
        for (const PresentationBrandMarks marks : {PresentationBrandMarks::full, PresentationBrandMarks::footer, PresentationBrandMarks::none})
            if (lower == toWire(marks))
                return marks;
    }
    return watermark ? PresentationBrandMarks::full : PresentationBrandMarks::footer;
}

QString toWire(PresentationAspectRatio ratio)
{
    for (const DeckSpecRatioRow& row : kDeckSpecRatios)
        if (row.ratio == ratio)
            return QString::fromLatin1(row.wire);
    return QStringLiteral("16:9");
}

QString label(PresentationAspectRatio ratio)
{
    for (const DeckSpecRatioRow& row : kDeckSpecRatios)
        if (row.ratio == ratio)
            return QString::fromLatin1(row.label);
    return QStringLiteral("16:9");
}

PresentationAspectRatio presentationAspectRatioFromWire(const std::optional<QString>& wire)
{
    if (wire)
        for (const DeckSpecRatioRow& row : kDeckSpecRatios)
            if (*wire == QLatin1String(row.wire))
                return row.ratio;
    return PresentationAspectRatio::widescreen;
}

const QList<PresentationAspectRatio>& presentationAspectRatios()
{
    static const QList<PresentationAspectRatio> ratios = [] {
        QList<PresentationAspectRatio> list;
        for (const DeckSpecRatioRow& row : kDeckSpecRatios)
            list.append(row.ratio);
        return list;
    }();
    return ratios;
}

std::optional<PresentationProposalSlideV1> PresentationProposalSlideV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("slide"));
    PresentationProposalSlideV1 slide;
    slide.heading = reader.optString(u"heading");
    slide.subheading = reader.optString(u"subheading");
    slide.notes = reader.optString(u"notes");
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    slide.bullets = json::readStringList(json, u"bullets");
    slide.extra = json;
    return slide;
}

QJsonObject PresentationProposalSlideV1::toJson() const
{
    QJsonObject json = extra;
    json.insert(deckSpecKey("heading"), heading.value_or(QString()));
    if (subheading)
        json.insert(deckSpecKey("subheading"), *subheading);
    json.insert(deckSpecKey("bullets"), QJsonArray::fromStringList(bullets));
    if (notes)
        json.insert(deckSpecKey("notes"), *notes);
    return json;
}

PresentationProposalSlideV1 PresentationProposalSlideV1::copyWith(const std::optional<QString>& newHeading,
                                                                  const std::optional<QStringList>& newBullets) const
{
    PresentationProposalSlideV1 copy = *this;
    if (newHeading)
        copy.heading = *newHeading;
    if (newBullets)
        copy.bullets = *newBullets;
    return copy;
}

std::optional<PresentationProposalSpecV1> PresentationProposalSpecV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, blueprintKey());
    PresentationProposalSpecV1 blueprint;
    blueprint.title = reader.string(u"title");
    const std::optional<QString> theme = reader.optString(u"theme");
    const std::optional<QString> chrome = reader.optString(u"chrome");
    const std::optional<QString> aspect = reader.optString(u"aspectRatio");
    blueprint.placementPreset = reader.optString(u"placementPreset");
    blueprint.lookChoice = reader.optString(u"lookChoice");
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    for (const QJsonValue& item : json::readArray(json, u"slides")) {
        if (!item.isObject())
            continue;
        const auto slide = PresentationProposalSlideV1::fromJson(item.toObject(), error);
        if (!slide)
            return std::nullopt;
        blueprint.slides.append(*slide);
    }
    blueprint.theme = presentationThemeFromWire(theme);
    blueprint.watermark = json.value(deckSpecKey("watermark")) != QJsonValue(false);
    blueprint.aspectRatio = presentationAspectRatioFromWire(aspect);
    blueprint.brandMarks = presentationBrandMarksFromWire(chrome, blueprint.watermark);
    if (json.value(deckSpecKey("brand")).isObject())
        blueprint.brand = json.value(deckSpecKey("brand")).toObject();
    return blueprint;
}

OrderedJsonObject PresentationProposalSpecV1::toOrderedJson() const
{
    QJsonArray slideList;
    for (const PresentationProposalSlideV1& slide : slides)
        slideList.append(slide.toJson());
    OrderedJsonObject json;
    json.insert(deckSpecKey("title"), title);
    json.insert(deckSpecKey("slides"), slideList);
    json.insert(deckSpecKey("theme"), toWire(theme));
    json.insert(deckSpecKey("watermark"), watermark);
    json.insert(deckSpecKey("chrome"), toWire(brandMarks));
    json.insert(deckSpecKey("aspectRatio"), toWire(aspectRatio));
    json.insertIf(deckSpecKey("placementPreset"), placementPreset);
    if (brand)
        json.insert(deckSpecKey("brand"), *brand);
    json.insertIf(deckSpecKey("lookChoice"), lookChoice);
    return json;
}

QJsonObject PresentationProposalSpecV1::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

PresentationProposalSpecV1 PresentationProposalSpecV1::copyWith(const PresentationSpecChanges& changes) const
{
    PresentationProposalSpecV1 copy = *this;
    if (changes.slides)
        copy.slides = *changes.slides;
    if (changes.theme)
        copy.theme = *changes.theme;
    if (changes.brandMarks) {
        copy.brandMarks = *changes.brandMarks;
        copy.watermark = *changes.brandMarks == PresentationBrandMarks::full;
    }
    if (changes.aspectRatio)
        copy.aspectRatio = *changes.aspectRatio;
    if (changes.lookChoice)
        copy.lookChoice = *changes.lookChoice;
    if (changes.clearPlacementPreset)
        copy.placementPreset.reset();
    return copy;
}

PresentationProposalSpecV1 PresentationProposalSpecV1::copyWithPreset(const PlacementPreset& preset) const
{
    PresentationProposalSpecV1 copy = *this;
    copy.aspectRatio = presentationAspectRatioFromWire(preset.creationAspect);
    copy.placementPreset = preset.key;
    return copy;
}

QString PresentationProposalSpecV1::brandLabel() const
{
    if (!brand)
        return QStringLiteral("Your Brand Kit");
    if (brand->value(deckSpecKey("none")) != QJsonValue(true))
        return QStringLiteral("A named Brand Kit");
    const QJsonValue name = brand->value(deckSpecKey("name"));
    if (name.isString() && !name.toString().trimmed().isEmpty())
        return QStringLiteral("No kit \u2014 \"") + name.toString().trimmed() + QStringLiteral("\" in the footer");
    return QStringLiteral("No kit \u2014 neutral look");
}

std::optional<DeckLookTile> DeckLookTile::fromJson(const QJsonValue& json, bool* malformed)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    if (!object.value(deckSpecKey("id")).isString() || !object.value(deckSpecKey("name")).isString())
        return std::nullopt;
    StrictJsonReader reader(object, QStringLiteral("look"));
    DeckLookTile tile {object.value(deckSpecKey("id")).toString(), object.value(deckSpecKey("name")).toString(), reader.optString(u"line"),
                       reader.optString(u"thumbnailUrl")};
    if (!reader.ok()) {
        if (malformed)
            *malformed = true;
        return std::nullopt;
    }
    return tile;
}

QList<DeckLookTile> DeckLookTile::listFromJson(const QJsonValue& json, bool* malformed)
{
    QList<DeckLookTile> tiles;
    if (!json.isArray())
        return tiles;
    for (const QJsonValue& item : json.toArray())
        if (const auto tile = fromJson(item, malformed))
            tiles.append(*tile);
    return tiles;
}

std::optional<DeckLooksRefresh> DeckLooksRefresh::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QString kitId = json::readString(object, u"kitId");
    const QString looks = json::readString(object, u"looks");
    if (kitId.isEmpty() || looks.isEmpty())
        return std::nullopt;
    return DeckLooksRefresh {kitId, looks, json::readString(object, u"words")};
}

namespace deck_ids {

bool isPlainId(QStringView id)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9._:~-]{1,128}$"));
    return id != u"." && id != u".." && shape.match(id.toString()).hasMatch();
}

} // namespace deck_ids
