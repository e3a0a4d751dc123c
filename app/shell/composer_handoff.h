// What submitting the floating composer on a shell page does: open a new conversation about the page
// being looked at, carrying the page's snapshot, the attachments and the declared conversation
// reference when there are any.
#pragma once

#include "models/attachment.h"
#include "models/screen_snapshot.h"

#include <QList>
#include <QString>

#include <any>
#include <optional>

class ActiveScreenContext;
class ScreenContextRegistry;
class QWidget;

// The hand-off a new conversation receives (its text travels in the location).
struct ComposerHandoff {
    std::any reference; // the conversation reference the composer declared, when any
    QList<Attachment> attachments;
    std::optional<ScreenSnapshot> snapshot;
    std::optional<QString> prefill; // a draft for the new chat's composer; nothing is sent with it
};

struct ComposerHandoffNavigation {
    QString location; // "/conversation/new?query=<text, form-encoded>"
    std::optional<ComposerHandoff> extra; // none when there is nothing to hand over
};

// Decides the navigation for `text` submitted on the page at `topRoute`. The dashboard routes
// ("/dashboard", "/scope", "/unified-home") take the dashboard registry's snapshot, other routes the
// active screen context's; the route's page information is attached (or used alone).
ComposerHandoffNavigation planComposerHandoff(const QString& text, const QList<Attachment>& attachments,
    const QString& topRoute, const ActiveScreenContext* screenContext, const ScreenContextRegistry& dashboard,
    std::any declaredReference = {});

// Submits from `shellPage` (a widget inside the shell): pushes the planned location with its hand-off on
// the widget's router. Does nothing when the widget is gone or has no router.
void submitComposerHandoff(QWidget* shellPage, const QString& text, const QList<Attachment>& attachments,
    std::any declaredReference = {});
