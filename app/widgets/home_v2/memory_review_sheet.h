// "Keep this?": the sheet a memory-review row opens for a memory capture the assistant proposed from the
// user's chats. Keep approves the pending action (POST /pending-actions/<id>/approve, with the edited
// wording when the user edited it: trimmed, and only when it differs from the proposal), Discard rejects it
// (POST /pending-actions/<id>/reject). Edit / Cancel switch an editor that keeps its text while the sheet
// is open. The sheet closes with the result once the server took it; a failure keeps it open in its mode,
// edits kept, with a message.
//
//     const std::optional<MemoryReviewResult> result = co_await showMemoryReviewSheet(this, request);
//
// Tests: tests/home_sheets/memory_review_sheet_test.cpp.
#pragma once

#include "widgets/home_v2/memory_review_section.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class ElegantTextField;
class PrimaryButton;
class QVBoxLayout;
class TextActionButton;
class TextEditingController;
class ThemedLabel;

class MemoryReviewSheet : public QWidget {
    Q_OBJECT
public:
    explicit MemoryReviewSheet(MemoryReviewRequest request, QWidget* parent = nullptr);
    ~MemoryReviewSheet() override;

    // The subject name and "From our chats" joined by " · ", or "From our chats" alone.
    static QString sourceLine(const std::optional<QString>& subjectName);

    bool isEditing() const { return editing_; }
    bool isBusy() const { return busy_; }
    std::optional<QString> errorMessage() const { return error_; }
    // The editor and its text; null until editing was first switched on.
    ElegantTextField* editor() const { return editor_; }
    TextEditingController* editorText() const { return editorText_; }
    // What Keep sends: the editor's trimmed text while editing, when it differs from the trimmed content.
    std::optional<QString> editedText() const;

    void toggleEditing();
    QCoro::Task<> save();
    QCoro::Task<> discard();

    TextActionButton* discardButton() const { return discard_; }
    TextActionButton* editButton() const { return edit_; }
    PrimaryButton* saveButton() const { return save_; }

private:
    // Keeps (`approved`) or discards (`rejected`) the memory; closes with `outcome` once it went through,
    // else shows the error.
    QCoro::Task<> send(MemoryReviewResult outcome);
    void refresh();

    MemoryReviewRequest request_;
    bool editing_ = false;
    bool busy_ = false;
    std::optional<QString> error_;
    QVBoxLayout* bodySlot_ = nullptr;
    ThemedLabel* contentLabel_ = nullptr;
    TextEditingController* editorText_ = nullptr;
    ElegantTextField* editor_ = nullptr;
    ThemedLabel* errorLabel_ = nullptr;
    TextActionButton* discard_ = nullptr;
    TextActionButton* edit_ = nullptr;
    PrimaryButton* save_ = nullptr;
};

// Opens the sheet; the result it closed with, nothing when the user dismissed it.
QCoro::Task<std::optional<MemoryReviewResult>> showMemoryReviewSheet(QWidget* context, MemoryReviewRequest request);
