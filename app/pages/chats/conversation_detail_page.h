// The page of one assistant conversation, existing or about to be started ("/conversation/:id", where "new"
// opens a conversation that does not exist yet, and "/chat"). It hosts the chat body (`ChatWidget`) and above
// it the flow run's header (when the conversation belongs to a run) and the strip of the outside items the
// conversation is about.
//
// Layouts: narrower than 840 the page shows its own header: a back button, the title cut to 25 characters
// and "..." (a press toggles the details block, only with a conversation id) and, with an id, the files icon
// of the conversation (its popup as wide as the window less 40, held in 200..320). The details block grows
// and shrinks over 300 ms: the full title, "Source: " and "Created: ". Wider, there is no header: the page
// publishes the cut title to the shell's top bar and the chat body keeps a content width of 920.
//
// Title: the loaded record's title (its id when the title is empty), else "New Chat" without an id and
// "Chat" with one. The record is read once, when the page is first shown with an id, and kept only when the
// conversation holds a message. Its source and creation time are the server's: a value the server left out
// is not shown (its line is hidden); without a record the lines read "Direct message" and "Unknown".
//
// References: with an id the page lists them (`ConversationReferenceApi::list`) when first shown, and applies
// an answer only while it still shows that conversation. Without an id and with a hand-off reference it
// follows `ChatService::newConversationNotifier()`; the first id that arrives while it is shown binds the
// reference once (role "OPENED_FROM"): the page stops listening, shows the reference as its only one and
// posts the binding (a failure is only logged; the reference stays shown). References of kind "flow_run" are
// not in the strip: the first one names the flow run when no run id was given.
//
// Back: pops when the router can, else goes to "/notifications" when the page came from there, else
// "/content".
//
// Tests: tests/conversation_refs/conversation_page_test.cpp; shots in the conversation page gallery.
#pragma once

#include "models/attachment.h"
#include "models/conversation_about.h"
#include "models/conversation_reference.h"
#include "models/screen_snapshot.h"
#include "services/chat/conversation_details_reader.h"
#include "shell/page_chrome.h"
#include "theme/pressable_widget.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/conversation/conversation_files_icon.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class Clock;
class ConversationReferenceStrip;
class ElegantIconButton;
class FloatingComposerSession;
class PageScaffold;
class QVBoxLayout;
class ThemedLabel;

struct ConversationPageParams {
    std::optional<QString> conversationId; // none: a new conversation
    QString from;
    QString query;
    std::optional<ConversationAbout> about;
    bool openArtifactPanel = false;
    QString draft;
    QList<Attachment> attachments;
    std::optional<ScreenSnapshot> screenSnapshot;
    std::optional<ConversationReference> reference;
    std::optional<QString> runId;
    Clock* clock = nullptr;                             // none: the system clock
    FloatingComposerSession* composerSession = nullptr; // none: the application scope's
};

// The title of the narrow header: a press toggles the details (only while it has a chevron).
class ConversationTitleButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kChevronSize = 20;
    static constexpr char16_t kCollapsedGlyph = 0xE06D; // chevron-down
    static constexpr char16_t kExpandedGlyph = 0xE070;  // chevron-up

    explicit ConversationTitleButton(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setChevron(bool shown, bool expanded);
    const QString& title() const { return title_; }
    bool showsChevron() const { return chevron_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void trigger() override { }
    bool acceptsPress() const override { return chevron_; }
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool chevron_ = false;
    bool expanded_ = false;
};

class ConversationDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = 840;
    static constexpr int kHeaderHeight = 56;
    static constexpr int kWideContentWidth = 920;
    static constexpr int kDetailsMs = 300;
    static constexpr int kTitleCut = 25;
    static inline const QString kPromptText = QStringLiteral("Tell me what to do...");
    static inline const QString kFlowRunKind = QStringLiteral("flow_run");

    // The header of a flow run, given its id; none until flows are built (nothing is shown).
    static std::function<QWidget*(const QString& runId)>& flowHeaderFactory();

    explicit ConversationDetailPage(ConversationPageParams params, QWidget* parent = nullptr);
    ~ConversationDetailPage() override;

    // What the page hands its chat body.
    static ChatWidgetConfig chatConfigFor(const ConversationPageParams& params, bool narrow);
    // Pure decisions.
    static QString truncateTitle(const QString& title);
    // "Unknown", "Today at H:MM", "Yesterday at H:MM", "N days ago" (under 7), else D/M/YYYY.
    static QString formatDate(const std::optional<QDateTime>& date, const QDateTime& now);

    const ConversationPageParams& params() const { return params_; }
    QString title() const;
    const std::optional<ConversationDetails>& record() const { return record_; }
    const QList<ConversationReference>& references() const { return references_; }
    bool referenceBound() const { return bound_; }
    bool listensForNewConversation() const { return static_cast<bool>(newConversationListener_); }
    std::optional<QString> flowRunId() const;
    bool isNarrow() const;
    bool detailsExpanded() const { return expanded_; }
    void setDetailsExpanded(bool expanded);
    // The text of the details block's source and creation lines; none when that line is hidden.
    std::optional<QString> sourceLine() const;
    std::optional<QString> createdLine() const;

    ChatWidget* chatBody() const { return chat_; }
    ConversationReferenceStrip* referenceStrip() const { return strip_; }
    ConversationFilesIcon* filesIcon() const { return filesIcon_; }
    ConversationTitleButton* titleButton() const { return titleButton_; }
    QWidget* header() const { return header_; }
    QWidget* details() const { return details_; }
    QWidget* flowHeader() const { return flowHeader_; }
    const PageChrome& publishedChrome() const;

    // The page shows another conversation: a new chat body, no references and no record.
    void setConversationId(const std::optional<QString>& conversationId);
    void goBack();

signals:
    void recordLoaded();
    void referencesLoaded();
    void referenceBindFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> loadRecord(QString conversationId);
    QCoro::Task<> loadReferences(QString conversationId);
    QCoro::Task<> bindReference(QString conversationId, ConversationReference reference);
    void onNewConversationId();
    void stopListening();
    void buildChatBody();
    void refreshHeader();
    void refreshFlowAndStrip();
    void applyLayout();

    ConversationPageParams params_;
    std::optional<ConversationDetails> record_;
    QList<ConversationReference> references_;
    bool bound_ = false;
    bool shownOnce_ = false;
    bool expanded_ = false;
    QMetaObject::Connection newConversationListener_;
    std::optional<QString> shownFlowRun_;

    PageScaffold* scaffold_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* header_ = nullptr;
    ElegantIconButton* backButton_ = nullptr;
    ConversationTitleButton* titleButton_ = nullptr;
    QPointer<ConversationFilesIcon> filesIcon_;
    QWidget* details_ = nullptr;
    ThemedLabel* detailsTitle_ = nullptr;
    QWidget* sourceRow_ = nullptr;
    ThemedLabel* sourceText_ = nullptr;
    QWidget* createdRow_ = nullptr;
    ThemedLabel* createdText_ = nullptr;
    AnimatedValue* detailsReveal_ = nullptr;
    QPointer<QWidget> flowHeader_;
    ConversationReferenceStrip* strip_ = nullptr;
    ChatWidget* chat_ = nullptr;
};
