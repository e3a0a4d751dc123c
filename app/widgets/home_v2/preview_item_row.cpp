#include "widgets/home_v2/preview_item_row.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/figures/goal_line.h"
#include "theme/ui/elegant/figures/signal_line.h"
#include "theme/ui/elegant/figures/tone_mix.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"
#include "utils/calendar_wording.h"
#include "widgets/home_v2/cloud_kind.h"
#include "widgets/home_v2/decision_group_row.h"
#include "widgets/home_v2/expansion_body.h"
#include "widgets/home_v2/row_adornment.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

std::optional<QString> previewMetaText(const HomeWidgetPreviewItem& item, const char* key)
{
    if (!item.meta)
        return std::nullopt;
    const QJsonValue value = item.meta->value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> previewParseInstant(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString previewJoin(const QList<std::optional<QString>>& parts)
{
    QStringList kept;
    for (const auto& part : parts) {
        if (part && !part->trimmed().isEmpty())
            kept.append(*part);
    }
    return kept.join(QStringLiteral(" · "));
}

} // namespace

HighlightedText* previewText(const QString& text, TextStyle style, std::function<QColor(const QWidget*)> color, int maxLines)
{
    HighlightedTextParams params;
    params.text = text;
    params.style = std::move(style);
    params.color = std::move(color);
    params.maxLines = maxLines;
    return new HighlightedText(params);
}

namespace {

// The leading mark of a row, painted from its plan.
class PreviewLeadingMark : public PressableWidget {
public:
    PreviewLeadingMark(PreviewLeading leading, QColor accent, std::optional<WidgetTileAudioState> audio,
                       HomeWidgetPreviewItem item)
        : leading_(std::move(leading))
        , accent_(std::move(accent))
        , audio_(std::move(audio))
        , item_(std::move(item))
    {
        setAccessibleName(leading_.kind == PreviewLeadingKind::audio ? QStringLiteral("Play") : QString());
        if (leading_.kind == PreviewLeadingKind::audio && audio_ && audio_->isActive(item_)) {
            if (audio_->loading) {
                CircularLoaderParams spin;
                spin.size = 14;
                spin.strokeWidth = 2;
                spin.color = Qt::white;
                spin.trackColor = Qt::transparent;
                auto* loader = new CircularLoader(spin, this);
                loader->move(9, 9);
            } else if (audio_->playing) {
                setAccessibleName(QStringLiteral("Pause"));
            }
        }
        setFocusPolicy(acceptsPress() ? Qt::TabFocus : Qt::NoFocus);
        if (acceptsPress())
            setCursor(Qt::PointingHandCursor);
        setFixedSize(sizeFor(leading_.kind));
    }

    static QSize sizeFor(PreviewLeadingKind kind)
    {
        switch (kind) {
        case PreviewLeadingKind::dot: return { 6, 6 };
        case PreviewLeadingKind::cloudKindIcon: return { 18, 18 };
        case PreviewLeadingKind::sourceIcon: return { 28, 28 };
        case PreviewLeadingKind::audio:
        case PreviewLeadingKind::fileIcon: return { 32, 32 };
        case PreviewLeadingKind::calendarGlyph: return { 36, 36 };
        case PreviewLeadingKind::none: break;
        }
        return { 0, 0 };
    }

protected:
    bool acceptsPress() const override
    {
        return leading_.kind == PreviewLeadingKind::audio && audio_ && static_cast<bool>(audio_->onToggle);
    }
    void trigger() override
    {
        if (acceptsPress())
            audio_->onToggle(item_);
    }
    QRectF focusRingRect() const override { return QRectF(rect()); }
    qreal focusRingRadius() const override { return width() / 2.0; }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        switch (leading_.kind) {
        case PreviewLeadingKind::dot:
            p.setPen(Qt::NoPen);
            p.setBrush(leading_.tone == PreviewTone::neutral && leading_.accentForNeutral ? accent_
                                                                                          : previewToneColor(this, leading_.tone));
            p.drawEllipse(box);
            break;
        case PreviewLeadingKind::cloudKindIcon: {
            const QColor color = leading_.tone == PreviewTone::neutral ? AppTheme::txtSecondary(this) : previewToneColor(this, leading_.tone);
            AppIcons::paintGlyph(p, box, CloudKind::icon(leading_.text), 18, color);
            break;
        }
        case PreviewLeadingKind::sourceIcon: {
            QColor fill = accent_;
            fill.setAlphaF(0.10);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 6, 6);
            paintTintedAsset(p, QRectF(7, 7, 14, 14), leading_.text, accent_);
            break;
        }
        case PreviewLeadingKind::fileIcon: {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this, 0.05));
            p.drawRoundedRect(box, 6, 6);
            p.setPen(AppTheme::txtSecondary(this));
            p.setFont(AppTheme::plainText(10, 500).font());
            p.drawText(box, Qt::AlignCenter, leading_.text.toUpper());
            break;
        }
        case PreviewLeadingKind::audio: {
            p.setPen(Qt::NoPen);
            p.setBrush(accent_);
            p.drawEllipse(box);
            const bool active = audio_ && audio_->isActive(item_);
            if (active && audio_->loading)
                break;
            const QChar glyph = AppIcons::forActionIconKey(active && audio_->playing ? QStringLiteral("pause") : QStringLiteral("play"));
            AppIcons::paintGlyph(p, box, glyph, 18, Qt::white);
            break;
        }
        case PreviewLeadingKind::calendarGlyph:
            CalendarKindGlyph::paintSquare(p, this, box,
                                           CalendarKindGlyph::glyphFor(std::nullopt, leading_.meeting, leading_.eventType));
            break;
        case PreviewLeadingKind::none:
            break;
        }
    }

private:
    PreviewLeading leading_;
    QColor accent_;
    std::optional<WidgetTileAudioState> audio_;
    HomeWidgetPreviewItem item_;
};

// The chevron of a row with detail blocks: an opaque hit area around the turning chevron.
class PreviewChevronButton : public PressableWidget {
public:
    PreviewChevronButton(DisclosureChevron* chevron, std::function<void()> onToggle)
        : onToggle_(std::move(onToggle))
    {
        setAccessibleName(QStringLiteral("Details"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 4, 4, 4);
        row->addWidget(chevron);
    }

protected:
    void trigger() override { onToggle_(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, 6);
    }

private:
    std::function<void()> onToggle_;
};

// The whole row as one tappable well.
class PreviewTapArea : public PressableWidget {
public:
    explicit PreviewTapArea(std::function<void()> onTap)
        : onTap_(std::move(onTap))
    {
        setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
        if (onTap_)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, 0);
    }

private:
    std::function<void()> onTap_;
};

} // namespace

std::optional<QString> previewSectionOf(const HomeWidgetPreviewItem& item)
{
    const auto section = previewMetaText(item, "section");
    if (!section || section->trimmed().isEmpty())
        return std::nullopt;
    return section->trimmed();
}

PreviewTone previewToneForPriority(const QString& priority)
{
    const QString upper = priority.toUpper();
    if (upper == QLatin1String("HIGH") || upper == QLatin1String("URGENT") || upper == QLatin1String("CRITICAL"))
        return PreviewTone::critical;
    if (upper == QLatin1String("MEDIUM"))
        return PreviewTone::warning;
    if (upper == QLatin1String("LOW"))
        return PreviewTone::success;
    return PreviewTone::neutral;
}

QColor previewToneColor(const QWidget* context, PreviewTone tone)
{
    switch (tone) {
    case PreviewTone::neutral: return AppTheme::txtSecondary(context);
    case PreviewTone::warning: return AppTheme::warningClr(context);
    case PreviewTone::critical: return AppTheme::danger();
    case PreviewTone::success:
    case PreviewTone::info: return AppTheme::txtPrimary(context);
    }
    return AppTheme::txtSecondary(context);
}

std::optional<QString> previewFileExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return std::nullopt;
    const QString extension = name.mid(dot + 1);
    if (extension.size() > 4)
        return std::nullopt;
    return extension;
}

std::optional<QString> previewPlatformSvgPath(const QString& platform)
{
    const QString upper = platform.toUpper();
    if (upper == QLatin1String("FACEBOOK"))
        return QStringLiteral("assets/icons/facebook.svg");
    if (upper == QLatin1String("INSTAGRAM"))
        return QStringLiteral("assets/icons/instagram.svg");
    if (upper == QLatin1String("LINKEDIN"))
        return QStringLiteral("assets/icons/linkedin.svg");
    if (upper == QLatin1String("TWITTER") || upper == QLatin1String("X"))
        return QStringLiteral("assets/icons/x.svg");
    if (upper == QLatin1String("YOUTUBE"))
        return QStringLiteral("assets/icons/youtube.svg");
    return std::nullopt;
}

QString previewRelativeTime(const QDateTime& moment, const QDateTime& now)
{
    // Whole seconds, truncated towards zero; months of 30 days.
    const qint64 seconds = now.msecsTo(moment) / 1000;
    constexpr qint64 kHour = 3600;
    constexpr qint64 kDay = 86400;
    constexpr qint64 kMonth = 2592000;
    if (seconds < 0) {
        const qint64 ago = -seconds;
        if (ago < 60)
            return QStringLiteral("just now");
        if (ago < kHour)
            return QString::number(ago / 60) + QStringLiteral("m ago");
        if (ago < kDay)
            return QString::number(ago / kHour) + QStringLiteral("h ago");
        if (ago < kMonth)
            return QString::number(ago / kDay) + QStringLiteral("d ago");
        return QString::number(ago / kMonth) + QStringLiteral("mo ago");
    }
    if (seconds < 60)
        return QStringLiteral("now");
    if (seconds < kHour)
        return QStringLiteral("in ") + QString::number(seconds / 60) + QStringLiteral("m");
    if (seconds < kDay)
        return QStringLiteral("in ") + QString::number(seconds / kHour) + QStringLiteral("h");
    if (seconds < kMonth)
        return QStringLiteral("in ") + QString::number(seconds / kDay) + QStringLiteral("d");
    return QStringLiteral("in ") + QString::number(seconds / kMonth) + QStringLiteral("mo");
}

QString previewFormatTrailing(const PreviewItemTrailing& trailing, const QDateTime& now)
{
    if (trailing.kind == PreviewTrailingKind::time && trailing.value.isString()) {
        if (const auto moment = previewParseInstant(trailing.value))
            return previewRelativeTime(*moment, now);
        return trailing.value.toString();
    }
    const QJsonValue& value = trailing.value;
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

std::optional<PreviewCalendarReading> previewCalendarRead(const HomeWidgetPreviewItem& item)
{
    if (!item.meta || item.meta->value(QLatin1String("kind")).toString() != QLatin1String("calendarEvent")
        || !item.meta->value(QLatin1String("kind")).isString())
        return std::nullopt;
    const QJsonObject& meta = *item.meta;
    PreviewCalendarReading reading;
    reading.start = previewParseInstant(meta.value(QLatin1String("startDate")));
    reading.end = previewParseInstant(meta.value(QLatin1String("endDate")));
    if (item.isAllDay) {
        reading.allDay = *item.isAllDay;
    } else {
        const auto midnight = [](const QDateTime& t) {
            const QTime utc = t.toUTC().time();
            return utc.hour() == 0 && utc.minute() == 0;
        };
        reading.allDay = reading.start && reading.end && midnight(*reading.start) && midnight(*reading.end);
    }
    reading.timed = !reading.allDay && reading.start && reading.end && *reading.end > *reading.start;
    const QJsonValue attendees = meta.value(QLatin1String("attendees"));
    if (attendees.isDouble())
        reading.attendees = int(attendees.toDouble());
    else if (attendees.isArray())
        reading.attendees = int(attendees.toArray().size());
    if (item.location)
        reading.location = item.location;
    else if (meta.value(QLatin1String("location")).isString())
        reading.location = meta.value(QLatin1String("location")).toString();
    if (item.calendarKind)
        reading.meeting = *item.calendarKind == CalendarRowKind::meeting;
    else
        reading.meeting = reading.timed || reading.attendees > 0;
    return reading;
}

std::optional<QString> previewCalendarSubline(const HomeWidgetPreviewItem& item)
{
    const auto reading = previewCalendarRead(item);
    if (!reading)
        return std::nullopt;
    QList<std::optional<QString>> parts;
    parts.append(item.subtitle);
    parts.append(calendarDateWords(reading->start, reading->allDay));
    parts.append(calendarDayWords(reading->start, reading->allDay));
    if (reading->meeting && reading->timed)
        parts.append(calendarTimeRange(reading->start, reading->end));
    if (reading->meeting && reading->location)
        parts.append(calendarPlace(reading->location));
    if (reading->meeting)
        parts.append(calendarPeople(reading->attendees));
    if (!reading->meeting)
        parts.append(calendarDueWords(reading->start, reading->allDay));
    const QString line = previewJoin(parts);
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

PreviewLeading previewResolveLeading(const HomeWidgetPreviewItem& item, bool hasAudio)
{
    PreviewLeading leading;
    const auto dot = [](PreviewTone tone, bool accentForNeutral) {
        PreviewLeading mark;
        mark.kind = PreviewLeadingKind::dot;
        mark.tone = tone;
        mark.accentForNeutral = accentForNeutral;
        return mark;
    };
    const QJsonObject meta = item.meta.value_or(QJsonObject());
    // 1. A cloud kind.
    if (const auto cloud = previewMetaText(item, "cloudKind"); cloud && !cloud->isEmpty()) {
        leading.kind = PreviewLeadingKind::cloudKindIcon;
        leading.text = *cloud;
        leading.tone = item.marker ? item.marker->tone : PreviewTone::neutral;
        return leading;
    }
    // 2. A marker.
    if (item.marker)
        return dot(item.marker->tone, false);
    // 3. Playable audio.
    if (meta.value(QLatin1String("audioPlayable")).toBool(false) && meta.value(QLatin1String("audioPlayable")).isBool() && hasAudio) {
        leading.kind = PreviewLeadingKind::audio;
        return leading;
    }
    const auto source = [&leading](const char* path) {
        leading.kind = PreviewLeadingKind::sourceIcon;
        leading.text = QString::fromLatin1(path);
        return leading;
    };
    // 4. The content type, 5. the source.
    const auto contentType = previewMetaText(item, "contentType");
    if (contentType == QStringLiteral("tweet") || contentType == QStringLiteral("twitter-trend"))
        return source("assets/icons/x.svg");
    if (contentType == QStringLiteral("news"))
        return source("assets/icons/newspaper.svg");
    if (contentType == QStringLiteral("youtube"))
        return source("assets/icons/youtube.svg");
    const auto origin = previewMetaText(item, "source");
    if (origin == QStringLiteral("NEW_TWEET"))
        return source("assets/icons/x.svg");
    if (origin == QStringLiteral("NEW_NEWS"))
        return source("assets/icons/newspaper.svg");
    if (origin == QStringLiteral("NEW_YOUTUBE_VIDEO"))
        return source("assets/icons/youtube.svg");
    // 6. A known platform.
    if (const auto platform = previewMetaText(item, "platform")) {
        if (const auto path = previewPlatformSvgPath(*platform)) {
            leading.kind = PreviewLeadingKind::sourceIcon;
            leading.text = *path;
            return leading;
        }
    }
    // 7. A calendar event.
    const auto eventType = previewMetaText(item, "eventType");
    if (previewMetaText(item, "kind") == QStringLiteral("calendarEvent") || eventType) {
        leading.kind = PreviewLeadingKind::calendarGlyph;
        leading.eventType = eventType;
        if (const auto reading = previewCalendarRead(item))
            leading.meeting = reading->meeting;
        else
            leading.meeting = eventType && eventType->toUpper() == QLatin1String("MEETING");
        return leading;
    }
    // 8. A processed file with an extension.
    if (meta.value(QLatin1String("processed")).isBool()) {
        if (const auto extension = previewFileExtension(item.title)) {
            leading.kind = PreviewLeadingKind::fileIcon;
            leading.text = *extension;
            return leading;
        }
    }
    // 9. A priority.
    if (const auto priority = previewMetaText(item, "priority"))
        return dot(previewToneForPriority(*priority), true);
    // 10. Rows of a section carry no mark.
    if (previewSectionOf(item))
        return leading;
    // 11. The trailing value's tone.
    return dot(item.trailing ? item.trailing->tone : PreviewTone::neutral, true);
}

PreviewRowPlan previewRowPlan(const HomeWidgetPreviewItem& item, int decisionCount, bool deck, bool hasAudio,
                              const QDateTime& now)
{
    PreviewRowPlan plan;
    plan.hasSignal = item.signal.has_value();
    plan.hasExpansion = item.expansion && !item.expansion->blocks.isEmpty();
    if (!plan.hasSignal && item.toneMix.isEmpty() && !deck)
        plan.leading = previewResolveLeading(item, hasAudio);

    const auto calendar = previewCalendarSubline(item);
    plan.calendarSubline = calendar.has_value();
    plan.subline = calendar ? calendar : item.subtitle;
    bool trailingInSubline = false;
    if (plan.hasSignal && item.trailing && item.trailing->kind == PreviewTrailingKind::time) {
        const QString joined = previewJoin({ plan.subline, previewFormatTrailing(*item.trailing, now) });
        plan.subline = joined.isEmpty() ? std::nullopt : std::optional<QString>(joined);
        trailingInSubline = true;
    }

    if (item.similarCount > 1)
        plan.similar = QStringLiteral("+") + QString::number(item.similarCount - 1) + QStringLiteral(" like it");
    if (decisionCount > 0)
        plan.decisions = decisionCount == 1 ? QStringLiteral("1 ready") : QString::number(decisionCount) + QStringLiteral(" ready");
    if (!plan.hasSignal && item.marker && item.icon)
        plan.trailingGlyph = item.icon;
    if (item.trailing && !trailingInSubline && !(plan.calendarSubline && item.trailing->kind == PreviewTrailingKind::time)) {
        const QString text = previewFormatTrailing(*item.trailing, now);
        if (!text.isEmpty())
            plan.trailingChip = text;
    }
    plan.titleMaxLines = plan.hasSignal ? 3 : 1;
    if (deck)
        plan.sublineMaxLines = 1;
    else
        plan.sublineMaxLines = previewSectionOf(item) || plan.hasSignal ? 2 : 1;
    return plan;
}

PreviewItemRow::PreviewItemRow(PreviewItemRowParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    build();
}

void PreviewItemRow::setParams(PreviewItemRowParams params)
{
    params_ = std::move(params);
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    build();
}

bool PreviewItemRow::isInlineForm() const
{
    return !plan_.hasSignal && plan_.subline && !plan_.subline->trimmed().isEmpty() && width() >= kInlineWidth;
}

void PreviewItemRow::toggleExpanded()
{
    expanded_ = !expanded_;
    if (chevron_)
        chevron_->setOpen(expanded_);
    if (fade_)
        fade_->animateTo(expanded_ ? 1 : 0);
}

void PreviewItemRow::applyExpansion()
{
    if (!expansion_ || !fade_)
        return;
    const qreal value = fade_->value();
    expansion_->setVisible(value > 0);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(expansion_->graphicsEffect()))
        effect->setOpacity(value);
}

void PreviewItemRow::build()
{
    const HomeWidgetPreviewItem& item = params_.item;
    plan_ = previewRowPlan(item, params_.decisionCount, params_.deck, params_.audio.has_value(), Clock::system().now());
    title_ = nullptr;
    subline_ = nullptr;
    chip_ = nullptr;
    leading_ = nullptr;
    chevronButton_ = nullptr;
    chevron_ = nullptr;
    expansion_ = nullptr;
    delete fade_;
    fade_ = nullptr;

    auto* tap = new PreviewTapArea(params_.onTap);
    tapArea_ = tap;
    tap->setAccessibleName(item.title);
    auto* row = new QHBoxLayout(tap);
    const int vertical = plan_.hasSignal ? 16 : 12;
    row->setContentsMargins(16, vertical, 16, vertical);
    row->setSpacing(0);
    const Qt::Alignment align = plan_.hasSignal ? Qt::AlignTop : Qt::AlignVCenter;

    if (plan_.leading.kind != PreviewLeadingKind::none) {
        leading_ = new PreviewLeadingMark(plan_.leading, params_.accent, params_.audio, item);
        row->addWidget(leading_, 0, align);
        row->addSpacing(12);
    }

    auto* text = new QWidget;
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    const bool editorial = params_.editorial;
    const TextStyle titleStyle = editorial ? DeckEditorial::rowName(this) : AppTheme::plainText(16, 400, 1.45);
    const TextStyle sublineStyle = editorial ? DeckEditorial::body(this, 13) : AppTheme::plainText(14, 400, 1.4);
    auto* titleLine = new ThemedLabel(item.title, [titleStyle](const QWidget*) { return titleStyle; },
        [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    title_ = titleLine;
    titleLine->setProperty("maxLines", plan_.titleMaxLines);
    titleLine->setWordWrap(plan_.titleMaxLines > 1);
    titleLine->setTextFormat(Qt::PlainText);
    titleLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textColumn->addWidget(titleLine);
    if (plan_.subline && !plan_.subline->trimmed().isEmpty()) {
        auto* sub = new ThemedLabel(*plan_.subline, [sublineStyle](const QWidget*) { return sublineStyle; },
            [editorial](const QWidget* context) { return editorial ? DeckEditorial::mute(context) : AppTheme::txtSecondary(context); });
        subline_ = sub;
        sub->setProperty("maxLines", plan_.sublineMaxLines);
        sub->setTextFormat(Qt::PlainText);
        sub->setWordWrap(plan_.sublineMaxLines > 1);
        sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        textColumn->addSpacing(plan_.hasSignal ? 4 : 2);
        textColumn->addWidget(sub);
    }
    if (item.goalLine) {
        textColumn->addSpacing(6);
        textColumn->addWidget(new GoalLine(*item.goalLine, 2));
    }
    if (item.signal) {
        textColumn->addSpacing(8);
        textColumn->addWidget(new SignalLineFor(*item.signal));
    }
    if (!item.toneMix.isEmpty()) {
        QList<ToneMixSlice> slices;
        for (const WidgetToneMixEntry& entry : item.toneMix) {
            if (entry.tone == QLatin1String("against"))
                slices.append({ ToneSide::against, entry.count, entry.label });
            else if (entry.tone == QLatin1String("neutral"))
                slices.append({ ToneSide::neutral, entry.count, entry.label });
            else if (entry.tone == QLatin1String("for"))
                slices.append({ ToneSide::forward, entry.count, entry.label });
        }
        textColumn->addSpacing(8);
        textColumn->addWidget(new ToneMixBar(slices, 360));
    }
    if (!params_.conversationChips.isEmpty()) {
        textColumn->addSpacing(4);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (QWidget* chip : std::as_const(params_.conversationChips))
            chips->addWidget(chip);
        chips->addStretch(1);
        textColumn->addLayout(chips);
        params_.conversationChips.clear();
    }
    row->addWidget(text, 1, align);

    const auto addPiece = [&](QWidget* piece) {
        row->addSpacing(8);
        row->addWidget(piece, 0, align);
    };
    if (plan_.similar) {
        auto* similar = new ThemedLabel(*plan_.similar, [](const QWidget*) { return AppTheme::plainText(12, 400); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        similar->setObjectName(QStringLiteral("similar"));
        addPiece(similar);
    }
    if (plan_.decisions) {
        auto* decisions = new ThemedLabel(*plan_.decisions, [](const QWidget*) { return AppTheme::plainText(12, 500); },
            [](const QWidget* context) { return AppTheme::actionTextClr(context); });
        decisions->setObjectName(QStringLiteral("decisions"));
        addPiece(decisions);
    }
    if (plan_.trailingGlyph) {
        auto* glyph = new TrailingGlyph(*plan_.trailingGlyph);
        glyph->setObjectName(QStringLiteral("trailingGlyph"));
        addPiece(glyph);
    }
    if (plan_.trailingChip) {
        const PreviewTone tone = item.trailing ? item.trailing->tone : PreviewTone::neutral;
        chip_ = new ThemedLabel(*plan_.trailingChip,
            [editorial](const QWidget* context) {
                return editorial ? DeckEditorial::sansStyle(DeckEditorial::faint(context), 12.5) : AppTheme::plainText(12, 500);
            },
            [editorial, tone](const QWidget* context) {
                if (!editorial)
                    return previewToneColor(context, tone);
                if (tone == PreviewTone::critical)
                    return DeckEditorial::terra(context);
                if (tone == PreviewTone::warning)
                    return DeckEditorial::ochre(context);
                return DeckEditorial::faint(context);
            });
        chip_->setObjectName(QStringLiteral("trailingChip"));
        addPiece(chip_);
    }
    if (plan_.hasExpansion) {
        row->addSpacing(4);
        chevron_ = new DisclosureChevron(expanded_);
        chevronButton_ = new PreviewChevronButton(chevron_, [this] { toggleExpanded(); });
        row->addWidget(chevronButton_, 0, align);
    }
    layout()->addWidget(tap);

    if (plan_.hasExpansion) {
        auto* body = new ExpansionBody(item.expansion->blocks, params_.accent);
        body->setGraphicsEffect(new QGraphicsOpacityEffect(body));
        expansion_ = body;
        fade_ = new AnimatedValue(expanded_ ? 1 : 0, kFadeMs, QEasingCurve::InOutCubic, this);
        connect(fade_, &AnimatedValue::changed, this, &PreviewItemRow::applyExpansion);
        connect(fade_, &AnimatedValue::finished, this, &PreviewItemRow::applyExpansion);
        layout()->addWidget(body);
        applyExpansion();
    }
    // Labels on the tappable well paint in their own text colour, not in the button's.
    for (QLabel* label : tap->findChildren<QLabel*>())
        label->setForegroundRole(QPalette::WindowText);
    layOutText();
    update();
}

void PreviewItemRow::layOutText()
{
    if (!title_)
        return;
    const QString sublineText = plan_.subline.value_or(QString());
    const QColor secondary = params_.editorial ? DeckEditorial::mute(this) : AppTheme::txtSecondary(this);
    const int textWidth = std::max(0, title_->width());
    const auto cut = [](QLabel* label, const QString& full, int lines, int width) {
        const QFontMetrics metrics(label->font());
        if (lines <= 1) {
            label->setText(metrics.elidedText(full, Qt::ElideRight, std::max(0, width)));
            label->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            label->setText(full);
            label->setMaximumHeight(metrics.lineSpacing() * lines + 2);
        }
    };
    if (isInlineForm()) {
        // Title and subline share one line.
        title_->setTextFormat(Qt::RichText);
        const QFontMetrics metrics(title_->font());
        const QString joined = params_.item.title + QStringLiteral(" · ") + sublineText;
        const QString cutText = metrics.elidedText(joined, Qt::ElideRight, std::max(0, textWidth));
        const qsizetype split = std::min<qsizetype>(params_.item.title.size(), cutText.size());
        title_->setText(cutText.left(split).toHtmlEscaped() + QStringLiteral("<span style=\"color:%1\">").arg(secondary.name())
                        + cutText.mid(split).toHtmlEscaped() + QStringLiteral("</span>"));
        title_->setWordWrap(false);
        if (subline_)
            subline_->hide();
    } else {
        title_->setTextFormat(Qt::PlainText);
        title_->setWordWrap(plan_.titleMaxLines > 1);
        cut(title_, params_.item.title, plan_.titleMaxLines, textWidth);
        if (subline_) {
            subline_->show();
            cut(subline_, sublineText, plan_.sublineMaxLines, textWidth);
        }
    }
}

void PreviewItemRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutText();
    // Lines under the title wrap with the width: the row keeps room for all of them.
    if (tapArea_ && tapArea_->layout() && tapArea_->layout()->hasHeightForWidth()) {
        const int needed = tapArea_->layout()->totalHeightForWidth(width());
        if (needed != tapArea_->minimumHeight())
            tapArea_->setMinimumHeight(needed);
    }
}

void PreviewItemRow::paintEvent(QPaintEvent*)
{
    if (!plan_.hasSignal || !tapArea_)
        return;
    QPainter p(this);
    const QRect box = tapArea_->geometry();
    p.fillRect(box, AppTheme::subtleOverlay(this, 0.03));
    if (params_.dividerAbove)
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1), AppTheme::inkDivider(this));
}
