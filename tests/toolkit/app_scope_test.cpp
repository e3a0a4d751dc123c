#include "test_registry.h"

#include "root_view.h"
#include "toolkit/app_scope.h"
#include "toolkit/widgets/find_ancestor.h"
#include "toolkit/widgets/overlay_host.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "toolkit/value_notifier.h"

#include <QLabel>
#include <QTest>

namespace {

class ScopeTestCounter : public ValueNotifier<int> {
public:
    using ValueNotifier<int>::ValueNotifier;
};

class ScopeTestHolder : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace

class AppScopeTest : public QObject {
    Q_OBJECT
private slots:
    void holdsOneModelPerType()
    {
        AppScope scope;
        QCOMPARE(scope.model<ScopeTestCounter>(), nullptr);
        QPointer<ScopeTestCounter> first = new ScopeTestCounter(1);
        scope.setModel(first.data());
        QCOMPARE(scope.model<ScopeTestCounter>(), first.data());
        QCOMPARE(first->parent(), &scope);

        auto* second = new ScopeTestCounter(2);
        scope.setModel(second);
        QCOMPARE(scope.model<ScopeTestCounter>()->value(), 2);
        QVERIFY(!first); // the replaced model is gone
    }

    void ofFindsNearestScopeThenTheWindows()
    {
        QWidget window;
        auto* outer = new AppScope(&window);
        auto* inner = new QWidget(&window);
        auto* innerScope = new AppScope(inner);
        auto* deep = new QLabel(new QWidget(inner));
        auto* sibling = new QWidget(&window);
        QCOMPARE(AppScope::of(deep), innerScope);
        QCOMPARE(AppScope::of(sibling), outer);
        QCOMPARE(AppScope::of(nullptr), nullptr);

        // Overlay content sits beside the root view: it gets the scope found in its window.
        QWidget window2;
        auto* root = new QWidget(&window2);
        auto* rootScope = new AppScope(root);
        auto* content = new QLabel("dialog");
        auto task = OverlayHost::of(root)->showDialog(content);
        QCOMPARE(AppScope::of(content), rootScope);
        OverlayHost::close(content);
        QCoro::waitFor(task);
    }

    void findAncestorSkipsSelfAndFindsNearest()
    {
        ScopeTestHolder outer;
        auto* inner = new ScopeTestHolder(&outer);
        auto* leaf = new QWidget(inner);
        QCOMPARE(findAncestor<ScopeTestHolder>(leaf), inner);
        QCOMPARE(findAncestor<ScopeTestHolder>(inner), &outer);
        QCOMPARE(findAncestor<ScopeTestHolder>(&outer), nullptr);
    }
};

class RootViewTest : public QObject {
    Q_OBJECT
private slots:
    void restartBuildsAFreshTree()
    {
        QWidget window;
        auto* root = new RootView(&window);
        window.resize(400, 300);
        root->resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPointer<AppScope> oldScope = root->scope();
        QPointer<Router> oldRouter = root->router();
        QPointer<RouterView> oldView = root->routerView();
        QPointer<QWidget> oldPage = root->routerView()->currentPage();
        QVERIFY(oldPage);
        QCOMPARE(AppScope::of(oldPage), oldScope.data());

        root->restart();
        QCOMPARE(root->restartCount(), 1);
        QVERIFY(root->scope() != oldScope.data());
        QVERIFY(root->router() != oldRouter.data());
        QCOMPARE(AppScope::of(root->routerView()->currentPage()), root->scope());
        QCOMPARE(root->router()->location().value(), QStringLiteral("/login"));
        // Nothing in the window finds the old scope any more, and the old tree goes away.
        QCOMPARE(AppScope::of(root), root->scope());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldScope && !oldRouter && !oldView && !oldPage);
        QVERIFY(root->routerView()->currentPage()->isVisible());
    }
};

QUENBY_TEST(AppScopeTest)
QUENBY_TEST(RootViewTest)

#include "app_scope_test.moc"
