// The prompt shown when an upload ended as a duplicate: the library already holds the same file. A sheet
// titled "You've already got this one" names the existing document (a tap opens it in the artifact side
// panel) and offers "Use the one I have", "Add it separately" and, when the library's earlier reading of it
// failed, "Read it again". Confirm resolves the choice (services/uploads/duplicate_resolution.h) and puts
// the resolved attachment in place of the staged one; a failure keeps the sheet open with an error line.
// A closed card's running resolution still updates the staging controller when it ends.
//
// Seams: setDuplicateDocumentOpener (the artifact panel opens documents; filled at start-up).
// Tests: tests/composer/duplicate_upload_prompt_test.cpp.
#pragma once

#include "models/attachment.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/uploads/duplicate_resolution.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class DuplicateChoiceRow;
class PrimaryButton;
class CleanButton;
class ThemedLabel;

// Opens the existing document (address, title, back-end id); throws when it cannot.
using DuplicateDocumentOpener = std::function<QCoro::Task<void>(QWidget* context, QString url, QString title, QString id)>;
void setDuplicateDocumentOpener(DuplicateDocumentOpener opener);

class DuplicateUploadCard : public QWidget {
    Q_OBJECT
public:
    DuplicateUploadCard(Attachment attachment, AttachmentStagingController* staging, QWidget* parent = nullptr);

    DuplicateResolutionChoice choice() const { return choice_; }
    void select(DuplicateResolutionChoice choice);
    bool isBusy() const { return busy_; }
    QString errorText() const;
    bool offersReadAgain() const;
    QWidget* documentRow() const { return documentRow_; }
    QWidget* confirmButton() const;
    QWidget* cancelButton() const;
    QWidget* choiceRow(DuplicateResolutionChoice choice) const;

    QCoro::Task<void> confirm();

private:
    void openDocument();
    void refresh();

    Attachment attachment_;
    QPointer<AttachmentStagingController> staging_;
    DuplicateResolutionChoice choice_ = DuplicateResolutionChoice::useExisting;
    bool busy_ = false;
    QWidget* documentRow_ = nullptr;
    QList<DuplicateChoiceRow*> rows_;
    ThemedLabel* error_ = nullptr;
    PrimaryButton* confirm_ = nullptr;
    CleanButton* cancel_ = nullptr;
};

// Shows the prompt for `attachment`; completes when it closes. Nothing is shown for an attachment without
// a valid match.
QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment, AttachmentStagingController* staging);
