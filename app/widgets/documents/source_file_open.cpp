#include "widgets/documents/source_file_open.h"

#include "platform/url_launcher.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/document_format.h"
#include "services/documents/document_service.h"
#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "utils/outside_address.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

const QString& sourceFileOpenFailedTitle()
{
    static const QString title = QStringLiteral("I couldn't open this file");
    return title;
}

void sourceFileOpenLog(const QString& what, const std::exception_ptr& error)
{
    qCDebug(lcDocuments).noquote() << QStringLiteral("[SourceFileOpen] ") + what + QStringLiteral(" failed: ") + exceptionText(error);
}

std::optional<DocumentFormat> sourceFileOpenFormat(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    static const QList<std::pair<QString, DocumentFormat>> formats = {
        { QStringLiteral("image"), DocumentFormat::image }, { QStringLiteral("pdf"), DocumentFormat::pdf },
        { QStringLiteral("docx"), DocumentFormat::docx },   { QStringLiteral("pptx"), DocumentFormat::pptx },
        { QStringLiteral("xlsx"), DocumentFormat::xlsx },   { QStringLiteral("csv"), DocumentFormat::csv },
        { QStringLiteral("markdown"), DocumentFormat::markdown }, { QStringLiteral("video"), DocumentFormat::video },
        { QStringLiteral("audio"), DocumentFormat::audio },
    };
    for (const auto& [wire, format] : formats)
        if (wire == *name)
            return format;
    return std::nullopt;
}

// Gives the panel back when this open still owns its load.
void sourceFileLetGo(ArtifactPanelController* controller, int generation)
{
    if (!controller || controller->loadGeneration() != generation)
        return;
    if (!controller->current()) {
        controller->close();
        return;
    }
    controller->dismissLoadFailure();
    controller->cancelLoading();
}

// The drive's page in the system browser: http and https addresses only.
void sourceFileOpenPage(const QPointer<QWidget>& context, const std::optional<QString>& link)
{
    bool opened = false;
    if (link && !link->trimmed().isEmpty()) {
        const std::optional<QUrl> url = parseWebAddress(link->trimmed());
        const auto webOnly = [](const QString& scheme) { return scheme == QLatin1String("http"); };
        if (url && isSafeOutsideAddress(*url, webOnly)) {
            try {
                opened = UrlLauncher::open(*url);
            } catch (...) {
                sourceFileOpenLog(QStringLiteral("Opening the drive's page"), std::current_exception());
            }
        }
    }
    if (!opened && context)
        showError(context, sourceFileOpenFailedTitle());
}

std::optional<QString> sourceFileNonEmpty(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QCoro::Task<> openSourceFileInViewer(QWidget* context, QString itemId, QString name, QString sourceId,
                                     std::optional<QString> pageLink)
{
    const QPointer<QWidget> view(context);
    const QPointer<ArtifactPanelController> controller(ArtifactPanelController::live());
    if (!controller) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[SourceFileOpen] no artifact panel for ") + itemId;
        co_return;
    }
    QString label = name;
    if (label.isEmpty())
        label = QStringLiteral("File");
    controller->beginLoading(label);
    const int generation = controller->loadGeneration();
    try {
        DocumentService service;
        ApiResult<SourceOpen> read = co_await service.openSourceItem(sourceId, itemId);
        const SourceOpen answer = std::move(read).valueOrRaise();
        if (!controller || controller->loadGeneration() != generation)
            co_return;
        if (!view) {
            sourceFileLetGo(controller, generation);
            co_return;
        }
        const std::optional<DocumentFormat> format = sourceFileOpenFormat(answer.format);
        const std::optional<QString> content = sourceFileNonEmpty(answer.url);
        if (!content || !format) {
            sourceFileLetGo(controller, generation);
            if (answer.reason && !answer.reason->isEmpty())
                showInfo(view, *answer.reason);
            std::optional<QString> page = sourceFileNonEmpty(pageLink);
            if (!page)
                page = sourceFileNonEmpty(answer.webViewLink);
            sourceFileOpenPage(view, page);
            co_return;
        }
        ArtifactOpenOptions options;
        options.title = answer.name;
        if (answer.name.isEmpty())
            options.title = name;
        options.formatHint = format;
        QCoro::Task<> opening = controller->openFromUrl(*content, options);
        co_await std::move(opening);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        sourceFileOpenLog(QStringLiteral("Opening ") + itemId, error);
        if (!controller || controller->loadGeneration() != generation)
            co_return;
        if (!view) {
            sourceFileLetGo(controller, generation);
            co_return;
        }
        controller->cancelLoading(friendlyErrorMessage(error));
    }
}

QCoro::Task<> openSourceFileInBrowser(QWidget* context, QString itemId, QString sourceId)
{
    const QPointer<QWidget> view(context);
    try {
        DocumentService service;
        ApiResult<SourceOpen> read = co_await service.openSourceItem(sourceId, itemId);
        const SourceOpen answer = std::move(read).valueOrRaise();
        sourceFileOpenPage(view, answer.webViewLink);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        sourceFileOpenLog(QStringLiteral("Opening the page of ") + itemId, error);
        if (view)
            showError(view, sourceFileOpenFailedTitle(), friendlyErrorMessage(error));
    }
}

void openSourceFileFromLink(QWidget* context, const SourceFileLink& link, bool inViewer)
{
    if (inViewer)
        ErrorHooks::guardDetached(openSourceFileInViewer(context, link.itemId, link.name, link.sourceId));
    else
        ErrorHooks::guardDetached(openSourceFileInBrowser(context, link.itemId, link.sourceId));
}
