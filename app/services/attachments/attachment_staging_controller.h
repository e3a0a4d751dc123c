// The attachments staged in one composer before a turn is sent. The application root holds one; an input
// bar uses the one it is given or makes its own.
#pragma once

#include "models/attachment.h"
#include "toolkit/change_notifier.h"

#include <QList>
#include <QString>

#include <functional>

class AttachmentStagingController : public ChangeNotifier {
    Q_OBJECT
public:
    // Receives updates for attachments that are no longer staged here (the floating composer's host moves
    // them into a per-target draft and points this at the session's updateStagedAttachment).
    using SessionSink = std::function<void(const QString& attachmentId, const Attachment& attachment)>;

    using ChangeNotifier::ChangeNotifier;

    QList<Attachment> attachments() const { return attachments_; }
    int count() const { return int(attachments_.size()); }

    void add(const Attachment& attachment);
    // Replaces the first staged attachment with that id; when none is staged here, hands the pair to the
    // session sink (if any) without notifying.
    void update(const QString& id, const Attachment& attachment);
    // Removes every staged attachment with that id.
    void remove(const QString& id);
    void clear();

    // True while any staged attachment is pending, uploading or waits for the user's answer on a
    // duplicate: composers hold the send meanwhile.
    bool hasActiveUploads() const;

    void setSessionSink(SessionSink sink) { sessionSink_ = std::move(sink); }
    bool hasSessionSink() const { return bool(sessionSink_); }

private:
    QList<Attachment> attachments_;
    SessionSink sessionSink_;
};
