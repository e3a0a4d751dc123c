// The proposal card frame and its small controls: which blocks show for absent, empty and given inputs,
// the field blocks (label case, hint, error line), the read-only and supporting values, the update
// badge's sentence and the edit-mode toggle.
#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QStringList proposalTestTexts(const QWidget* root, const QString& name)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(name))
        texts.append(label->text());
    return texts;
}

ProposalFieldSchema proposalTestField(const QString& key, const QString& label, std::optional<QString> hint = std::nullopt)
{
    return { key, label, std::move(hint), [key](QWidget*) {
                auto* value = new QLabel(QStringLiteral("value of ") + key);
                value->setObjectName(QStringLiteral("fieldValue"));
                return value;
            } };
}

} // namespace

class InteractiveProposalCardTest : public QObject {
    Q_OBJECT
private slots:
    void optionalBlocksShowOnlyWithText_data()
    {
        QTest::addColumn<std::optional<QString>>("hero");
        QTest::addColumn<std::optional<QString>>("heard");
        QTest::addColumn<bool>("heroShown");
        QTest::addColumn<bool>("heardShown");
        QTest::newRow("absent hero and quote draw nothing") << std::optional<QString>() << std::optional<QString>() << false << false;
        QTest::newRow("empty hero and quote draw nothing") << std::optional<QString>(QString()) << std::optional<QString>(QString()) << false << false;
        QTest::newRow("both given are both drawn") << std::optional<QString>(QStringLiteral("Spring poster"))
                                                   << std::optional<QString>(QStringLiteral("make it bright")) << true << true;
    }

    void optionalBlocksShowOnlyWithText()
    {
        QFETCH(std::optional<QString>, hero);
        QFETCH(std::optional<QString>, heard);
        QFETCH(bool, heroShown);
        QFETCH(bool, heardShown);
        InteractiveProposalCard card({ .fields = {}, .heading = QString(), .heroTitle = hero, .heardText = heard });
        QCOMPARE(card.findChildren<QLabel*>(QStringLiteral("proposalHeading")).size(), 1); // an empty heading keeps its line
        QCOMPARE(proposalTestTexts(&card, QStringLiteral("proposalHeroTitle")).size(), heroShown ? 1 : 0);
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("proposalHeard")) != nullptr, heardShown);
        if (heardShown)
            QCOMPARE(proposalTestTexts(&card, QStringLiteral("proposalHeardText")), QStringList { *heard });
    }

    void fieldBlocksFollowTheSchema()
    {
        QWidget* header = new QLabel(QStringLiteral("header"));
        header->setObjectName(QStringLiteral("headerBlock"));
        QWidget* footer = new QLabel(QStringLiteral("footer"));
        InteractiveProposalCard card({ .fields = { proposalTestField(QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("What we call it")),
                                                   proposalTestField(QStringLiteral("note"), QStringLiteral("Anything to add?"), QString()),
                                                   proposalTestField(QStringLiteral("when"), QStringLiteral("wHen")) },
                                       .heading = QStringLiteral("Here's what I'd make"),
                                       .header = header,
                                       .errors = { { QStringLiteral("name"), QStringLiteral("Give it a name.") },
                                                   { QStringLiteral("note"), QString() },
                                                   { QStringLiteral("nowhere"), QStringLiteral("Not a field.") } },
                                       .footer = footer });
        QCOMPARE(card.fieldKeys(), (QStringList { "name", "note", "when" }));
        QCOMPARE(proposalTestTexts(&card, QStringLiteral("proposalFieldLabel")), (QStringList { "NAME", "ANYTHING TO ADD?", "WHEN" }));
        // Only a non-empty hint shows.
        QCOMPARE(proposalTestTexts(&card, QStringLiteral("proposalFieldHint")), QStringList { "What we call it" });
        // Only the non-empty message of an existing field shows, under that field.
        QCOMPARE(proposalTestTexts(&card, QStringLiteral("proposalFieldErrorText")), QStringList { "Give it a name." });
        QVERIFY(card.fieldBlock(QStringLiteral("name"))->findChild<QWidget*>(QStringLiteral("proposalFieldError")));
        QVERIFY(!card.fieldBlock(QStringLiteral("note"))->findChild<QWidget*>(QStringLiteral("proposalFieldError")));
        QCOMPARE(card.fieldBlock(QStringLiteral("when"))->findChild<QLabel*>(QStringLiteral("fieldValue"))->text(), QStringLiteral("value of when"));
        // The header comes before the first field and the footer after the last.
        QVERIFY(testing_kit::showAt(&card, QSize(420, 600)));
        const int headerY = header->mapTo(&card, QPoint()).y();
        QVERIFY(headerY < card.fieldBlock(QStringLiteral("name"))->mapTo(&card, QPoint()).y());
        QVERIFY(footer->mapTo(&card, QPoint()).y() > card.fieldBlock(QStringLiteral("when"))->mapTo(&card, QPoint()).y());
    }

    void headingControlSitsAtTheEndOfTheHeadingLine()
    {
        bool toggled = false;
        auto* toggle = new ProposalEditModeToggle(false, [&toggled] { toggled = true; });
        InteractiveProposalCard card({ .fields = {}, .heading = QStringLiteral("A goal"), .headingTrailing = toggle });
        QVERIFY(testing_kit::showAt(&card, QSize(420, 200)));
        const QLabel* heading = card.findChild<QLabel*>(QStringLiteral("proposalHeading"));
        QVERIFY(toggle->mapTo(&card, QPoint()).x() > heading->mapTo(&card, QPoint()).x() + heading->width() - 1);
        QCOMPARE(toggle->text(), QStringLiteral("Edit"));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Edit"));
        toggle->setFocus();
        testing_kit::pressKey(toggle, Qt::Key_Space);
        QVERIFY(toggled);
        QCOMPARE(ProposalEditModeToggle(true, {}).text(), QStringLiteral("Done editing"));
    }

    void readOnlyValues()
    {
        std::unique_ptr<QWidget> blank(proposal_controls::readOnlyValue(QStringLiteral("   ")));
        QCOMPARE(qobject_cast<QLabel*>(blank.get())->text(), QString(QChar(0x2014)));
        std::unique_ptr<QWidget> trimmed(proposal_controls::readOnlyValue(QStringLiteral("  Weekly sales \n")));
        QCOMPARE(qobject_cast<QLabel*>(trimmed.get())->text(), QStringLiteral("Weekly sales"));
        // The multi-line form: the first line as the value, blank lines skipped, further lines unchanged.
        std::unique_ptr<QWidget> lines(proposal_controls::readOnlyValue(QStringLiteral("Sales\n\n   \n Higher is better"), true));
        QCOMPARE(proposalTestTexts(lines.get(), QStringLiteral("proposalReadOnlyValue")), QStringList { "Sales" });
        QCOMPARE(proposalTestTexts(lines.get(), QStringLiteral("proposalReadOnlyMore")), QStringList { " Higher is better" });
        std::unique_ptr<QWidget> multiBlank(proposal_controls::readOnlyValue(QStringLiteral(" \n "), true));
        QCOMPARE(qobject_cast<QLabel*>(multiBlank.get())->text(), QString(QChar(0x2014)));
        std::unique_ptr<QWidget> supporting(proposal_controls::supportingValue(QStringLiteral("  "), true));
        QCOMPARE(qobject_cast<QLabel*>(supporting.get())->text(), QString(QChar(0x2014)));
        std::unique_ptr<QWidget> supportingPlain(proposal_controls::supportingValue(QStringLiteral(" Every Monday "), false));
        QCOMPARE(qobject_cast<QLabel*>(supportingPlain.get())->text(), QStringLiteral("Every Monday"));
    }

    void updateBadgeSentence_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("sentence");
        const QString fallback = QStringLiteral("I found this goal already — I'll update it in place.");
        QTest::newRow("no name gives the fallback") << std::optional<QString>() << "update" << fallback;
        QTest::newRow("a name of spaces gives the fallback") << std::optional<QString>(QStringLiteral("   ")) << "update" << fallback;
        QTest::newRow("a name is shown trimmed") << std::optional<QString>(QStringLiteral("  Weekly sales ")) << "update"
                                                 << "I found \"Weekly sales\" already — I'll update it in place.";
        QTest::newRow("a tile is refreshed") << std::optional<QString>(QStringLiteral("Revenue")) << "refresh"
                                             << "I found \"Revenue\" already — I'll refresh it in place.";
    }

    void updateBadgeSentence()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, verb);
        QFETCH(QString, sentence);
        const QString fallback = QStringLiteral("I found this goal already — I'll update it in place.");
        QCOMPARE(proposal_controls::updateBadgeSentence(name, fallback, verb), sentence);
        std::unique_ptr<QWidget> badge(proposal_controls::updateBadge(name, fallback, verb));
        QCOMPARE(proposalTestTexts(badge.get(), QStringLiteral("proposalUpdateSentence")), QStringList { sentence });
    }

    void textFieldKeyboardFollowsLines()
    {
        QCOMPARE(proposal_controls::keyboardFor(1, std::nullopt), ElegantKeyboardType::text);
        QCOMPARE(proposal_controls::keyboardFor(3, std::nullopt), ElegantKeyboardType::multiline);
        QCOMPARE(proposal_controls::keyboardFor(1, ElegantKeyboardType::number), ElegantKeyboardType::number);
    }
};

QUENBY_TEST(InteractiveProposalCardTest)
#include "interactive_proposal_card_test.moc"
