#include "home_gallery.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/conversation_side_services.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"
#include "theme/ui/elegant/figures/horizontal_bar_chart.h"
#include "theme/ui/elegant/figures/mini_chart.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"
#include "widgets/home_v2/adaptive_widget_skeleton.h"
#include "widgets/home_v2/card_actions.h"
#include "widgets/home_v2/card_menu.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"
#include "widgets/home_v2/status_strip_chart.h"
#include "widgets/prompt_suggestions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

ChartInk homeViewsInk()
{
    return [](const QWidget*) { return QColor(0xD9, 0x75, 0x48); };
}

ActionRef homeViewsAction(const char* json)
{
    return *ActionRef::tryParse(QJsonDocument::fromJson(json).object());
}

} // namespace

// Screens of the home card's charts and small views in both themes (written only when QUENBY_SHOTS_DIR is set).
class HomeViewsGalleryTest : public QObject {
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

        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 18);
            column->addWidget(home_gallery::caption(QStringLiteral("HORIZONTAL BARS: TOTALS 1000 AND 1 (2 % SLIVER)")));
            HorizontalBarChartParams plain;
            plain.labels = { QStringLiteral("Subscriptions and renewals"), QStringLiteral("One-off"), QStringLiteral("Refunds") };
            plain.values = { 1000, 1, -240 };
            plain.color = homeViewsInk();
            column->addWidget(new HorizontalBarChart(plain));

            column->addWidget(home_gallery::caption(QStringLiteral("STACKED: WARNING, WARNING (HATCHED), UNTONED")));
            HorizontalBarChartParams stacked;
            stacked.labels = { QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("West") };
            stacked.series = { { QStringLiteral("Late"), { 12, 4, 9 }, ElegantTone::warning },
                { QStringLiteral("Very late"), { 6, 8, 1 }, ElegantTone::warning },
                { QStringLiteral("On time"), { 30, 22, 2 }, std::nullopt } };
            stacked.color = homeViewsInk();
            stacked.valueLabels = QStringList { QStringLiteral("48 orders") };
            column->addWidget(new HorizontalBarChart(stacked));

            column->addWidget(home_gallery::caption(QStringLiteral("BAR BREAKDOWN")));
            BarBreakdownChartParams breakdown;
            breakdown.categories = { "Mon", "Tue", "Wed", "Thu", "Fri" };
            breakdown.series = { { QStringLiteral("Paid"), { 30, 12, 44, 8, 20 }, std::nullopt },
                { QStringLiteral("Organic"), { 10, 18, 6, 0, 14 }, std::nullopt } };
            breakdown.color = homeViewsInk();
            breakdown.height = 168;
            column->addWidget(new BarBreakdownChart(breakdown));

            column->addWidget(home_gallery::caption(QStringLiteral("MINI CHART [10, 20, 30] SPANS 8..32")));
            column->addWidget(new MiniChart({ 10, 20, 30 }, homeViewsInk(), 64));
            column->addWidget(new MiniChart({ 4, 9, 3, 12, 8, 15, 11 }, homeViewsInk(), 64));
            column->addStretch(1);
            home_gallery::save(&page, QSize(520, 900), QStringLiteral("home_views_charts"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 18);
            column->addWidget(home_gallery::caption(QStringLiteral("EDITORIAL TYPE")));
            auto* kicker = new QLabel(QStringLiteral("THIS WEEK"));
            kicker->setFont(DeckEditorial::kicker(Qt::black).font());
            column->addWidget(kicker);
            column->addWidget(new DeckNamedLine({ .name = QStringLiteral("Northwind Traders"), .tail = QStringLiteral("3 waiting"),
                .size = 17, .tailColor = DeckEditorial::clay(&page) }));
            column->addWidget(new DeckGerund(QStringLiteral("Watching your invoices")));
            auto* tagline = new DeckTaglineView(QStringLiteral("Reading the week"),
                QStringLiteral("Two clients went quiet and one invoice is a month late"), DeckEditorial::clay(&page));
            tagline->setFixedHeight(tagline->heightForWidth(472));
            column->addWidget(tagline);
            column->addWidget(home_gallery::caption(QStringLiteral("PROMPT SUGGESTIONS")));
            column->addWidget(new PromptSuggestions({ { QStringLiteral("What needs me today?"), QStringLiteral("x") },
                                                        { QStringLiteral("Draft a follow-up"), QStringLiteral("y") },
                                                        { QStringLiteral("Summarise last week"), QStringLiteral("z") } },
                {}));
            column->addWidget(home_gallery::caption(QStringLiteral("DECK POINTER ROWS")));
            const HomeWidget card { .id = QStringLiteral("invoices"), .title = QStringLiteral("Invoices"), .icon = 0xE0F2,
                .color = QColor(0x2F, 0x6F, 0xB0) };
            column->addWidget(new MobileDeckPointerRow({ .card = card, .title = QStringLiteral("Invoices"),
                .detail = QStringLiteral("2 waiting"), .sentence = QStringLiteral("Two invoices are more than a month late."),
                .goalLine = QStringLiteral("Get paid within 30 days"), .dotColor = QColor(0xE5, 0x3E, 0x3E),
                .accent = QColor(0x2F, 0x6F, 0xB0), .onTap = [] {}, .actionLabel = QStringLiteral("Chase them") }));
            column->addWidget(new MobileDeckPointerRow({ .card = card, .title = QStringLiteral("Invoices"),
                .detail = QStringLiteral("all settled"), .onTap = [] {} }));
            column->addWidget(home_gallery::caption(QStringLiteral("CARD SKELETON")));
            column->addWidget(new AdaptiveWidgetSkeleton);
            column->addStretch(1);
            home_gallery::save(&page, QSize(520, 980), QStringLiteral("home_views_small"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 18);
            column->addWidget(home_gallery::caption(QStringLiteral("STATUS STRIP BY KIND")));
            HomeWidgetStatusStrip strip;
            strip.startDate = QStringLiteral("2026-03-01");
            strip.endDate = QStringLiteral("2026-03-14");
            strip.moreCount = 3;
            strip.rows = { home_gallery::statusRow("shop-api", "app", "slow", "uuuuuuuuuuusuu"), home_gallery::statusRow("admin", "App", "up", "uuuuuuuuuuuuuu"),
                home_gallery::statusRow("orders-db", "database", "down", "uuuuuuuuuuuudd"), home_gallery::statusRow("cache-1", "cache", "up", "uuuuuuuuuuuuuu"),
                home_gallery::statusRow("snap-7", "bucket", "unknown", "nnnnnnnuuuuuuu") };
            auto* chart = new StatusStripChart(strip);
            chart->setToday(QDate(2026, 3, 14));
            column->addWidget(chart);
            column->addWidget(home_gallery::caption(QStringLiteral("STATUS STRIP BY PROJECT")));
            HomeWidgetStatusStrip projects;
            projects.startDate = QStringLiteral("2026-03-01");
            projects.endDate = QStringLiteral("2026-03-14");
            projects.rows = { home_gallery::statusRow("web", "app", "up", "uuuuuuuuuuuuuu", "p1", "Storefront"),
                home_gallery::statusRow("worker", "server", "down", "uuuuuuuuuuuuud", "p2", "Billing"),
                home_gallery::statusRow("ledger", "database", "up", "uuuuuuuuuuuuuu", "p2", "Billing"),
                home_gallery::statusRow("scratch", "disk", "up", "uuuuuuuuuuuuuu") };
            auto* byProject = new StatusStripChart(projects);
            byProject->setToday(QDate(2026, 3, 15));
            column->addWidget(byProject);
            column->addStretch(1);
            home_gallery::save(&page, QSize(520, 900), QStringLiteral("home_views_status_strip"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 18);
            column->addWidget(home_gallery::caption(QStringLiteral("CARD ACTIONS")));
            column->addWidget(new CardActions({ .actions = {
                homeViewsAction(R"({"verb":"send","title":"Send the three overdue reminders","primary":true,"target":{"kind":"write","op":"POST /x"}})"),
                homeViewsAction(R"({"verb":"open","title":"Look at the invoices","target":{"kind":"route","route":"/invoices"}})"),
                homeViewsAction(R"({"verb":"send","done":{"line":"Reminders sent by Ana"},"target":{"kind":"write","op":"POST /y"}})") },
                .primaryAllowed = true, .onOpenRoute = [](const QString&) {} }));
            auto* more = new CardMoreButton({ .size = WidgetTileSize::medium, .onSize = [](WidgetTileSize) -> QCoro::Task<bool> { co_return true; }, .onRefresh = [] {},
                .onPin = [] {}, .onDismiss = [](bool) {}, .openDigest = [](BriefingTimeWindow) {} });
            column->addWidget(more, 0, Qt::AlignRight);
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(520, 600)));
            more->open();
            QTRY_VERIFY(more->menu().menu() && more->menu().menu()->entryProgress() >= 1);
            testing_kit::saveShot(&page, QStringLiteral("home_views_card_menu") + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            more->menu().dismiss();
        }
    }
};

QUENBY_TEST(HomeViewsGalleryTest)
#include "home_views_gallery.moc"
