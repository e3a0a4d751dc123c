// The header's publish button and its sheet. The button (dimmed, "Save this to your documents first",
// while the document is not in the library) opens the "Publish" sheet; on "Publish" it composes one
// instruction ("Publish this to X and Facebook. Post it with the 2 pictures or videos I picked. Note: ...")
// and hands it to the assistant with the picked media attached. Nothing is posted by the client.
//
// The sheet (`PublishSheetBody`) shows the format's four platform rows (publish_targets.h); a row can be
// ticked only when it is eligible, the picked media do not rule it out and its account is connected. It
// loads the accounts when any row is eligible ("I couldn't check which accounts are connected." with
// "Try again" on failure) and, for markdown, offers pictures and videos of the library to go with the
// post. Results that arrive after the sheet closed are dropped.
//
// Seams: the sheet's two loaders (defaults: `loadPublishLibrary`, `loadPublishAccounts`) and
// `ArtifactActionHooks::sendInstruction`.
// Tests: tests/artifact_actions/publish_action_test.cpp.
#pragma once

#include "models/connections/oauth_connection.h"
#include "models/document.h"
#include "widgets/artifact_panel/publish_sheet_rules.h"

#include <QCoroTask>
#include <QHash>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ElegantTextField;
class PanelBusyIndicator;
class PanelIconButton;
class PrimaryButton;
class QLabel;
class QVBoxLayout;
class QGridLayout;

struct PublishAccounts {
    QList<OAuthConnection> connections;
    QList<ProductConnection> products;
};

struct PublishSubmission {
    QStringList platforms;   // in tick order
    QStringList mediaIds;    // in pick order
    QString note;            // as typed
};
Q_DECLARE_METATYPE(PublishSubmission)

using PublishLibraryLoader = std::function<QCoro::Task<QList<Document>>()>;
using PublishAccountsLoader = std::function<QCoro::Task<PublishAccounts>()>;

// Both account lists, asked together; a failure of either fails the whole.
QCoro::Task<PublishAccounts> loadPublishAccounts();
// The first page of the library's pictures and videos, without files linked from connected drives.
QCoro::Task<QList<Document>> loadPublishLibrary();
// A video by its media type ("video/...") or its file type ("VIDEO").
bool isPublishVideoDocument(const Document& document);

class PublishSheetBody : public QWidget {
    Q_OBJECT
public:
    enum class AccountCheck { loading, ready, failed };
    enum class LibraryLoad { closed, loading, ready, failed };

    PublishSheetBody(QString format, PublishLibraryLoader loadLibrary, PublishAccountsLoader loadAccounts, QWidget* parent = nullptr);
    ~PublishSheetBody() override;

    QList<PublishTarget> targets() const;
    bool anyEligible() const;
    AccountCheck accountCheck() const { return accountCheck_; }
    LibraryLoad libraryLoad() const { return libraryLoad_; }
    const QStringList& selected() const { return selected_; }
    const QList<Document>& picked() const { return picked_; }
    bool rowSelectable(const QString& platform) const;
    std::optional<QString> rowNote(const QString& platform) const;
    QString headingText() const;
    PublishSubmission submission() const;

    // What a tap does.
    void toggle(const QString& platform);
    void togglePicked(const Document& document);
    void openLibrary();
    void loadAccounts();
    void setNote(const QString& note);
    // Closes the sheet holding the body (the overlay's close by default).
    void submit();
    void cancel();
    void setCloser(std::function<void(std::optional<PublishSubmission>)> closer) { closer_ = std::move(closer); }

private:
    QCoro::Task<> runAccountLoad();
    QCoro::Task<> runLibraryLoad();
    PublishRowContext rowContext(const QString& platform) const;
    void rebuild();
    void rebuildRows();
    void rebuildMedia();

    QString format_;
    PublishLibraryLoader loadLibrary_;
    PublishAccountsLoader loadAccounts_;
    QList<PublishTarget> baseTargets_;
    bool offersMedia_ = false;
    AccountCheck accountCheck_ = AccountCheck::loading;
    QHash<QString, PublishAccountState> accounts_;
    QStringList selected_;
    QString note_;
    LibraryLoad libraryLoad_ = LibraryLoad::closed;
    QList<Document> library_;
    QList<Document> picked_;
    std::function<void(std::optional<PublishSubmission>)> closer_;
    std::shared_ptr<bool> alive_;

    QLabel* heading_ = nullptr;
    QLabel* subLine_ = nullptr;
    QWidget* failure_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* media_ = nullptr;
    QLabel* mediaLine_ = nullptr;
    QWidget* chooseAction_ = nullptr;
    QVBoxLayout* library_Area_ = nullptr;
    QWidget* noteSection_ = nullptr;
    ElegantTextField* noteField_ = nullptr;
    PrimaryButton* publish_ = nullptr;
};

class PublishHeaderAction : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBusyKey = "publish";
    static constexpr const char* kSentNote
            = "Check the conversation, I'll drop the drafts there for you to review before anything goes out.";

    struct Inputs {
        QString artifactId;                               // the panel's id of the showing
        std::optional<QString> backendArtifactId;
        std::optional<QString> openedFromConversationId;
        QString format;                                   // wire name
        std::function<QString()> fingerprint;
        qreal iconSize = 18;
    };
    explicit PublishHeaderAction(Inputs inputs, QWidget* parent = nullptr);

    PanelIconButton* button() const { return button_; }
    bool isBusyShown() const;
    // The sheet's loaders (defaults: the services).
    static PublishLibraryLoader& libraryLoader();
    static PublishAccountsLoader& accountsLoader();

    QCoro::Task<> open();

private:
    void refresh();

    Inputs inputs_;
    PanelIconButton* button_;
    PanelBusyIndicator* busy_;
};
