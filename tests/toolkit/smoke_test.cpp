#include "test_registry.h"

#include "root_view.h"

#include <QTest>

class RootViewSmokeTest : public QObject {
    Q_OBJECT
private slots:
    void showsOffscreen()
    {
        RootView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.objectName(), QStringLiteral("RootView"));
    }
};

QUENBY_TEST(RootViewSmokeTest)

#include "smoke_test.moc"
