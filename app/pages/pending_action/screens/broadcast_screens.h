// The broadcast post screen and the multi-recipient screen of the pending-action detail page, and the
// manual send panel that the review reply screen uses as well.
//
// Broadcast post (`buildBroadcastContent`): who asks, the platform, the post's text, pictures, videos and
// documents; "Post Now" through the service, or, for platforms the service cannot post to, the manual
// panel: copy the text, download the media, open the platform (its app when the row names an allowed app
// address and the system takes it, else its https web address), then "Mark as posted". Downloads go into
// the documents folder one after another, never over an existing file (services/broadcast_review).
//
// Recipients (`buildRecipientsContent`): one row per recipient, tap to choose; "Approve all", "Approve
// selected (<k>)" and "Decline all". The screen reads the recipient summary of the list it shows when it
// shows it, and "Approve all" sends that summary's hash, so a list that changed since is refused by the
// server (409: "Recipients updated — review again" and the row is read again). Above 20 recipients (the
// summary's count) the operator confirms first. When the summary was not there yet, it is read on the tap;
// when that count differs from the list on screen the list is read again instead of approving.
//
// The page's busy flag disables every control that starts a call. Each call checks after every wait that
// the page is still shown and stops silently otherwise. The page keeps the selection and the download flag
// across reloads (broadcast_screen_state.h).
//
// `installBroadcastScreens()` puts both builders into PendingActionScreens (one line at start-up).
//
// Tests: tests/broadcast_screens/; shots: BroadcastScreensGallery.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>

class PendingActionDetailHost;
class QWidget;

void installBroadcastScreens();

namespace broadcast_screens {

inline constexpr char16_t kCopyGlyph = 0xE09E;     // copy
inline constexpr char16_t kImageGlyph = 0xE0F6;    // image
inline constexpr char16_t kVideoGlyph = 0xE1A5;    // video
inline constexpr char16_t kFileGlyph = 0xE0C0;     // file
inline constexpr char16_t kClockGlyph = 0xE087;    // clock
inline constexpr char16_t kRecipientsGlyph = 0xE1A4; // users

QWidget* buildBroadcastContent(PendingActionDetailHost& host, const QJsonObject& row);
QWidget* buildRecipientsContent(PendingActionDetailHost& host, const QJsonObject& row);

struct ManualSendActions {
    QString hint;
    QString textToCopy;
    QList<QWidget*> extraControls;
    std::function<void()> onDecline;   // none: no decline button
    std::function<void()> onSubmit;
    QWidget* leadingGlyph = nullptr;   // shown in the open button (the panel takes it)
    bool offerOpenButton = false;
    QString submitLabel = QStringLiteral("Mark as posted");
};
// The manual send panel for the row the host holds.
QWidget* buildManualSendActions(PendingActionDetailHost& host, ManualSendActions actions);
// The row's platform glyph at `size` in `color`.
QWidget* platformGlyphView(const QJsonObject& row, const QColor& color, int size);

// Opens the row's platform: its allowed app address when the system takes it, else its https web address;
// nothing otherwise. True when something was opened.
bool openPlatform(const QJsonObject& row);

// The operations behind the buttons, for tests; each returns at once while the page is busy.
QCoro::Task<> approveManualPost(PendingActionDetailHost& host);
QCoro::Task<> downloadAllMedia(PendingActionDetailHost& host, QList<QJsonObject> items, QString pluralWord);
QCoro::Task<> approveSelectedRecipients(PendingActionDetailHost& host);
QCoro::Task<> approveAllWithFriction(PendingActionDetailHost& host, int count);

// Where downloads go: the documents folder (tests point it elsewhere; empty restores the system's).
void setDownloadFolderForTests(const QString& folder);

} // namespace broadcast_screens
