#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/figures/loading_indicator.h"
#include "theme/ui/elegant/text/reading_body.h"
#include "theme/ui/responsive/transparency_backdrop.h"
#include "theme/ui/responsive/two_column_flow.h"
#include "theme/ui/responsive/width_band.h"
#include "utils/operator_zone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <stdexcept>
#include <QVBoxLayout>

namespace {

// A page painted in the theme's ground, as pages do.
class SurfacesGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppTheme::bg(this)); }
};

QWidget* surfacesGalleryRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

} // namespace

// Every surface, state and chip on one banded page in both themes. Saves
// <QUENBY_SHOTS_DIR>/kit_surfaces_{light,dark}.png when the variable is set.
class SurfacesGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        OperatorZone::instance().reset();
    }

    void gallery_data()
    {
        testing_kit::addThemeRows();
    }
    void gallery()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        OperatorZone::instance().applySession(QStringLiteral("UTC"), true);

        SurfacesGalleryPage page;
        auto* outer = new QVBoxLayout(&page);
        outer->setContentsMargins(0, 24, 0, 24);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        outer->addWidget(new WidthBand(content));
        outer->addStretch(1);

        column->addWidget(new ElegantSectionLabel(QStringLiteral("Tone marks")));
        column->addWidget(surfacesGalleryRow({
            new ElegantToneDot(ElegantTone::critical), new ElegantToneDot(ElegantTone::warning),
            new ElegantToneDot(ElegantTone::success), new ElegantToneDot(ElegantTone::neutral),
            new ElegantToneChip(QStringLiteral("CRITICAL"), ElegantTone::critical),
            new ElegantToneChip(QStringLiteral("WARNING"), ElegantTone::warning),
            new ElegantToneChip(QStringLiteral("ACTION"), ElegantTone::action),
            new ElegantToneChip(QStringLiteral("Error"), ElegantTone::critical, true),
            new ElegantToneChip(QStringLiteral("Late"), ElegantTone::warning, true),
            new ElegantToneChip(QStringLiteral("Info"), ElegantTone::info, true),
            new ElegantTagChip(QStringLiteral("marketing")), new ElegantTagChip(QStringLiteral("q3-plan")),
            new LoadingIndicator() }));
        column->addWidget(new ElegantSectionLabel(QStringLiteral("Muted section label"), true));
        column->addWidget(new ElegantDivider());

        auto* hitlBody = new QLabel(QStringLiteral("Send the follow-up email to 14 leads?"));
        hitlBody->setPalette(AppTheme::of(&page).palette());
        auto* reading = new ReadingBody({ { QStringLiteral("Three tasks are overdue this week"),
                                            QStringLiteral("The invoice for Harbor & Co is still unpaid") },
                                          { new ElegantTagChip(QStringLiteral("Draft a reminder")) },
                                          QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC),
                                          false });
        auto* advisory = new ElegantAdvisoryCard(QStringLiteral("Error"),
                                                 QStringLiteral("The last sync stopped before it finished."),
                                                 ElegantTone::critical);
        auto* hitl = new ElegantHitlCard(hitlBody, QMargins(16, 14, 16, 14));
        auto* skeletons = new QWidget;
        auto* skeletonColumn = new QVBoxLayout(skeletons);
        skeletonColumn->setContentsMargins(0, 0, 0, 0);
        skeletonColumn->addWidget(new ElegantRowSkeleton(3));
        skeletonColumn->addWidget(new ElegantRowSkeleton(2, { 0.4, 0.7 }));
        auto* bullets = new QWidget;
        auto* bulletColumn = new QVBoxLayout(bullets);
        bulletColumn->setContentsMargins(0, 0, 0, 0);
        bulletColumn->addWidget(new ElegantBulletRow(QStringLiteral("A bullet row whose text wraps when it runs long enough to need a second line")));
        bulletColumn->addWidget(new ElegantBulletRow(QStringLiteral("A short one")));
        column->addWidget(new TwoColumnFlow({ reading, advisory, hitl, skeletons, bullets }));

        PrimaryButtonParams add;
        add.text = QStringLiteral("New note");
        add.onPressed = [] { };
        auto* emptyAndError = new TwoColumnFlow(
            { new ElegantEmptyState({ QChar(0xE0F9), std::nullopt, QStringLiteral("No notes yet"),
                                      QStringLiteral("Notes you keep show up here."), new PrimaryButton(add) }),
              new FriendlyErrorView(std::make_exception_ptr(std::runtime_error("offline")), QStringLiteral("your notes"),
                                    [] { }) });
        column->addWidget(emptyAndError);
        auto* checker = new TransparencyBackdrop(new QWidget);
        checker->setFixedHeight(48);
        column->addWidget(checker);
        column->addWidget(new PaginationLoadingIndicator());

        QVERIFY(testing_kit::showAt(&page, QSize(1100, 1100)));
        testing_kit::settleAnimations();
        QVERIFY(!reading->compiledLine()->isHidden());
        testing_kit::saveShot(&page, QStringLiteral("kit_surfaces_%1").arg(dark ? "dark" : "light"));
    }
};

QUENBY_TEST(SurfacesGalleryTest)

#include "kit_surfaces_gallery.moc"
