// The header actions of the artifact panel that this folder builds (download, copy, the More menu,
// convert, render video, publish, open in the studio, the video composer and the audio editor) and what
// they share:
//
// - `registerArtifactHeaderActions()` puts their factories into `PanelActionRegistry` (start-up calls it
//   once; a second call does nothing harmful).
// - `ArtifactActionHooks`: the outside calls the actions make (handing an instruction to the assistant,
//   pushing a route with a payload, reading a library document's metadata). Defaults: the real ones;
//   tests replace single members.
// - `HeaderActionBusy`: which artifact ids a control's work still runs for. The header builds its controls
//   anew on every build, so a control's busy marks live here, keyed by the control's name and the artifact
//   id: a control rebuilt for another artifact shows idle, and back on the first artifact it shows busy
//   again while that work runs.
#pragma once

#include "widgets/artifact_panel/panel_chat_handoff.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <any>
#include <exception>
#include <functional>
#include <optional>

class QWidget;

struct ArtifactActionHooks {
    // Hands one instruction to the assistant (default: sendPanelInstruction).
    std::function<QCoro::Task<bool>(PanelInstruction request, QWidget* context)> sendInstruction;
    // Pushes a location with a payload on the router of `context` (default: Router::of(context)->push).
    std::function<void(QWidget* context, const QString& location, std::any extra)> push;
    // A library document as an object (GET /documents/<id>), nothing when it cannot be read.
    std::function<QCoro::Task<std::optional<QJsonObject>>(QString documentId)> readDocument;

    static ArtifactActionHooks& instance();
    static void reset();
};

class HeaderActionBusy : public QObject {
    Q_OBJECT
public:
    static HeaderActionBusy& instance();

    bool isBusy(const QString& control, const QString& artifactId) const;
    // False when that control already works for that artifact.
    bool mark(const QString& control, const QString& artifactId);
    void clear(const QString& control, const QString& artifactId);
    // Forgets every mark (tests).
    void reset();

signals:
    void changed();

private:
    QSet<QString> busy_;
};

// The text of a failure for a toast: an ArtifactIOError's own message (meant for the user as it is),
// else the shared friendly wording.
QString artifactActionErrorText(const std::exception_ptr& error);

// Runs `work` under the busy mark of (control, artifact id) and clears it however the work ends.
QCoro::Task<> runHeaderActionBusy(QString control, QString artifactId, std::function<QCoro::Task<>()> work);

void registerArtifactHeaderActions();
