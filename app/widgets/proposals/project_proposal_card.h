// The card of one proposed project: its name (the hero title while reading, a text field while editing),
// its brief, target date and starting members, and the questions the assistant would like answered. The
// card opens read-only; "Edit" shows the name field and the assistant's reasoning under "We heard you say".
// The host reads the name field on confirm (trimmed, spliced into the blueprint as received).
//
// Object names: "projectProposalCard", "projectEditToggle", "projectNameField", "projectMemberChip_<i>",
// "projectClarify".
//
// Tests: tests/proposals/entity_proposal_cards_test.cpp; gallery: tests/screens/entity_proposal_gallery.cpp.
#pragma once

#include "models/interrupts/entity_proposal_items.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

class InteractiveProposalCard;
class QVBoxLayout;
class TextEditingController;

namespace project_proposal {

// A member the project starts with; a link lacking "memberKind", "memberId" or "memberName" is skipped.
struct MemberLink {
    QString memberKind;
    QString memberId;
    QString memberName;
    std::optional<QString> role;
};
QList<MemberLink> memberLinks(const QJsonObject& blueprint);
// "Note", "Scheduled check-in", "Follow-up plan", "Tracked topic", "Task"; any other kind as it stands.
QString memberKindLabel(const QString& kind);
QChar memberKindGlyph(const QString& kind);
// The questions of the readable ambiguities (maps with text "field" and "question"), in order.
QStringList ambiguityQuestions(const QJsonArray& ambiguities);
// An ISO-8601 date or date-time as "5 Mar 2026" (the date as written); anything else as received.
QString formatTargetDate(const QString& text);

} // namespace project_proposal

class ProjectProposalCard : public QWidget, public NamedProposalCardState {
    Q_OBJECT
public:
    ProjectProposalCard(ProjectProposalItem item, QString heading, QWidget* parent = nullptr);
    ~ProjectProposalCard() override;

    static QWidget* forItem(const ProjectProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key);

    QJsonObject blueprint() const override { return item_.blueprint; }
    QString nameText() const override;

    bool isEditing() const { return editing_; }
    void toggleEditing();
    TextEditingController* nameController() const { return name_; }
    InteractiveProposalCard* frame() const { return frame_; }

private:
    void rebuild();

    ProjectProposalItem item_;
    QString heading_;
    bool editing_ = false;
    TextEditingController* name_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
