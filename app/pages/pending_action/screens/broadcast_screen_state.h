// What the broadcast and recipients screens keep for one detail page across redraws of the row: the
// download flag, the operator's chosen recipients and the recipient summary of the list on screen. It
// lives as a child of the page widget (`of(page)` finds or makes it), so it starts empty with the page
// and survives every reload of the row. Controls that show this state listen to `changed()`.
#pragma once

#include "models/pending_action/recipient_send.h"

#include <QObject>
#include <QString>

#include <optional>

class BroadcastScreenState : public QObject {
    Q_OBJECT
public:
    static BroadcastScreenState& of(QWidget* page);

    bool downloading() const { return downloading_; }
    void setDownloading(bool downloading);

    const RecipientSelection& selection() const { return selection_; }
    void toggleRecipient(const QString& key);
    void clearSelection();

    // The summary read for the recipient list `listKey` (the list's JSON), when it arrived.
    std::optional<RecipientsSummary> summaryFor(const QString& listKey) const;
    // Starts a new read for `listKey`: returns its number, which `storeSummary` must bring back.
    int beginSummaryRead(const QString& listKey);
    bool readingSummaryFor(const QString& listKey) const { return summaryListKey_ == listKey; }
    void storeSummary(int read, const std::optional<RecipientsSummary>& summary);

    // Tells every control to show the state again (busy flag included).
    void notify() { emit changed(); }

signals:
    void changed();

private:
    explicit BroadcastScreenState(QObject* parent);

    bool downloading_ = false;
    RecipientSelection selection_;
    QString summaryListKey_;
    int summaryRead_ = 0;
    std::optional<RecipientsSummary> summary_;
};
