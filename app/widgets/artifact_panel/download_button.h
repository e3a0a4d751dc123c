// The header's download control. Markdown, CSV, deck and magazine artifacts offer a menu of formats
// (`downloadOptionsFor`); every other kind saves at once in its own format. A second press while the
// menu is open closes it. One download per artifact at a time: while one runs (or while a markdown
// conversion runs anywhere) the control is the busy indicator. Outcomes are reported in the root
// navigator's context, so they still show after the panel closed:
// - saved: "Saved"; a cancelled file dialog: nothing;
// - an expired signed link: "This link timed out" / "Close it and open it again, then download.";
// - another failure: "Couldn't download this" with the friendly wording of the error;
// - a failed PDF or Word conversion: "Couldn't prepare the PDF just now" / "Couldn't prepare the Word file
//   just now".
// Deck and magazine exports report on their own (`DownloadOps::exportDeck`, `exportMagazinePdf`).
//
// Seams: `DownloadOps` (the controller's operations; `downloadOpsFor` in the registration fills them).
// Tests: tests/artifact_actions/download_copy_test.cpp.
#pragma once

#include "services/artifact_panel/document_format.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class ChangeNotifier;
class PanelBusyIndicator;
class PanelIconButton;
struct OpenArtifact;

// The buffer classes whose downloads offer a menu; everything else is `other`.
enum class DownloadBufferKind { markdown, csv, deck, magazine, other };
DownloadBufferKind downloadBufferKindOf(const OpenArtifact& artifact);

struct DownloadOption {
    enum class Action { saveOwn, saveAs, converted, deck, magazinePdf };
    QString label;
    char16_t glyph = 0;
    Action action = Action::saveOwn;
    std::optional<DocumentFormat> target;   // saveAs
    QString variant;                        // converted: "pdf"/"docx"; deck: "pptx"/"pdf"/"png"
};

QList<DownloadOption> downloadOptionsFor(DownloadBufferKind kind);

struct DownloadOps {
    std::function<bool()> isConverting;
    // The saved path, nothing when the dialog was cancelled.
    std::function<QCoro::Task<std::optional<QString>>(std::optional<DocumentFormat> target)> exportAs;
    std::function<QCoro::Task<std::optional<QString>>(QString targetFormat)> exportMarkdownConverted;
    std::function<bool(const std::exception_ptr& error)> isExpiredUrlError;
    // The format views' own exports; they report in `reportContext` themselves.
    std::function<QCoro::Task<>(QWidget* reportContext, QString deckFormat)> exportDeck;
    std::function<QCoro::Task<>(QWidget* reportContext)> exportMagazinePdf;
    // Notifies when `isConverting` may have changed (the controller).
    QPointer<ChangeNotifier> notifier;
};

class DownloadButton : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBusyKey = "download";
    static constexpr int kMenuWidth = 200;

    DownloadButton(QString artifactId, DownloadBufferKind kind, bool saving, DownloadOps ops, qreal iconSize = 18,
                   QWidget* parent = nullptr);
    ~DownloadButton() override;

    bool isBusyShown() const;
    PanelIconButton* button() const { return button_; }
    const ElegantPopupHandle& popup() const { return popup_; }
    bool popupOpen() const { return popupOpen_ && !popup_.isDismissed(); }

    // A press of the button.
    void press();
    // Starts one option's action (as choosing it in the menu does).
    QCoro::Task<> start(DownloadOption option);

private:
    QCoro::Task<> runOption(DownloadOption option, QPointer<QWidget> report);
    QCoro::Task<> save(std::optional<DocumentFormat> target, QPointer<QWidget> report);
    QCoro::Task<> saveConverted(QString format, QPointer<QWidget> report);
    void refresh();

    QString artifactId_;
    DownloadBufferKind kind_;
    bool saving_;
    DownloadOps ops_;
    PanelIconButton* button_;
    PanelBusyIndicator* busy_;
    ElegantPopupHandle popup_;
    bool popupOpen_ = false;
};
