#include "seed_scope.h"
#include "shell_scope_support.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "view_models/shell/scope_context_view_model.h"
#include "widget_helpers.h"
#include "widgets/shell/scope_menus.h"

#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

Subject scopeMenusSubject(const QString& category, const std::optional<QString>& unitKind = std::nullopt)
{
    Subject subject;
    subject.id = category;
    subject.name = category;
    subject.category = category;
    subject.unitKind = unitKind;
    return subject;
}

QStringList scopeMenusRowLabels(const QWidget* root)
{
    QStringList labels;
    for (const ScopeMenuRow* row : root->findChildren<ScopeMenuRow*>())
        labels.append(row->isSelected() ? QStringLiteral("[x] ") + row->label() : row->label());
    return labels;
}

QStringList scopeMenusAddTexts(const QWidget* root)
{
    QStringList texts;
    for (const ScopeMenuAddRow* row : root->findChildren<ScopeMenuAddRow*>())
        texts.append(row->text());
    return texts;
}

int scopeMenusBandLabels(const QWidget* root)
{
    return int(root->findChildren<QWidget*>(QStringLiteral("scopeBandLabel")).size());
}

} // namespace

// The scope column and the switcher rows: their wording, their rows and what a tap does.
class ScopeMenusTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    // Header and add labels from the operated subjects' categories.
    void labelsFollowTheCategories_data()
    {
        QTest::addColumn<QList<Subject>>("subjects");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("add");
        QTest::newRow("no subjects") << QList<Subject> {} << 1 << "What you run" << "Add another place";
        QTest::newRow("all organizations")
                << QList<Subject> {scopeMenusSubject("ORGANIZATION"), scopeMenusSubject("ORGANIZATION")} << 1
                << "Pick a branch" << "Add another branch";
        QTest::newRow("region and farm") << QList<Subject> {scopeMenusSubject("REGION"), scopeMenusSubject("FARM")} << 0
                                         << "Pick a place you run" << "Add another place you run";
        QTest::newRow("a unit kind does not count")
                << QList<Subject> {scopeMenusSubject("PLACE"), scopeMenusSubject("FARM", QStringLiteral("barn"))} << 1
                << "Pick a site" << "Add another site";
        QTest::newRow("one category in two cases") << QList<Subject> {scopeMenusSubject("Farm"), scopeMenusSubject("FARM")} << 1
                                                   << "Pick a place you run" << "Add another farm";
        QTest::newRow("two bands") << QList<Subject> {scopeMenusSubject("REGION")} << 2 << "What you run"
                                   << "Add another constituency";
        QTest::newRow("unknown category") << QList<Subject> {scopeMenusSubject("OTHER")} << 1 << "Pick a place"
                                          << "Add another place";
    }
    void labelsFollowTheCategories()
    {
        QFETCH(QList<Subject>, subjects);
        QFETCH(int, bands);
        QFETCH(QString, header);
        QFETCH(QString, add);
        QList<DashboardPickGroup> groups;
        for (int i = 0; i < bands; ++i)
            groups.append(DashboardPickGroup {QStringLiteral("location"), QStringLiteral("B"), std::nullopt, {}});
        QCOMPARE(ScopeMenuColumn::headerLabel(groups, subjects), header);
        QCOMPARE(ScopeSwitcherRows::addAnotherLabel(subjects), add);
        QCOMPARE(ScopeSwitcherRows::showBandLabels(groups), bands >= 2);
    }

    // The column over the scope context: one location band with two picks, a tap changes the pick (the
    // selected pick again too), the add row leads to the units page.
    void columnListsOneBandAndChangesThePick()
    {
        ShellScopeStandIn standIn;
        standIn.answerOptions(shellScopeOptions({shellScopeBand("location", "Branches",
                                                                {shellScopePick("subject:b1", "Harbour Road"),
                                                                 shellScopePick("subject:b2", "Mill Lane", "b1")})}));
        QJsonArray branches = seed_scope::subjects();
        branches.removeLast(); // the two branches only
        standIn.fx.service.routeData("GET", QStringLiteral("/user/operates-subjects"), branches);
        ScopeContextViewModel model;
        standIn.fx.run(model.loadAvailable());
        QStringList went;
        ScopeMenuColumn column(&model);
        column.setNavigate([&went](const QString& location) { went.append(location); });
        QVERIFY(testing_kit::showAt(&column, QSize(ScopeMenuColumn::kWidth, 420)));

        QCOMPARE(column.headerText(), QStringLiteral("Pick a branch"));
        QCOMPARE(scopeMenusBandLabels(&column), 0);
        QCOMPARE(scopeMenusRowLabels(&column),
                 (QStringList {"[x] Everything you run", "Harbour Road", "Mill Lane \u00B7 Harbour Road"}));
        QCOMPARE(scopeMenusAddTexts(&column), QStringList {"+ Add another branch"});
        testing_kit::saveShot(&column, QStringLiteral("scope_column_light"));

        column.findChildren<ScopeMenuRow*>().at(2)->tap();
        QTRY_COMPARE(model.currentToken(), std::optional<QString>(QStringLiteral("subject:b2")));
        QCOMPARE(scopeMenusRowLabels(&column).at(2), QStringLiteral("[x] Mill Lane \u00B7 Harbour Road"));
        QCOMPARE(column.findChildren<ScopeMenuRow*>().at(2)->labelWeight(), 600);
        QCOMPARE(column.findChildren<ScopeMenuRow*>().at(1)->labelWeight(), 400);
        QCOMPARE(standIn.orchestrator.pushes, QStringList {"subject:b2"});

        column.findChildren<ScopeMenuRow*>().at(2)->tap();
        QTRY_COMPARE(standIn.orchestrator.pushes.size(), qsizetype(2));

        QTest::mouseClick(column.findChild<ScopeMenuAddRow*>(), Qt::LeftButton, {}, QPoint(30, 12));
        QCOMPARE(went, QStringList {"/profile/operates-subjects"});

        column.findChildren<ScopeMenuRow*>().first()->tap();
        QTRY_COMPARE(model.currentToken(), std::nullopt);
    }

    // With the seeded bands: labels shown, an add row only after the location band; shots in both themes.
    void columnWithSeveralBands()
    {
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            ShellScopeStandIn standIn;
            ScopeContextViewModel model;
            standIn.fx.run(model.loadAvailable());
            standIn.fx.run(model.setCurrentToken(QStringLiteral("subject:s1")));
            ScopeMenuColumn column(&model);
            QVERIFY(testing_kit::showAt(&column, QSize(ScopeMenuColumn::kWidth, 520)));
            QCOMPARE(column.headerText(), QStringLiteral("What you run"));
            QCOMPARE(scopeMenusBandLabels(&column), 2);
            QCOMPARE(scopeMenusRowLabels(&column),
                     (QStringList {"Everything you run", "Harbour Road", "Mill Lane \u00B7 Harbour Road",
                                   "[x] Riverside Market", "Online shop"}));
            QCOMPARE(scopeMenusAddTexts(&column), QStringList {"+ Add another place you run"});
            testing_kit::saveShot(&column, dark ? QStringLiteral("scope_column_bands_dark") : QStringLiteral("scope_column_bands_light"));
        }
    }

    // The switcher rows call the host's actions; the add row is there whatever the bands' kinds.
    void switcherRowsCallTheHost()
    {
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            QStringList calls;
            DashboardPickGroup channels {QStringLiteral("channel"), QStringLiteral("Channels"), std::nullopt,
                                         {DashboardPick {QStringLiteral("channel:web"), QStringLiteral("Online shop"),
                                                         QStringLiteral("channel"), std::nullopt, std::nullopt, std::nullopt}}};
            QWidget host;
            auto* rows = new ScopeSwitcherRows({.bands = {channels},
                                    .subjects = {scopeMenusSubject("PLACE")},
                                    .currentToken = QStringLiteral("channel:web"),
                                    .onEverything = [&calls] { calls.append(QStringLiteral("everything")); },
                                    .onPick = [&calls](const DashboardPick& pick) { calls.append(pick.token); },
                                    .onAddAnother = [&calls] { calls.append(QStringLiteral("add")); }}, &host);
            host.setAutoFillBackground(true);
            host.setPalette(AppTheme::of(&host).palette());
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 8, 0, 8);
            layout->addWidget(rows);
            layout->addStretch(1);
            QVERIFY(testing_kit::showAt(&host, QSize(360, 260)));
            QCOMPARE(scopeMenusRowLabels(rows), (QStringList {"Everything you run", "[x] Online shop"}));
            QCOMPARE(scopeMenusBandLabels(rows), 0);
            QCOMPARE(scopeMenusAddTexts(rows), QStringList {"+ Add another site"});
            const QList<ScopeMenuRow*> found = rows->findChildren<ScopeMenuRow*>();
            QCOMPARE(found.first()->iconAsset(), std::optional<QString>(QStringLiteral("assets/icons/target.svg")));
            QCOMPARE(found.first()->labelWeight(), 500);
            QCOMPARE(found.at(1)->iconAsset(), std::nullopt);
            testing_kit::saveShot(&host, dark ? QStringLiteral("scope_switcher_dark") : QStringLiteral("scope_switcher_light"));
            found.at(1)->tap();
            found.first()->tap();
            rows->findChild<ScopeMenuAddRow*>()->tap();
            QCOMPARE(calls, (QStringList {"channel:web", "everything", "add"}));
        }
    }
};

QUENBY_TEST(ScopeMenusTest)

#include "scope_menus_test.moc"
