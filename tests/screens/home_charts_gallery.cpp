#include "home_gallery.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "utils/operator_zone.h"
#include "widgets/home_v2/daily_social_check_views.h"
#include "widgets/home_v2/paired_bars_chart.h"
#include "widgets/home_v2/paired_rows_chart.h"
#include "widgets/home_v2/status_strip_chart.h"
#include "widgets/home_v2/tile_audio_playbar.h"
#include "widgets/home_v2/trend_chart.h"
#include "widgets/home_v2/widget_tile_audio_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

void homeChartsHover(QWidget* widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

WidgetTileAudioState homeChartsAudio(std::optional<QString> playing, std::chrono::milliseconds position, std::chrono::milliseconds duration,
    bool loading, bool isPlaying)
{
    WidgetTileAudioState audio;
    audio.playingItemId = std::move(playing);
    audio.position = position;
    audio.duration = duration;
    audio.loading = loading;
    audio.playing = isPlaying;
    audio.onToggle = [](const HomeWidgetPreviewItem&) {};
    audio.onSeek = [](std::chrono::milliseconds) {};
    return audio;
}

HomeWidgetPreviewItem homeChartsItem(const QString& id, const QString& title)
{
    HomeWidgetPreviewItem item;
    item.id = id;
    item.title = title;
    item.meta = QJsonObject { { QStringLiteral("audioPlayable"), true } };
    return item;
}

DailySocialCheck homeChartsCheck()
{
    const QByteArray text =
        "{'localDate': '2025-03-04', 'compiledAt': '2025-03-05T06:10:00Z', 'expected': 4, 'landed': 3, 'waiting': {'count': 5},"
        " 'accounts': ["
        "  {'network': 'instagram', 'networkLabel': 'Instagram', 'handle': 'acme', 'followers': 1204,"
        "   'check': {'posts': {'best': {'rate': 0.061}}, 'comments': {'week': 3, 'mood': {'negative': 1}},"
        "             'unanswered': {'count': 5, 'drafted': 2}, 'reach': {'day': 900, 'changePct': 12}}},"
        "  {'network': 'linkedin', 'networkLabel': 'LinkedIn', 'handle': 'Acme Store', 'check': {'reach': {'day': 15230, 'kind': 'people_reached'}}},"
        "  {'network': 'x', 'networkLabel': 'X', 'check': {'account': {'followers': 80}}}"
        " ],"
        " 'folded': [{'network': 'youtube', 'line': 'Two channels had a quiet day'}],"
        " 'notIn': [{'network': 'tiktok', 'networkLabel': 'TikTok', 'handle': '@acme'}]}";
    const QByteArray wrapped = "[" + QByteArray(text).replace('\'', '"') + "]";
    QString error;
    return DailySocialCheck::fromJson(QJsonDocument::fromJson(wrapped).array().at(0), &error).value_or(DailySocialCheck {});
}

} // namespace

// Screens of the home card's charts, the audio playbar and the daily check rows in both themes (written
// only when QUENBY_SHOTS_DIR is set).
class HomeChartsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        OperatorZone::instance().reset();
    }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");

        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 16);
            column->addWidget(home_gallery::caption(QStringLiteral("STATUS STRIP BY KIND: TROUBLE OPEN, CALM CLOSED; END YESTERDAY ACROSS A CLOCK CHANGE")));
            HomeWidgetStatusStrip strip;
            strip.startDate = QStringLiteral("2026-02-23");
            strip.endDate = QStringLiteral("2026-03-08");
            strip.moreCount = 3;
            HomeWidgetStatusStripRow young = home_gallery::statusRow("reports", "app", "up", "nnnnnnnnnnuuuu");
            young.historyDays = 4;
            strip.rows = { home_gallery::statusRow("shop-api", "app", "slow", "uuuuuuuuuuusuu"), home_gallery::statusRow("admin", "App", "up", "uuuuuuuuuuuuuu"),
                young, home_gallery::statusRow("orders-db", "database", "down", "uuuuuuuuuuuudd"), home_gallery::statusRow("cache-1", "cache", "up", "uuuuuuuuuuuuuu"),
                home_gallery::statusRow("snap-7", "bucket", "unknown", "nnnnnnnuuuuuuu") };
            auto* chart = new StatusStripChart(strip);
            chart->setToday(QDate(2026, 3, 9));
            column->addWidget(chart);
            column->addStretch(1);
            home_gallery::save(&page, QSize(560, 760), QStringLiteral("home_charts_status_strip"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 16);
            column->addWidget(home_gallery::caption(QStringLiteral("STATUS STRIP BY PROJECT (BILLING OPEN), ONE DAY ONLY BELOW")));
            HomeWidgetStatusStrip projects;
            projects.startDate = QStringLiteral("2026-03-01");
            projects.endDate = QStringLiteral("2026-03-14");
            projects.rows = { home_gallery::statusRow("web", "app", "up", "uuuuuuuuuuuuuu", "p1", "Storefront"),
                home_gallery::statusRow("worker", "server", "down", "uuuuuuuuuuuuud", "p2", "Billing"),
                home_gallery::statusRow("ledger", "database", "up", "uuuuuuuuuuuuuu", "p2", "Billing"),
                home_gallery::statusRow("scratch", "disk", "up", "uuuuuuuuuuuuuu") };
            auto* byProject = new StatusStripChart(projects);
            byProject->setToday(QDate(2026, 3, 20));
            column->addWidget(byProject);
            HomeWidgetStatusStrip oneDay;
            oneDay.rows = { home_gallery::statusRow("api", "server", "down", "d"), home_gallery::statusRow("db", "database", "up", "u") };
            column->addWidget(new StatusStripChart(oneDay));
            column->addStretch(1);
            home_gallery::save(&page, QSize(560, 820), QStringLiteral("home_charts_status_projects"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 16);
            column->addWidget(home_gallery::caption(QStringLiteral("TREND, INDEX MODE (TOOLTIP AT W4: X 60, LINKEDIN 240)")));
            auto* index = new TrendChart({ { "twitter", { 0, 0, 50, 60 }, std::nullopt }, { "linkedin", { 200, 220, 0, 240 }, std::nullopt },
                                             { "google_business", { 10, 12, 13, 12 }, std::nullopt } },
                { "W1", "W2", "W3", "W4" }, std::nullopt);
            column->addWidget(index);
            column->addWidget(home_gallery::caption(QStringLiteral("TREND, USD, TWO SERIES (SOLID, DASHED)")));
            column->addWidget(new TrendChart({ { "Revenue", { 1200, 1850, 1640, 2300, 2120, 2780 }, std::nullopt },
                                                 { "Last year", { 900, 1100, 1300, 1250, 1500, 1620 }, std::nullopt } },
                { "Jan", "Feb", "Mar", "Apr", "May", "Jun" }, QStringLiteral("USD")));
            column->addWidget(home_gallery::caption(QStringLiteral("TREND, %, FOUR SERIES (PALETTE)")));
            column->addWidget(new TrendChart({ { "Email", { 22, 25, 31, 28, 35 }, std::nullopt }, { "Search", { 40, 38, 41, 45, 44 }, std::nullopt },
                                                 { "Social", { 12, 15, 14, 20, 26 }, std::nullopt }, { "Direct", { 26, 22, 14, 7, 5 }, std::nullopt } },
                { "Mon", "Tue", "Wed", "Thu", "Fri" }, QStringLiteral("%")));
            column->addWidget(home_gallery::caption(QStringLiteral("TREND WITH NO PLOTTABLE SERIES: EMPTY 120")));
            column->addWidget(new TrendChart({ { "twitter", { 0, 0 }, std::nullopt } }, { "a", "b" }, std::nullopt));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(520, 860)));
            homeChartsHover(index, QPointF(index->plotRect().right() - 2, index->plotRect().center().y()));
            testing_kit::saveShot(&page, QStringLiteral("home_charts_trend") + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 16);
            column->addWidget(home_gallery::caption(QStringLiteral("OUT AND IN, BY MONTH (FEB IN ONLY OUT, MAR EMPTY)")));
            column->addWidget(new PairedBarsChart({ { "Dec", 3200, 4100, "Out $3,200", "In $4,100" }, { "Jan", 2800, 5200, "Out $2,800", "In $5,200" },
                                                      { "Feb", 2600, std::nullopt, "Out $2,600", std::nullopt },
                                                      { "Mar", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
                                                      { "Apr", 1900, 2500, "Out $1,900", "In $2,500" } },
                "Out", "In"));
            column->addWidget(home_gallery::caption(QStringLiteral("WHERE IT GOES, THIS MONTH")));
            column->addWidget(new PairedRowsChart({ { "Rent", 2400, 2400, "$2,400", false },
                                                      { "Software subscriptions and other recurring tools", 860, 540, "$860", false },
                                                      { "Travel", 120, 610, "$120", false }, { "Other", 75, std::nullopt, "$75", true } },
                "This month", "Usual"));
            column->addWidget(home_gallery::caption(QStringLiteral("NO USUAL AMOUNTS: NO LEGEND; ALL ZERO")));
            column->addWidget(new PairedRowsChart({ { "Ads", 0, std::nullopt, "$0", false }, { "Fees", 0, std::nullopt, "$0", true } }, "This month", "Usual"));
            column->addStretch(1);
            home_gallery::save(&page, QSize(520, 640), QStringLiteral("home_charts_paired"), dark);
        }
        {
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 16);
            column->setSpacing(10);
            const QColor accent(0xD9, 0x75, 0x48);
            HomeWidgetPlaybar playbar;
            playbar.digestId = QStringLiteral("dg1");
            playbar.title = QStringLiteral("Weekly");
            playbar.audioReady = false;
            column->addWidget(home_gallery::caption(QStringLiteral("PLAYBAR: NOT LOADED, AUDIO GENERATING")));
            column->addWidget(new TilePlaybarStrip(playbar, accent, homeChartsAudio(std::nullopt, 0s, 0s, false, false), [](const QString&) {}));
            playbar.audioReady = true;
            column->addWidget(home_gallery::caption(QStringLiteral("PLAYBAR: LOADING")));
            column->addWidget(new TilePlaybarStrip(playbar, accent, homeChartsAudio(QStringLiteral("dg1"), 0s, 0s, true, false), [](const QString&) {}));
            column->addWidget(home_gallery::caption(QStringLiteral("PLAYBAR: PLAYING 1:15 OF 3:20")));
            column->addWidget(new TilePlaybarStrip(playbar, accent, homeChartsAudio(QStringLiteral("dg1"), 75s, 200s, false, true), [](const QString&) {}));
            column->addWidget(home_gallery::caption(QStringLiteral("ROW MARKS: PLAYING, PAUSED, LOADING, OTHER ROW")));
            auto* marks = new QHBoxLayout;
            marks->setSpacing(12);
            marks->addWidget(new TileAudioLeading(homeChartsItem("a", "A"), accent, homeChartsAudio(QStringLiteral("a"), 5s, 60s, false, true)));
            marks->addWidget(new TileAudioLeading(homeChartsItem("a", "A"), accent, homeChartsAudio(QStringLiteral("a"), 5s, 60s, false, false)));
            marks->addWidget(new TileAudioLeading(homeChartsItem("a", "A"), accent, homeChartsAudio(QStringLiteral("a"), 0s, 0s, true, false)));
            marks->addWidget(new TileAudioLeading(homeChartsItem("b", "B"), accent, homeChartsAudio(QStringLiteral("a"), 5s, 60s, false, true)));
            marks->addStretch(1);
            column->addLayout(marks);
            column->addWidget(home_gallery::caption(QStringLiteral("PROGRESS STRIP: 1:01 OF 2:00; LENGTH NOT KNOWN YET")));
            column->addWidget(new TileAudioProgressStrip(homeChartsItem("a", "Three invoices went overdue this week and two clients replied"),
                homeChartsAudio(QStringLiteral("a"), 61'500ms, 120s, false, true), accent));
            column->addWidget(new TileAudioProgressStrip(homeChartsItem("a", "Morning summary"), homeChartsAudio(QStringLiteral("a"), 0s, 0s, true, false), accent));
            column->addStretch(1);
            home_gallery::save(&page, QSize(520, 640), QStringLiteral("home_charts_playbar"), dark);
        }
        {
            OperatorZone::instance().applySession(QStringLiteral("Asia/Kolkata"), true);
            const DailySocialCheck check = homeChartsCheck();
            home_gallery::Ground page;
            auto* column = home_gallery::column(&page, 24, 16);
            column->addWidget(home_gallery::caption(QStringLiteral("DAILY CHECK ROWS, WIDE")));
            column->addWidget(new DailyCheckCompiledLine(check, false));
            column->addWidget(new DailyCheckApprovalsLink(2, [] {}));
            for (const CheckAccount& account : check.accounts)
                column->addWidget(new DailyCheckAccountRow(account, false, [] {}));
            column->addWidget(new DailyCheckMutedLine(QStringLiteral("youtube"), QStringLiteral("Two channels had a quiet day"), 14, false));
            column->addWidget(new DailyCheckMutedLine(QStringLiteral("tiktok"), QStringLiteral("TikTok @acme not in yet"), 13, true));
            column->addWidget(home_gallery::caption(QStringLiteral("DAILY CHECK ROWS, STACKED (LAST ONE NARROW, WRAPPED)")));
            column->addWidget(new DailyCheckCompiledLine(check, true));
            for (const CheckAccount& account : check.accounts)
                column->addWidget(new DailyCheckAccountRow(account, true, [] {}));
            auto* narrow = new DailyCheckAccountRow(check.accounts.first(), true, [] {});
            narrow->setFixedWidth(230);
            column->addWidget(narrow);
            column->addStretch(1);
            home_gallery::save(&page, QSize(620, 860), QStringLiteral("home_charts_daily_check"), dark);
            OperatorZone::instance().reset();
        }
    }
};

QUENBY_TEST(HomeChartsGalleryTest)
#include "home_charts_gallery.moc"
