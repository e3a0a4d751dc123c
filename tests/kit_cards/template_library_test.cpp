#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "shell/setup_list_page.h"
#include "shell/template_library_scaffold.h"
#include "theme/ui/responsive/centered_views.h"
#include "toolkit/preferences.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct LibraryGoal {
    QString id;
    QString title;
    QString description;
    QString category;
};

QList<LibraryGoal> libraryGoals()
{
    return {
        { QStringLiteral("g1"), QStringLiteral("Grow repeat orders"), QStringLiteral("Bring last month's buyers back."), QStringLiteral("sales_ops") },
        { QStringLiteral("g2"), QStringLiteral("Answer every review"), QStringLiteral("Reply within a day."), QString() },
        { QStringLiteral("g3"), QStringLiteral("Lower refund rate"), QStringLiteral("Fewer returns, happier customers."), QStringLiteral("customer-care") },
        { QStringLiteral("g4"), QStringLiteral("Weekly cash check"), QString(), QStringLiteral("sales_ops") },
    };
}

// The page that owns the library: its entries, loading flag and error, and what its builders did.
struct LibraryOwner {
    QList<LibraryGoal> goals = libraryGoals();
    bool loading = false;
    std::optional<QString> error;
    bool pickable = true;
    QStringList picked;
    QStringList used;
    int refreshes = 0;

    TemplateLibraryScaffoldParams<LibraryGoal> params()
    {
        TemplateLibraryScaffoldParams<LibraryGoal> p;
        p.title = QStringLiteral("Goal library");
        p.description = QStringLiteral("Goals I can work towards for you.");
        p.pageId = QStringLiteral("goals.library");
        p.shortDescription = QStringLiteral("Ready-made goals.");
        p.searchHint = QStringLiteral("Search goals");
        p.icon = QChar(0xE180);
        p.entries = goals;
        p.loading = loading;
        p.error = error;
        p.onRefresh = [this]() -> QCoro::Task<> {
            ++refreshes;
            co_return;
        };
        p.titleOf = [](const LibraryGoal& g) { return g.title; };
        p.descriptionOf = [](const LibraryGoal& g) { return g.description; };
        p.categoryOf = [](const LibraryGoal& g) { return g.category; };
        p.metaBuilder = [](QWidget*, const LibraryGoal& g) -> QWidget* { return new QLabel(QStringLiteral("Used by 3 · ") + g.id); };
        p.trailingBuilder = [this](QWidget*, const LibraryGoal& g) -> QWidget* {
            auto* use = new QPushButton(QStringLiteral("Use this goal"));
            use->setObjectName(QStringLiteral("use_") + g.id);
            QObject::connect(use, &QPushButton::clicked, [this, id = g.id] { used.append(id); });
            return use;
        };
        if (pickable)
            p.onPick = [this](const LibraryGoal& g) { picked.append(g.id); };
        return p;
    }
};

QStringList libraryTitles(TemplateLibraryView& view)
{
    QStringList titles;
    for (int index : view.shownIndices())
        titles.append(view.viewParams().entries[index].title);
    return titles;
}

QStringList libraryOptionLabels(const ListControlsDropdown& dropdown)
{
    QStringList labels;
    for (const auto& item : dropdown.options)
        labels.append(item.label);
    return labels;
}

} // namespace

class TemplateLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        Preferences::instance().useFile(dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++run_)));
    }
    void cleanupTestCase() { Preferences::instance().useFile(QString()); }

    void categoryLabels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << QString() << QStringLiteral("Other");
        QTest::newRow("underscore") << QStringLiteral("sales_ops") << QStringLiteral("Sales Ops");
        QTest::newRow("dash") << QStringLiteral("customer-care") << QStringLiteral("Customer Care");
        QTest::newRow("case and doubled") << QStringLiteral("_HR--tEAM_") << QStringLiteral("Hr Team");
        QTest::newRow("one word") << QStringLiteral("growth") << QStringLiteral("Growth");
    }
    void categoryLabels()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(TemplateLibraryView::categoryLabel(key), label);
    }

    // Keys b, empty, a, b give "All categories", B, A, "Other"; "All categories" carries no value.
    void categoryOptions()
    {
        QCOMPARE(TemplateLibraryView::categoryOrder({ QStringLiteral("b"), QString(), QStringLiteral("a"), QStringLiteral("b") }),
                 QStringList({ QStringLiteral("b"), QStringLiteral("a"), QString() }));
        LibraryOwner owner;
        owner.goals = { { QStringLiteral("1"), QStringLiteral("x"), {}, QStringLiteral("b") },
                        { QStringLiteral("2"), QStringLiteral("y"), {}, QString() },
                        { QStringLiteral("3"), QStringLiteral("z"), {}, QStringLiteral("a") },
                        { QStringLiteral("4"), QStringLiteral("w"), {}, QStringLiteral("b") } };
        TemplateLibraryScaffold<LibraryGoal> view(owner.params());
        const ListControlsDropdown filter = view.categoryFilter();
        QCOMPARE(libraryOptionLabels(filter),
                 QStringList({ QStringLiteral("All categories"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("Other") }));
        QVERIFY(!filter.options[0].value.isValid());
        QVERIFY(filter.options[0].selected);
        QCOMPARE(filter.options[3].value, QVariant(QString()));
        QCOMPARE(filter.label, QStringLiteral("All categories"));

        // Choosing "Other" filters to the empty key (not to everything).
        QVERIFY(filter.select(QVariant(QString())));
        QCOMPARE(view.chosenCategory(), std::optional<QString>(QString()));
        QCOMPARE(view.shownIndices(), QList<int>({ 1 }));
        QCOMPARE(view.categoryFilter().label, QStringLiteral("Other"));
        QVERIFY(view.categoryFilter().options[3].selected);
        QVERIFY(view.categoryFilter().select(QVariant()));
        QCOMPARE(view.chosenCategory(), std::nullopt);
        QCOMPARE(view.shownIndices().size(), 4);
    }

    // Search finds title, raw category key or description; spaces match all; search and category combine.
    void searchAndFilter()
    {
        LibraryOwner owner;
        TemplateLibraryScaffold<LibraryGoal> view(owner.params());
        view.searchController()->setValue(QStringLiteral("ops"));
        QCOMPARE(libraryTitles(view), QStringList({ QStringLiteral("Grow repeat orders"), QStringLiteral("Weekly cash check") }));
        view.searchController()->setValue(QStringLiteral("  HAPPIER "));
        QCOMPARE(libraryTitles(view), QStringList({ QStringLiteral("Lower refund rate") }));
        view.searchController()->setValue(QStringLiteral("   "));
        QCOMPARE(view.shownIndices().size(), 4);

        view.searchController()->setValue(QStringLiteral("cash"));
        view.chooseCategory(QStringLiteral("sales_ops"));
        QCOMPARE(libraryTitles(view), QStringList({ QStringLiteral("Weekly cash check") }));
        view.chooseCategory(QStringLiteral("customer-care"));
        QVERIFY(view.shownIndices().isEmpty());
    }

    // The body follows the search text; no match keeps the toolbar and shows the no-match line.
    void bodyStates()
    {
        LibraryOwner owner;
        TemplateLibraryScaffold<LibraryGoal> view(owner.params());
        QVERIFY(testing_kit::showAt(&view, QSize(1100, 900)));
        QCOMPARE(view.page()->bodyMode(), SetupListPage::BodyMode::list);
        QVERIFY(view.page()->isToolbarShown());
        QTRY_VERIFY(view.body());
        QCOMPARE(view.body()->mode(), TemplateLibraryBody::Mode::grid);
        QCOMPARE(view.body()->cards().size(), 4);
        QVERIFY(view.controls());
        QCOMPARE(view.controls()->params().breakpoint, 640.0);
        QCOMPARE(view.controls()->params().filters.size(), 1);
        QVERIFY(view.controls()->params().actions.isEmpty());

        testing_kit::typeText(view.controls()->searchField()->lineEdit(), QStringLiteral("zzz"));
        QCOMPARE(view.searchController()->value(), QStringLiteral("zzz"));
        QCOMPARE(view.body()->mode(), TemplateLibraryBody::Mode::noMatch);
        QVERIFY(view.page()->isToolbarShown());
        QVERIFY(view.body()->findChild<QWidget*>(QStringLiteral("templateLibraryNoMatch")));
        // Typing kept the same field (focus is not lost to a rebuild).
        QVERIFY(view.controls()->searchField()->lineEdit()->hasFocus());

        // A chosen category that vanishes from new entries stays chosen and shows no match.
        view.controls()->searchField()->lineEdit()->clear();
        view.chooseCategory(QStringLiteral("customer-care"));
        QCOMPARE(view.controls()->filterPills().first()->params().text, QStringLiteral("Customer Care"));
        owner.goals.removeAt(2);
        view.setParams(owner.params());
        QCOMPARE(view.chosenCategory(), std::optional<QString>(QStringLiteral("customer-care")));
        QTRY_VERIFY(view.body());
        QCOMPARE(view.body()->mode(), TemplateLibraryBody::Mode::noMatch);
        QCOMPARE(view.categoryFilterLabel(), QStringLiteral("Customer Care"));
    }

    // No entries: no toolbar and the default empty card.
    void emptyLibrary()
    {
        LibraryOwner owner;
        owner.goals.clear();
        TemplateLibraryScaffold<LibraryGoal> view(owner.params());
        QVERIFY(testing_kit::showAt(&view, QSize(1100, 700)));
        QVERIFY(!view.page()->isToolbarShown());
        QTRY_VERIFY(view.body());
        QCOMPARE(view.body()->mode(), TemplateLibraryBody::Mode::empty);
        QVERIFY(view.body()->findChild<QWidget*>(QStringLiteral("templateLibraryEmpty")));
    }

    // Two columns on a wide window ((W − 16) / 2, 16 apart), one full-width column on a narrow one.
    void gridColumns()
    {
        QCOMPARE(TemplateLibraryView::cardWidthFor(2, 816), 400);
        QCOMPARE(TemplateLibraryView::cardWidthFor(1, 400), 400);
        LibraryOwner owner;
        TemplateLibraryScaffold<LibraryGoal> wide(owner.params());
        QVERIFY(testing_kit::showAt(&wide, QSize(1100, 900)));
        QTRY_VERIFY(wide.body() && wide.body()->width() > 0);
        TemplateLibraryBody* body = wide.body();
        QCOMPARE(body->columns(), 2);
        const QList<QWidget*> cards = body->cards();
        QCOMPARE(cards[0]->width(), (body->width() - 16) / 2);
        QCOMPARE(cards[1]->x(), cards[0]->width() + 16);
        QCOMPARE(cards[1]->y(), 0);
        QCOMPARE(cards[2]->x(), 0);
        QVERIFY(cards[2]->y() >= qMax(cards[0]->height(), cards[1]->height()) + 16);

        TemplateLibraryScaffold<LibraryGoal> narrow(owner.params());
        QVERIFY(testing_kit::showAt(&narrow, QSize(500, 900)));
        QTRY_VERIFY(narrow.body() && narrow.body()->width() > 0);
        QCOMPARE(narrow.body()->columns(), 1);
        for (QWidget* card : narrow.body()->cards()) {
            QCOMPARE(card->width(), narrow.body()->width());
            QCOMPARE(card->x(), 0);
        }
    }

    // With onPick the cards open their entry; without it they ignore taps, and the trailing action works.
    void picking()
    {
        LibraryOwner owner;
        TemplateLibraryScaffold<LibraryGoal> view(owner.params());
        QVERIFY(testing_kit::showAt(&view, QSize(1100, 900)));
        QTRY_VERIFY(view.body());
        auto* card = qobject_cast<ElegantCard*>(view.body()->cards()[2]);
        QVERIFY(card && card->params().onTap);
        testing_kit::click(card, QPoint(card->width() / 2, 8));
        QCOMPARE(owner.picked, QStringList({ QStringLiteral("g3") }));

        owner.pickable = false;
        TemplateLibraryScaffold<LibraryGoal> goals(owner.params());
        QVERIFY(testing_kit::showAt(&goals, QSize(1100, 900)));
        QTRY_VERIFY(goals.body());
        auto* plain = qobject_cast<ElegantCard*>(goals.body()->cards()[0]);
        QVERIFY(plain && !plain->params().onTap);
        testing_kit::click(plain, QPoint(plain->width() / 2, 8));
        QCOMPARE(owner.picked.size(), 1);
        QVERIFY(testing_kit::clickChild(plain, QStringLiteral("use_g1")));
        QCOMPARE(owner.used, QStringList({ QStringLiteral("g1") }));
    }

    // An error shows the warning panel; "Try again" runs onRefresh. Loading shows the four skeleton rows.
    void errorAndLoading()
    {
        LibraryOwner owner;
        owner.goals.clear();
        owner.loading = true;
        TemplateLibraryScaffold<LibraryGoal> view(owner.params());
        QVERIFY(testing_kit::showAt(&view, QSize(1100, 700)));
        QCOMPARE(view.page()->bodyMode(), SetupListPage::BodyMode::skeleton);

        owner.loading = false;
        owner.error = QStringLiteral("I couldn't load the goal library.");
        view.setParams(owner.params());
        QCOMPARE(view.page()->bodyMode(), SetupListPage::BodyMode::error);
        QVERIFY(!view.page()->isToolbarShown());
        QTRY_VERIFY(view.findChild<QLabel*>(QStringLiteral("templateLibraryErrorText")));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("templateLibraryErrorText"))->text(), owner.error.value());
        QTRY_VERIFY(view.findChild<QWidget*>(QStringLiteral("templateLibraryRetry"))->isVisible());
        QVERIFY(testing_kit::clickChild(&view, QStringLiteral("templateLibraryRetry")));
        QTRY_COMPARE(owner.refreshes, 1);
    }

private:
    QTemporaryDir dir_;
    int run_ = 0;
};

QUENBY_TEST(TemplateLibraryTest)
#include "template_library_test.moc"
