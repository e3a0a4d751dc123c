#include "test_registry.h"
#include "widget_helpers.h"

#include "shell/app_scaffold.h"

#include <QLabel>
#include <QTest>

// What the scaffold gallery shows, probed in the geometry: on a wide window the body is a band no wider
// than the page's maxWidth, centred in the page.
class ScaffoldLookTest : public QObject {
    Q_OBJECT
private slots:
    void wideBodyIsACentredBand()
    {
        auto* body = new QLabel(QStringLiteral("The standing rules that say what I may do on my own."));
        AppScaffoldParams params;
        params.title = QStringLiteral("Decisions");
        params.heading = QStringLiteral("Decisions I Make");
        params.body = body;
        params.maxWidth = 760;
        AppScaffold page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(1280, 700)));
        QVERIFY(page.isWideLayout());
        QVERIFY(page.centeredBody());
        QCOMPARE(body->width(), 760);
        const QRect band(body->mapTo(page.centeredBody(), QPoint(0, 0)), body->size());
        const int left = band.left();
        const int right = page.centeredBody()->width() - band.right() - 1;
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
    }
};

QUENBY_TEST(ScaffoldLookTest)

#include "scaffold_look_test.moc"
