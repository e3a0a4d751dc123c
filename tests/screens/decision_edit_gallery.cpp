#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/decision.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "pages/decisions/decision_action_page.h"
#include "widgets/decisions/decision_edit_state.h"
#include "widgets/decisions/how_orlo_reads_this.h"
#include "widgets/decisions/rule_action_card.h"
#include "widgets/decisions/rule_actions_section.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

DecisionAction editGalleryAction(const char* json)
{
    return *DecisionAction::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

class EditGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgCard(this));
    }
};

const char* const kEditGallerySteps = R"({"id":"a1","prose":"Reply to new leads with our price list","pairsSource":"operator",
    "requiresApproval":false,"autoSendMinConfidence":80,"kind":"quiet",
    "pairs":[{"verb":"look-into","thing":"contact"},{"verb":"send","thing":"email"},
             {"verb":"create","thing":"lead","addedBy":"orlo-needs","for":"send:email"},
             {"verb":"notify","thing":"operator","input":{"when":"list"}}],
    "missingPrerequisites":[{"pair":"create:contact","for":"send:email"}]})";

const char* const kEditGalleryNeedsSteps = R"({"id":"a2","prose":"Do something sensible with refunds"})";

const char* const kEditGalleryReading = R"({"id":"a3","prose":"Tell me about big orders","pairsPending":true,"pairs":[]})";

const char* const kEditGalleryDecision = R"({"id":"d1","condition":"A lead asks for our prices","relevanceScore":7,
  "actions":[
  {"id":"a1","prose":"Reply with the price list and our booking link","sortOrder":0,"requiresApproval":false,
   "autoSendMinConfidence":90,"kind":"quiet","pairsSource":"operator","outcomes":{"done":12,"asking":2,"declined":1,"windowDays":30},
   "pairs":[{"verb":"send","thing":"email"},{"verb":"notify","thing":"operator","input":{"when":"list"}}]},
  {"id":"a2","prose":"Add them as a lead","sortOrder":1,"requiresApproval":true,"pairs":[{"verb":"create","thing":"lead"}]},
  {"id":"a3","prose":"Work out who should follow up","sortOrder":2}]})";

} // namespace

// The rule editing parts: "Ask me before acting" in its states and "How Orlo reads this" with steps known,
// steps needed (catalogue open) and while Orlo reads.
class DecisionEditGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void DecisionEditGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    const auto shoot = [&](const QString& name, const QList<QWidget*>& parts, int width = 640) {
        EditGalleryGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        for (QWidget* part : parts)
            column->addWidget(part);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&ground, QSize(width, 1400)));
        motion.settle();
        ground.resize(width, column->sizeHint().height());
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        testing_kit::saveShot(&ground, name + suffix);
    };

    shoot(QStringLiteral("decision_autonomy"),
          { new RuleAutonomyControls({ .asks = true }),
            new RuleAutonomyControls({ .asks = false, .bar = 75, .reachesOut = true }),
            new RuleAutonomyControls({ .asks = false }),
            new RuleAutonomyControls({ .asks = true, .needsSteps = true }),
            new RuleAutonomyControls({ .asks = true, .reasonLine = QStringLiteral("This step always asks you first."),
                                       .error = QStringLiteral("Only the owner of this decision can change that.") }) });

    auto* known = new HowOrloReadsThis({ .action = editGalleryAction(kEditGallerySteps), .canManage = true });
    shoot(QStringLiteral("decision_reads_steps"), { known });

    shoot(QStringLiteral("decision_reads_needs_steps"),
          { new HowOrloReadsThis({ .action = editGalleryAction(kEditGalleryNeedsSteps), .canManage = true }) });

    {
        DecisionEditState state(QStringLiteral("d1"));
        state.setDecision(Decision::fromJson(QJsonDocument::fromJson(QByteArray(kEditGalleryDecision)).object()));
        state.newActionOpen = true;
        auto* section = new RuleActionsSection(&state, true);
        section->card(QStringLiteral("a1"))->setExpanded(true);
        shoot(QStringLiteral("decision_actions_section"), { section }, 900);
    }

    {
        ApiSessionFixture fx;
        const QJsonObject decision = QJsonDocument::fromJson(QByteArray(kEditGalleryDecision)).object();
        fx.service.route("GET", "/decisions/:id", [decision](const StandInRequest&, StandInReply& reply) { reply.sendData(decision); });
        auto* page = new DecisionActionPage(QStringLiteral("d1"), QStringLiteral("a1"));
        page->setMinimumHeight(900);
        QVERIFY(QTest::qWaitFor([page] { return !page->isLoading(); }, 5000));
        shoot(QStringLiteral("decision_action_page"), { page }, 1000);
    }

    shoot(QStringLiteral("decision_reads_reading"),
          { new HowOrloReadsThis({ .action = editGalleryAction(kEditGalleryReading), .canManage = false, .reading = true }) });
}

QUENBY_TEST(DecisionEditGalleryTest)

#include "decision_edit_gallery.moc"
