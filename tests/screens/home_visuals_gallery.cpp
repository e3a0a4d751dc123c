#include "home_gallery.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "models/home/widget_signals.h"
#include "widgets/home_v2/analysis_zone.h"
#include "widgets/home_v2/deck_icon_tile.h"
#include "widgets/home_v2/expansion_body.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"
#include "widgets/home_v2/mobile_right_now.h"
#include "widgets/home_v2/mobile_section_summary.h"
#include "widgets/home_v2/row_adornment.h"
#include "widgets/home_v2/stream_poster.h"
#include "widgets/home_v2/stage_breakdown.h"
#include "widgets/home_v2/stat_grid.h"
#include "widgets/home_v2/widget_visual_view.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QColor kGalleryAccent(0xD9, 0x75, 0x48);

HomeWidgetStat galleryStat(const QString& label, const QString& value, PreviewTone tone = PreviewTone::neutral,
                           std::optional<QString> delta = std::nullopt)
{
    HomeWidgetStat stat;
    stat.label = label;
    stat.value = value;
    stat.tone = tone;
    stat.delta = delta;
    return stat;
}

HomeWidgetPreviewVisual pipelineVisual()
{
    HomeWidgetPreviewVisual visual;
    visual.kind = WidgetVisualKind::bars;
    visual.summary = QStringLiteral("23 deals in motion");
    visual.labels = QStringList { "Qualified", "Proposal", "Negotiation", "Closing" };
    visual.valueLabels = QStringList { QStringLiteral("9 \u00B7 $12.4k"), QStringLiteral("7"), QStringLiteral("5 \u00B7 $30k"), QStringLiteral("2") };
    visual.multiSeries = { { QStringLiteral("On track"), { 6, 5, 2, 2 }, std::nullopt },
                           { QStringLiteral("Stalled"), { 3, 1, 2, 0 }, PreviewTone::warning },
                           { QStringLiteral("At risk"), { 0, 1, 1, 0 }, PreviewTone::critical } };
    visual.stats = { galleryStat("Won this month", "$18.2k"), galleryStat("Win rate", "34%"), galleryStat("Cycle", "21 days") };
    return visual;
}

HomeWidgetPreviewVisual proportionVisual()
{
    HomeWidgetPreviewVisual visual;
    visual.kind = WidgetVisualKind::bars;
    visual.summary = QStringLiteral("Quiet week");
    visual.labels = QStringList { "Mon", "Tue", "Wed" };
    visual.multiSeries = { { QStringLiteral("Answered"), { 12, 9, 14 }, std::nullopt },
                           { QStringLiteral("Late"), { 2, 3 }, PreviewTone::warning } };
    return visual;
}

HomeWidgetPreviewVisual chartVisual(WidgetVisualKind kind)
{
    HomeWidgetPreviewVisual visual;
    visual.kind = kind;
    visual.series = { 1200, 1850, 1600, 2400, 2100, 2950, 3300 };
    visual.labels = QStringList { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    visual.xAxisLabels = visual.labels;
    visual.unit = QStringLiteral("usd");
    if (kind == WidgetVisualKind::multiLine)
        visual.multiSeries = { { QStringLiteral("Instagram"), { 120, 130, 128, 150, 171, 180, 202 }, std::nullopt },
                               { QStringLiteral("Facebook"), { 300, 298, 305, 310, 306, 312, 318 }, std::nullopt } };
    if (kind == WidgetVisualKind::statusStrip) {
        HomeWidgetStatusStrip strip;
        strip.startDate = QStringLiteral("2026-12-11");
        strip.endDate = QStringLiteral("2026-12-17");
        HomeWidgetStatusStripRow row;
        row.id = row.label = QStringLiteral("Booking site");
        row.kind = QStringLiteral("app");
        row.state = QStringLiteral("up");
        row.stateLabel = QStringLiteral("Running");
        row.historyDays = 7;
        for (const char* day : { "up", "up", "slow", "up", "down", "up", "up" })
            row.days.append(HomeWidgetStatusDay { QString::fromLatin1(day), std::nullopt, std::nullopt });
        strip.rows = { row };
        visual.strip = strip;
    }
    return visual;
}

HomeWidgetPreviewVisual statVisual()
{
    HomeWidgetPreviewVisual visual;
    visual.kind = WidgetVisualKind::statGrid;
    visual.summary = QStringLiteral("Two invoices went overdue overnight");
    visual.stats = { galleryStat("Revenue \u00B7 this week", "$8,420", PreviewTone::success, QStringLiteral("+12% vs last week")),
                     galleryStat("Overdue \u00B7 2 clients", "$1,150", PreviewTone::critical, QStringLiteral("+2")),
                     galleryStat("Due soon", "$3,300", PreviewTone::warning, QStringLiteral("4 invoices")),
                     galleryStat("Refunds", "\u2014"), galleryStat("Paid", "17") };
    return visual;
}

HomeWidget galleryCard(const QString& id, const QString& title, QColor color, char16_t icon, QJsonObject metadata)
{
    HomeWidget card { .id = id, .title = title };
    card.color = color;
    card.icon = icon;
    card.metadata = metadata;
    return card;
}

QJsonObject galleryWaiting(int count, const QString& label, const QString& lead = {})
{
    QJsonArray decisions;
    for (int i = 0; i < count; ++i)
        decisions.append(QJsonObject { { "pendingActionId", label + QString::number(i) }, { "label", label } });
    QJsonObject meta { { "decisionsTotal", count }, { "decisions", decisions }, { "count", count + 2 }, { "subtitle", label + " and more" } };
    if (!lead.isEmpty())
        meta.insert("analysis", QJsonObject { { "headline", lead } });
    return meta;
}

QList<HomeWidget> galleryArea()
{
    QJsonObject urgent { { "suggestedActions", QJsonArray { QJsonObject { { "title", "Chase the Harbor Cafe invoice" }, { "tone", "critical" },
                                                                          { "route", "/invoices/1043" }, { "actionLabel", "Chase" } },
                                                            QJsonObject { { "title", "Confirm Friday's delivery slot" }, { "tone", "warning" },
                                                                          { "route", "" } } } },
                         { "analysis", QJsonObject { { "headline", "Two invoices slipped past due; cash still covers six weeks." } } },
                         { "count", 4 }, { "subtitle", "4 open invoices" } };
    return { galleryCard("inv", "Invoices", QColor(0xFFB4432F), 0xE0CC, urgent),
             galleryCard("mail", "Inbox", QColor(0xFF3B7DD8), 0xE0CC, galleryWaiting(3, "Reply to Ana about the catering quote", "Ana asked twice about the quote.")),
             galleryCard("rev", "Reviews", QColor(0xFF5B9A6B), 0xE0CC, galleryWaiting(1, "Thank the five-star reviewer")),
             galleryCard("quiet", "Website", QColor(0xFF8B6CAE), 0xE0CC, QJsonObject { { "emptyState", true } }) };
}

} // namespace

// Screens of the home card visuals in both themes (written only when QUENBY_SHOTS_DIR is set).
class HomeVisualsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");

        // Each visual in the plain look and in the editorial (deck) look.
        const QList<std::pair<QString, HomeWidgetPreviewVisual>> visuals {
            { QStringLiteral("stages"), pipelineVisual() },
            { QStringLiteral("proportion"), proportionVisual() },
            { QStringLiteral("stats"), statVisual() },
            { QStringLiteral("sparkline"), chartVisual(WidgetVisualKind::sparkline) },
            { QStringLiteral("bars"), chartVisual(WidgetVisualKind::bars) },
            { QStringLiteral("trend"), chartVisual(WidgetVisualKind::multiLine) },
            { QStringLiteral("strip"), chartVisual(WidgetVisualKind::statusStrip) },
        };
        for (const auto& [name, visual] : visuals) {
            for (bool deck : { false, true }) {
                home_gallery::Ground page;
                auto* column = home_gallery::column(&page, 12, 12);
                auto* scope = new DeckEditorial(deck);
                auto* inner = new QWidget;
                auto* innerColumn = new QVBoxLayout(inner);
                innerColumn->setContentsMargins(0, 0, 0, 0);
                if (QWidget* view = buildWidgetVisual(visual, deck, kGalleryAccent))
                    innerColumn->addWidget(view);
                else
                    innerColumn->addWidget(home_gallery::caption(QStringLiteral("(nothing drawn)")));
                scope->setChild(inner);
                column->addWidget(scope);
                column->addStretch(1);
                home_gallery::save(&page, QSize(380, 560), QStringLiteral("home_visuals_%1_%2").arg(name, deck ? "deck" : "plain"), dark);
            }
        }

        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 12, 12);
            column->addWidget(home_gallery::caption(QStringLiteral("STAT GRID: THREE SHORT IN 400 / 250")));
            const QList<HomeWidgetStat> three { galleryStat("Leads", "12"), galleryStat("Calls", "48", PreviewTone::warning, QStringLiteral("-3")),
                                                galleryStat("Won", "4", PreviewTone::success, QStringLiteral("+1 since Monday")) };
            auto* wide = new StatGrid(three);
            wide->setFixedWidth(400);
            column->addWidget(wide);
            auto* narrow = new StatGrid(three);
            narrow->setFixedWidth(250);
            column->addWidget(narrow);
            column->addWidget(home_gallery::caption(QStringLiteral("SIX IN 700, A SEVENTH NEVER SHOWN")));
            QList<HomeWidgetStat> seven;
            for (int i = 0; i < 7; ++i)
                seven.append(galleryStat(QStringLiteral("Metric %1 with a long label that wraps").arg(i + 1), QStringLiteral("$%1,250,000").arg(i + 1),
                                         i == 2 ? PreviewTone::critical : PreviewTone::neutral, i == 2 ? std::optional<QString>("-18%") : std::nullopt));
            column->addWidget(new StatGrid(seven));
            column->addWidget(home_gallery::caption(QStringLiteral("STAGE BREAKDOWN WITH AND WITHOUT BAR")));
            const QList<HomeWidgetStageBreakdownEntry> entries { { "NEW", "New", 5 }, { "QUALIFIED", "Qualified", 3 }, { "WON", "Won", 3 },
                                                                 { "PROPOSAL", "Proposal", 2 }, { "LOST", "Lost", 1 }, { "DEMO", "Demo", 1 } };
            column->addWidget(new StageBreakdownSection(entries, true));
            column->addWidget(new StageBreakdownSection(entries, false));
            column->addWidget(new StageBreakdownSection({}, true));
            column->addStretch(1);
            home_gallery::save(&page, QSize(724, 1000), QStringLiteral("home_visuals_stat_grid"), dark);
        }

        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 12, 12);
            column->setContentsMargins(0, 12, 0, 12);
            column->addWidget(home_gallery::caption(QStringLiteral("EXPANSION BODY")));
            WidgetDetailRow plain;
            plain.title = QStringLiteral("Invoice #1043 sent to Harbor Cafe");
            plain.subtitle = QStringLiteral("A long subtitle that keeps going to show that a plain row's subtitle wraps without any limit at all, "
                                            "line after line, as long as it needs to.");
            WidgetDetailRow marked;
            marked.title = QStringLiteral("Follow-up overdue");
            marked.marker = WidgetItemMarker { PreviewTone::critical };
            WidgetDetailRow signal;
            signal.title = QStringLiteral("Customers mention the new opening hours in three reviews this week");
            signal.subtitle = QStringLiteral("Two of them ask for earlier weekend openings.");
            signal.signal = WidgetSignal { WidgetSignalTone { 2, QStringLiteral("Warm"), QStringLiteral("the new hours"), QStringLiteral("good") }, WidgetSignalRelevance { 7, QStringLiteral("Notable") } };
            WidgetDetailRow svg;
            svg.title = QStringLiteral("Synced from the calendar");
            svg.icon = QStringLiteral("svg:assets/icons/calendar.svg");
            const QList<WidgetDetailBlock> blocks {
                { TextDetailBlock { QStringLiteral("Why it matters"), QStringLiteral("Cash on hand covers 6 weeks; two late payers hold 40% of receivables.") } },
                { TextDetailBlock { std::nullopt, QStringLiteral("A text block without a label.") } },
                { MeterDetailBlock { QStringLiteral("Goal progress"), 0.426, PreviewTone::warning } },
                { MeterDetailBlock { QStringLiteral("Capacity"), 1.7, PreviewTone::critical } },
                { RowsDetailBlock { { plain, signal, marked, svg } } },
            };
            column->addWidget(new ExpansionBody(blocks, kGalleryAccent));
            column->addStretch(1);
            home_gallery::save(&page, QSize(420, 640), QStringLiteral("home_visuals_expansion"), dark);
        }

        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 12, 12);
            column->addWidget(home_gallery::caption(QStringLiteral("STREAM POSTER (PLACEHOLDER, CHIPS, CAPTION)")));
            HomeWidgetPreviewVisual stream;
            stream.kind = WidgetVisualKind::stream;
            stream.embedUrl = QStringLiteral("https://video.example.com/live/7");
            stream.caption = QStringLiteral("Saturday market live: the new pastry counter");
            stream.overlayMetrics = { { "Viewers", "120", PreviewTone::neutral }, { "Drops", "3", PreviewTone::critical },
                                      { "Lag", "2s", PreviewTone::warning } };
            column->addWidget(new StreamPoster(stream, kGalleryAccent));
            column->addWidget(home_gallery::caption(QStringLiteral("ANALYSIS ZONE, PLAIN")));
            TileAnalysis analysis;
            analysis.lead = QStringLiteral("Bookings are up, but two regulars went quiet.");
            analysis.points = { "Weekend tables filled by Thursday", "Ana and Ben have not booked in a month", "Lunch covers dipped 8%" };
            analysis.compiledLabel = QStringLiteral("Compiled today at 7:40");
            column->addWidget(new AnalysisZone(analysis, false));
            column->addWidget(home_gallery::caption(QStringLiteral("ANALYSIS ZONE, EDITORIAL")));
            column->addWidget(new DeckEditorial(true, new AnalysisZone(analysis, false)));
            column->addWidget(home_gallery::caption(QStringLiteral("ROW ADORNMENTS")));
            auto* marks = new QHBoxLayout;
            marks->setSpacing(12);
            marks->addWidget(new SourceIconLeading(QStringLiteral("assets/icons/calendar.svg"), kGalleryAccent));
            marks->addWidget(new FileIconLeading(QStringLiteral("pdf")));
            marks->addWidget(new LeadingDot(PreviewTone::critical, kGalleryAccent, true));
            marks->addWidget(new LeadingDot(PreviewTone::neutral, kGalleryAccent, true));
            PreviewItemTrailing trailing;
            trailing.value = QStringLiteral("3 new");
            trailing.tone = PreviewTone::warning;
            marks->addWidget(new TrailingChip(trailing));
            marks->addWidget(new TrailingGlyph(QStringLiteral("forum")));
            marks->addStretch(1);
            column->addLayout(marks);
            column->addWidget(new PreviewSectionHeader(QStringLiteral("This week")));
            column->addWidget(new DeckEditorial(true, new PreviewSectionHeader(QStringLiteral("This week"))));
            column->addStretch(1);
            home_gallery::save(&page, QSize(420, 860), QStringLiteral("home_visuals_poster_analysis"), dark);
        }

        installMobileDeckIconTile();
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 12, 12);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new MobileSectionSummaryCard({ .title = "Money", .tabKey = "money", .widgets = galleryArea() }));
            home_gallery::save(&page, QSize(400, 760), QStringLiteral("home_visuals_summary_card"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 12, 12);
            column->setContentsMargins(0, 0, 0, 0);
            auto* summary = new MobileSectionSummaryCard({ .title = "Money", .tabKey = "money", .widgets = galleryArea() });
            column->addWidget(summary);
            QVERIFY(testing_kit::showAt(&page, QSize(400, 760)));
            summary->toggleSeeing();
            summary->toggleNext();
            // Let the sections finish folding.
            const auto settled = [&] {
                for (QWidget* fold : page.findChildren<QWidget*>(QStringLiteral("sectionFold"))) {
                    const QList<QWidget*> bodies = fold->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
                    if (bodies.isEmpty() || fold->height() != bodies.first()->height())
                        return false;
                }
                return true;
            };
            QTRY_VERIFY(settled());
            home_gallery::save(&page, QSize(400, 760), QStringLiteral("home_visuals_summary_card_next"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 12, 12);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new MobileRightNowCard({ .rightNow = { galleryArea() } }));
            home_gallery::save(&page, QSize(400, 620), QStringLiteral("home_visuals_right_now"), dark);
        }
        MobileDeckPointerRow::setIconTileFactory({});
    }
};

QUENBY_TEST(HomeVisualsGalleryTest)
#include "home_visuals_gallery.moc"
