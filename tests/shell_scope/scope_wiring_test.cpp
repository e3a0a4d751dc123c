#include "root_view.h"
#include "shell_scope_support.h"
#include "sign_in_reset.h"
#include "test_registry.h"
#include "toolkit/app_scope.h"
#include "toolkit/preferences.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widget_helpers.h"

#include <QVBoxLayout>
#include <QtTest>

// The root view hands every change of the active team to the tree's scope context.
class ScopeWiringTest : public QObject {
    Q_OBJECT
private slots:
    void teamChangeReachesTheScopeContext()
    {
        resetSignInState();
        ShellScopeStandIn standIn;
        Preferences::instance().setString(QStringLiteral("scope.L1.currentSubjectId"), QStringLiteral("subject:b1"));
        QWidget window;
        auto* root = new RootView(&window);
        (new QVBoxLayout(&window))->addWidget(root);
        QVERIFY(testing_kit::showAt(&window, QSize(900, 600)));
        auto* team = root->scope()->model<TeamContextViewModel>();
        auto* scope = root->scope()->model<ScopeContextViewModel>();
        QVERIFY(team && scope);

        standIn.fx.run(team->setCurrentTeam(QStringLiteral("L1"), shellScopeMembership(QStringLiteral("L1"), QStringLiteral("Lee"))));
        QCOMPARE(scope->generation(), 1);
        QCOMPARE(scope->currentToken(), std::optional<QString>(QStringLiteral("subject:b1")));
        QTRY_COMPARE(scope->bands().size(), 2);

        standIn.fx.run(team->clearAndNavigateToPersonal());
        QCOMPARE(scope->generation(), 2);
        QCOMPARE(scope->currentToken(), std::nullopt);
        delete root;
    }
};

QUENBY_TEST(ScopeWiringTest)

#include "scope_wiring_test.moc"
