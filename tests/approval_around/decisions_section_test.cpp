#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "routed_app_window.h"
#include "seed_approval_around.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "toolkit/widgets/router_view.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/approval_card_stand_in.h"
#include "widgets/pending_action/decision_expansion_scope.h"
#include "widgets/pending_action/decisions_section.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

// A record page's decisions section (the cards, their "Open" action and the return from it) and the
// expansion scope that keeps one decision row of a list unfolded.
class DecisionsSectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    static DecisionRef ref(const QString& id, const QString& route = {})
    {
        DecisionRef ref;
        ref.pendingActionId = id;
        ref.label = QStringLiteral("Decision ") + id;
        ref.route = route;
        return ref;
    }

    static QAbstractButton* openOf(QWidget* card)
    {
        return card ? card->findChild<QAbstractButton*>(QStringLiteral("decisionsSectionOpen")) : nullptr;
    }

    // Whether the plain card that stands in for the approval card has been made (after its row was read).
    static bool standInMade(const DecisionsSection& section, const QString& id)
    {
        QWidget* card = section.cardFor(id);
        return card && card->findChild<ApprovalCardStandIn*>();
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        seedApprovalAround(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        ApprovalCardHook::factory() = nullptr;
        UrlLauncher::setHandler(nullptr);
        fx_.reset();
    }

    void refsWithoutAnIdTakeNoSpace()
    {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* section = new DecisionsSection({ .refs = { ref(QString()), ref(QString()) } });
        column->addWidget(section);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&host, QSize(600, 400)));
        QVERIFY(!section->isVisible());
        QVERIFY(!section->findChild<QLabel*>(QStringLiteral("decisionsSectionTitle")));

        section->setRefs({ ref(QString()), ref(QStringLiteral("pa-around-decision-1")), ref(QStringLiteral("pa-around-decision-1")) });
        QVERIFY(section->isVisible());
        QCOMPARE(section->shown().size(), 1);
        QCOMPARE(section->findChild<QLabel*>(QStringLiteral("decisionsSectionTitle"))->text(), QStringLiteral("Ready for your approval"));
        QVERIFY(section->findChild<QWidget*>(QStringLiteral("page-card-pa-around-decision-1")));
    }

    void cardsComeFromTheRegisteredFactoryAndSurviveARebuild()
    {
        QList<ApprovalCardInputs> made;
        ApprovalCardHook::factory() = [&made](const ApprovalCardInputs& in) -> QWidget* {
            made.append(in);
            auto* card = new QWidget;
            auto* column = new QVBoxLayout(card);
            for (QWidget* extra : in.extraActions(false))
                column->addWidget(extra);
            return card;
        };
        int changed = 0;
        DecisionsSection section({ .refs = { ref("pa-1"), ref("pa-2", "/decisions") }, .onChanged = [&changed] { ++changed; } });
        QVERIFY(testing_kit::showAt(&section, QSize(600, 500)));
        QCOMPARE(made.size(), 2);
        QCOMPARE(made.at(0).key, QStringLiteral("page-card-pa-1"));
        QVERIFY(made.at(0).chatPresentation && made.at(0).askReasonBeforeDecline && made.at(0).offerOpenConversation);
        QVERIFY(made.at(0).keepFlat && made.at(0).showSource);
        QVERIFY(!made.at(0).onOwnPage);
        QCOMPARE(made.at(0).sideInset, 12);
        QVERIFY2(made.at(1).extraActions(true).isEmpty(), "no Open while the card body is editable");

        made.at(0).settled();
        QCOMPARE(changed, 1);

        QPointer<QWidget> second = section.cardFor("pa-2");
        section.setRefs({ ref("pa-2", "/decisions"), ref("pa-3") });
        QCOMPARE(made.size(), 3);
        QCOMPARE(section.cardFor("pa-2"), second.data());
        QVERIFY(second);
        QVERIFY(!section.cardFor("pa-1"));
        QTRY_VERIFY(second->isVisible());
    }

    void standInShowsTheRowItRead()
    {
        DecisionsSection section({ .refs = seed_approval_around::decisionRefs() });
        QVERIFY(testing_kit::showAt(&section, QSize(600, 500)));
        QTRY_VERIFY(standInMade(section, "pa-around-decision-2"));
        auto* stand = section.cardFor("pa-around-decision-2")->findChild<ApprovalCardStandIn*>();
        QCOMPARE(stand->cardState().row().value("id").toString(), QStringLiteral("pa-around-decision-2"));
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions/pa-around-decision-1"));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void openIsOfferedOnlyForFollowableRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no route") << "" << false;
        QTest::newRow("an in-app page") << "/pending-action/pa-1" << true;
        QTest::newRow("the decisions list") << "/decisions?scope=all" << true;
        QTest::newRow("an https page") << "https://billing.example.com/q/1" << true;
        QTest::newRow("plain http") << "http://billing.example.com/q/1" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("another host, scheme-relative") << "//evil.example/x" << false;
        QTest::newRow("climbing out of a known prefix") << "/decisions/../settings/delete" << false;
        QTest::newRow("an unknown in-app prefix") << "/settings/account" << false;
    }
    void openIsOfferedOnlyForFollowableRoutes()
    {
        QFETCH(QString, route);
        QFETCH(bool, offered);
        DecisionsSection section({ .refs = { ref("pa-around-decision-1", route) } });
        QVERIFY(testing_kit::showAt(&section, QSize(600, 400)));
        QTRY_VERIFY(standInMade(section, "pa-around-decision-1"));
        QCOMPARE(openOf(section.cardFor("pa-around-decision-1")) != nullptr, offered);
    }

    void outsideAddressOpensInTheBrowser()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        int changed = 0;
        DecisionsSection section({ .refs = { ref("pa-around-decision-1", "https://billing.example.com/q/1") }, .onChanged = [&changed] { ++changed; } });
        QVERIFY(testing_kit::showAt(&section, QSize(600, 400)));
        QTRY_VERIFY(standInMade(section, "pa-around-decision-1"));
        QAbstractButton* open = openOf(section.cardFor("pa-around-decision-1"));
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl> { QUrl("https://billing.example.com/q/1") });
        QCOMPARE(changed, 0);
    }

    void comingBackCallsOnChangedOnceUnlessTheSectionWent()
    {
        int changed = 0;
        QPointer<DecisionsSection> section;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/record");
        config.routes = locationPages({ QStringLiteral("/decisions") });
        config.routes.push_back(Route::page(QStringLiteral("/record"), [&](const RouteState&) -> QWidget* {
            auto* page = new QWidget;
            section = new DecisionsSection({ .refs = { ref("pa-around-decision-1", "/decisions") }, .onChanged = [&changed] { ++changed; } });
            (new QVBoxLayout(page))->addWidget(section);
            return page;
        }));
        QWidget window;
        Router* router = showRoutes(window, config, QSize(700, 500));
        QTRY_VERIFY(section && standInMade(*section, "pa-around-decision-1"));

        for (const bool removeFirst : { false, true }) {
            changed = 0;
            QAbstractButton* open = openOf(section->cardFor("pa-around-decision-1"));
            QVERIFY(open);
            QTest::mouseClick(open, Qt::LeftButton);
            QTRY_COMPARE(router->location().value(), QStringLiteral("/decisions"));
            QCOMPARE(changed, 0);
            if (removeFirst)
                delete section.data();
            QVERIFY(router->pop());
            QTRY_COMPARE(router->location().value(), QStringLiteral("/record"));
            QVERIFY(testing_kit::drainEvents());
            QCOMPARE(changed, removeFirst ? 0 : 1);
        }
    }

    void expansionScopeKeepsOneRowUnfolded()
    {
        DecisionExpansionValue value;
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        auto* rowA = new QWidget;
        auto* rowB = new QWidget;
        column->addWidget(rowA);
        column->addWidget(rowB);
        DecisionExpansionScope scope(&value, list);
        int aChanged = 0;
        DecisionRowFold a(rowA, QStringLiteral("pa-a"), [&aChanged] { ++aChanged; });
        DecisionRowFold b(rowB, QStringLiteral("pa-b"));
        QCOMPARE(DecisionExpansionScope::readOf(rowA), &value);

        a.setUnfolded(true);
        QVERIFY(a.unfolded());
        QCOMPARE(aChanged, 1);
        b.toggle();
        QVERIFY2(!a.unfolded(), "unfolding B folds A");
        QVERIFY(b.unfolded());
        QCOMPARE(aChanged, 2);
        a.setUnfolded(false);
        QVERIFY2(b.unfolded(), "folding A afterwards leaves B unfolded");
        QCOMPARE(value.value(), QStringLiteral("pa-b"));
        QCOMPARE(aChanged, 2);

        // Without a scope, rows fold on their own.
        QWidget loneA, loneB;
        DecisionRowFold c(&loneA, QStringLiteral("pa-a"));
        DecisionRowFold d(&loneB, QStringLiteral("pa-b"));
        QVERIFY(!DecisionExpansionScope::maybeOf(&loneA));
        c.setUnfolded(true);
        d.setUnfolded(true);
        QVERIFY(c.unfolded() && d.unfolded());

        // A list built anew with a new value starts with nothing unfolded.
        DecisionExpansionValue fresh;
        auto* rowC = new QWidget;
        DecisionExpansionScope again(&fresh, rowC);
        QVERIFY(!DecisionRowFold(rowC, QStringLiteral("pa-b")).unfolded());
    }
};

QUENBY_TEST(DecisionsSectionTest)
#include "decisions_section_test.moc"
