// The entity proposal cards in both themes: a goal read-only, an update of a goal while editing, an
// extension of a decision read-only, a new decision while editing, an update of a webhook stream
// read-only, a polled stream while editing, and a new form with one choice question's options open.
#include "card_gallery.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/proposals/form_proposal_card.h"
#include "widgets/proposals/goal_proposal_card.h"
#include "widgets/proposals/input_stream_proposal_card.h"
#include "widgets/proposals/mandate_proposal_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

// With QUENBY_SHOTS_DIR set, saves each card in both themes.
class EntityCardsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
    }

    void cards()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        const QList<card_gallery::Shot> shots {
            { QStringLiteral("entity_goal_read"), 520, [] {
                 return new GoalProposalCard(GoalSpec::fromJson(card_gallery::json(
                                                 "{'name': '168 eggs per bird this FY', 'anchorSubjectId': 'flock', 'metricName': 'Eggs per bird',"
                                                 " 'metricUnit': 'eggs', 'targetValue': 168, 'horizonKind': 'window', 'horizonStart': '2026-04-01',"
                                                 " 'horizonEnd': '2027-03-31'}")),
                                             std::nullopt, ProposalCardKey::make());
             } },
            { QStringLiteral("entity_goal_update_edit"), 760, [] {
                 auto* card = new GoalProposalCard(GoalSpec::fromJson(card_gallery::json(
                                                       "{'name': 'Answer reviews within a day', 'anchorSubjectId': 'self', 'metricName': 'Reply time',"
                                                       " 'metricUnit': 'hours', 'metricDirection': 'lower_is_better', 'targetKind': 'qualitative',"
                                                       " 'targetDescription': 'Every review answered the same day', 'updatesGoalId': 'g-7'}")),
                                                   QStringLiteral("Reply to reviews"), ProposalCardKey::make());
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_decision_extend_read"), 600, [] {
                 MandateProposalCardInputs inputs;
                 inputs.blueprint = MandateSpec::fromJson(card_gallery::json(
                     "{'name': 'Alert me on competitor launches', 'condition': 'A competitor announces a new product',"
                     " 'action': 'and then draft a polite note for me, then wait', 'boundTo': ['twitter.layer2'], 'actionType': 'draft',"
                     " 'priority': 'high', 'requiresApproval': true}"));
                 inputs.disposition = MandateProposalDisposition::extend;
                 inputs.extendsMandateName = QStringLiteral("Watch competitors");
                 inputs.boundToAddenda = QStringList { "linkedin", "news.layer3" };
                 return new MandateProposalCard(inputs, ProposalCardKey::make());
             } },
            { QStringLiteral("entity_decision_edit"), 900, [] {
                 MandateProposalCardInputs inputs;
                 inputs.blueprint = MandateSpec::fromJson(card_gallery::json("{'name': 'Weekly stock check', 'condition': 'Stock of a best seller drops below 10'}"));
                 auto* card = new MandateProposalCard(inputs, ProposalCardKey::make());
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_stream_webhook_read"), 460, [] {
                 return new InputStreamProposalCard(InputStreamSpec::fromJson(card_gallery::json(
                                                        "{'name': 'Shop orders', 'provider': 'webhook_generic', 'source': 'https://shop.example/hooks/orders',"
                                                        " 'kind': 'WEBHOOK', 'aggregationWindowMinutes': 30}")),
                                                    InputStreamProposalDisposition::update, QStringLiteral("Orders feed"), ProposalCardKey::make());
             } },
            { QStringLiteral("entity_stream_poll_edit"), 620, [] {
                 auto* card = new InputStreamProposalCard(InputStreamSpec::fromJson(card_gallery::json(
                                                              "{'name': 'Rival launches on X', 'provider': 'twitter', 'source': '@rival_bakery',"
                                                              " 'kind': 'poll', 'cadenceMinutes': 60, 'subjectId': 's1'}")),
                                                          InputStreamProposalDisposition::create, std::nullopt, ProposalCardKey::make());
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_form_new"), 1160, [] {
                 auto* card = new FormProposalCard(FormProposalPayloadV1::fromJson(card_gallery::json(
                                                       "{'mode': 'create', 'spec': {'title': 'Class sign-up', 'intro': 'Parents sign up for the spring classes.',"
                                                       " 'fields': [{'id': 'q1', 'label': 'Child name', 'type': 'text', 'required': true},"
                                                       " {'id': 'q2', 'label': 'Which class?', 'type': 'single_choice', 'options': ['Pottery', 'Painting', 'Clay animals']},"
                                                       " {'id': 'q3', 'label': 'Days that suit you', 'type': 'multi_choice', 'options': ['Monday', 'Wednesday']}]},"
                                                       " 'kind': 'classes', 'kindOptions': [{'kind': 'classes', 'label': 'Classes'}, {'kind': 'events', 'label': 'Events'}],"
                                                       " 'access': 'TEAM', 'accessScope': {'subtreeLabel': 'Front desk'}}")),
                                                   ProposalCardKey::make());
                 card->toggleOptions(QStringLiteral("q3"));
                 return card;
             } },
        };
        for (const card_gallery::Shot& shot : shots) {
            card_gallery::saveInBothThemes(shot);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QUENBY_TEST(EntityCardsGalleryTest)

#include "entity_proposals_gallery.moc"
