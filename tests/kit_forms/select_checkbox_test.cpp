#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "toolkit/widgets/overlay_host.h"

#include <QAccessible>
#include <QTest>

namespace {

QList<ElegantSelectOption<QString>> formsSortOptions()
{
    return { { QStringLiteral("new"), QStringLiteral("Newest") }, { QStringLiteral("old"), QStringLiteral("Oldest") },
             { QStringLiteral("top"), QStringLiteral("Most liked") } };
}

} // namespace

class SelectCheckboxTest : public QObject {
    Q_OBJECT
private slots:
    void triggerShowsChosenLabelOrPlaceholder()
    {
        ElegantSelectParams<QString> params { .options = formsSortOptions(), .value = QStringLiteral("old") };
        ElegantSelect<QString> select(params);
        QCOMPARE(select.trigger()->params().text, QStringLiteral("Oldest"));
        QCOMPARE(select.trigger()->params().height, 40.0);
        QCOMPARE(select.trigger()->objectName(), select.anchorKey());

        params.value = QStringLiteral("gone");
        params.compact = true;
        params.leadingText = QStringLiteral("Sort: ");
        select.setParams(params);
        QCOMPARE(select.trigger()->params().text, QStringLiteral("Select"));
        QCOMPARE(select.trigger()->params().height, 32.0);
        QCOMPARE(select.trigger()->params().label, std::optional<QString>(QStringLiteral("Sort: ")));
        // The opened menu of a value that matches no option ticks no row.
        for (const auto& item : ElegantSelect<QString>::menuItems(params))
            QVERIFY(!item.selected);
    }

    void duplicateValuesShowFirstLabelAndTickBoth()
    {
        ElegantSelectParams<int> params { .options = { { 1, QStringLiteral("One") }, { 2, QStringLiteral("Two") },
                                                       { 1, QStringLiteral("Uno") } },
                                          .value = 1 };
        QCOMPARE(ElegantSelect<int>::shownText(params), QStringLiteral("One"));
        const auto items = ElegantSelect<int>::menuItems(params);
        QVERIFY(items[0].selected);
        QVERIFY(!items[1].selected);
        QVERIFY(items[2].selected);
    }

    void fillFollowsPillAndOverride()
    {
        ActiveTheme::instance().setDark(false, false);
        ElegantSelect<QString> plain({ .options = formsSortOptions() });
        QCOMPARE(plain.trigger()->params().fillColor, std::optional<QColor>(AppTheme::bgSecondary(&plain)));
        ElegantSelect<QString> pill({ .options = formsSortOptions(), .pill = true });
        // No fill of its own: the button draws its card colour.
        QVERIFY(!pill.trigger()->params().fillColor);
        ElegantSelect<QString> tinted({ .options = formsSortOptions(), .pill = true, .fillColor = QColor(Qt::red),
                                        .textColor = QColor(Qt::blue) });
        QCOMPARE(tinted.trigger()->params().fillColor, std::optional<QColor>(QColor(Qt::red)));
        QCOMPARE(tinted.trigger()->params().textColor, std::optional<QColor>(QColor(Qt::blue)));
    }

    void tapOpensMenuAndReportsChoice()
    {
        QWidget window;
        QStringList reported;
        auto* select = new ElegantSelect<QString>({ .options = formsSortOptions(), .searchable = true,
                                                    .searchHint = QStringLiteral("Find a sort"),
                                                    .value = QStringLiteral("new"),
                                                    .onChanged = [&](const QString& v) { reported.append(v); },
                                                    .menuWidth = 180 },
                                                  &window);
        select->move(40, 40);
        QVERIFY(testing_kit::showAt(&window, QSize(600, 400)));
        testing_kit::click(select->trigger());
        ElegantPopupMenu* menu = select->menuHandle().menu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(menu->searchField());
        QCOMPARE(menu->searchField()->placeholderText(), QStringLiteral("Find a sort"));
        QCOMPARE(menu->width(), 180);
        QVERIFY(menu->isTicked(0));
        QVERIFY(!menu->isTicked(1));
        testing_kit::click(menu->rowFor(2));
        QCOMPARE(reported, QStringList { "top" });
        QVERIFY(select->menuHandle().isDismissed());
    }

    void disabledSelectNeitherOpensNorChanges()
    {
        QWidget window;
        int reports = 0;
        auto* select = new ElegantSelect<QString>({ .options = formsSortOptions(),
                                                    .onChanged = [&](const QString&) { ++reports; }, .enabled = false },
                                                  &window);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 300)));
        QCOMPARE(select->trigger()->params().opacity, 0.5);
        testing_kit::click(select->trigger());
        select->open();
        QVERIFY(!select->menuHandle().menu());
        QCOMPARE(OverlayHost::of(&window)->overlayCount(), 0);
        QCOMPARE(reports, 0);
    }

    void checkboxReportsOppositeAndFadesWithoutHandler()
    {
        QList<bool> reported;
        ElegantCheckbox box({ .value = false, .onChanged = [&](bool v) { reported.append(v); },
                              .semanticLabel = QStringLiteral("Do it without asking me") });
        QVERIFY(testing_kit::showAt(&box, QSize(36, 36)));
        QCOMPARE(box.size(), QSize(36, 36));
        QCOMPARE(box.boxRect(), QRectF(9, 9, 18, 18));
        QCOMPARE(box.opacity(), 1.0);
        testing_kit::click(&box);
        testing_kit::pressKey(&box, Qt::Key_Space);
        QCOMPARE(reported, (QList<bool> { true, true }));
        // Driven from outside: the box shows what it is given and reports the opposite of that.
        box.setParams({ .value = true, .onChanged = [&](bool v) { reported.append(v); } });
        testing_kit::click(&box);
        QCOMPARE(reported.last(), false);
        QTRY_COMPARE(box.fillColor(), AppTheme::txtPrimary(&box));

        box.setParams({ .value = true, .semanticLabel = QStringLiteral("Consent") });
        QCOMPARE(box.opacity(), 0.45);
        testing_kit::click(&box);
        QCOMPARE(reported.size(), 3);
    }

    void checkboxLooksAndAccessibility()
    {
        ElegantCheckbox box({ .value = false, .semanticLabel = QStringLiteral("Consent") });
        QCOMPARE(box.fillColor().alpha(), 0);
        QCOMPARE(box.borderColor(), ColorMath::withAlpha(AppTheme::bdrNeutral(&box), 0.55));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::CheckBox);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Consent"));
        QVERIFY(node->state().disabled);
        QVERIFY(!node->state().checked);
        bool got = false;
        box.setParams({ .value = true, .onChanged = [&](bool v) { got = !v; }, .semanticLabel = QStringLiteral("Consent") });
        QVERIFY(node->state().checked);
        QVERIFY(!node->state().disabled);
        QCOMPARE(box.borderColor(), AppTheme::txtPrimary(&box));
        node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(got);
    }
};

QUENBY_TEST(SelectCheckboxTest)
#include "select_checkbox_test.moc"
