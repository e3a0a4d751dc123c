#include "chat_rows_support.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/chat/chat_row_label.h"
#include "widgets/chat/execution_receipt_card.h"

#include <QLabel>
#include <QTest>

// Cutting the receipt section out of an answer, and the card that lists the receipts.
class ExecutionReceiptsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }
    void stripsTheSection_data();
    void stripsTheSection();
    void groupsKeepOrderAndTitleTheLastSection();
    void cardShowsSectionsRowsAndOnlyLastSectionReasons();
    void cardIsEmptyWithoutReceipts();
};

void ExecutionReceiptsTest::stripsTheSection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString unchanged = QStringLiteral("<unchanged>");

    QTest::newRow("paragraph, heading with inner colon, items with one blank between, closing paragraph")
        << "Intro.\n\n**What actually happened:**\n- Sent the mail\n\n- Booked the room\n\nThat is all."
        << "Intro.\n\nThat is all.";
    QTest::newRow("numbered items with ) and . leave nothing")
        << "**What actually happened**\n1) First\n2. Second" << "";
    QTest::newRow("heading without a list: only the heading goes")
        << "First paragraph.\n**What actually happened**\nSecond paragraph." << "First paragraph.\n\nSecond paragraph.";
    QTest::newRow("two blank lines end the walk")
        << "**What actually happened**\n- One\n\n\n- Two" << "- Two";
    QTest::newRow("markdown heading is not the bold heading")
        << "## What actually happened\n- One" << unchanged;
    QTest::newRow("lower-case bold heading is not recognised")
        << "**what actually happened**\n- One" << unchanged;
    QTest::newRow("no heading words at all") << "Plain answer.\n- item" << unchanged;
    QTest::newRow("indented heading with trailing spaces and colon after the bold")
        << "Before\n   **What actually happened**:   \n- a\n   \nAfter" << "Before\n\nAfter";
    QTest::newRow("indented item belongs, indented text without marker ends it and stays")
        << "**What actually happened**\n   - nested item\n   trailing text" << "   trailing text";
    QTest::newRow("only the first heading is handled")
        << "**What actually happened**\n- a\n\nMiddle\n**What actually happened**\n- b"
        << "Middle\n**What actually happened**\n- b";
    QTest::newRow("words present but not as a heading line")
        << "Here is What actually happened today." << unchanged;
    QTest::newRow("text before only keeps no trailing white space")
        << "Done.  \n\n**What actually happened**\n+ x\n" << "Done.";
}

void ExecutionReceiptsTest::stripsTheSection()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString result = stripExecutionReceiptSection(text);
    if (expected == QLatin1String("<unchanged>"))
        QCOMPARE(result, text);
    else
        QCOMPARE(result, expected);
}

void ExecutionReceiptsTest::groupsKeepOrderAndTitleTheLastSection()
{
    const auto receipts = [](const char* json) {
        return ExecutionReceipt::parseList(QJsonDocument::fromJson(QByteArray(json)).array()).value();
    };
    const auto onlyUnknown = ExecutionReceiptGroups::of(receipts(R"([{"status":"weird","label":"A"},{"label":"B"}])"));
    QCOMPARE(onlyUnknown.failedOrUnknown.size(), 2);
    QCOMPARE(onlyUnknown.failedTitle(), QStringLiteral("Couldn't confirm"));

    const auto mixed = ExecutionReceiptGroups::of(receipts(R"([
        {"status":"EXECUTED","label":" Sent invoice ","entity":"INV-7"},
        {"status":"unknown","label":"Checked stock"},
        {"status":"DECLINED","label":"Post to feed"},
        {"status":"failed","label":"Refund","reason":"Card expired"},
        {"status":"executed","label":"Booked room"}])"));
    QCOMPARE(mixed.executed.size(), 2);
    QCOMPARE(mixed.executed[1].label, QStringLiteral("Booked room"));
    QCOMPARE(mixed.declined.size(), 1);
    QCOMPARE(mixed.failedOrUnknown[0].label, QStringLiteral("Checked stock"));
    QCOMPARE(mixed.failedTitle(), QStringLiteral("Failed"));
    QCOMPARE(executionReceiptLine(mixed.executed[0]), QStringLiteral("Sent invoice: INV-7"));
}

void ExecutionReceiptsTest::cardShowsSectionsRowsAndOnlyLastSectionReasons()
{
    const auto list = ExecutionReceipt::parseList(QJsonDocument::fromJson(R"([
        {"status":"executed","label":"Sent","reason":"hidden reason one"},
        {"status":"declined","label":"Posted","reason":"hidden reason two"},
        {"status":"unknown","label":"Synced","reason":"No answer from the shop"},
        {"status":"failed","label":"Refund","reason":"  "}])").array()).value();
    ExecutionReceiptCard card(list);
    QVERIFY(testing_kit::showAt(&card, QSize(420, 400)));

    QStringList titles;
    for (QWidget* section : card.findChildren<QWidget*>(QStringLiteral("receiptSection")))
        titles << section->accessibleName();
    QCOMPARE(titles, (QStringList { QStringLiteral("Done"), QStringLiteral("Declined"), QStringLiteral("Failed") }));

    QStringList reasons;
    for (QLabel* reason : card.findChildren<QLabel*>(QStringLiteral("receiptReason")))
        reasons << reason->text();
    QCOMPARE(reasons, QStringList { QStringLiteral("No answer from the shop") });

    // The failed row is red, the unknown one in the secondary colour.
    QList<QColor> lastIcons;
    const QList<ChatRowGlyph*> icons = card.findChildren<ChatRowGlyph*>(QStringLiteral("receiptIcon"));
    QCOMPARE(icons.size(), 4);
    QCOMPARE(icons[2]->color(), AppTheme::txtSecondary(&card));
    QCOMPARE(icons[3]->color(), AppTheme::color(&card, OrloColor::toneCritical));
    QCOMPARE(icons[0]->color(), AppTheme::txtPrimary(&card));
}

void ExecutionReceiptsTest::cardIsEmptyWithoutReceipts()
{
    ExecutionReceiptCard card({});
    QCOMPARE(card.height(), 0);
    QVERIFY(card.findChildren<QWidget*>(QStringLiteral("receiptSection")).isEmpty());
}

QUENBY_TEST(ExecutionReceiptsTest)

#include "execution_receipts_test.moc"
