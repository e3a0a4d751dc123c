#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/primary_button.h"
#include "toolkit/widgets/overlay_host.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

// A page ground painted with the theme's background.
class KitDeckGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

namespace {

ListControlsDropdown kitDeckGalleryDropdown(const QString& label)
{
    return ListControlsDropdown::of<QString>(label,
        { { .value = "all", .label = label, .selected = true }, { .value = "open", .label = "Open only" },
          { .value = "closed", .label = "Closed", .icon = QChar(0xE06C) } },
        [](const std::optional<QString>&) { });
}

QWidget* kitDeckGalleryButton()
{
    PrimaryButtonParams params;
    params.text = QStringLiteral("New invoice");
    params.onPressed = [] { };
    return new PrimaryButton(params);
}

// One page of decks and toolbars as a list page would show them.
void kitDeckGalleryPage(KitDeckGround* page, ValueNotifier<QString>* query, ValueNotifier<QString>* filled)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DeckStat revenue { .value = "$12.5K", .label = "Revenue this month", .exact = "$12,480" };
    DeckStat overdue = DeckStat::count(3, QStringLiteral("Overdue"), AppTheme::danger(), false, [] { });
    column->addWidget(new ElegantCommandDeck({
        .stats = { DeckStat::count(12345, QStringLiteral("Invoices")), revenue, overdue,
                   DeckStat::count(48, QStringLiteral("Drafts"), std::nullopt, true) },
        .searchController = query, .searchHint = QStringLiteral("Search invoices"),
        .filters = { kitDeckGalleryDropdown(QStringLiteral("All customers")), kitDeckGalleryDropdown(QStringLiteral("Any status")) },
        .filtersActive = true,
        .actions = { { .icon = 0xE14A, .tooltip = "Reload", .onTap = [] { } },
                     { .icon = 0xE11D, .tooltip = "View", .onTap = [] { }, .dot = true,
                       .menu = QList<ElegantPopupItem<QVariant>> { { .value = QVariant(1), .label = "Compact" } } } },
        .trailing = kitDeckGalleryButton() }));
    column->addWidget(new ElegantCommandDeck({
        .searchController = filled, .filters = { kitDeckGalleryDropdown(QStringLiteral("All channels")) },
        .actions = { { .icon = 0xE14A, .tooltip = "Reload", .onTap = [] { } } } }));
    column->addWidget(new ElegantListControls({
        .searchController = query, .searchHint = QStringLiteral("Search templates"),
        .filters = { kitDeckGalleryDropdown(QStringLiteral("All categories")) },
        .sort = kitDeckGalleryDropdown(QStringLiteral("Newest")) }));
    column->addStretch(1);
}

} // namespace

// Shots of the deck and the list controls in both themes, wide and narrow (only with QUENBY_SHOTS_DIR).
class KitDeckGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        ValueNotifier<QString> query;
        ValueNotifier<QString> filled(QStringLiteral("acme"));
        for (const auto& [name, size] : { std::pair { QStringLiteral("wide"), QSize(1280, 620) },
                                          std::pair { QStringLiteral("narrow"), QSize(420, 900) } }) {
            KitDeckGround page;
            kitDeckGalleryPage(&page, &query, &filled);
            QVERIFY(testing_kit::showAt(&page, size));
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::processEvents();
                testing_kit::settleAnimations();
            }
            testing_kit::saveShot(&page, QStringLiteral("command_deck_%1_%2").arg(name, theme));
        }
        {
            // The narrow filter sheet of a deck with many filters.
            KitDeckGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(0, 0, 0, 0);
            auto* deck = new ElegantCommandDeck({
                .stats = { DeckStat::count(5, QStringLiteral("Open")), DeckStat::count(2, QStringLiteral("Late")),
                           DeckStat::count(12, QStringLiteral("Done")), DeckStat::count(1, QStringLiteral("Held")),
                           DeckStat::count(40, QStringLiteral("All tasks")) },
                .searchController = &query,
                .filters = { kitDeckGalleryDropdown("Any owner"), kitDeckGalleryDropdown("Any status"),
                             kitDeckGalleryDropdown("Any list"), kitDeckGalleryDropdown("Any date") },
                .filtersActive = true });
            column->addWidget(deck);
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(420, 820)));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            testing_kit::saveShot(&page, QStringLiteral("command_deck_phone_%1").arg(theme));
            deck->pressFilter();
            QTRY_VERIFY(deck->filterSheet() && deck->filterSheet()->isVisible());
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("command_deck_filter_sheet_%1").arg(theme));
            OverlayHost::of(&page)->dismissTop();
            testing_kit::settleAnimations();
        }
    }
};

QUENBY_TEST(KitDeckGalleryTest)
#include "kit_deck_gallery.moc"
