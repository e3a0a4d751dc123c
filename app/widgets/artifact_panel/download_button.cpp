#include "widgets/artifact_panel/download_button.h"

#include "services/artifact_panel/artifact_model.h"
#include "theme/toast.h"
#include "toolkit/change_notifier.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QDebug>
#include <QHBoxLayout>

namespace {

constexpr char16_t kDownloadGlyph = 0xE0B2;    // download
constexpr char16_t kDownloadPhotosGlyph = 0xE5C4; // images

QString downloadConversionFailureTitle(const QString& format)
{
    if (format == QLatin1String("pdf"))
        return QStringLiteral("Couldn't prepare the PDF just now");
    return QStringLiteral("Couldn't prepare the Word file just now");
}

} // namespace

DownloadBufferKind downloadBufferKindOf(const OpenArtifact& artifact)
{
    if (!artifact.formatHint)
        return DownloadBufferKind::other;
    const bool editable = artifact.artifact && artifact.artifact->isEditable();
    switch (*artifact.formatHint) {
    case DocumentFormat::markdown:
        return editable ? DownloadBufferKind::markdown : DownloadBufferKind::other;
    case DocumentFormat::csv:
        return editable ? DownloadBufferKind::csv : DownloadBufferKind::other;
    case DocumentFormat::deck:
        return DownloadBufferKind::deck;
    case DocumentFormat::magazine:
        return DownloadBufferKind::magazine;
    default:
        return DownloadBufferKind::other;
    }
}

QList<DownloadOption> downloadOptionsFor(DownloadBufferKind kind)
{
    using Action = DownloadOption::Action;
    const char16_t document = PanelGlyphs::kDocument;
    switch (kind) {
    case DownloadBufferKind::markdown:
        return {{QStringLiteral("Markdown (.md)"), document, Action::saveOwn, std::nullopt, {}},
                {QStringLiteral("PDF (.pdf)"), document, Action::converted, std::nullopt, QStringLiteral("pdf")},
                {QStringLiteral("Word (.docx)"), document, Action::converted, std::nullopt, QStringLiteral("docx")}};
    case DownloadBufferKind::csv:
        return {{QStringLiteral("CSV (.csv)"), PanelGlyphs::kTable, Action::saveOwn, std::nullopt, {}},
                {QStringLiteral("Markdown (.md)"), document, Action::saveAs, DocumentFormat::markdown, {}}};
    case DownloadBufferKind::deck:
        return {{QStringLiteral("Web page (.html)"), PanelGlyphs::kPresentation, Action::saveOwn, std::nullopt, {}},
                {QStringLiteral("PowerPoint (.pptx)"), document, Action::deck, std::nullopt, QStringLiteral("pptx")},
                {QStringLiteral("PDF (.pdf)"), document, Action::deck, std::nullopt, QStringLiteral("pdf")},
                {QStringLiteral("Images (.png)"), kDownloadPhotosGlyph, Action::deck, std::nullopt, QStringLiteral("png")}};
    case DownloadBufferKind::magazine:
        return {{QStringLiteral("Web page (.html)"), PanelGlyphs::kMagazine, Action::saveOwn, std::nullopt, {}},
                {QStringLiteral("PDF (.pdf)"), document, Action::magazinePdf, std::nullopt, {}}};
    case DownloadBufferKind::other:
        break;
    }
    return {};
}

DownloadButton::DownloadButton(QString artifactId, DownloadBufferKind kind, bool saving, DownloadOps ops, qreal iconSize,
                               QWidget* parent)
    : QWidget(parent)
    , artifactId_(std::move(artifactId))
    , kind_(kind)
    , saving_(saving)
    , ops_(std::move(ops))
    , button_(new PanelIconButton({}, this))
    , busy_(new PanelBusyIndicator(this))
{
    setObjectName(QStringLiteral("ArtifactDownloadButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(busy_);
    PanelIconButtonParams params;
    params.tooltip = QStringLiteral("Download");
    params.glyph = kDownloadGlyph;
    params.iconSize = iconSize;
    if (!saving_)
        params.onTap = [this] { press(); };
    button_->setParams(params);
    connect(&HeaderActionBusy::instance(), &HeaderActionBusy::changed, this, &DownloadButton::refresh);
    if (ops_.notifier)
        connect(ops_.notifier.data(), &ChangeNotifier::changed, this, &DownloadButton::refresh);
    refresh();
}

DownloadButton::~DownloadButton() { popup_.dismiss(); }

bool DownloadButton::isBusyShown() const
{
    return HeaderActionBusy::instance().isBusy(QLatin1String(kBusyKey), artifactId_) || (ops_.isConverting && ops_.isConverting());
}

void DownloadButton::refresh()
{
    const bool busy = isBusyShown();
    button_->setVisible(!busy);
    busy_->setVisible(busy);
}

void DownloadButton::press()
{
    const QList<DownloadOption> options = downloadOptionsFor(kind_);
    if (options.isEmpty()) {
        start({QStringLiteral("own"), 0, DownloadOption::Action::saveOwn, std::nullopt, {}});
        return;
    }
    if (popupOpen()) {
        popup_.dismiss();
        popupOpen_ = false;
        return;
    }
    QList<ElegantPopupItem<int>> items;
    for (int i = 0; i < options.size(); ++i)
        items.append({.value = i, .label = options.at(i).label, .icon = QChar(options.at(i).glyph)});
    const QPointer<DownloadButton> self(this);
    ElegantPopupOptions popupOptions;
    popupOptions.align = PopupAlign::end;
    popupOptions.menuWidth = kMenuWidth;
    popup_ = showElegantPopup<int>(button_, this, items, [self, options](const int& index) {
        if (!self)
            return;
        self->popupOpen_ = false;
        self->start(options.at(index));
    }, popupOptions);
    popupOpen_ = !popup_.isDismissed();
}

QCoro::Task<> DownloadButton::start(DownloadOption option)
{
    const QString id = artifactId_;
    if (!HeaderActionBusy::instance().mark(QLatin1String(kBusyKey), id))
        co_return;
    const QPointer<QWidget> report(panelReportContext(this));
    try {
        co_await runOption(std::move(option), report);
    } catch (...) {
        qCDebug(lcUi).noquote() << QStringLiteral("[Download] ") + exceptionText(std::current_exception());
    }
    HeaderActionBusy::instance().clear(QLatin1String(kBusyKey), id);
}

QCoro::Task<> DownloadButton::runOption(DownloadOption option, QPointer<QWidget> report)
{
    // The control may be rebuilt or gone before the work ends: nothing below reads it.
    DownloadOps ops = ops_;
    switch (option.action) {
    case DownloadOption::Action::saveOwn:
        co_await save(std::nullopt, report);
        break;
    case DownloadOption::Action::saveAs:
        co_await save(option.target, report);
        break;
    case DownloadOption::Action::converted:
        co_await saveConverted(option.variant, report);
        break;
    case DownloadOption::Action::deck:
        if (ops.exportDeck)
            co_await ops.exportDeck(report.data(), option.variant);
        else if (report)
            showError(report, QStringLiteral("Could not export"));
        break;
    case DownloadOption::Action::magazinePdf:
        if (ops.exportMagazinePdf)
            co_await ops.exportMagazinePdf(report.data());
        else if (report)
            showError(report, QStringLiteral("Could not export"));
        break;
    }
}

QCoro::Task<> DownloadButton::save(std::optional<DocumentFormat> target, QPointer<QWidget> report)
{
    auto exportAs = ops_.exportAs;
    auto isExpired = ops_.isExpiredUrlError;
    std::exception_ptr failure;
    std::optional<QString> path;
    try {
        if (exportAs)
            path = co_await exportAs(target);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (path && report)
            showSuccess(report, QStringLiteral("Saved"));
        co_return;
    }
    qCDebug(lcUi).noquote() << QStringLiteral("[Download] exportAs threw: ") + exceptionText(failure);
    if (!report)
        co_return;
    if (isExpired && isExpired(failure))
        showError(report, QStringLiteral("This link timed out"), QStringLiteral("Close it and open it again, then download."));
    else
        showError(report, QStringLiteral("Couldn't download this"), artifactActionErrorText(failure));
}

QCoro::Task<> DownloadButton::saveConverted(QString format, QPointer<QWidget> report)
{
    auto convert = ops_.exportMarkdownConverted;
    std::exception_ptr failure;
    std::optional<QString> path;
    try {
        if (convert)
            path = co_await convert(format);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (path && report)
            showSuccess(report, QStringLiteral("Saved"));
        co_return;
    }
    qCDebug(lcUi).noquote() << QStringLiteral("[Download] ") + format + QStringLiteral(" conversion failed: ") + exceptionText(failure);
    if (report)
        showError(report, downloadConversionFailureTitle(format));
}
