#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "widgets/home_v2/expansion_body.h"
#include "widgets/home_v2/stage_breakdown.h"
#include "widgets/home_v2/stat_grid.h"
#include "widgets/home_v2/widget_visual_view.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QColor kGalleryAccent(0xD9, 0x75, 0x48);

class VisualsGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgCard(this));
    }
};

QVBoxLayout* visualsColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    return column;
}

QLabel* visualsCaption(const QString& text)
{
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(label));
    label->setPalette(palette);
    label->setFont(AppTheme::plainText(11, 600).font());
    return label;
}

void visualsSave(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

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
        };
        for (const auto& [name, visual] : visuals) {
            for (bool deck : { false, true }) {
                VisualsGround page;
                auto* column = visualsColumn(&page);
                auto* scope = new DeckEditorial(deck);
                auto* inner = new QWidget;
                auto* innerColumn = new QVBoxLayout(inner);
                innerColumn->setContentsMargins(0, 0, 0, 0);
                if (QWidget* view = buildWidgetVisual(visual, deck, kGalleryAccent))
                    innerColumn->addWidget(view);
                else
                    innerColumn->addWidget(visualsCaption(QStringLiteral("(nothing drawn)")));
                scope->setChild(inner);
                column->addWidget(scope);
                column->addStretch(1);
                visualsSave(&page, QSize(380, 560), QStringLiteral("home_visuals_%1_%2").arg(name, deck ? "deck" : "plain"), dark);
            }
        }

        {
            VisualsGround page;
            auto* column = visualsColumn(&page);
            column->addWidget(visualsCaption(QStringLiteral("STAT GRID: THREE SHORT IN 400 / 250")));
            const QList<HomeWidgetStat> three { galleryStat("Leads", "12"), galleryStat("Calls", "48", PreviewTone::warning, QStringLiteral("-3")),
                                                galleryStat("Won", "4", PreviewTone::success, QStringLiteral("+1 since Monday")) };
            auto* wide = new StatGrid(three);
            wide->setFixedWidth(400);
            column->addWidget(wide);
            auto* narrow = new StatGrid(three);
            narrow->setFixedWidth(250);
            column->addWidget(narrow);
            column->addWidget(visualsCaption(QStringLiteral("SIX IN 700, A SEVENTH NEVER SHOWN")));
            QList<HomeWidgetStat> seven;
            for (int i = 0; i < 7; ++i)
                seven.append(galleryStat(QStringLiteral("Metric %1 with a long label that wraps").arg(i + 1), QStringLiteral("$%1,250,000").arg(i + 1),
                                         i == 2 ? PreviewTone::critical : PreviewTone::neutral, i == 2 ? std::optional<QString>("-18%") : std::nullopt));
            column->addWidget(new StatGrid(seven));
            column->addWidget(visualsCaption(QStringLiteral("STAGE BREAKDOWN WITH AND WITHOUT BAR")));
            const QList<HomeWidgetStageBreakdownEntry> entries { { "NEW", "New", 5 }, { "QUALIFIED", "Qualified", 3 }, { "WON", "Won", 3 },
                                                                 { "PROPOSAL", "Proposal", 2 }, { "LOST", "Lost", 1 }, { "DEMO", "Demo", 1 } };
            column->addWidget(new StageBreakdownSection(entries, true));
            column->addWidget(new StageBreakdownSection(entries, false));
            column->addWidget(new StageBreakdownSection({}, true));
            column->addStretch(1);
            visualsSave(&page, QSize(724, 1000), QStringLiteral("home_visuals_stat_grid"), dark);
        }

        {
            VisualsGround page;
            auto* column = visualsColumn(&page);
            column->setContentsMargins(0, 12, 0, 12);
            column->addWidget(visualsCaption(QStringLiteral("EXPANSION BODY")));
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
            visualsSave(&page, QSize(420, 640), QStringLiteral("home_visuals_expansion"), dark);
        }
    }
};

QUENBY_TEST(HomeVisualsGalleryTest)
#include "home_visuals_gallery.moc"
