#include "widgets/artifact_formats/preview/document_previews.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_formats/preview/preview_support.h"
#include "widgets/artifact_formats/preview/preview_web_area.h"
#include "widgets/artifact_panel/panel_chat_handoff.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kDocumentPreviewsExternalGlyph = 0xE0B9; // external-link
constexpr char16_t kDocumentPreviewsLinkGlyph = 0xE102;     // link

// One button of the PDF's action strip: a glyph and a label in the secondary text colour.
QWidget* documentPreviewsStripButton(char16_t glyph, const QString& label, std::function<void()> action, QWidget* parent)
{
    TextActionButtonParams params;
    params.onPressed = std::move(action);
    params.padding = QMargins(OrloSpacing::kSm, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs);
    auto* button = new TextActionButton(params, parent);
    button->setAccessibleName(label);
    auto* content = new QWidget(button);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new PreviewGlyph(glyph, 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, content));
    row->addWidget(new ThemedLabel(label, [](const QWidget*) { return AppTheme::plainText(12, 500); },
                                   [](const QWidget* w) { return AppTheme::txtSecondary(w); }, content));
    button->setChild(content);
    return button;
}

class DocumentPreviewsStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppTheme::bdrNeutral(this));
    }
};

QCoro::Task<> documentPreviewsAskPdf(QPointer<PdfArtifactView> view, std::optional<QString> backendId,
                                     std::optional<QString> refreshUrl, std::function<void(std::optional<QString>)> answer)
{
    const std::optional<QString> fresh = co_await previewFreshArtifactUrl(backendId, refreshUrl, "PDF");
    if (view)
        answer(fresh);
}

QCoro::Task<> documentPreviewsAskMagazine(QPointer<MagazineArtifactView> view, QString backendId,
                                          std::function<void(std::optional<QString>)> answer)
{
    const std::optional<QString> fresh = co_await previewFreshSignedUrl(backendId, "issue");
    if (view)
        answer(fresh);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// PdfArtifactView

PdfArtifactView::PdfArtifactView(std::shared_ptr<PdfArtifact> artifact, std::optional<QString> backendArtifactId,
                                 std::optional<QString> refreshUrl, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , backendArtifactId_(std::move(backendArtifactId))
    , refreshUrl_(std::move(refreshUrl))
    , currentUrl_(artifact_->url())
{
    setObjectName(QStringLiteral("PdfArtifactView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new DocumentPreviewsStrip(this);
    strip->setObjectName(QStringLiteral("PdfActionStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kXs, OrloSpacing::kMd, OrloSpacing::kXs);
    row->setSpacing(OrloSpacing::kXs);
    openButton_ = documentPreviewsStripButton(kDocumentPreviewsExternalGlyph, QStringLiteral("Open in browser"),
                                              [this] { openExternally(); }, strip);
    copyButton_ = documentPreviewsStripButton(kDocumentPreviewsLinkGlyph, QStringLiteral("Copy link"), [this] { copyLink(); }, strip);
    row->addWidget(openButton_);
    row->addWidget(copyButton_);
    row->addStretch(1);
    column->addWidget(strip);

    PreviewWebArea::Options options;
    options.showPdf = true;
    area_ = new PreviewWebArea(options, QStringLiteral("Loading PDF…"), this);
    column->addWidget(area_, 1);
    connect(area_, &PreviewWebArea::loadStopped, this, [this] {
        loading_ = false;
        if (!httpErrorSeen_)
            healAttempted_ = false;
        render();
    });
    connect(area_, &PreviewWebArea::mainFrameLoadError, this, [this](const QString& description) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] PDF failed to load: ") + description;
        loading_ = false;
        failed_ = true;
        render();
    });
    connect(area_, &PreviewWebArea::mainFrameHttpError, this, &PdfArtifactView::onHttpError);
    render();
}

bool PdfArtifactView::canHeal() const
{
    return (backendArtifactId_ && !backendArtifactId_->isEmpty()) || (refreshUrl_ && !refreshUrl_->isEmpty());
}

void PdfArtifactView::render()
{
    area_->showState({ QStringLiteral("pdf-") + currentUrl_ + QLatin1Char('-') + QString::number(reloads_), QUrl(currentUrl_), loading_, failed_,
                        expired_, QStringLiteral("Couldn't load this PDF. Try again.") },
                      [this] { retry(); });
    emit stateChanged();
}

void PdfArtifactView::onHttpError(int status)
{
    httpErrorSeen_ = true;
    if (isExpiredLinkStatus(status)) {
        handleExpiry();
        return;
    }
    qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] PDF answered HTTP %1").arg(status);
    loading_ = false;
    failed_ = true;
    render();
}

void PdfArtifactView::handleExpiry()
{
    if (!healAttempted_ && !healing_ && canHeal()) {
        healAttempted_ = true;
        healing_ = true;
        askForFreshLink(false);
        return;
    }
    loading_ = false;
    expired_ = true;
    render();
}

void PdfArtifactView::askForFreshLink(bool fromRetry)
{
    QPointer<PdfArtifactView> self(this);
    [[maybe_unused]] auto asking = documentPreviewsAskPdf(self, backendArtifactId_, refreshUrl_, [self, fromRetry](std::optional<QString> fresh) {
        if (!self)
            return;
        self->healing_ = false;
        if (!fresh) {
            self->loading_ = false;
            self->expired_ = true;
        } else {
            self->currentUrl_ = *fresh;
            self->loading_ = true;
            self->httpErrorSeen_ = false;
            if (fromRetry) {
                self->expired_ = false;
                self->failed_ = false;
            }
            ++self->reloads_;
        }
        self->render();
    });
}

void PdfArtifactView::retry()
{
    if (!expired_) {
        loading_ = true;
        failed_ = false;
        healAttempted_ = false;
        httpErrorSeen_ = false;
        ++reloads_;
        render();
        return;
    }
    if (healing_)
        return;
    healAttempted_ = true;
    healing_ = true;
    askForFreshLink(true);
}

void PdfArtifactView::copyLink()
{
    QGuiApplication::clipboard()->setText(currentUrl_);
    showSuccess(this, QStringLiteral("Link copied"));
}

void PdfArtifactView::openExternally()
{
    const QUrl address = QUrl::fromUserInput(currentUrl_);
    if (!address.isValid())
        return;
    PreviewLinkHooks::instance().openExternally(address);
}

// ---------------------------------------------------------------------------------------------------------------
// MagazineArtifactView

MagazineArtifactView::MagazineArtifactView(std::shared_ptr<MagazineArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
{
    setObjectName(QStringLiteral("MagazineArtifactView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    area_ = new PreviewWebArea({}, QStringLiteral("Loading issue…"), this);
    column->addWidget(area_);
    connect(area_, &PreviewWebArea::loadStopped, this, [this] {
        loading_ = false;
        render();
    });
    connect(area_, &PreviewWebArea::mainFrameLoadError, this, [this](const QString& description) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] issue failed to load: ") + description;
        loading_ = false;
        failed_ = true;
        render();
    });
    connect(area_, &PreviewWebArea::mainFrameHttpError, this, [this](int status) {
        if (isExpiredLinkStatus(status)) {
            handleExpiry();
            return;
        }
        loading_ = false;
        failed_ = true;
        render();
    });
    render();
}

QString MagazineArtifactView::currentUrl() const { return refreshedUrl_.value_or(artifact_->downloadUrl()); }

void MagazineArtifactView::render()
{
    area_->showState({ QStringLiteral("magazine-") + currentUrl() + QLatin1Char('-') + QString::number(reloads_), QUrl(currentUrl()), loading_, failed_,
                        expired_, QStringLiteral("Couldn't load this issue. Try again.") },
                      [this] { retry(); });
    emit stateChanged();
}

void MagazineArtifactView::handleExpiry()
{
    if (healAttempted_) {
        loading_ = false;
        expired_ = true;
        render();
        return;
    }
    healAttempted_ = true;
    QPointer<MagazineArtifactView> self(this);
    [[maybe_unused]] auto asking = documentPreviewsAskMagazine(self, artifact_->backendArtifactId(), [self](std::optional<QString> fresh) {
        if (!self)
            return;
        if (!fresh) {
            self->loading_ = false;
            self->expired_ = true;
        } else {
            self->refreshedUrl_ = *fresh;
            self->loading_ = true;
            ++self->reloads_;
        }
        self->render();
    });
}

void MagazineArtifactView::retry()
{
    loading_ = true;
    failed_ = false;
    expired_ = false;
    healAttempted_ = false;
    ++reloads_;
    render();
}

// ---------------------------------------------------------------------------------------------------------------
// Operations of the panel header

QCoro::Task<> exportMagazinePdf(QPointer<QWidget> context, std::shared_ptr<MagazineArtifact> magazine, QString title)
{
    QPointer<QWidget> anchor(context ? panelReportContext(context) : nullptr);
    if (!anchor)
        anchor = context;
    if (!magazine)
        co_return;
    try {
        const QByteArray bytes = co_await ArtifactIO::exportMagazinePdf(magazine->backendArtifactId());
        const std::optional<QString> saved =
            co_await ArtifactIO::saveBytesAs(bytes, ArtifactIO::documentFilename(title, DocumentFormat::pdf), DocumentFormat::pdf);
        if (saved && anchor)
            showSuccess(anchor, QStringLiteral("Saved"));
    } catch (const MagazineExportUnavailableException& unavailable) {
        if (anchor)
            showError(anchor, QStringLiteral("Couldn't export this issue"), unavailable.message());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] issue export failed: ") + exceptionText(failure);
        if (anchor)
            showError(anchor, QStringLiteral("Could not export"), deckErrorMessage(failure));
    }
}

void openMagazineEditor(QWidget* context, const std::shared_ptr<MagazineArtifact>& magazine)
{
    Router* router = context && magazine ? Router::of(context) : nullptr;
    if (!router) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPreview] no router for the magazine editor");
        return;
    }
    router->push(QStringLiteral("/documents/magazine/") + url::pathSegment(magazine->backendArtifactId()) + QStringLiteral("/editor"),
                 std::any(magazine));
}
