#include "seed_scope.h"
#include "shell_scope_support.h"
#include "test_registry.h"
#include "toolkit/error_hooks.h"
#include "toolkit/preferences.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kScopeTestOwnKey = QStringLiteral("scope.currentSubjectId");
const QString kScopeTestOwnLabel = QStringLiteral("scope.currentSubjectId.label");

std::optional<QString> scopeTestPref(const QString& key)
{
    return Preferences::instance().string(key);
}

// Runs a task that may throw; gives the error's text, or nothing when it succeeded.
QCoro::Task<std::optional<QString>> scopeTestFailureOf(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<> scopeTestAdd(ScopeContextViewModel* model, NewSubject subject)
{
    co_await model->addOperates(std::move(subject));
}

} // namespace

// The scope context against the stand-in back end, with a dashboard orchestrator that records its pushes.
class ScopeContextTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        standIn_ = std::make_unique<ShellScopeStandIn>();
        standIn_->orchestrator.readsSoFar = [this] { return int(standIn_->optionReads()); };
        model_ = std::make_unique<ScopeContextViewModel>();
    }
    void cleanup()
    {
        model_.reset();
        standIn_.reset();
    }

    // A stored bare id comes back as a token (written back in that form) and is pushed before the picks
    // are read; the load then fills the bands and saves the label the server now gives the pick.
    void restoreUpgradesPushesFirstThenLoads()
    {
        Preferences::instance().setString(kScopeTestOwnKey, QStringLiteral("b1"));
        Preferences::instance().setString(kScopeTestOwnLabel, QStringLiteral("Harbour Rd (old)"));
        QList<bool> picksSeen;
        connect(model_.get(), &ChangeNotifier::changed, this, [&] {
            picksSeen.append(model_->hasPicks());
            if (picksSeen.size() == 1) {
                QCOMPARE(model_->bands().size(), 0);
                QCOMPARE(model_->currentPick()->label, QStringLiteral("Harbour Rd (old)"));
                QVERIFY(model_->currentPick()->kind.isEmpty());
            }
        });
        QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Restored from storage (scope.currentSubjectId): subject:b1");
        standIn_->fx.run(model_->restoreFromStorage());

        QCOMPARE(scopeTestPref(kScopeTestOwnKey), std::optional<QString>(QStringLiteral("subject:b1")));
        QCOMPARE(standIn_->orchestrator.pushes, QStringList {QStringLiteral("subject:b1")});
        QCOMPARE(standIn_->orchestrator.readsAtPush, QList<int> {0}); // pushed before the picks were asked for
        QCOMPARE(standIn_->optionReads(), qsizetype(1));
        QCOMPARE(picksSeen, (QList<bool> {true, true}));
        QVERIFY(!model_->isRestoring());
        QCOMPARE(model_->bands().size(), 2);
        QCOMPARE(model_->untaggedCount(), 2);
        QCOMPARE(model_->operatesSubjects().size(), 3);
        QCOMPARE(model_->currentLabel(), std::optional<QString>(QStringLiteral("Harbour Road")));
        QCOMPARE(scopeTestPref(kScopeTestOwnLabel), std::optional<QString>(QStringLiteral("Harbour Road")));
        QCOMPARE(model_->currentSubjectId(), std::optional<QString>(QStringLiteral("b1")));
        QCOMPARE(model_->currentSubject()->name, QStringLiteral("Harbour Road"));
        QCOMPARE(model_->currentPick()->kind, QStringLiteral("location"));
        // The nested pick knows the unit it lies inside.
        QCOMPARE(model_->bands().first().items.at(1).insideLabel, std::optional<QString>(QStringLiteral("Harbour Road")));
    }

    // What the pick options answer decides whether a restored pick survives the load.
    void loadKeepsOrDropsTheRestoredPick_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("notifications");
        QTest::newRow("still offered") << 200 << seed_scope::pickOptions() << true << 2 << 2;
        QTest::newRow("no longer offered")
                << 200 << shellScopeOptions({shellScopeBand("location", "Sites", {shellScopePick("subject:s1", "Riverside")})})
                << false << 1 << 2;
        QTest::newRow("team refuses access") << 403 << QJsonObject {{"code", "access_refused"}} << false << 0 << 2;
        QTest::newRow("read failed: bands and pick kept") << 500 << QJsonObject {{"message", "down"}} << true << 0 << 2;
    }
    void loadKeepsOrDropsTheRestoredPick()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, kept);
        QFETCH(int, bands);
        QFETCH(int, notifications);
        standIn_->answerOptions(body, status);
        Preferences::instance().setString(kScopeTestOwnKey, QStringLiteral("subject:b1"));
        Preferences::instance().setString(kScopeTestOwnLabel, QStringLiteral("Harbour Road"));
        if (!kept)
            QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Cleared stale pick subject:b1");
        if (status == 500)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[ScopeService\\] fetchPickOptions failed: HTTP 500")));
        QSignalSpy notified(model_.get(), &ChangeNotifier::changed);
        standIn_->fx.run(model_->restoreFromStorage());

        QCOMPARE(notified.size(), notifications);
        QCOMPARE(model_->bands().size(), bands);
        QCOMPARE(model_->currentToken().has_value(), kept);
        QCOMPARE(Preferences::instance().contains(kScopeTestOwnKey), kept);
        QCOMPARE(Preferences::instance().contains(kScopeTestOwnLabel), kept);
        const QStringList pushes = kept ? QStringList {"subject:b1"} : QStringList {"subject:b1", "none"};
        QCOMPARE(standIn_->orchestrator.pushes, pushes);
        QCOMPARE(standIn_->fx.sink.notices.size(), 0); // background reads raise no toast
    }

    // Choosing: a known pick stores token and label; an unknown one the token only (the label of an
    // earlier pick goes); the empty text clears. Each choice is pushed.
    void choosingAPickStoresAndPushesIt()
    {
        standIn_->fx.run(model_->loadAvailable());
        QSignalSpy notified(model_.get(), &ChangeNotifier::changed);

        QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Set current pick: channel:web");
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("channel:web")));
        QCOMPARE(model_->currentLabel(), std::optional<QString>(QStringLiteral("Online shop")));
        QCOMPARE(scopeTestPref(kScopeTestOwnKey), std::optional<QString>(QStringLiteral("channel:web")));
        QCOMPARE(scopeTestPref(kScopeTestOwnLabel), std::optional<QString>(QStringLiteral("Online shop")));
        QCOMPARE(model_->currentSubjectId(), std::nullopt);
        QVERIFY(standIn_->orchestrator.scopeRefusalHandler());

        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:zz")));
        QCOMPARE(model_->currentLabel(), std::optional<QString>(QString()));
        QCOMPARE(model_->currentPick()->label, QString());
        QCOMPARE(scopeTestPref(kScopeTestOwnKey), std::optional<QString>(QStringLiteral("subject:zz")));
        QVERIFY(!Preferences::instance().contains(kScopeTestOwnLabel));
        QCOMPARE(model_->currentSubjectId(), std::optional<QString>(QStringLiteral("zz")));
        QCOMPARE(model_->currentSubject(), std::nullopt);

        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:")));
        QCOMPARE(model_->currentSubjectId(), std::nullopt);

        QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Cleared current pick");
        standIn_->fx.run(model_->setCurrentToken(QString()));
        QCOMPARE(model_->currentToken(), std::nullopt);
        QCOMPARE(model_->currentLabel(), std::nullopt);
        QVERIFY(!Preferences::instance().contains(kScopeTestOwnKey));
        QVERIFY(!Preferences::instance().contains(kScopeTestOwnLabel));
        QCOMPARE(notified.size(), 4);
        QCOMPARE(standIn_->orchestrator.pushes, (QStringList {"channel:web", "subject:zz", "subject:", "none"}));
        QVERIFY(model_->hasPicks()); // the bands are loaded
    }

    // A team change empties the model at once and restores the pick saved for the leader's workspace;
    // the own workspace keeps its own.
    void teamChangeRestoresTheWorkspacePick()
    {
        TeamContextViewModel team;
        team.onActiveTeamChanged = [this] { ErrorHooks::guardDetached(model_->onActiveTeamChanged()); };
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:b1")));
        standIn_->fx.run(model_->loadAvailable());
        Preferences::instance().setString(QStringLiteral("scope.L1.currentSubjectId"), QStringLiteral("channel:web"));
        standIn_->fx.service.route("GET", QStringLiteral("/dashboard/scopes"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(60, [](StandInReply& later) { later.sendJson(seed_scope::pickOptions()); });
        });
        standIn_->orchestrator.pushes.clear();

        QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Restored from storage (scope.L1.currentSubjectId): channel:web");
        standIn_->fx.run(team.setCurrentTeam(QStringLiteral("L1"), shellScopeMembership(QStringLiteral("L1"), QStringLiteral("Lee"))));
        QCOMPARE(model_->generation(), 1);
        QVERIFY(model_->bands().isEmpty());
        QVERIFY(model_->operatesSubjects().isEmpty());
        QCOMPARE(model_->untaggedCount(), 0);
        QCOMPARE(model_->currentToken(), std::optional<QString>(QStringLiteral("channel:web")));
        QVERIFY(model_->isRestoring());
        QCOMPARE(standIn_->orchestrator.pushes, (QStringList {"none", "channel:web"}));

        QTRY_COMPARE(model_->bands().size(), 2);
        QVERIFY(!model_->isRestoring());
        QCOMPARE(scopeTestPref(QStringLiteral("scope.L1.currentSubjectId.label")), std::optional<QString>(QStringLiteral("Online shop")));
        QCOMPARE(scopeTestPref(kScopeTestOwnKey), std::optional<QString>(QStringLiteral("subject:b1")));
        // A choice made now belongs to the leader's workspace.
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:s1")));
        QCOMPARE(scopeTestPref(QStringLiteral("scope.L1.currentSubjectId")), std::optional<QString>(QStringLiteral("subject:s1")));
        QCOMPARE(scopeTestPref(kScopeTestOwnKey), std::optional<QString>(QStringLiteral("subject:b1")));
    }

    // Answers of the workspace left behind arrive after the new workspace's and are dropped.
    void lateAnswersOfTheOldWorkspaceAreDropped()
    {
        int reads = 0;
        standIn_->fx.service.route("GET", QStringLiteral("/dashboard/scopes"), [&reads](const StandInRequest&, StandInReply& reply) {
            if (++reads == 1) {
                reply.sendLater(150, [](StandInReply& later) {
                    later.sendJson(shellScopeOptions({shellScopeBand("location", "Old", {shellScopePick("subject:old", "Old")})}));
                });
                return;
            }
            reply.sendJson(shellScopeOptions({shellScopeBand("location", "New", {shellScopePick("subject:new", "New")})}));
        });
        QCoro::Task<> first = model_->restoreFromStorage();
        QVERIFY(model_->isRestoring());
        standIn_->fx.run(model_->onActiveTeamChanged());
        QCOMPARE(model_->bands().first().label, QStringLiteral("New"));
        standIn_->fx.run(std::move(first)); // ends once the old answer arrived
        QCOMPARE(reads, 2);
        QCOMPARE(model_->bands().first().label, QStringLiteral("New"));
        QVERIFY(!model_->isRestoring());
    }

    // A restore while another runs returns at once.
    void restoresDoNotStack()
    {
        ErrorHooks::guardDetached(model_->restoreFromStorage());
        standIn_->fx.run(model_->restoreFromStorage());
        QTRY_VERIFY(!model_->isRestoring());
        QCOMPARE(standIn_->optionReads(), qsizetype(1));
    }

    // The dashboard refused the pick: it is dropped and the picks are read again.
    void refusedPickIsDroppedAndPicksReloaded()
    {
        standIn_->fx.run(model_->loadAvailable());
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:s1")));
        QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Cleared stale pick subject:s1");
        standIn_->orchestrator.refuseCurrent();
        QCOMPARE(model_->currentToken(), std::nullopt);
        QVERIFY(!Preferences::instance().contains(kScopeTestOwnKey));
        QCOMPARE(standIn_->orchestrator.pushes.last(), QStringLiteral("none"));
        QTRY_COMPARE(standIn_->optionReads(), qsizetype(2));
    }

    // Edits call the service, then reload; a nested unit has the dashboard fetch again under the pick; a
    // failure is passed on without a reload.
    void editsReloadThePicks()
    {
        standIn_->fx.service.routeData("POST", QStringLiteral("/user/operates-subjects"),
                                       QJsonObject {{"id", "n1"}, {"name", "Quay"}, {"category", "ORGANIZATION"}});
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:b1")));

        const Subject created = standIn_->fx.run(model_->addOperates({.name = QStringLiteral("Quay")}));
        QCOMPARE(created.id, QStringLiteral("n1"));
        QCOMPARE(standIn_->optionReads(), qsizetype(1));
        QCOMPARE(standIn_->orchestrator.refetches, 0);

        standIn_->fx.run(model_->addOperates({.name = QStringLiteral("Quay"), .insideId = QStringLiteral("b1")}));
        QCOMPARE(standIn_->optionReads(), qsizetype(2));
        QCOMPARE(standIn_->orchestrator.refetches, 1);
        QCOMPARE(standIn_->fx.service.lastRequest("POST", QStringLiteral("/user/operates-subjects"))->body,
                 QByteArray(R"({"name":"Quay","insideId":"b1"})"));

        standIn_->fx.service.routeData("PATCH", QStringLiteral("/user/operates-subjects/:id"), QJsonObject {{"id", "b1"}, {"name", "B"}});
        standIn_->fx.run(model_->setFinished(QStringLiteral("b1"), std::nullopt));
        QCOMPARE(standIn_->fx.service.lastRequest("PATCH", QStringLiteral("/user/operates-subjects/b1"))->body,
                 QByteArray(R"({"completedOn":null})"));
        QCOMPARE(standIn_->optionReads(), qsizetype(3));

        standIn_->fx.service.routeData("POST", QStringLiteral("/user/operates-subjects"), QJsonArray {});
        const std::optional<QString> failure =
                standIn_->fx.run(scopeTestFailureOf(scopeTestAdd(model_.get(), {.name = QStringLiteral("X")})));
        QCOMPARE(failure, std::optional<QString>(QStringLiteral("ScopeService.addOperates: malformed response")));
        QCOMPARE(standIn_->optionReads(), qsizetype(3));
    }

    // Removing the unit of the current pick: the reload no longer offers it, so the pick is dropped.
    void removingTheCurrentUnitDropsThePick()
    {
        standIn_->fx.run(model_->loadAvailable());
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:s1")));
        standIn_->fx.service.routeData("DELETE", QStringLiteral("/user/operates-subjects/:id"), QJsonValue());
        standIn_->answerOptions(shellScopeOptions({shellScopeBand("location", "Branches", {shellScopePick("subject:b1", "Harbour Road")})}));
        QTest::ignoreMessage(QtDebugMsg, "[ScopeContext] Cleared stale pick subject:s1");
        standIn_->fx.run(model_->removeOperates(QStringLiteral("s1")));
        QCOMPARE(model_->currentToken(), std::nullopt);
        QCOMPARE(model_->bands().size(), 1);
        QVERIFY(standIn_->fx.service.lastRequest("DELETE", QStringLiteral("/user/operates-subjects/s1")));
    }

    // Without a registered orchestrator a pick change still works.
    void noOrchestratorNeverFailsAPick()
    {
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        standIn_->fx.run(model_->setCurrentToken(QStringLiteral("subject:b1")));
        standIn_->fx.run(model_->refreshAfterCoverageChange());
        QCOMPARE(model_->currentToken(), std::optional<QString>(QStringLiteral("subject:b1")));
        QVERIFY(standIn_->orchestrator.pushes.isEmpty());
    }

private:
    std::unique_ptr<ShellScopeStandIn> standIn_;
    std::unique_ptr<ScopeContextViewModel> model_;
};

QUENBY_TEST(ScopeContextTest)

#include "scope_context_test.moc"
