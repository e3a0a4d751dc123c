#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/page_footer.h"
#include "theme/ui/elegant/fields/search_field.h"

#include <QLineEdit>
#include <QTest>

class PageFooterSearchTest : public QObject {
    Q_OBJECT
private slots:
    void windowsThePageNumbers_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("pages"); // 0: a gap
        QTest::newRow("5 pages") << 1 << 5 << QList<int> { 1, 2, 3, 4, 5 };
        QTest::newRow("7 pages, all shown") << 4 << 7 << QList<int> { 1, 2, 3, 4, 5, 6, 7 };
        QTest::newRow("10 pages on page 1") << 1 << 10 << QList<int> { 1, 2, 3, 0, 10 };
        QTest::newRow("10 pages on page 5: a gap for page 2 alone") << 5 << 10 << QList<int> { 1, 0, 3, 4, 5, 6, 7, 0, 10 };
        QTest::newRow("10 pages on page 10") << 10 << 10 << QList<int> { 1, 0, 8, 9, 10 };
        QTest::newRow("10 pages on page 4") << 4 << 10 << QList<int> { 1, 2, 3, 4, 5, 6, 0, 10 };
    }
    void windowsThePageNumbers()
    {
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(QList<int>, pages);
        QCOMPARE(paginationWindowedPages(current, total), pages);
    }

    void footerButtonsReportPages()
    {
        QList<int> asked;
        PaginationFooter footer(1, 10, [&](int page) { asked.append(page); });
        QVERIFY(testing_kit::showAt(&footer, QSize(600, 60)));
        const QList<QWidget*> parts = footer.parts();
        QCOMPARE(parts.size(), 7); // Prev 1 2 3 … 10 Next
        QCOMPARE(parts.first()->property("pageLabel").toString(), QStringLiteral("Prev"));
        QCOMPARE(parts.first()->property("pageEnabled").toBool(), false);
        QCOMPARE(parts[4]->objectName(), QStringLiteral("PageGap"));
        testing_kit::click(parts.first());  // disabled
        testing_kit::click(parts[1]);       // the current page
        testing_kit::click(parts[3]);       // 3
        testing_kit::click(parts.last());   // Next
        QCOMPARE(asked, (QList<int> { 3, 2 }));
        // All parts sit in the padded, centred row.
        for (QWidget* part : parts)
            QVERIFY(part->geometry().top() >= 12 && part->geometry().left() >= 24);

        PaginationFooter last(10, 10, [](int) { });
        QCOMPARE(last.parts().last()->property("pageEnabled").toBool(), false);
        PaginationFooter single(1, 1, [](int) { });
        QVERIFY(single.parts().isEmpty());
        QCOMPARE(single.sizeHint(), QSize(0, 0));
    }

    void narrowFooterWraps()
    {
        PaginationFooter footer(5, 10, [](int) { });
        QVERIFY(testing_kit::showAt(&footer, QSize(200, footer.heightForWidth(200))));
        QVERIFY(footer.heightForWidth(200) > footer.heightForWidth(1000));
        QVERIFY(footer.parts().last()->geometry().top() > footer.parts().first()->geometry().top());
    }

    void clearButtonFollowsTheText()
    {
        ValueNotifier<QString> controller;
        QStringList seenOnClear;
        PageSearchField field({ .controller = &controller, .hintText = QStringLiteral("Search"),
                                .onCleared = [&] { seenOnClear.append(controller.value()); } });
        QVERIFY(testing_kit::showAt(&field, QSize(300, 48)));
        QVERIFY(!field.clearButton());
        testing_kit::typeText(field.lineEdit(), QStringLiteral("a"));
        QCOMPARE(controller.value(), QStringLiteral("a"));
        QVERIFY(field.clearButton());
        testing_kit::typeText(field.lineEdit(), QStringLiteral("cme"));
        QCOMPARE(controller.value(), QStringLiteral("acme"));
        testing_kit::click(field.clearButton());
        QCOMPARE(seenOnClear, QStringList { QString() }); // told after the text was already empty
        QVERIFY(field.lineEdit()->text().isEmpty());
        QVERIFY(!field.clearButton());

        // The owner sets the text; a new controller takes over.
        controller.setValue(QStringLiteral("from owner"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("from owner"));
        ValueNotifier<QString> other(QStringLiteral("x"));
        field.setController(&other);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("x"));
        controller.setValue(QStringLiteral("ignored"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("x"));
    }

    void compactFieldIsFortyHigh()
    {
        ValueNotifier<QString> controller;
        PageSearchField field({ .controller = &controller, .compact = true });
        QVERIFY(testing_kit::showAt(&field, QSize(300, 60)));
        QCOMPARE(field.height(), 40);
    }
};

QUENBY_TEST(PageFooterSearchTest)
#include "page_footer_search_test.moc"
