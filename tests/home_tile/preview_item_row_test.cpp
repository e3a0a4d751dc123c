#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "widgets/home_v2/preview_item_row.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

QJsonObject previewJson(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object();
}

// A row built field by field: `meta` is JSON written with single quotes.
struct PreviewItemBuilder {
    HomeWidgetPreviewItem item;

    explicit PreviewItemBuilder(const QString& title, const char* meta = nullptr)
    {
        item.id = QStringLiteral("a");
        item.title = title;
        if (meta)
            item.meta = previewJson(meta);
    }
    PreviewItemBuilder& subtitle(const QString& text) { item.subtitle = text; return *this; }
    PreviewItemBuilder& marker(PreviewTone tone) { item.marker = WidgetItemMarker { tone }; return *this; }
    PreviewItemBuilder& icon(const QString& key) { item.icon = key; return *this; }
    PreviewItemBuilder& trailing(PreviewTrailingKind kind, QJsonValue value, PreviewTone tone = PreviewTone::neutral)
    {
        item.trailing = PreviewItemTrailing { kind, std::move(value), tone };
        return *this;
    }
    PreviewItemBuilder& signal(int score, const QString& word)
    {
        WidgetSignal signal;
        signal.tone = WidgetSignalTone { score, word, std::nullopt, std::nullopt };
        item.signal = signal;
        return *this;
    }
    operator HomeWidgetPreviewItem() const { return item; }
};

const QDateTime kPreviewNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

} // namespace

// The pure choices of a preview row: leading mark, subline, trailing pieces and wordings.
class PreviewRowPlanTest : public QObject {
    Q_OBJECT
private slots:
    void relativeTime_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("words");
        QTest::newRow("half a second ago") << qint64(-500) << "now";
        QTest::newRow("1s ago") << qint64(-1000) << "just now";
        QTest::newRow("59s ago") << qint64(-59000) << "just now";
        QTest::newRow("60s ago") << qint64(-60000) << "1m ago";
        QTest::newRow("3599s ago") << qint64(-3599000) << "59m ago";
        QTest::newRow("1h ago") << qint64(-3600000) << "1h ago";
        QTest::newRow("1d ago") << qint64(-86400000) << "1d ago";
        QTest::newRow("45 days ago") << qint64(-45) * 86400000 << "1mo ago";
        QTest::newRow("59s ahead") << qint64(59000) << "now";
        QTest::newRow("60s ahead") << qint64(60000) << "in 1m";
        QTest::newRow("5h ahead") << qint64(5) * 3600000 << "in 5h";
        QTest::newRow("2d ahead") << qint64(2) * 86400000 << "in 2d";
        QTest::newRow("30d ahead") << qint64(30) * 86400000 << "in 1mo";
    }
    void relativeTime()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, words);
        QCOMPARE(previewRelativeTime(kPreviewNow.addMSecs(ms), kPreviewNow), words);
    }

    void wordings()
    {
        QCOMPARE(previewFileExtension(QStringLiteral("report.xlsx")), QStringLiteral("xlsx"));
        QCOMPARE(previewFileExtension(QStringLiteral("IMG.HEIC")), QStringLiteral("HEIC"));
        QCOMPARE(previewFileExtension(QStringLiteral("archive.backup")), std::nullopt);
        QCOMPARE(previewFileExtension(QStringLiteral("photo.jpeg2")), std::nullopt);
        QCOMPARE(previewFileExtension(QStringLiteral("draft.")), std::nullopt);
        QCOMPARE(previewFileExtension(QStringLiteral("README")), std::nullopt);
        QCOMPARE(previewPlatformSvgPath(QStringLiteral("x")), QStringLiteral("assets/icons/x.svg"));
        QCOMPARE(previewPlatformSvgPath(QStringLiteral("LinkedIn")), QStringLiteral("assets/icons/linkedin.svg"));
        QCOMPARE(previewPlatformSvgPath(QStringLiteral("tiktok")), std::nullopt);
        QCOMPARE(previewToneForPriority(QStringLiteral("urgent")), PreviewTone::critical);
        QCOMPARE(previewToneForPriority(QStringLiteral("Medium")), PreviewTone::warning);
        QCOMPARE(previewToneForPriority(QStringLiteral("low")), PreviewTone::success);
        QCOMPARE(previewToneForPriority(QStringLiteral("soon")), PreviewTone::neutral);
        // A time trailing that is not a date is shown unchanged.
        PreviewItemTrailing trailing;
        trailing.kind = PreviewTrailingKind::time;
        trailing.value = QStringLiteral("yesterday");
        QCOMPARE(previewFormatTrailing(trailing, kPreviewNow), QStringLiteral("yesterday"));
        trailing.kind = PreviewTrailingKind::count;
        trailing.value = 12;
        QCOMPARE(previewFormatTrailing(trailing, kPreviewNow), QStringLiteral("12"));
        trailing.value = QJsonValue();
        QCOMPARE(previewFormatTrailing(trailing, kPreviewNow), QString());
    }

    void leading()
    {
        struct Case {
            const char* name;
            HomeWidgetPreviewItem item;
            bool audio;
            PreviewLeadingKind kind;
            QString text;
            PreviewTone tone;
            bool accent;
        };
        using B = PreviewItemBuilder;
        using K = PreviewLeadingKind;
        using T = PreviewTone;
        const QList<Case> cases {
            { "cloud kind wins over marker", B("db", "{'cloudKind':'database'}").marker(T::critical), false, K::cloudKindIcon, "database", T::critical, false },
            { "marker dot, accent not used", B("t", "{'priority':'high'}").marker(T::neutral), false, K::dot, "", T::neutral, false },
            { "audio only with a state", B("t", "{'audioPlayable':true}"), true, K::audio, "", T::neutral, false },
            { "audio without a state falls on", B("t", "{'audioPlayable':true}"), false, K::dot, "", T::neutral, true },
            { "content type news", B("t", "{'contentType':'news'}"), false, K::sourceIcon, "assets/icons/newspaper.svg", T::neutral, false },
            { "source new video", B("t", "{'source':'NEW_YOUTUBE_VIDEO'}"), false, K::sourceIcon, "assets/icons/youtube.svg", T::neutral, false },
            { "known platform", B("t", "{'platform':'Instagram'}"), false, K::sourceIcon, "assets/icons/instagram.svg", T::neutral, false },
            { "unknown platform falls through", B("t", "{'platform':'tiktok','priority':'LOW'}"), false, K::dot, "", T::success, true },
            { "event type meeting", B("t", "{'eventType':'meeting'}"), false, K::calendarGlyph, "", T::neutral, false },
            { "processed file", B("IMG.HEIC", "{'processed':false}"), false, K::fileIcon, "HEIC", T::neutral, false },
            { "no extension falls through to section", B("photo.jpeg2", "{'processed':true,'section':'Files'}"), false, K::none, "", T::neutral, false },
            { "trailing tone dot", B("t").trailing(PreviewTrailingKind::badge, QStringLiteral("x"), T::warning), false, K::dot, "", T::warning, true },
            { "nothing: neutral accent dot", B("t"), false, K::dot, "", T::neutral, true },
        };
        for (const Case& c : cases) {
            const PreviewLeading leading = previewResolveLeading(c.item, c.audio);
            QVERIFY2(leading.kind == c.kind, c.name);
            QVERIFY2(leading.text == c.text, c.name);
            if (c.kind == K::dot || c.kind == K::cloudKindIcon) {
                QVERIFY2(leading.tone == c.tone, c.name);
                QVERIFY2(leading.accentForNeutral == c.accent, c.name);
            }
            if (c.kind == K::calendarGlyph)
                QVERIFY2(leading.meeting, c.name);
        }
    }

    void signalRows()
    {
        // A signal takes the leading place away, moves a time trailing into the subline and allows three title lines.
        const PreviewRowPlan plan = previewRowPlan(PreviewItemBuilder("t", "{'cloudKind':'app'}")
                                                       .subtitle(QStringLiteral("Ana"))
                                                       .marker(PreviewTone::critical)
                                                       .icon(QStringLiteral("forum"))
                                                       .trailing(PreviewTrailingKind::time, kPreviewNow.addSecs(-7200).toString(Qt::ISODate))
                                                       .signal(1, QStringLiteral("Warm")),
                                                   0, false, false, kPreviewNow);
        QVERIFY(plan.hasSignal);
        QCOMPARE(int(plan.leading.kind), int(PreviewLeadingKind::none));
        QCOMPARE(plan.subline, QStringLiteral("Ana · 2h ago"));
        QVERIFY(!plan.trailingChip);
        QVERIFY(!plan.trailingGlyph);
        QCOMPARE(plan.titleMaxLines, 3);
        QCOMPARE(plan.sublineMaxLines, 2);
        // Without a subtitle the time alone is the subline.
        const PreviewRowPlan bare = previewRowPlan(
            PreviewItemBuilder("t").trailing(PreviewTrailingKind::time, QStringLiteral("yesterday")).signal(0, QStringLiteral("Flat")), 0, false,
            false, kPreviewNow);
        QCOMPARE(bare.subline, QStringLiteral("yesterday"));
    }

    void trailingPieces()
    {
        // No signal, a marker and an icon: dot in front, glyph at the end; counters before them.
        PreviewItemBuilder rich("t");
        rich.marker(PreviewTone::warning).icon(QStringLiteral("forum")).trailing(PreviewTrailingKind::count, 4, PreviewTone::critical);
        rich.item.similarCount = 3;
        const PreviewRowPlan plan = previewRowPlan(rich, 2, false, false, kPreviewNow);
        QCOMPARE(int(plan.leading.kind), int(PreviewLeadingKind::dot));
        QCOMPARE(plan.similar, QStringLiteral("+2 like it"));
        QCOMPARE(plan.decisions, QStringLiteral("2 ready"));
        QCOMPARE(plan.trailingGlyph, QStringLiteral("forum"));
        QCOMPARE(plan.trailingChip, QStringLiteral("4"));
        QCOMPARE(plan.titleMaxLines, 1);

        PreviewItemBuilder two("t");
        two.item.similarCount = 2;
        QCOMPARE(previewRowPlan(two, 0, false, false, kPreviewNow).similar, QStringLiteral("+1 like it"));
        const PreviewRowPlan one = previewRowPlan(PreviewItemBuilder("t"), 1, false, false, kPreviewNow);
        QVERIFY(!one.similar);
        QCOMPARE(one.decisions, QStringLiteral("1 ready"));
        // An empty formatted trailing value shows no chip.
        QVERIFY(!previewRowPlan(PreviewItemBuilder("t").trailing(PreviewTrailingKind::badge, QJsonValue()), 0, false, false, kPreviewNow)
                     .trailingChip);
        // The deck presentation shows no leading mark and keeps sublines to one line.
        const PreviewRowPlan deck = previewRowPlan(PreviewItemBuilder("t", "{'section':'Today'}").marker(PreviewTone::warning), 0, true, false, kPreviewNow);
        QCOMPARE(int(deck.leading.kind), int(PreviewLeadingKind::none));
        QCOMPARE(deck.sublineMaxLines, 1);
        QCOMPARE(previewRowPlan(PreviewItemBuilder("t", "{'section':'Today'}"), 0, false, false, kPreviewNow).sublineMaxLines, 2);
        // A tone mix takes the leading place too.
        PreviewItemBuilder mixed("t");
        mixed.item.toneMix = { { QStringLiteral("for"), 2, QStringLiteral("Fans") } };
        QCOMPARE(int(previewRowPlan(mixed, 0, false, false, kPreviewNow).leading.kind), int(PreviewLeadingKind::none));
        // An expansion without blocks shows no chevron.
        PreviewItemBuilder empty("t");
        empty.item.expansion = WidgetItemExpansion {};
        QVERIFY(!previewRowPlan(empty, 0, false, false, kPreviewNow).hasExpansion);
    }

    void calendarRows()
    {
        // A calendar event with a time trailing shows the calendar facts and no chip.
        PreviewItemBuilder meeting("Standup", "{'kind':'calendarEvent','startDate':'2026-03-10T14:00:00Z','endDate':'2026-03-10T14:30:00Z',"
                                              "'attendees':['a','b','c']}");
        meeting.subtitle(QStringLiteral("Team")).trailing(PreviewTrailingKind::time, QStringLiteral("2026-03-10T14:00:00Z"));
        meeting.item.calendarKind = CalendarRowKind::meeting;
        meeting.item.location = QStringLiteral("Room 2");
        const auto reading = previewCalendarRead(meeting);
        QVERIFY(reading);
        QVERIFY(reading->meeting);
        QVERIFY(reading->timed);
        QVERIFY(!reading->allDay);
        QCOMPARE(reading->attendees, 3);
        QCOMPARE(reading->location, QStringLiteral("Room 2"));
        const PreviewRowPlan plan = previewRowPlan(meeting, 0, false, false, kPreviewNow);
        QVERIFY(plan.calendarSubline);
        QVERIFY(plan.subline->startsWith(QStringLiteral("Team · ")));
        QVERIFY(plan.subline->contains(QStringLiteral("3 people")));
        QVERIFY(plan.subline->contains(QStringLiteral("Room 2")));
        QVERIFY(!plan.trailingChip);

        // Both ends at midnight UTC: all day; no kind and no attendees: a dated item.
        const auto allDay = previewCalendarRead(
            PreviewItemBuilder("Tax day", "{'kind':'calendarEvent','startDate':'2026-03-12T00:00:00Z','endDate':'2026-03-13T00:00:00Z'}"));
        QVERIFY(allDay && allDay->allDay && !allDay->timed && !allDay->meeting);
        // A count of attendees makes a meeting of an untimed event; `isAllDay` wins over the clock.
        PreviewItemBuilder given("t", "{'kind':'calendarEvent','startDate':'2026-03-12T00:00:00Z','endDate':'2026-03-13T00:00:00Z','attendees':2}");
        given.item.isAllDay = false;
        const auto timed = previewCalendarRead(given);
        QVERIFY(timed && !timed->allDay && timed->timed && timed->meeting && timed->attendees == 2);
        // Not a calendar event, or a start that does not parse.
        QVERIFY(!previewCalendarRead(PreviewItemBuilder("t", "{'kind':'task'}")));
        const auto broken = previewCalendarRead(PreviewItemBuilder("t", "{'kind':'calendarEvent','startDate':'soon'}"));
        QVERIFY(broken && !broken->start && !broken->timed);
    }
};

// The row as drawn: inline or stacked text, the chevron's fold, the tap.
class PreviewItemRowTest : public QObject {
    Q_OBJECT
private slots:
    void inlineFromWidth()
    {
        PreviewItemRowParams params;
        params.item = PreviewItemBuilder("Invoice 42").subtitle(QStringLiteral("Acme"));
        PreviewItemRow row(params);
        QVERIFY(testing_kit::showAt(&row, QSize(520, 60)));
        QVERIFY(row.isInlineForm());
        row.resize(519, 60);
        QVERIFY(!row.isInlineForm());
        // A subline of blanks never takes the inline form.
        params.item = PreviewItemBuilder("Invoice 42").subtitle(QStringLiteral("   "));
        PreviewItemRow blank(params);
        QVERIFY(testing_kit::showAt(&blank, QSize(700, 60)));
        QVERIFY(!blank.isInlineForm());
    }

    void chevronFoldsDetails()
    {
        testing_kit::FakeMotion motion;
        int taps = 0;
        PreviewItemRowParams params;
        PreviewItemBuilder item("Invoice 42");
        item.item.expansion = WidgetItemExpansion { { WidgetDetailBlock { TextDetailBlock { QStringLiteral("Why"), QStringLiteral("Late twice") } } } };
        params.item = item;
        params.onTap = [&taps] { ++taps; };
        PreviewItemRow row(params);
        QVERIFY(testing_kit::showAt(&row, QSize(480, 200)));
        QVERIFY(row.chevronButton());
        QVERIFY(!row.expansionBody()->isVisible());
        testing_kit::click(row.chevronButton());
        motion.settle();
        QVERIFY(row.isExpanded());
        QVERIFY(row.expansionBody()->isVisible());
        QCOMPARE(taps, 0);
        // A tap elsewhere calls onTap and leaves the fold.
        testing_kit::click(row.tapArea(), QPoint(40, 10));
        QCOMPARE(taps, 1);
        QVERIFY(row.isExpanded());
        // New data for the same row keeps the fold.
        row.setParams(params);
        QVERIFY(row.isExpanded());
        testing_kit::pressKey(row.chevronButton(), Qt::Key_Space);
        motion.settle();
        QVERIFY(!row.isExpanded());
        QVERIFY(!row.expansionBody()->isVisible());
    }

    void trailingColours()
    {
        PreviewItemRowParams params;
        params.item = PreviewItemBuilder("Invoice 42").trailing(PreviewTrailingKind::badge, QStringLiteral("Overdue"), PreviewTone::critical);
        PreviewItemRow plain(params);
        QVERIFY(testing_kit::showAt(&plain, QSize(480, 60)));
        QCOMPARE(plain.chipLabel()->palette().color(QPalette::WindowText), AppTheme::danger());
        QVERIFY(testing_kit::countPixels(plain.chipLabel(), AppTheme::danger(), 40) > 0);
        params.editorial = true;
        PreviewItemRow editorial(params);
        QVERIFY(testing_kit::showAt(&editorial, QSize(480, 60)));
        QCOMPARE(editorial.chipLabel()->palette().color(QPalette::WindowText), DeckEditorial::terra(&editorial));
    }

    void audioMarkTogglesItsItem()
    {
        QStringList toggled;
        int taps = 0;
        WidgetTileAudioState audio;
        audio.playingItemId = QStringLiteral("other");
        audio.playing = true;
        audio.onToggle = [&toggled](const HomeWidgetPreviewItem& item) { toggled << item.id; };
        PreviewItemRowParams params;
        params.item = PreviewItemBuilder("Morning digest", "{'audioPlayable':true}");
        params.audio = audio;
        params.onTap = [&taps] { ++taps; };
        PreviewItemRow row(params);
        QVERIFY(testing_kit::showAt(&row, QSize(480, 80)));
        QVERIFY(row.leadingMark());
        QCOMPARE(row.leadingMark()->accessibleName(), QStringLiteral("Play"));
        testing_kit::click(row.leadingMark());
        testing_kit::pressKey(row.leadingMark(), Qt::Key_Return);
        QCOMPARE(toggled, QStringList({ "a", "a" }));
        QCOMPARE(taps, 0);
        // The current item while it plays offers a pause.
        audio.playingItemId = QStringLiteral("a");
        params.audio = audio;
        row.setParams(params);
        QCOMPARE(row.leadingMark()->accessibleName(), QStringLiteral("Pause"));
    }

    void rowWithoutTapIsNotPressable()
    {
        PreviewItemRowParams params;
        params.item = PreviewItemBuilder("Invoice 42");
        PreviewItemRow row(params);
        QCOMPARE(row.tapArea()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!row.chevronButton());
    }
};

QUENBY_TEST(PreviewRowPlanTest)
QUENBY_TEST(PreviewItemRowTest)

#include "preview_item_row_test.moc"
