#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

namespace {

QList<ElegantChoiceOption<QString>> choiceTestOptions(int count)
{
    static const QStringList days { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    QList<ElegantChoiceOption<QString>> options;
    for (int i = 0; i < count; ++i) {
        const QString label = i < days.size() ? days[i] : QStringLiteral("Option %1").arg(i);
        options.append({ .value = label.toLower(), .label = label });
    }
    return options;
}

QStringList choiceLabels(const QList<ElegantChoiceChip*>& chips)
{
    QStringList out;
    for (auto* chip : chips)
        out.append(chip->params().look.label);
    return out;
}

} // namespace

class ChoiceChipsTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsListLength()
    {
        ElegantChoiceChips<QString> five({ .options = choiceTestOptions(5) });
        QCOMPARE(five.layoutKind(), ElegantChoiceChipsView::Layout::chips);
        QCOMPARE(five.chips().size(), 5);

        ElegantChoiceChips<QString> six({ .options = choiceTestOptions(6) });
        QCOMPARE(six.layoutKind(), ElegantChoiceChipsView::Layout::collapsed);
        QVERIFY(six.chips().isEmpty());
        QCOMPARE(six.collapsedRow()->params().text, QStringLiteral("Choose"));
        six.setExpanded(true);
        QCOMPARE(six.panelChips().size(), 6);
        QVERIFY(!six.hasSearch());
        QVERIFY(!six.panelSearchField()->isVisibleTo(six.panel()));

        ElegantChoiceChips<QString> twelve({ .options = choiceTestOptions(12) });
        twelve.setExpanded(true);
        QVERIFY(twelve.hasSearch());
        QVERIFY(twelve.panelSearchField()->isVisibleTo(twelve.panel()));
        QCOMPARE(twelve.panelSearchField()->params().hint, std::optional<QString>(QStringLiteral("Search")));
        twelve.setSearchText(QStringLiteral("  option 1 "));
        QCOMPARE(twelve.query(), QStringLiteral("option 1"));
        QCOMPARE(choiceLabels(twelve.panelChips()), (QStringList { "Option 10", "Option 11" }));
        twelve.setSearchText(QStringLiteral("zzz"));
        QCOMPARE(twelve.messageText(), QStringLiteral("Nothing matches."));
        // Closing empties the search.
        twelve.setExpanded(false);
        QCOMPARE(twelve.query(), QString());

        ElegantChoiceChips<QString> forced({ .inlineChips = true, .options = choiceTestOptions(20) });
        QCOMPARE(forced.layoutKind(), ElegantChoiceChipsView::Layout::chips);
        QCOMPARE(forced.chips().size(), 20);
        QVERIFY(!forced.searchField()->isVisibleTo(&forced));
    }

    void singleModeInPanel()
    {
        QStringList reported;
        ElegantChoiceChipsParams<QString> params { .options = choiceTestOptions(7), .value = QStringLiteral("wed"),
                                                   .onChanged = [&](const QString& v) { reported.append(v); } };
        ElegantChoiceChips<QString> chips(params);
        QVERIFY(testing_kit::showAt(&chips, QSize(420, 300)));
        QCOMPARE(chips.collapsedRow()->params().text, QStringLiteral("Wed"));
        QVERIFY(chips.collapsedRow()->params().bold);
        testing_kit::click(chips.collapsedRow());
        QVERIFY(chips.isExpanded());
        QTRY_VERIFY(chips.panel()->height() > 0);
        // The chosen chip again: the panel closes and nothing is reported.
        testing_kit::click(chips.panelChips()[2]);
        QVERIFY(!chips.isExpanded());
        QVERIFY(reported.isEmpty());
        chips.setExpanded(true);
        testing_kit::click(chips.panelChips()[4]);
        QVERIFY(!chips.isExpanded());
        QCOMPARE(reported, QStringList { "fri" });
    }

    void multipleModeTogglesAndSummarises()
    {
        QList<QSet<QString>> reported;
        ElegantChoiceChipsParams<QString> params { .options = choiceTestOptions(7),
                                                   .values = QSet<QString> { "tue", "thu", "holiday" } };
        params.onChangedMulti = [&](const QSet<QString>& v) { reported.append(v); };
        ElegantChoiceChips<QString> chips(params);
        QVERIFY(testing_kit::showAt(&chips, QSize(420, 300)));
        // The value that matches no option is not counted.
        QCOMPARE(chips.collapsedRow()->params().text, QStringLiteral("2 chosen · Tue, Thu"));
        chips.setExpanded(true);
        testing_kit::click(chips.panelChips()[3]);
        QVERIFY(chips.isExpanded());
        // ... but it stays in the reported set.
        QCOMPARE(reported.last(), (QSet<QString> { "tue", "holiday" }));
        params.values = reported.last();
        chips.setParams(params);
        QVERIFY(chips.isExpanded());
        QCOMPARE(chips.collapsedRow()->params().text, QStringLiteral("1 chosen · Tue"));
        testing_kit::click(chips.panelChips()[0]);
        QCOMPARE(reported.last(), (QSet<QString> { "mon", "tue", "holiday" }));
        params.values = QSet<QString> {};
        chips.setParams(params);
        QCOMPARE(chips.collapsedRow()->params().text, QStringLiteral("Choose"));
        QVERIFY(!chips.collapsedRow()->params().bold);
    }

    void searchableShowsChosenAndFewOthers()
    {
        ElegantChoiceChips<QString> empty({ .options = {}, .searchable = true });
        QCOMPARE(empty.layoutKind(), ElegantChoiceChipsView::Layout::searchable);
        QCOMPARE(empty.messageText(), QStringLiteral("Nothing to pick yet."));

        ElegantChoiceChipsParams<QString> params { .options = choiceTestOptions(10),
                                                   .values = QSet<QString> { "option 8" },
                                                   .onChangedMulti = [](const QSet<QString>&) { },
                                                   .searchable = true, .searchHint = QStringLiteral("Find a day") };
        ElegantChoiceChips<QString> chips(params);
        QCOMPARE(chips.searchField()->params().hint, std::optional<QString>(QStringLiteral("Find a day")));
        // One chosen, nine others: the chosen chip first, then five of the rest and the note.
        QCOMPARE(choiceLabels(chips.chips()), (QStringList { "Option 8", "Mon", "Tue", "Wed", "Thu", "Fri" }));
        QVERIFY(chips.chips()[0]->params().selected);
        QCOMPARE(chips.noteText(), QStringLiteral("Type to find others."));
        chips.setSearchText(QStringLiteral("OPTION"));
        QCOMPARE(choiceLabels(chips.chips()), (QStringList { "Option 8", "Option 7", "Option 9" }));
        QCOMPARE(chips.noteText(), QString());
        chips.setSearchText(QStringLiteral("zzz"));
        QCOMPARE(chips.messageText(), QString());   // the chosen chip is still shown
        params.values = QSet<QString> {};
        chips.setParams(params);
        QCOMPARE(chips.messageText(), QStringLiteral("Nothing matches."));
    }

    void addChipRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("new text") << "Sarah" << true;
        QTest::newRow("label in another case") << "TUE" << false;
        QTest::newRow("an option's value") << "wed" << false;
        QTest::newRow("vetoed") << "nobody" << false;
    }
    void addChipRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, offered);
        QStringList added;
        ElegantChoiceChips<QString> chips({ .options = choiceTestOptions(3), .values = QSet<QString> {},
                                            .onChangedMulti = [](const QSet<QString>&) { }, .searchable = true,
                                            .onAdd = [&](const QString& t) { added.append(t); },
                                            .canAdd = [](const QString& t) { return t != QLatin1String("nobody"); } });
        QVERIFY(testing_kit::showAt(&chips, QSize(420, 300)));
        chips.setSearchText(typed + QStringLiteral(" "));
        QCOMPARE(chips.addable().has_value(), offered);
        const QStringList labels = choiceLabels(chips.chips());
        QCOMPARE(labels.contains(QStringLiteral("Add ") + typed), offered);
        // Submitting the search box adds an addable text and clears the box.
        auto* line = qobject_cast<QLineEdit*>(chips.searchField()->editor());
        QVERIFY(line);
        testing_kit::pressKey(line, Qt::Key_Return);
        QCOMPARE(added, offered ? QStringList { typed } : QStringList {});
        QCOMPARE(chips.query().isEmpty(), offered);
        QCOMPARE(line->text().isEmpty(), offered);
    }

    void inlineSearchAmongChosen()
    {
        QList<QSet<QString>> reported;
        QStringList added;
        ElegantChoiceChipsParams<QString> params { .options = choiceTestOptions(7), .values = QSet<QString> { "sat" },
                                                   .onChangedMulti = [&](const QSet<QString>& v) { reported.append(v); },
                                                   .searchable = true,
                                                   .onAdd = [&](const QString& t) { added.append(t); },
                                                   .searchHint = QStringLiteral("Find people"),
                                                   .inlineSearch = true };
        ElegantChoiceChips<QString> chips(params);
        QVERIFY(testing_kit::showAt(&chips, QSize(420, 300)));
        QCOMPARE(chips.layoutKind(), ElegantChoiceChipsView::Layout::inlineSearch);
        QCOMPARE(choiceLabels(chips.chips()), QStringList { "Sat" });
        QCOMPARE(chips.typingBox()->placeholderText(), QStringLiteral("Add someone"));
        QCOMPARE(chips.typingBox()->height(), 40);
        QVERIFY(chips.typingBox()->width() >= 160 && chips.typingBox()->width() <= 260);
        QVERIFY(chips.matchChips().isEmpty());
        testing_kit::typeText(chips.typingBox(), QStringLiteral("t"));
        QCOMPARE(choiceLabels(chips.matchChips()), (QStringList { "Tue", "Thu", "Add t" }));
        testing_kit::typeText(chips.typingBox(), QStringLiteral("hu"));
        testing_kit::click(chips.matchChips()[0]);
        QCOMPARE(reported.last(), (QSet<QString> { "sat", "thu" }));
        // A tap on a chosen chip removes it.
        testing_kit::click(chips.chips()[0]);
        QCOMPARE(reported.last(), QSet<QString> {});
        chips.typingBox()->clear();
        testing_kit::typeText(chips.typingBox(), QStringLiteral("Ada"));
        testing_kit::pressKey(chips.typingBox(), Qt::Key_Return);
        QCOMPARE(added, QStringList { "Ada" });
        QCOMPARE(chips.typingBox()->text(), QString());
        params.values = QSet<QString> {};
        chips.setParams(params);
        QCOMPARE(chips.typingBox()->placeholderText(), QStringLiteral("Find people"));
        testing_kit::typeText(chips.typingBox(), QStringLiteral("zzz"));
        QCOMPARE(choiceLabels(chips.matchChips()), QStringList { "Add zzz" });
        params.onAdd = {};
        chips.setParams(params);
        QVERIFY(chips.matchChips().isEmpty());
        QCOMPARE(chips.messageText(), QStringLiteral("Nothing matches."));
    }

    void disabledControlAndDisabledOption()
    {
        QStringList reported;
        int actions = 0;
        auto options = choiceTestOptions(4);
        options[1].enabled = false;
        ElegantChoiceChipsParams<QString> params { .options = options,
                                                   .onChanged = [&](const QString& v) { reported.append(v); },
                                                   .actionLabel = QStringLiteral("Edit days"),
                                                   .onAction = [&] { ++actions; } };
        ElegantChoiceChips<QString> chips(params);
        QVERIFY(testing_kit::showAt(&chips, QSize(520, 200)));
        QCOMPARE(choiceLabels(chips.chips()).last(), QStringLiteral("Edit days"));
        QCOMPARE(chips.chips()[1]->opacity(), 0.4);
        testing_kit::click(chips.chips()[1]);
        QVERIFY(reported.isEmpty());
        testing_kit::click(chips.chips()[2]);
        QCOMPARE(reported, QStringList { "wed" });
        testing_kit::click(chips.chips()[4]);
        QCOMPARE(actions, 1);

        params.enabled = false;
        chips.setParams(params);
        QCOMPARE(chips.opacity(), 0.5);
        testing_kit::click(chips.chips()[3]);
        testing_kit::click(chips.chips()[4]);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(actions, 1);

        ElegantChoiceChips<QString> row({ .options = choiceTestOptions(7), .enabled = false });
        row.collapsedRow()->activate();
        QVERIFY(!row.isExpanded());
        ElegantChoiceChips<QString> search({ .options = choiceTestOptions(3), .values = QSet<QString> {},
                                             .searchable = true, .enabled = false });
        QVERIFY(!search.searchField()->params().enabled);
    }

    void chipWidthAndOverflow()
    {
        ElegantChoiceLook plain { .label = QStringLiteral("Weekly") };
        ElegantChoiceLook marked { .label = QStringLiteral("Weekly"), .icon = QChar(0xE10F) };
        const qreal base = ElegantChoiceChipGeometry::width(plain, nullptr, false);
        QCOMPARE(ElegantChoiceChipGeometry::width(marked, nullptr, false) - base, 24.0);
        QCOMPARE(base - ElegantChoiceChipGeometry::width(plain, nullptr, true) >= 8.0, true);

        // Selecting a chip does not change its width.
        ElegantChoiceChips<QString> chips({ .options = choiceTestOptions(2), .value = QStringLiteral("mon"),
                                            .onChanged = [](const QString&) { } });
        QCOMPARE(chips.chips()[0]->naturalWidth(), ElegantChoiceChip({ .look = { .label = "Mon" } }).naturalWidth());

        const QString longLabel = QStringLiteral("A very long option label that cannot fit in the narrow control");
        ElegantChoiceChips<QString> narrow({ .options = { { .value = "x", .label = longLabel, .detail = QStringLiteral("detail") } } });
        QVERIFY(testing_kit::showAt(&narrow, QSize(200, 80)));
        ElegantChoiceChip* chip = narrow.chips()[0];
        QVERIFY(chip->isOverflowing());
        QVERIFY(chip->width() <= 200);
        QVERIFY(chip->shownText().endsWith(QChar(0x2026)));
        QTest::mouseMove(chip, QPoint(20, 10));
        QTRY_COMPARE(chip->delayedTooltip()->shownText(), longLabel + QStringLiteral(" · detail"));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(chip);
        QCOMPARE(node->text(QAccessible::Name), longLabel + QStringLiteral(" · detail"));
        QCOMPARE(node->role(), QAccessible::Button);
    }
};

QUENBY_TEST(ChoiceChipsTest)
#include "choice_chips_test.moc"
