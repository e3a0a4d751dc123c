#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "stand_in_service.h"
#include "widget_helpers.h"

#include "pages/dashboard/home_page_chrome.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "view_models/shell/scope_context_view_model.h"
#include "widgets/dashboard/assign_places_sheet.h"
#include "widgets/dashboard/scope_pick_note.h"

#include <QTest>

// The controls around the home page's cards, and the note scoped pages show under their title.
class HomePageChromeTest : public QObject {
    Q_OBJECT
private:
    static QStringList labels(const QList<ElegantPopupItem<QString>>& items)
    {
        QStringList out;
        for (const auto& item : items)
            out << item.label;
        return out;
    }

private slots:
    void theRefreshButtonIgnoresPressesWhileItSpins()
    {
        int refreshes = 0;
        DashboardRefreshButton button([&refreshes] { ++refreshes; }, true);
        QVERIFY(testing_kit::showAt(&button, QSize(44, 44)));
        QVERIFY(button.isTurning());
        QCOMPARE(button.toolTip(), QStringLiteral("Refreshing…"));
        button.click();
        QCOMPARE(refreshes, 0);

        button.setSpinning(false);
        QVERIFY(!button.isTurning());
        QCOMPARE(button.angle(), 0.0);
        QCOMPARE(button.toolTip(), QStringLiteral("Refresh dashboard"));
        button.click();
        QCOMPARE(refreshes, 1);
        button.setSpinning(true);
        QVERIFY(button.isTurning());
    }

    void theOverflowMenuOffersThePitchOnlyInADemo()
    {
        QCOMPARE(labels(DashboardOverflowMenu::items(false)), QStringList { "Reset to default" });
        QCOMPARE(labels(DashboardOverflowMenu::items(true)), (QStringList { "Reset to default", "Why Quenby" }));
        int resets = 0;
        DashboardOverflowMenu menu([&resets] { ++resets; });
        menu.choose(QStringLiteral("reset"));
        QCOMPARE(resets, 1);
    }

    void theScopeChipFollowsThePick()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("a"), QStringLiteral("r"), 3600 * 1000);
        seedScope(fx.service, LocalHost::General);
        ScopeContextViewModel scope;
        ScopeSwitcherChip empty(&scope);
        // No picks loaded and none current: the chip takes no space.
        QCOMPARE(empty.maximumHeight(), 0);
        QVERIFY(!empty.chipTarget());

        QCoro::waitFor(scope.loadAvailable());
        QVERIFY(scope.hasPicks());
        ScopeSwitcherChip chip(&scope);
        QVERIFY(chip.chipTarget());
        QCOMPARE(chip.chip()->label(), QStringLiteral("Everything you run"));
        QCOMPARE(chip.manageButton()->toolTip(), QStringLiteral("Manage what you run"));
        auto* link = qobject_cast<UnassignedAccountsLink*>(chip.unassignedLink());
        QVERIFY(link);
        QCOMPARE(link->count(), 2);

        const QList<ElegantPopupItem<QString>> items = ScopeSwitcherChip::switcherItems(scope);
        QCOMPARE(items.first().value, QStringLiteral("__everything__"));
        QVERIFY(items.first().selected);
        QCOMPARE(items.last().value, QStringLiteral("__add_another__"));
        QVERIFY(items.last().dividerAbove);
        // Two bands: the first row of each carries its band's heading.
        QCOMPARE(items.at(1).sectionLabel.has_value(), true);
        QCOMPARE(items.at(2).sectionLabel.has_value(), false);

        chip.choose(QStringLiteral("subject:b1"));
        QTRY_COMPARE(scope.currentToken(), std::optional<QString>("subject:b1"));
        QTRY_COMPARE(chip.chip() ? chip.chip()->label() : QString(), QStringLiteral("Focused on Harbour Road"));
        chip.choose(QStringLiteral("__everything__"));
        QTRY_COMPARE(scope.currentToken(), std::nullopt);
    }

    void thePickNoteWordsTheAnswer()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("a"), QStringLiteral("r"), 3600 * 1000);
        seedScope(fx.service, LocalHost::General);
        ScopeContextViewModel scope;
        QCOMPARE(pickNote(&scope, PickAnswer::none), std::nullopt);
        // Narrowed, but the pick was cleared meanwhile.
        QCOMPARE(pickNote(&scope, PickAnswer::narrowed), std::optional<QString>("Focused"));
        QCOMPARE(pickNote(&scope, PickAnswer::wholeBusiness), std::optional<QString>("Whole business"));
        QCoro::waitFor(scope.setCurrentToken(QStringLiteral("subject:gone")));
        // A pick not among the loaded bands reads its saved label (none saved here: "Focused").
        QCOMPARE(pickNote(&scope, PickAnswer::narrowed), std::optional<QString>("Focused"));
        QCoro::waitFor(scope.loadAvailable());
        QCoro::waitFor(scope.setCurrentToken(QStringLiteral("subject:s1")));
        QCOMPARE(pickNote(&scope, PickAnswer::narrowed), std::optional<QString>("Focused on Riverside Market"));
        QCOMPARE(pickNote(&scope, PickAnswer::wholeBusiness), std::optional<QString>("Whole business"));
        QCOMPARE(pickNote(static_cast<const QWidget*>(nullptr), PickAnswer::narrowed), std::optional<QString>("Focused"));
    }

    void theStatesShowTheirWords()
    {
        DashboardError error(QStringLiteral("Something went wrong on my end. Refresh to try again."));
        QCOMPARE(error.findChild<QLabel*>(QStringLiteral("dashboardErrorMessage"))->text(), error.message());
        DashboardEmpty empty;
        QStringList texts;
        for (QLabel* label : empty.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Quiet for now")));
        QVERIFY(texts.contains(QString::fromLatin1(DashboardEmpty::kLine)));
    }
};

QUENBY_TEST(HomePageChromeTest)

#include "home_page_chrome_test.moc"
