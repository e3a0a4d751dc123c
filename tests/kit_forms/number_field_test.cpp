#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using NumberReport = std::optional<ElegantNumber>;
Q_DECLARE_METATYPE(NumberReport)

namespace {

QLineEdit* formsNumberLine(ElegantNumberField& field)
{
    return qobject_cast<QLineEdit*>(field.field()->editor());
}

} // namespace

class NumberFieldTest : public QObject {
    Q_OBJECT
private slots:
    void formatAndParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<NumberReport>("parsed");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("thousands") << "1,000" << NumberReport(ElegantNumber(1000)) << "1000";
        QTest::newRow("padded") << "  42 " << NumberReport(ElegantNumber(42)) << "42";
        QTest::newRow("real") << "2.5" << NumberReport(ElegantNumber(2.5)) << "2.5";
        QTest::newRow("negative") << "-3" << NumberReport(ElegantNumber(-3)) << "-3";
        QTest::newRow("sign alone") << "-" << NumberReport() << "";
        QTest::newRow("blank") << "   " << NumberReport() << "";
        QTest::newRow("two points") << "1.2.3" << NumberReport() << "";
        QTest::newRow("commas only") << ",," << NumberReport() << "";
    }
    void formatAndParse()
    {
        QFETCH(QString, text);
        QFETCH(NumberReport, parsed);
        QFETCH(QString, formatted);
        const NumberReport got = ElegantNumberField::parse(text);
        QCOMPARE(got.has_value(), parsed.has_value());
        if (parsed) {
            QVERIFY(*got == *parsed);
            QCOMPARE(got->isInteger(), parsed->isInteger());
        }
        QCOMPARE(ElegantNumberField::format(got), formatted);
    }

    void realsWithoutFractionShowAsWhole()
    {
        QCOMPARE(ElegantNumberField::format(ElegantNumber(3.0)), QStringLiteral("3"));
        QCOMPARE(ElegantNumberField::format(ElegantNumber(2.5)), QStringLiteral("2.5"));
        QCOMPARE(ElegantNumberField::format(ElegantNumber(0.1)), QStringLiteral("0.1"));
        QCOMPARE(ElegantNumberField::format(std::nullopt), QString());
        ElegantNumberField field({ .value = ElegantNumber(3.0) });
        QCOMPARE(field.text(), QStringLiteral("3"));
    }

    void currencySymbols()
    {
        QCOMPARE(ElegantNumberField::symbolFor(QStringLiteral("usd")), QStringLiteral("$"));
        QCOMPARE(ElegantNumberField::symbolFor(QStringLiteral("INR")), QStringLiteral("₹"));
        QCOMPARE(ElegantNumberField::symbolFor(QStringLiteral("Eur")), QStringLiteral("€"));
        QCOMPARE(ElegantNumberField::symbolFor(QStringLiteral("CHF")), QStringLiteral("CHF"));
        QCOMPARE(ElegantNumberField::symbolFor(QStringLiteral("chf")), QStringLiteral("CHF"));
        ElegantNumberField field({ .unit = QStringLiteral("days"), .currency = QStringLiteral("usd") });
        QCOMPARE(field.field()->params().prefixText, std::optional<QString>(QStringLiteral("$")));
        QCOMPARE(field.field()->params().suffixText, std::optional<QString>(QStringLiteral("days")));
    }

    void typingReportsAndKeepsUserText()
    {
        QList<NumberReport> reports;
        ElegantNumberFieldParams params { .onChanged = [&](NumberReport n) { reports.append(n); } };
        ElegantNumberField field(params);
        QVERIFY(testing_kit::showAt(&field, QSize(320, 80)));
        testing_kit::typeText(formsNumberLine(field), QStringLiteral("1,500"));
        QVERIFY(reports.last() && *reports.last() == ElegantNumber(1500));
        QCOMPARE(field.text(), QStringLiteral("1,500"));
        // The caller echoes the number back: the text the user typed stays.
        params.value = ElegantNumber(1500);
        field.setParams(params);
        QCOMPARE(field.text(), QStringLiteral("1,500"));
        // A different number from outside replaces it.
        params.value = ElegantNumber(7);
        field.setParams(params);
        QCOMPARE(field.text(), QStringLiteral("7"));
    }

    void errorsAndBlank()
    {
        QList<NumberReport> reports;
        ElegantNumberField field({ .onChanged = [&](NumberReport n) { reports.append(n); } });
        QVERIFY(testing_kit::showAt(&field, QSize(320, 80)));
        testing_kit::typeText(formsNumberLine(field), QStringLiteral("-"));
        QVERIFY(!reports.last());
        QCOMPARE(field.error(), std::optional<QString>(QStringLiteral("Enter a number.")));
        QCOMPARE(field.field()->shownError(), std::optional<QString>(QStringLiteral("Enter a number.")));
        testing_kit::pressKey(formsNumberLine(field), Qt::Key_Backspace);
        QCOMPARE(field.text(), QString());
        QVERIFY(!reports.last());
        QVERIFY(!field.error());
        QVERIFY(!field.field()->shownError());

        ElegantNumberFieldParams bounded { .min = ElegantNumber(1), .max = ElegantNumber(2.5) };
        QCOMPARE(ElegantNumberField::errorFor(QStringLiteral("0"), bounded), std::optional<QString>(QStringLiteral("At least 1.")));
        QCOMPARE(ElegantNumberField::errorFor(QStringLiteral("3"), bounded), std::optional<QString>(QStringLiteral("At most 2.5.")));
        QVERIFY(!ElegantNumberField::errorFor(QStringLiteral("2.5"), bounded));
        QCOMPARE(ElegantNumberField::hintFor(bounded), std::optional<QString>(QStringLiteral("1–2.5")));
        bounded.hint = QStringLiteral("How many?");
        QCOMPARE(ElegantNumberField::hintFor(bounded), bounded.hint);
        QVERIFY(!ElegantNumberField::hintFor({ .min = ElegantNumber(1) }));
    }

    void lettersCannotBeTypedOrPasted()
    {
        ElegantNumberField field;
        QVERIFY(testing_kit::showAt(&field, QSize(320, 80)));
        QLineEdit* line = formsNumberLine(field);
        testing_kit::typeText(line, QStringLiteral("1a2b"));
        QCOMPARE(field.text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("x3,4e5"));
        line->paste();
        QCOMPARE(field.text(), QStringLiteral("123,45"));
        QCOMPARE(line->text(), QStringLiteral("123,45"));
    }

    void whenSteppersShow_data()
    {
        QTest::addColumn<NumberReport>("max");
        QTest::addColumn<NumberReport>("step");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0 to 10") << NumberReport(ElegantNumber(10)) << NumberReport() << true;
        QTest::newRow("0 to 100") << NumberReport(ElegantNumber(100)) << NumberReport() << false;
        QTest::newRow("0 to 100 by 5") << NumberReport(ElegantNumber(100)) << NumberReport(ElegantNumber(5)) << true;
        QTest::newRow("0 to 30") << NumberReport(ElegantNumber(30)) << NumberReport() << true;
        QTest::newRow("no max") << NumberReport() << NumberReport() << false;
        QTest::newRow("max equals min") << NumberReport(ElegantNumber(0)) << NumberReport() << false;
    }
    void whenSteppersShow()
    {
        QFETCH(NumberReport, max);
        QFETCH(NumberReport, step);
        QFETCH(bool, shown);
        ElegantNumberField field({ .min = ElegantNumber(0), .max = max, .step = step });
        QCOMPARE(field.showsSteppers(), shown);
        QCOMPARE(field.decreaseButton() != nullptr, shown);
    }

    void steppersMoveWithinBounds()
    {
        QList<NumberReport> reports;
        ElegantNumberFieldParams params { .onChanged = [&](NumberReport n) { reports.append(n); },
                                          .min = ElegantNumber(1), .max = ElegantNumber(5) };
        ElegantNumberField field(params);
        QVERIFY(testing_kit::showAt(&field, QSize(360, 80)));
        auto* less = qobject_cast<ElegantIconButton*>(field.decreaseButton());
        auto* more = qobject_cast<ElegantIconButton*>(field.increaseButton());
        QVERIFY(less && more);
        QCOMPARE(less->params().tooltip, QStringLiteral("Less"));
        QCOMPARE(more->params().tooltip, QStringLiteral("More"));
        // Empty field: − sets the lower bound, + starts from it.
        testing_kit::click(less);
        QCOMPARE(field.text(), QStringLiteral("1"));
        QVERIFY(*reports.last() == ElegantNumber(1));
        QVERIFY(!less->isEnabledButton());
        field.controller()->clear();
        testing_kit::click(more);
        QCOMPARE(field.text(), QStringLiteral("2"));
        field.bump(1);
        field.bump(1);
        field.bump(1);
        QCOMPARE(field.text(), QStringLiteral("5"));
        QVERIFY(!more->isEnabledButton());
        QVERIFY(less->isEnabledButton());
        // Typed past the bound: the error shows and + stays off; − brings it back inside.
        field.controller()->clear();
        testing_kit::typeText(formsNumberLine(field), QStringLiteral("7"));
        QCOMPARE(field.error(), std::optional<QString>(QStringLiteral("At most 5.")));
        QVERIFY(!more->isEnabledButton());
        testing_kit::click(less);
        QCOMPARE(field.text(), QStringLiteral("5"));
        QVERIFY(!field.error());

        params.enabled = false;
        field.setParams(params);
        QVERIFY(!less->isEnabledButton());
        QVERIFY(!more->isEnabledButton());
    }

    void denseSteppersAreQuietRowActions()
    {
        ElegantNumberFieldParams params { .min = ElegantNumber(0), .max = ElegantNumber(1.0), .step = ElegantNumber(0.25),
                                          .dense = true };
        ElegantNumberField field(params);
        QVERIFY(testing_kit::showAt(&field, QSize(360, 80)));
        auto* less = qobject_cast<ElegantRowAction*>(field.decreaseButton());
        auto* more = qobject_cast<ElegantRowAction*>(field.increaseButton());
        QVERIFY(less && more);
        QCOMPARE(less->params().label, QStringLiteral("−"));
        QCOMPARE(more->params().label, QStringLiteral("+"));
        more->activate();
        more->activate();
        QCOMPARE(field.text(), QStringLiteral("0.5"));
        QVERIFY(field.field()->params().dense);
        // Dropping `dense` swaps the steppers for round icon buttons.
        params.dense = false;
        field.setParams(params);
        QVERIFY(qobject_cast<ElegantIconButton*>(field.increaseButton()));
    }
};

QUENBY_TEST(NumberFieldTest)
#include "number_field_test.moc"
