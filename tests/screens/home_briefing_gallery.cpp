#include "api_session_fixture.h"
#include "card_gallery.h"
#include "local_service_seeds.h"
#include "task_outcome.h"
#include "test_registry.h"

#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/home_widget_ordering.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/briefing_window_panel.h"
#include "widgets/dashboard/goals_band.h"
#include "widgets/home_v2/period_report_card.h"
#include "widgets/home_v2/widget_digest_sheet.h"

#include <QJsonArray>
#include <QLabel>

#include <memory>

namespace {

HomeWidget briefingShotCard(const QString& id, const QString& title, const QString& area, int rows,
                            const QString& tone = {}, QJsonObject meta = {}, const char* color = "#2E9E5B")
{
    QJsonArray items;
    for (int i = 0; i < rows; ++i)
        items.append(QJsonObject { { "id", id + QString::number(i) }, { "title", title + " item " + QString::number(i + 1) } });
    if (!items.isEmpty())
        meta.insert("previewItems", items);
    if (!area.isEmpty())
        meta.insert("areaKey", area);
    if (!tone.isEmpty())
        meta.insert("suggestedActions", QJsonArray { QJsonObject { { "title", "Reply to the two angry reviews" },
                                                                   { "tone", tone }, { "route", "/reviews" },
                                                                   { "actionLabel", "Reply" } } });
    HomeWidget card { .id = id, .title = title, .icon = 0xE10F, .color = QColor(color) };
    card.metadata = meta;
    return card;
}

QList<HomeWidget> briefingShotCards()
{
    QJsonArray goals {
        QJsonObject { { "id", "g1" }, { "title", "Reach 200 five-star reviews" },
                      { "meta", QJsonObject { { "status", "on_pace" }, { "horizonEnd", "2030-01-01T00:00:00Z" } } } },
        QJsonObject { { "id", "g2" }, { "title", "Answer every message within an hour" },
                      { "meta", QJsonObject { { "status", "off_pace" }, { "horizonEnd", "2020-01-01T00:00:00Z" } } } },
        QJsonObject { { "id", "g3" }, { "title", "Open the second shop" }, { "meta", QJsonObject { { "status", "paused" } } } },
    };
    return {
        briefingShotCard("reviews", "Reviews", "customers", 2, "critical", { { "shapeId", "owner.reviews-queue" } }, "#C2410C"),
        briefingShotCard("tasks", "Tasks", "operations", 3, {}, { { "shapeId", "owner.tasks" } }, "#2563EB"),
        briefingShotCard("inbox", "Inbox", "operations", 1, "warning", { { "shapeId", "owner.inbox-queue" } }, "#7C3AED"),
        briefingShotCard("news", "Local news", "", 2, {}, {}, "#0F766E"),
        briefingShotCard("goals", "Goals", "", 0, {}, { { "shapeId", "owner.goals" }, { "previewItems", goals } }, "#B45309"),
    };
}

QWidget* briefingShotTile(const HomeWidget& card)
{
    auto* tile = new ElegantCard({ .radius = 6 });
    auto* label = new QLabel(QStringLiteral("The full tile of “") + card.title + QStringLiteral("”"));
    label->setMinimumHeight(120);
    label->setAlignment(Qt::AlignCenter);
    tile->setChild(label);
    return tile;
}

void briefingShotBothThemes(const QString& name, QSize size, const std::function<QWidget*()>& make,
                            const std::function<void(QWidget*)>& settle = {})
{
    for (const bool dark : { false, true }) {
        ActiveTheme::instance().setDark(dark, false);
        card_gallery::Page page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* shown = make();
        column->addWidget(shown);
        QVERIFY(testing_kit::showAt(&page, size));
        if (settle)
            settle(shown);
        testing_kit::drainEvents();
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }
}

} // namespace

// The briefing: its bands with an open row, the loading and calm states, the window panel, the period
// report's states, the goals band and the digest sheet.
class HomeBriefingGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

private slots:
    void init()
    {
        setModuleShapeIdLookup([](const QString&) { return std::nullopt; });
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeReports(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        fx_.reset();
        setModuleShapeIdLookup({});
        ActiveTheme::instance().setDark(false, false);
    }

    void briefing()
    {
        const auto make = [](bool loading, QList<HomeWidget> cards, QList<HomeWidget> whole) {
            return [loading, cards, whole]() -> QWidget* {
                DashboardBriefingViewParams params;
                params.widgets = cards;
                params.wholeBusinessWidgets = whole;
                params.loading = loading;
                params.tileBuilder = briefingShotTile;
                return new DashboardBriefingView(std::move(params));
            };
        };
        const QList<HomeWidget> whole { briefingShotCard("cash", "Cash position", "money", 2) };
        briefingShotBothThemes(QStringLiteral("home_briefing_open_row"), QSize(960, 1500),
                               make(false, briefingShotCards(), whole), [](QWidget* view) {
                                   auto* briefing = static_cast<DashboardBriefingView*>(view);
                                   briefing->toggleExpanded(QStringLiteral("tasks"));
                                   briefing->setWholeBusinessOpen(true);
                               });
        briefingShotBothThemes(QStringLiteral("home_briefing_loading"), QSize(960, 560),
                               make(true, { briefingShotCard("tasks", "Tasks", "operations", 3) }, {}));
        briefingShotBothThemes(QStringLiteral("home_briefing_calm"), QSize(960, 420),
                               make(false, { briefingShotCard("tasks", "Tasks", "operations", 3) }, whole));
        briefingShotBothThemes(QStringLiteral("home_briefing_goals_open"), QSize(960, 900),
                               make(false, briefingShotCards(), {}), [](QWidget* view) {
                                   static_cast<DashboardBriefingView*>(view)->setGoalsOpen(true);
                               });
    }

    void windowPanel()
    {
        const HomeWidget card = briefingShotCard("inbox", "Inbox", "operations", 1, {}, { { "module", "inbox_queue" } },
                                                 "#7C3AED");
        briefingShotBothThemes(QStringLiteral("home_briefing_window_panel"), QSize(720, 560), [card]() -> QWidget* {
            return new BriefingWindowPanel(card, briefingShotTile);
        }, [](QWidget* shown) {
            auto* panel = static_cast<BriefingWindowPanel*>(shown);
            panel->select(BriefingTimeWindow::lastWeek);
            QTRY_COMPARE(panel->loadOf(BriefingTimeWindow::lastWeek)->status, ReportLoadStatus::loaded);
        });
    }

    void periodReports()
    {
        const QColor accent("#7C3AED");
        const auto make = [accent](std::optional<ReportLoad> load, const QString& subject = {}) {
            return [accent, load, subject] {
                return new PeriodReportCard({ .window = BriefingTimeWindow::lastWeek, .accent = accent, .load = load,
                                              .retry = [] {}, .cardTitle = QStringLiteral("Emails ready for your approval"),
                                              .subjectName = subject });
            };
        };
        PeriodActivityReport days;
        days.status = PeriodReportStatus::ready;
        days.scope = PeriodReportScope::module;
        days.generatedAt = QDateTime::fromString(QStringLiteral("2026-03-06T06:30:00Z"), Qt::ISODate);
        days.days = {
            { QDateTime::fromString(QStringLiteral("2026-03-05T00:00:00Z"), Qt::ISODate), QStringLiteral("A quiet start: two replies"), { QStringLiteral("Both under an hour") } },
            { QDateTime::fromString(QStringLiteral("2026-03-04T00:00:00Z"), Qt::ISODate), QStringLiteral("Busiest day of the week"), { QStringLiteral("Nine messages handled"), QStringLiteral("One refund offered") } },
        };
        PeriodActivityReport global;
        global.status = PeriodReportStatus::ready;
        global.scope = PeriodReportScope::global;
        global.title = QStringLiteral("Ignored title");
        global.content = QStringLiteral("A steady stretch: most of what came in was handled the same day.\nTwo things waited on you.");
        PeriodActivityReport subject;
        subject.status = PeriodReportStatus::ready;
        subject.scope = PeriodReportScope::subject;
        subject.content = QStringLiteral("• Mentioned twice in local news\n• Review score held at 4.6");
        const QList<card_gallery::Shot> shots {
            { QStringLiteral("home_briefing_report_days"), 400, make(ReportLoad { ReportLoadStatus::loaded, days }) },
            { QStringLiteral("home_briefing_report_global"), 260, make(ReportLoad { ReportLoadStatus::loaded, global }) },
            { QStringLiteral("home_briefing_report_subject"), 240,
              make(ReportLoad { ReportLoadStatus::loaded, subject }, QStringLiteral("Acme Bakery")) },
            { QStringLiteral("home_briefing_report_loading"), 220, make(std::nullopt) },
            { QStringLiteral("home_briefing_report_error"), 150, make(ReportLoad { ReportLoadStatus::error, std::nullopt }) },
        };
        for (const card_gallery::Shot& shot : shots) {
            card_gallery::saveInBothThemes(shot);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void digestSheet()
    {
        const HomeWidget card = briefingShotCard("inbox", "Inbox", "operations", 1, {}, { { "module", "inbox_queue" } },
                                                 "#7C3AED");
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            card_gallery::Page window;
            QVERIFY(testing_kit::showAt(&window, QSize(1000, 760)));
            auto done = startVoidTaskOutcome(showWidgetDigestSheet(QColor("#7C3AED"), &window, card,
                                                                   BriefingTimeWindow::yesterday));
            WidgetDigestSheetBody* body = nullptr;
            QTRY_VERIFY((body = OverlayHost::of(&window)->topContent()->findChild<WidgetDigestSheetBody*>()));
            QTRY_COMPARE(body->load().status, ReportLoadStatus::loaded);
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&window, QStringLiteral("home_briefing_digest_sheet") + (dark ? "_dark" : "_light"));
            dismissElegantSheet(body);
            QTRY_VERIFY(done->done);
        }
    }
};

QUENBY_TEST(HomeBriefingGalleryTest)
#include "home_briefing_gallery.moc"
