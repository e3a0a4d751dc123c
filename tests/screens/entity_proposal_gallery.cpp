// The entity proposal cards in both themes: the keep-or-drop table (one row dropped, one opened), a
// project read-only and while editing, a new check-in and an adjustment.
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/playbook_proposal_card.h"
#include "widgets/proposals/project_proposal_card.h"
#include "widgets/proposals/routine_proposal_card.h"
#include "widgets/proposals/subject_proposal_card.h"
#include "widgets/proposals/widget_proposal_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

class EntityGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

QJsonObject entityGalleryJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

const char* const kEntityGalleryProject =
    "{'proposalIndexId': 'p1', 'reasoning': 'You said the shop needs a fresh look before summer.',"
    " 'ambiguities': [{'field': 'targetDate', 'question': 'Should it be live before the summer sale?'}],"
    " 'spec': {'name': 'Shop refresh', 'brief': 'New window display, signage and a tidy-up of the counter area.',"
    " 'targetDate': '2027-06-01', 'initialMemberLinks': [{'memberKind': 'task', 'memberId': 't1', 'memberName': 'Order new signs'},"
    " {'memberKind': 'note', 'memberId': 'n1', 'memberName': 'Window ideas'}, {'memberKind': 'routine', 'memberId': 'r1', 'memberName': 'Friday stock count'},"
    " {'memberKind': 'subject', 'memberId': 's1', 'memberName': 'Main street'}, {'memberKind': 'deal', 'memberId': 'd1', 'memberName': 'Sign maker'}]}}";

QWidget* entityGalleryTable()
{
    QList<BatchProposalRow> rows {
        { QStringLiteral("Acme Bakeries"), QStringLiteral("Organisation"), QStringLiteral("acme · @acmebakes"), { QStringLiteral("matched: Q12345") },
          { QStringLiteral("linkedin"), QStringLiteral("instagram") } },
        { QStringLiteral("Main street footfall"), QStringLiteral("Topic"), std::nullopt, {}, {} },
        { QStringLiteral("Jo Baker"), QStringLiteral("Person"), QStringLiteral("Jo · J. Baker"), { QStringLiteral("matched: Q777") }, {} },
    };
    auto* table = new BatchProposalTable(QStringLiteral("Who and what I'll watch for you"), rows);
    table->toggleKeep(1);
    table->row(0)->toggleExpanded();
    return table;
}

} // namespace

// With QUENBY_SHOTS_DIR set, saves each card in both themes.
class EntityProposalGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void cards()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        const QList<std::pair<QString, std::function<QWidget*()>>> shots {
            { QStringLiteral("entity_batch_table"), [] { return entityGalleryTable(); } },
            { QStringLiteral("entity_project_read"), [] {
                 return new ProjectProposalCard(*ProjectProposalItem::read(entityGalleryJson(kEntityGalleryProject)),
                                                QStringLiteral("Here's a project I'd set up for you"));
             } },
            { QStringLiteral("entity_project_edit"), [] {
                 auto* card = new ProjectProposalCard(*ProjectProposalItem::read(entityGalleryJson(kEntityGalleryProject)),
                                                      QStringLiteral("Here's a project I'd set up for you"));
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_routine_read"), [] {
                 return new RoutineProposalCard(*RoutineProposalItem::read(entityGalleryJson(
                     "{'proposalIndexId': 'r1', 'spec': {'name': 'Morning round-up', 'intent': 'Start the day informed',"
                     " 'action': 'Pull the overnight mentions and send me a short summary', 'clockCron': '0 7 * * 1-5', 'cadenceLabel': 'Weekdays at 7:00'}}")));
             } },
            { QStringLiteral("entity_routine_adjust_edit"), [] {
                 auto* card = new RoutineProposalCard(*RoutineProposalItem::read(entityGalleryJson(
                     "{'proposalIndexId': 'r2', 'disposition': 'adjust-existing', 'existingRoutineName': 'Stock count', 'reasoning': 'Deliveries moved to Thursday.',"
                     " 'adjustmentNote': 'Move it to Friday mornings', 'ambiguities': [{'field': 'clockCron', 'question': 'Before or after opening?'}],"
                     " 'spec': {'name': 'Stock count', 'action': 'Count the shelves', 'clockCron': '0 9 * * 5', 'cadenceLabel': 'Fridays at 9:00'}}")));
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_subject_match"), [] {
                 SubjectEnvelope envelope;
                 envelope.blueprint = entityGalleryJson("{'name': 'Harbour Bakery', 'aliases': ['@harbourbakes', 'Harbour Bakes'], 'category': 'ORGANIZATION', 'canonicalId': 'Q-harbour'}");
                 envelope.disposition = SubjectProposalDisposition::matchExisting;
                 envelope.matchesExistingSubjectName = QStringLiteral("Harbour Bakery Ltd");
                 return new SubjectProposalCard(envelope, QStringLiteral("Here's the entity I'm setting up to watch"));
             } },
            { QStringLiteral("entity_subject_edit"), [] {
                 SubjectEnvelope envelope;
                 envelope.blueprint = entityGalleryJson("{'name': 'Harbour Bakery', 'aliases': ['@harbourbakes'], 'category': 'ORGANIZATION'}");
                 auto* card = new SubjectProposalCard(envelope, QStringLiteral("Here's the entity I'm setting up to watch"));
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_widget_update"), [] {
                 WidgetEnvelope envelope;
                 envelope.blueprint = entityGalleryJson("{'shapeId': 'common.competitors', 'subjectId': 's1', 'synthesisFocus': 'Their prices and new products.',"
                                                   " 'actionPolicy': 'Suggest price responses only.', 'size': 'large'}");
                 envelope.disposition = WidgetProposalDisposition::update;
                 envelope.existingWidgetName = QStringLiteral("Rival watch");
                 envelope.headline = QStringLiteral("Harbour Bakery");
                 return new WidgetProposalCard(envelope);
             } },
            { QStringLiteral("entity_widget_edit"), [] {
                 WidgetEnvelope envelope;
                 envelope.blueprint = entityGalleryJson("{'shapeId': 'common.bookings', 'synthesisFocus': 'Weekend gaps'}");
                 auto* card = new WidgetProposalCard(envelope);
                 card->toggleEditing();
                 return card;
             } },
            { QStringLiteral("entity_playbook_conflict"), [] {
                 PlaybookEnvelope envelope;
                 envelope.blueprint = entityGalleryJson("{'content': 'Never schedule meetings before 10 AM', 'scope': 'temporary', 'subjectId': 'subj-12345678',"
                                                   " 'validity': {'from': '2027-03-01T00:00:00Z', 'until': '2027-04-30T00:00:00Z'}}");
                 envelope.disposition = PlaybookProposalDisposition::conflictsWithExisting;
                 envelope.conflictsWith = { entityGalleryJson("{'noteId': 'n1', 'content': 'Meetings any time after 8 AM', 'reason': 'Earlier start time'}") };
                 return new PlaybookProposalCard(envelope);
             } },
            { QStringLiteral("entity_playbook_merge_edit"), [] {
                 PlaybookEnvelope envelope;
                 envelope.blueprint = entityGalleryJson("{'content': 'Reply to reviews within two hours, weekends included', 'scope': 'operations'}");
                 envelope.disposition = PlaybookProposalDisposition::mergeIntoExisting;
                 envelope.existingNoteContent = QStringLiteral("Reply to reviews within a day");
                 auto* card = new PlaybookProposalCard(envelope);
                 card->toggleEditing();
                 return card;
             } },
        };
        for (const auto& [name, make] : shots) {
            for (const bool dark : { false, true }) {
                ActiveTheme::instance().setDark(dark, false);
                EntityGalleryPage page;
                auto* column = new QVBoxLayout(&page);
                column->setContentsMargins(24, 24, 24, 24);
                column->addWidget(make());
                column->addStretch(1);
                QVERIFY(testing_kit::showAt(&page, QSize(560, 820)));
                testing_kit::drainEvents();
                testing_kit::settleAnimations();
                testing_kit::saveShot(&page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
        }
    }
};

QUENBY_TEST(EntityProposalGalleryTest)

#include "entity_proposal_gallery.moc"
