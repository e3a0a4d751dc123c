#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_activity_page.h"
#include "pages/decisions/decision_scope_page.h"
#include "widgets/decisions/decision_edit_state.h"
#include "widgets/decisions/decision_rule_deck.h"
#include "widgets/decisions/decision_scope_form.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class MoreGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

const char* const kMoreGalleryRuns = R"([
  {"id":"x1","type":"DRAFT","pendingActionId":"abc","summary":"Reply to Ana about the spring prices","status":"Waiting on you","source":"Email",
   "doneBy":"orlo","createdAt":"2025-03-03T08:37:00Z","moment":{"at":"2025-03-07T09:00:00Z","phrase":"due Friday"}},
  {"id":"x2","type":"RUN","outcome":"asking","summary":"Asked about Ana","target":{"verb":"open","target":{"kind":"route","route":"/pending-action/abc"}}},
  {"id":"x3","type":"RUN","outcome":"failed","summary":"Posted the weekly update","doneBy":"orlo","createdAt":"2025-03-02T18:35:00Z"},
  {"id":"x4","type":"DRAFT","summary":"Quote for the Bennett kitchen refit, with the two options he asked for and the earliest dates we could start","status":"Approved by you","doneBy":"operator","createdAt":"2025-03-01T11:00:00Z"},
  {"id":"x5","type":"RUN","outcome":"done","createdAt":"2025-02-28T07:00:00Z","target":{"verb":"open","target":{"kind":"route","route":"/calendar"}}},
  {"id":"x6","type":"CONVERSATION","conversationId":"c1","summary":"Talked through the late invoice","platform":"WhatsApp","createdAt":"2025-02-27T16:20:00Z"}])";

const char* const kMoreGalleryPlaces = R"({"nodes":[
  {"path":"messaging","depth":1,"area":"messaging","areaLabel":"Messages"},
  {"path":"messaging.email","parentPath":"messaging","depth":2,"area":"messaging","areaLabel":"Messages","label":"Email","plainLabel":"Email"},
  {"path":"messaging.email.inbox","parentPath":"messaging.email","depth":3,"area":"messaging","areaLabel":"Messages","label":"Inbox",
   "plainLabel":"Inbox","connected":true,"streams":[{"id":"s1"},{"id":"s2"}]},
  {"path":"messaging.email.sales","parentPath":"messaging.email","depth":3,"area":"messaging","areaLabel":"Messages","label":"Sales","plainLabel":"Sales"},
  {"path":"reputation","depth":1,"area":"reputation","areaLabel":"Reviews"},
  {"path":"reputation.google","parentPath":"reputation","depth":2,"area":"reputation","areaLabel":"Reviews","label":"Google reviews","plainLabel":"Google reviews"}],
  "current":{"everywhere":false,"nodes":[{"path":"messaging.email.inbox","plainLabel":"Inbox"}]}})";

} // namespace

// The decision activity page: its runs with a draft hiding its asking run, "Show older", and its failed read.
class DecisionMoreGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void DecisionMoreGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, QWidget* part, int width = 1000, int height = 1100) {
        MoreGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(part);
        QVERIFY(testing_kit::showAt(&ground, QSize(width, height)));
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    {
        ApiSessionFixture fx;
        const QJsonArray runs = QJsonDocument::fromJson(QByteArray(kMoreGalleryRuns)).array();
        fx.service.route("GET", "/decisions/:id/executions", [runs](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "items", runs }, { "total", 40 } });
        });
        auto* page = new DecisionActivityPage(QStringLiteral("d1"));
        QVERIFY(QTest::qWaitFor([page] { return !page->isLoading(); }, 5000));
        shoot(QStringLiteral("decision_activity_page"), page);
    }
    {
        ApiSessionFixture fx;
        fx.service.route("GET", "/decisions/:id/executions", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("Broken"));
        });
        auto* page = new DecisionActivityPage(QStringLiteral("d1"));
        QVERIFY(QTest::qWaitFor([page] { return !page->isLoading(); }, 5000));
        shoot(QStringLiteral("decision_activity_failed"), page, 1000, 700);
    }
    {
        ApiSessionFixture fx;
        fx.service.route("GET", "/decisions/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", "d1" }, { "condition", "A lead asks for our prices by e-mail" },
                                         { "boundTo", QJsonArray { "node:messaging.email.inbox", "stream:s1", "subject:abc", "old-channel" } } });
        });
        const QJsonObject places = QJsonDocument::fromJson(QByteArray(kMoreGalleryPlaces)).object();
        fx.service.route("GET", "/decisions/scope-options", [places](const StandInRequest&, StandInReply& reply) { reply.sendData(places); });
        auto* page = new DecisionScopePage(QStringLiteral("d1"));
        QVERIFY(QTest::qWaitFor([page] { return !page->isLoading() && page->form() && !page->form()->isLoading(); }, 5000));
        shoot(QStringLiteral("decision_scope_page"), page, 1000, 1000);
    }
    {
        const auto rule = [](const char* json) {
            return Decision::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
        };
        DecisionEditState active(QStringLiteral("d1"));
        active.setDecision(rule(R"({"id":"d1","condition":"A lead asks for prices","status":"ACTIVE","relevanceScore":8,"triggerCount":42,
            "lastTriggeredAt":"2025-03-01T10:00:00Z","boundToLabels":["Inbox","Calendar","Shop"],
            "actions":[{"id":"a1","prose":"Reply","pairs":[{"verb":"notify","thing":"operator","input":{"when":"now"}}]},{"id":"a2","prose":"Log it"}]})"));
        DecisionEditState paused(QStringLiteral("d2"));
        paused.setDecision(rule(R"({"id":"d2","condition":"Spam arrives","status":"PAUSED","filtersOut":true,"triggerCount":1,
            "actions":[{"id":"a1","prose":"Ignore it"}]})"));
        DecisionEditState loading(QStringLiteral("d3"));
        auto* column = new QWidget;
        auto* decks = new QVBoxLayout(column);
        decks->setContentsMargins(24, 24, 24, 24);
        decks->setSpacing(24);
        decks->addWidget(new DecisionRuleDeck(&active, true));
        decks->addWidget(new DecisionRuleDeck(&paused, false));
        decks->addWidget(new DecisionRuleDeck(&loading, true));
        decks->addStretch(1);
        shoot(QStringLiteral("decision_rule_deck"), column, 1000, 700);
    }
}

QUENBY_TEST(DecisionMoreGalleryTest)

#include "decision_more_gallery.moc"
