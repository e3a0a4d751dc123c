// The card of a proposed form, or of a change to an existing one. Unlike the other entity cards it opens
// editable: the title, each question's label, the options of choice questions (one open at a time) and
// whether each question is required, where answers are filed (new forms with areas on offer) and who may
// fill it in. Adding, removing and reordering questions is left to the chat.
//
// The state keys every editor by question id; a question without a text id cannot be edited and keeps
// what was proposed. The card redraws on a choice, a pill, a link and on every change of an options
// editor; typing a title or a label redraws nothing. composeEdited applies the edits through
// FormProposalPayloadV1::withEdits.
//
// Object names: "formProposalCard", "formTitleField", "formLabelField_<id>", "formOptionsField_<id>",
// "formOptionsLink_<id>", "formRequiredPill_<id>", "formAccess".
//
// Tests: tests/entity_proposals/form_proposal_card_test.cpp; gallery: tests/screens/entity_proposals_gallery.cpp.
#pragma once

#include "models/interrupts/form_proposal_payload_v1.h"
#include "theme/pressable_widget.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QHash>
#include <QWidget>

#include <optional>

class InteractiveProposalCard;
class TextEditingController;
class ThemedLabel;
class QVBoxLayout;

// "Required" (highlighted) or "Optional"; a toggle button for assistive technology.
class FormRequiredPill : public PressableWidget {
    Q_OBJECT
public:
    FormRequiredPill(bool required, std::function<void()> onToggle, QWidget* parent = nullptr);
    bool isRequired() const { return required_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    bool required_;
    std::function<void()> onToggle_;
    ThemedLabel* label_;
};

class FormProposalCard : public QWidget, public FormProposalCardState {
    Q_OBJECT
public:
    FormProposalCard(FormProposalPayloadV1 payload, const ProposalCardKeyPtr& key, QWidget* parent = nullptr);
    ~FormProposalCard() override;

    static QWidget* forPayload(const FormProposalPayloadV1& payload, const ProposalCardKeyPtr& key);

    InteractiveProposalCard* frame() const { return frame_; }
    QString heading() const;
    QString heroTitle() const;
    TextEditingController* titleController() const { return title_; }
    TextEditingController* labelController(const QString& id) const { return labels_.value(id); }
    TextEditingController* optionsController(const QString& id) const { return options_.value(id); }
    bool isRequired(const QString& id) const { return required_.value(id); }
    std::optional<QString> openQuestion() const { return open_; }
    QString access() const { return access_; }
    QString kind() const { return kind_; }

    std::optional<QJsonObject> composeEdited() const override;

    void toggleOptions(const QString& id);
    void toggleRequired(const QString& id);
    void chooseKind(const QString& kind);
    void chooseAccess(const QString& access);

    static QStringList split(const QString& text);
    static QString typeWord(const QString& type);
    static bool isChoiceType(const QString& type);
    // The sentence of one change operation.
    QString opWords(const QJsonObject& op) const;
    // The access hint: its detail, and " Only <subtree>." for the team.
    QString accessHint() const;

private:
    void rebuild();
    QString labelOf(const QString& id) const;
    QWidget* questionsBlock();

    FormProposalPayloadV1 payload_;
    TextEditingController* title_;
    QHash<QString, TextEditingController*> labels_;
    QHash<QString, TextEditingController*> options_;
    QHash<QString, QString> optionsSeen_;
    QHash<QString, bool> required_;
    QString kind_;
    QString access_;
    std::optional<QString> open_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
