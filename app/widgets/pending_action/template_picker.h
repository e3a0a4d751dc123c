// The picker under the draft of a message that may only go out as one of the business's approved
// templates: it lists the templates that fit (GET /pending-actions/<id>/templates, once, when made),
// previews the chosen one with its numbered slots filled, lets the user type each slot's value, and
// records the choice in the view model's card edits ("__template" and "var1", "var2", ...; see
// view_models/pending_action/template_pick.h). Choosing the card's own template with its own values again
// removes the choice. A 404 hides the picker for good; any other failure shows one line and no retry.
//
// Hosts keep one picker per row ("template-pick-<id>") across their rebuilds and hand it new inputs with
// `setInputs`; the picker updates in place, so a slot being typed in keeps its focus. Slot values typed for
// a template come back when the user returns to it; they live as long as the picker.
#pragma once

#include "models/pending_action/card_v1.h"
#include "theme/text_style.h"
#include "view_models/pending_action/template_pick.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class ApprovalCardState;
class ElegantRadioRow;
class TextEditingController;
class ThemedLabel;
class QVBoxLayout;

struct TemplatePickerInputs {
    QString pendingActionId;
    std::optional<CardV1::TemplatePick> pick;
    QStringList heldValues;             // the current template's slot values, in slot order
    ApprovalCardState* state = nullptr; // holds the card edits; must outlive the picker
    std::function<void()> onChanged;    // after every write to the edits
    std::optional<TextStyle> bodyStyle; // of the filled preview
    bool enabled = true;
};

class TemplatePicker : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, loaded, failed, hidden };

    explicit TemplatePicker(TemplatePickerInputs inputs, QWidget* parent = nullptr);
    ~TemplatePicker() override;

    void setInputs(TemplatePickerInputs inputs);

    Phase phase() const { return phase_; }
    const QList<ApprovedTemplate>& templates() const { return templates_; }
    // The listed template chosen now, or -1.
    int chosenIndex() const;
    // Taps the listed template at `index`.
    void choose(int index);

private:
    QCoro::Task<> load();
    void rebuild();
    void refresh();
    void writeChoice(int index);
    TextEditingController* controllerFor(int index, int slot);
    QStringList valuesOf(int index);

    TemplatePickerInputs in_;
    Phase phase_ = Phase::loading;
    QList<ApprovedTemplate> templates_;
    QHash<QString, TextEditingController*> controllers_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    ThemedLabel* preview_ = nullptr;
    QWidget* slotFields_ = nullptr;
    int slotFieldsFor_ = -2;
    ThemedLabel* heading_ = nullptr;
    QList<ElegantRadioRow*> rows_;
    bool writing_ = false;
};
