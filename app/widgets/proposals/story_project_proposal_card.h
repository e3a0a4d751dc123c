// The card of a proposed serial work (a comic, a book, a story or a course): its kind, title, premise,
// characters, setting, visual style, planned chapters, cadence and target date. It opens read-only; "Edit"
// switches it to editing, where every value can be changed, chapters added and removed and a target date
// picked, and "Done editing" switches back. Switching keeps everything typed.
//
// The card owns one controller per text field and per planned chapter; typing writes into them without a
// redraw, and the host's answer reads them (composeEditedSpec): texts trimmed, blank chapters dropped, a
// blank cadence left out, the target date as stored. The card redraws on a change of mode, kind, chapters or
// date; the hero title is the trimmed title then, or the kind's "New <kind>" while it is blank.
//
// Read-only, the title is the hero and left out of the fields, and Cadence and Target date show only when
// not blank. The date picker offers today up to 1 January five years on and opens on the stored date kept
// within those bounds (story_target_date::pickerRange); a picked date is stored as YYYY-MM-DD.
//
// Object names: "storyKindField", "storyDateField", "storyAddChapter", "storyChapterField_<i>",
// "storyRemoveChapter_<i>" (i from 0), "storyTitleField", "storyPremiseField", "storyCharactersField",
// "storySettingField", "storyVisualStyleField", "storyCadenceField".
//
// Tests: tests/proposals/writing_proposal_cards_test.cpp; gallery: tests/screens/writing_proposal_gallery.cpp.
#pragma once

#include "models/proposals/story_project_proposal_payload_v1.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class InteractiveProposalCard;
class TextEditingController;
class QVBoxLayout;

// The tappable box of the Type field: the kind's icon, its label and a chevron; a tap opens the kinds'
// list under it. Closing the card closes the list.
class StoryWorkKindField : public PressableWidget {
    Q_OBJECT
public:
    StoryWorkKindField(StoryWorkKind kind, std::function<void(StoryWorkKind)> onChosen, QWidget* parent = nullptr);
    ~StoryWorkKindField() override;

    StoryWorkKind kind() const { return kind_; }
    const ElegantPopupHandle& list() const { return list_; }
    static QChar glyphOf(StoryWorkKind kind);

    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    StoryWorkKind kind_;
    std::function<void(StoryWorkKind)> onChosen_;
    ElegantPopupHandle list_;
};

// The tappable box of the Target date field: a calendar icon and the formatted date, or "Not set".
class StoryDateField : public PressableWidget {
    Q_OBJECT
public:
    StoryDateField(QString shown, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shown_;
    std::function<void()> onPressed_;
};

class StoryProjectProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    StoryProjectProposalCard(StoryProjectProposalPayloadV1 payload, QString heading, const ProposalCardKeyPtr& key,
                             QWidget* parent = nullptr);
    ~StoryProjectProposalCard() override;

    const StoryProjectProposalPayloadV1& payload() const { return payload_; }
    bool isEditing() const { return editing_; }
    StoryWorkKind workKind() const { return workKind_; }
    const std::optional<QString>& targetDate() const { return targetDate_; }
    InteractiveProposalCard* frame() const { return frame_; }

    TextEditingController* titleController() const { return title_; }
    TextEditingController* premiseController() const { return premise_; }
    TextEditingController* charactersController() const { return characters_; }
    TextEditingController* settingController() const { return setting_; }
    TextEditingController* visualStyleController() const { return visualStyle_; }
    TextEditingController* cadenceController() const { return cadence_; }
    const QList<TextEditingController*>& chapterControllers() const { return chapters_; }

    // The hero title: the trimmed title, or the kind's blank title.
    QString heroTitle() const;
    StoryProjectProposalPayloadV1 composeEditedSpec() const;
    QJsonObject editedJson() const override;

    void toggleEditing();
    void setWorkKind(StoryWorkKind kind);
    void addChapter();
    void removeChapter(int index);
    void setTargetDate(const QDate& date);
    // Opens the date picker (today as the pickers read it, elegantPickerToday) and stores the picked date; a
    // dismissed picker changes nothing.
    QCoro::Task<void> pickTargetDate();

private:
    void rebuild();

    StoryProjectProposalPayloadV1 payload_;
    QString heading_;
    bool editing_ = false;
    StoryWorkKind workKind_;
    std::optional<QString> targetDate_;
    TextEditingController* title_;
    TextEditingController* premise_;
    TextEditingController* characters_;
    TextEditingController* setting_;
    TextEditingController* visualStyle_;
    TextEditingController* cadence_;
    QList<TextEditingController*> chapters_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
