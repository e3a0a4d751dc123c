// The card of a subject-create prerequisite: a plan needs a subject that does not exist yet, and the
// assistant proposes to create it first. The name field and the kind picker are always editable; the
// host's "Approve" sends them back (composeEditedPayload), its "Decline" cancels.
//
// The payload is read once, when the card is made: the name starts as "proposedName", the kind as
// "category" in upper case when it is one of the eleven kinds, else "OTHER"; "reason" trimmed;
// "hintFields" only when it is an object, shown as name and value lines ("—" for null) and sent back as
// received. Lists and objects among the hint values are shown as compact JSON.
//
// Object names: "subjectCreatePrerequisiteCard", "prerequisiteChip", "prerequisiteHeadline",
// "subjectCreateNameField", "subjectCreateKindPicker", "subjectCreateReason", "subjectCreateHintRow",
// "subjectCreateHintName", "subjectCreateHintValue".
//
// Tests: tests/proposals/prerequisite_cards_test.cpp, tests/proposals/prerequisite_transcript_test.cpp;
// gallery: tests/screens/prerequisite_cards_gallery.cpp.
#pragma once

#include "widgets/proposals/prerequisite_card_parts.h"

#include <QStringList>

#include <optional>

class QVBoxLayout;
class TextEditingController;

class SubjectCreatePrerequisiteCard : public PrerequisiteCardFrame {
    Q_OBJECT
public:
    static constexpr int kHintNameWidth = 120;

    explicit SubjectCreatePrerequisiteCard(QJsonObject payload, QWidget* parent = nullptr);
    ~SubjectCreatePrerequisiteCard() override;

    static QWidget* forPayload(const QJsonObject& payload, const ProposalCardKeyPtr& key);

    // "category", "proposedName" (the name field trimmed) and "hintFields" when the payload has an object.
    QJsonObject composeEditedPayload() const override;

    TextEditingController* nameController() const { return name_; }
    const QString& category() const { return category_; }
    void chooseCategory(const QString& category);
    QString reason() const;
    std::optional<QJsonObject> hintFields() const;

    // The eleven kinds, in the picker's order.
    static const QStringList& categories();
    // The label of a kind (compared in upper case).
    static QString categoryLabel(const QString& category);
    // A hint value as shown: texts, numbers and booleans as they are, "—" for null, lists and objects as
    // compact JSON.
    static QString hintValueText(const QJsonValue& value);

protected:
    void fillCard(QVBoxLayout* layout) override;

private:
    TextEditingController* name_;
    QString category_;
};
