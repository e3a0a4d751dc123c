#include "test_registry.h"

#include "toolkit/value_notifier.h"

#include <QSignalSpy>
#include <QTest>

class ValueNotifierTest : public QObject {
    Q_OBJECT
private slots:
    void notifiesOnlyOnRealChange()
    {
        ValueNotifier<QString> location(QStringLiteral("/"));
        QSignalSpy spy(&location, &ChangeNotifier::changed);
        location.setValue(QStringLiteral("/"));
        QCOMPARE(spy.count(), 0);
        location.setValue(QStringLiteral("/tasks"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(location.value(), QStringLiteral("/tasks"));
        location.setValue(QStringLiteral("/tasks"));
        QCOMPARE(spy.count(), 1);
    }
};

QUENBY_TEST(ValueNotifierTest)

#include "value_notifier_test.moc"
