#include "config/team_context_seam.h"
#include "shell_team_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "toolkit/preferences.h"
#include "utils/operator_zone.h"
#include "view_models/shell/team_context_view_model.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The team context against the real session service and the stand-in back end.
class TeamContextTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->service.routeData("GET", QStringLiteral("/teams/access/mine"),
                               QJsonObject {{QStringLiteral("wholeBusiness"), true}});
        stops_ = 0;
        TeamContextViewModel::stopDocumentUploads() = [this] { ++stops_; };
        model_ = std::make_unique<TeamContextViewModel>();
    }
    void cleanup()
    {
        model_.reset();
        TeamContextViewModel::stopDocumentUploads() = {};
        OperatorZone::instance().reset();
        fx_.reset();
    }

    // Choosing a team: saved, confirmed with the session layer, zone applied, access read, hook run; the
    // same team again does the same work except stopping uploads.
    void settingATeamSavesConfirmsAndReadsAccess()
    {
        shellTeamCacheSession(*fx_);
        int hooks = 0;
        model_->onActiveTeamChanged = [&hooks] { ++hooks; };
        QSignalSpy notified(model_.get(), &ChangeNotifier::changed);
        const SessionTeamMembership lee = shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee"), {},
                                                              QStringLiteral("admin"));
        fx_->run(model_->setCurrentTeam(QStringLiteral("L1"), lee));
        QCOMPARE(stops_, 1);
        QCOMPARE(Preferences::instance().string(QStringLiteral("lastLeaderId")), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(AuthService::instance().confirmedLeaderId(), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(hooks, 1);
        QVERIFY(model_->mayGrantAccess());
        QVERIFY(model_->hasPermission(QStringLiteral("task_view")));
        QVERIFY(!model_->hasPermission(QStringLiteral("team_view")));
        QVERIFY(!model_->wholeBusinessAccess());
        QTRY_COMPARE(model_->wholeBusinessAccess(), std::optional<bool>(true));
        QCOMPARE(notified.size(), 2); // the change, then the access answer

        // The router's guard reads the same team.
        const CurrentTeam seen = TeamContextSeam::currentTeam();
        QVERIFY(seen);
        QCOMPARE(seen->leaderId, QStringLiteral("L1"));
        QVERIFY(seen->permissions->hasPermission(QStringLiteral("calendar_view")));

        Preferences::instance().remove(QStringLiteral("lastLeaderId"));
        fx_->run(model_->setCurrentTeam(QStringLiteral("L1"), lee));
        QCOMPARE(stops_, 1);
        QCOMPARE(hooks, 2);
        QVERIFY(Preferences::instance().contains(QStringLiteral("lastLeaderId")));
        QVERIFY(!model_->wholeBusinessAccess());
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/teams/access/mine")).size(), qsizetype(2));
    }

    // An access answer that arrives after the user went back to their own workspace is dropped.
    void lateAccessAnswerIsDropped()
    {
        shellTeamCacheSession(*fx_);
        fx_->service.route("GET", QStringLiteral("/teams/access/mine"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendData(QJsonObject {{QStringLiteral("wholeBusiness"), true}}); });
        });
        fx_->run(model_->setCurrentTeam(QStringLiteral("L1"), shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee"))));
        testing_kit::AnswerWatch lateAnswer(QStringLiteral("/teams/access/mine"));
        QVERIFY(fx_->service.waitForRequest("GET", QStringLiteral("/teams/access/mine")));
        fx_->run(model_->clearAndNavigateToPersonal());
        QVERIFY(lateAnswer.wait());

        QVERIFY(!model_->wholeBusinessAccess());
        QVERIFY(!model_->currentTeam());
        QVERIFY(!TeamContextSeam::currentTeam());
    }

    // Going back to the own workspace forgets the saved choice; holding it keeps it unconfirmed.
    void personalForgetsAndHoldKeepsTheSavedChoice()
    {
        shellTeamCacheSession(*fx_);
        fx_->run(model_->setCurrentTeam(QStringLiteral("L1"), shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee"))));
        fx_->run(model_->holdSavedChoice());
        QVERIFY(!model_->currentLeaderId());
        QVERIFY(Preferences::instance().contains(QStringLiteral("lastLeaderId")));
        QVERIFY(!AuthService::instance().confirmedLeaderId());
        QCOMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Europe/London"));
        QVERIFY(!model_->hasPermission(QStringLiteral("task_view")));

        fx_->run(model_->setCurrentTeam(QStringLiteral("L1"), shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee"))));
        fx_->run(model_->clearAndNavigateToPersonal());
        QVERIFY(!Preferences::instance().contains(QStringLiteral("lastLeaderId")));
        QCOMPARE(fx_->run(model_->getLastLeaderId()), std::nullopt);
        QVERIFY(model_->mayGrantAccess()); // the own workspace of the cached session
    }

    void restoreFromStorage_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("restored");
        QTest::addColumn<bool>("savedKept");
        QTest::newRow("confirmed choice comes back") << "L2" << true << false << "L2" << true;
        QTest::newRow("unconfirmed choice stays unused") << "L2" << false << false << "" << true;
        QTest::newRow("confirmed but stale is removed") << "L9" << true << false << "" << false;
        QTest::newRow("empty membership list removes it") << "L1" << true << true << "" << false;
    }
    // A restore after a restart: only a confirmed saved choice among the session's memberships.
    void restoreFromStorage()
    {
        QFETCH(QString, saved);
        QFETCH(bool, confirmed);
        QFETCH(bool, emptyList);
        QFETCH(QString, restored);
        QFETCH(bool, savedKept);
        shellTeamCacheSession(*fx_, emptyList ? shellTeamSession(QJsonArray {}) : shellTeamSession());
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), saved);
        if (confirmed)
            AuthService::instance().markDelegationConfirmed();
        else
            AuthService::instance().holdSavedDelegation();
        int hooks = 0;
        model_->onActiveTeamChanged = [&hooks] { ++hooks; };
        QSignalSpy notified(model_.get(), &ChangeNotifier::changed);
        fx_->run(model_->restoreFromStorage());
        QCOMPARE(model_->currentLeaderId().value_or(QString()), restored);
        QCOMPARE(Preferences::instance().contains(QStringLiteral("lastLeaderId")), savedKept);
        QCOMPARE(model_->availableTeams().has_value(), !emptyList);
        QCOMPARE(notified.size(), 1);
        QCOMPARE(hooks, 0);
        QCOMPARE(stops_, 0);
        QVERIFY(!model_->isRestoring());
        if (!restored.isEmpty()) {
            QCOMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Asia/Tokyo"));
            QTRY_COMPARE(model_->wholeBusinessAccess(), std::optional<bool>(true));
            // A second restore while a team is current changes nothing and tells nobody.
            notified.clear();
            fx_->run(model_->restoreFromStorage());
            QCOMPARE(notified.size(), 0);
        }
    }

    void zoneOfTheTeam_data()
    {
        QTest::addColumn<QJsonValue>("zoneSet");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("zone");
        QTest::newRow("absent flag resets to UTC, not loaded") << QJsonValue() << false << "UTC";
        QTest::newRow("false flag applies UTC") << QJsonValue(false) << true << "UTC";
        QTest::newRow("set flag applies the zone") << QJsonValue(true) << true << "Asia/Tokyo";
    }
    void zoneOfTheTeam()
    {
        QFETCH(QJsonValue, zoneSet);
        QFETCH(bool, loaded);
        QFETCH(QString, zone);
        QJsonObject json = shellTeamMembershipJson(QStringLiteral("L1"), QStringLiteral("Lee"));
        if (zoneSet.isUndefined() || zoneSet.isNull())
            json.remove(QStringLiteral("timezoneSet"));
        else
            json.insert(QStringLiteral("timezoneSet"), zoneSet);
        OperatorZone::instance().applySession(QStringLiteral("Europe/Paris"), true);
        fx_->run(model_->setCurrentTeam(QStringLiteral("L1"), *SessionTeamMembership::fromJson(json)));
        QCOMPARE(OperatorZone::instance().isLoaded(), loaded);
        QCOMPARE(OperatorZone::instance().zoneName(), zone);
    }

    // Derived values without a cached session fall back to false and none.
    void derivedValuesWithoutSession()
    {
        QVERIFY(!model_->mayGrantAccess());
        QVERIFY(!model_->isActiveWorkspaceDemo());
        QCOMPARE(model_->activePersonaLayoutId(), std::nullopt);
        QVERIFY(!model_->hasPermission(QStringLiteral("task_view")));
        QCOMPARE(TeamContextViewModel::live(), model_.get());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<TeamContextViewModel> model_;
    int stops_ = 0;
};

QUENBY_TEST(TeamContextTest)

#include "team_context_test.moc"
