// Shared pieces of the studio frame tests: an edit session the test steers, and reading the toasts and
// dialogs the frame shows.
#pragma once

#include "services/studio/editor_session_contract.h"
#include "theme/toast.h"
#include "toolkit/widgets/overlay_host.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class StudioTestSession : public EditorSessionContract {
public:
    bool dirty = false;
    int saves = 0;
    int discards = 0;
    // Runs inside `save`; throw from it to fail the save.
    std::function<QCoro::Task<void>()> onSave;

    bool isDirty() const override { return dirty; }
    QCoro::Task<void> save() override
    {
        ++saves;
        if (onSave) {
            const auto run = onSave;
            co_await run();
        }
        setDirty(false);
    }
    QCoro::Task<void> discard() override
    {
        ++discards;
        setDirty(false);
        co_return;
    }
    void setDirty(bool value)
    {
        dirty = value;
        emit dirtySignal(value);
    }
};

inline QStringList studioToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles.append(item->title);
    return titles;
}

inline QStringList studioToastMessages()
{
    QStringList messages;
    for (const auto& item : ToastQueue::instance().items())
        messages.append(item->message.value_or(QString()));
    return messages;
}

inline QWidget* studioTopDialog(QWidget* window)
{
    OverlayHost* host = OverlayHost::of(window);
    return host ? host->topContent() : nullptr;
}
