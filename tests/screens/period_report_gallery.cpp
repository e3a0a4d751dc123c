#include "card_gallery.h"
#include "test_registry.h"

#include "widgets/home_v2/period_report_card.h"

// The activity report card in its four states.
class PeriodReportGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery()
    {
        const QColor money("#2E9E5B");
        const auto make = [money](std::optional<ReportLoad> load) {
            return [money, load] {
                return new PeriodReportCard({ .window = BriefingTimeWindow::yesterday, .accent = money, .load = load,
                                              .retry = [] {}, .cardTitle = QStringLiteral("Cash position") });
            };
        };
        PeriodActivityReport ready;
        ready.status = PeriodReportStatus::ready;
        ready.scope = PeriodReportScope::module;
        ready.content = QStringLiteral("• Two invoices paid, £1,840 in\n• Rent went out on time\n• Card fees rose 4 %");
        PeriodActivityReport empty;
        empty.scope = PeriodReportScope::module;
        const QList<card_gallery::Shot> shots {
            { QStringLiteral("period_report_loading"), 200, make(std::nullopt) },
            { QStringLiteral("period_report_error"), 140, make(ReportLoad { ReportLoadStatus::error, std::nullopt }) },
            { QStringLiteral("period_report_empty"), 170, make(ReportLoad { ReportLoadStatus::loaded, empty }) },
            { QStringLiteral("period_report_ready"), 240, make(ReportLoad { ReportLoadStatus::loaded, ready }) },
        };
        for (const card_gallery::Shot& shot : shots) {
            card_gallery::saveInBothThemes(shot);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QUENBY_TEST(PeriodReportGalleryTest)

#include "period_report_gallery.moc"
