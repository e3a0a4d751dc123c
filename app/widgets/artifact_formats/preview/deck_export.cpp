#include "widgets/artifact_formats/preview/deck_export.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/shimmer_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/exception_text.h"
#include "utils/figure_wording.h"
#include "utils/friendly_error.h"
#include "widgets/artifact_formats/preview/preview_support.h"
#include "widgets/artifact_panel/panel_chat_handoff.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr char16_t kDeckExportHistoryGlyph = 0xE1F5;  // history
constexpr char16_t kDeckExportCloseGlyph = 0xE1B2;    // x
constexpr int kDeckExportScaleMaxWidth = 360;
constexpr int kDeckExportHistoryMaxWidth = 480;
constexpr int kDeckExportHistoryMaxHeight = 560;
constexpr int kDeckExportBarrierAlpha = 64;   // 25 %

QWidget* deckExportReportContext(const QPointer<QWidget>& context)
{
    if (!context)
        return nullptr;
    QWidget* report = panelReportContext(context);
    return report ? report : context.data();
}

ThemedLabel* deckExportText(const QString& text, TextStyle style, ThemedLabel::ColorToken color, QWidget* parent)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

// "Open" and "Revert to this": text at 12, weight 600, on a wash of radius 4.
class DeckExportActionButton : public PressableWidget {
public:
    DeckExportActionButton(const QString& label, std::function<void()> action, bool accent, QWidget* parent)
        : PressableWidget(parent)
        , label_(label)
        , action_(std::move(action))
        , accent_(accent)
    {
        setAccessibleName(label);
        setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(action_ ? Qt::TabFocus : Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    bool isEnabledButton() const { return bool(action_); }
    QSize sizeHint() const override
    {
        return QSize(int(FigureText::width(style(), label_)) + 16 + 2, int(FigureText::lineHeight(style())) + 8);
    }

protected:
    bool acceptsPress() const override { return bool(action_); }
    void trigger() override
    {
        if (action_)
            action_();
    }
    void pointerStateChanged() override { update(); }
    qreal focusRingRadius() const override { return OrloRadius::kXs; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hover = action_ && isHovered();
        QColor fill = Qt::transparent;
        if (accent_) {
            fill = AppTheme::accent();
            fill.setAlphaF(hover ? 0.14 : 0.06);
        } else if (hover) {
            fill = AppTheme::subtleOverlay(this, 0.08);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
        const QColor ink = !action_ ? AppTheme::txtTertiary(this) : accent_ ? AppTheme::accent() : AppTheme::txtSecondary(this);
        painter.setFont(style().font());
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, label_);
        PressableWidget::paintEvent(event);
    }

private:
    static TextStyle style()
    {
        TextStyle s = AppTheme::plainText(12, 600);
        s.letterSpacing = 0.6;
        return s;
    }
    QString label_;
    std::function<void()> action_;
    bool accent_;
};

// A row with the hover wash of the version list.
class DeckExportVersionRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void enterEvent(QEnterEvent*) override { hovered_ = true, update(); }
    void leaveEvent(QEvent*) override { hovered_ = false, update(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!hovered_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, 0.06));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
    }

private:
    bool hovered_ = false;
};

// One line of text cut with an ellipsis at the label's width.
class DeckExportElidedLabel : public ThemedLabel {
public:
    DeckExportElidedLabel(const QString& text, TextStyle style, ColorToken color, QWidget* parent)
        : ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color), parent)
        , full_(text)
        , style_(style)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ThemedLabel::resizeEvent(event);
        const QString cut = FigureText::elided(style_, full_, width());
        if (cut != text())
            setText(cut);
    }

private:
    QString full_;
    TextStyle style_;
};

class DeckExportCardFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Export

QCoro::Task<> exportDeckAs(QPointer<QWidget> context, std::shared_ptr<DeckArtifact> deck, DeckExportFormat format, QString title)
{
    QPointer<QWidget> host(deckExportReportContext(context));
    if (!deck)
        co_return;
    std::optional<int> scale;
    if (format == DeckExportFormat::png) {
        scale = co_await PngScaleDialog::show(host);
        if (!scale || !host)
            co_return;
    }
    try {
        const DeckExportResult result = co_await ArtifactIO::exportDeck(deck->backendArtifactId(), toWire(format), scale);
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(result.downloadUrl, { .skipAuth = true, .suppressErrorToast = true });
        std::optional<QString> saved;
        if (format == DeckExportFormat::png) {
            const QString name = !result.fileName.isEmpty() ? result.fileName
                                                            : title + QLatin1Char('-') + QString::number(*scale) + QStringLiteral("x.zip");
            saved = co_await ArtifactIO::saveRawBytesAs(bytes, QStringLiteral("zip"), name);
        } else {
            const DocumentFormat document = format == DeckExportFormat::pptx ? DocumentFormat::pptx : DocumentFormat::pdf;
            const QString name = !result.fileName.isEmpty() ? result.fileName : ArtifactIO::documentFilename(title, document);
            saved = co_await ArtifactIO::saveBytesAs(bytes, name, document);
        }
        if (saved && host)
            showSuccess(host, QStringLiteral("Saved"));
    } catch (const DeckExportUnavailableException& unavailable) {
        if (host)
            showError(host, QStringLiteral("That export isn't ready yet"), unavailable.message());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] deck export failed: ") + exceptionText(failure);
        if (host)
            showError(host, QStringLiteral("Could not export"), deckErrorMessage(failure));
    }
}

PngScaleDialog::PngScaleDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PngScaleDialog"));
    setMaximumWidth(kDeckExportScaleMaxWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.padding = QMargins(OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl);
    cardParams.radius = OrloRadius::kSm;
    auto* card = new ElegantCard(cardParams, this);
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ThemedLabel(QStringLiteral("Export as images"), [](const QWidget* w) { return AppTheme::headingMediumOf(w); },
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); }, content));
    column->addSpacing(OrloSpacing::kXs);
    column->addWidget(deckExportText(QStringLiteral("Every slide saves as its own image. Choose a size. Larger sizes look sharper when you zoom in or print."),
                                     AppTheme::plainText(14, 300), [](const QWidget* w) { return AppTheme::txtSecondary(w); }, content));
    column->addSpacing(OrloSpacing::kXl);
    ElegantSegmentedControlParams segments;
    segments.options = { { 1, QStringLiteral("1x size") }, { 2, QStringLiteral("2x size") }, { 3, QStringLiteral("3x size") } };
    segments.value = 1;
    segments.onChanged = [this](const QVariant& value) { setScale(value.toInt()); };
    segments_ = new ElegantSegmentedControl(segments, content);
    segments_->setObjectName(QStringLiteral("PngScaleSegments"));
    column->addWidget(segments_, 0, Qt::AlignHCenter);
    column->addSpacing(OrloSpacing::kXl);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(OrloSpacing::kSm);
    actions->addStretch(1);
    auto* cancel = elegant_dialog::quietButton(QStringLiteral("Cancel"), [this] { OverlayHost::close(this); },
                                               QStringLiteral("PngScaleCancel"));
    auto* exportButton = elegant_dialog::primaryButton(QStringLiteral("Export"), [this] { OverlayHost::close(this, scale_); }, false,
                                                       QStringLiteral("PngScaleExport"));
    cancel->setParent(content);
    exportButton->setParent(content);
    actions->addWidget(cancel);
    actions->addWidget(exportButton);
    column->addLayout(actions);
    card->setChild(content);
}

void PngScaleDialog::setScale(int scale)
{
    scale_ = std::clamp(scale, 1, 3);
    ElegantSegmentedControlParams params = segments_->params();
    params.value = scale_;
    segments_->setParams(params);
}

QCoro::Task<std::optional<int>> PngScaleDialog::show(QPointer<QWidget> context)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    auto* dialog = new PngScaleDialog;
    const QColor barrier = AppTheme::color(context, OrloColor::mediaStage, kDeckExportBarrierAlpha);
    const std::optional<QVariant> answer = co_await host->showDialog(dialog, DialogOptions {}, OrloSpacing::kXxxl, barrier);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toInt();
}

// ---------------------------------------------------------------------------------------------------------------
// Version history

DeckVersionHistorySheet::DeckVersionHistorySheet(std::shared_ptr<DeckArtifact> deck, QPointer<QWidget> callerContext, QString title,
                                                 QWidget* parent)
    : QWidget(parent)
    , deck_(std::move(deck))
    , caller_(std::move(callerContext))
    , title_(std::move(title))
{
    setObjectName(QStringLiteral("DeckVersionHistorySheet"));
    setMaximumWidth(kDeckExportHistoryMaxWidth);
    setMaximumHeight(kDeckExportHistoryMaxHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new DeckExportCardFrame(this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->addWidget(new ThemedLabel(QStringLiteral("Version history"), [](const QWidget* w) { return AppTheme::headingSmallOf(w); },
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); }, card));
    header->addStretch(1);
    TextActionButtonParams closeParams;
    closeParams.padding = QMargins(5, 5, 5, 5);
    closeParams.onPressed = [this] { close(); };
    auto* closeButton = new TextActionButton(closeParams, card);
    closeButton->setObjectName(QStringLiteral("DeckVersionsClose"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setChild(new PreviewGlyph(kDeckExportCloseGlyph, 18, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, closeButton));
    closeButton->setMinimumSize(28, 28);
    header->addWidget(closeButton);
    column->addLayout(header);
    column->addSpacing(OrloSpacing::kXs);
    column->addWidget(deckExportText(QStringLiteral("Every version stays here — reverting never deletes history, it just makes an older version the latest."),
                                     AppTheme::plainText(14, 300), [](const QWidget* w) { return AppTheme::txtSecondary(w); }, card));
    column->addSpacing(OrloSpacing::kMd);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);
    fetch();
}

QCoro::Task<> DeckVersionHistorySheet::show(std::shared_ptr<DeckArtifact> deck, QPointer<QWidget> context, QString title)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host || !deck)
        co_return;
    auto* sheet = new DeckVersionHistorySheet(std::move(deck), context, std::move(title));
    const QColor barrier = AppTheme::color(context, OrloColor::mediaStage, kDeckExportBarrierAlpha);
    const std::optional<QVariant> closed = co_await host->showDialog(sheet, DialogOptions {}, OrloSpacing::kXxxl, barrier);
    Q_UNUSED(closed);
}

QWidget* DeckVersionHistorySheet::row(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_.at(index).data() : nullptr;
}

void DeckVersionHistorySheet::close() { OverlayHost::close(this); }

void DeckVersionHistorySheet::fetch()
{
    state_ = LoadState::loading;
    render();
    QPointer<DeckVersionHistorySheet> self(this);
    [[maybe_unused]] auto loading = [](QPointer<DeckVersionHistorySheet> sheet, QString deckId) -> QCoro::Task<> {
        QList<DeckVersion> versions;
        std::exception_ptr failure;
        try {
            versions = co_await ArtifactIO::listDeckVersions(deckId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!sheet)
            co_return;
        if (failure) {
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] deck versions failed: ") + exceptionText(failure);
            sheet->error_ = friendlyErrorMessage(failure);
            sheet->state_ = LoadState::error;
        } else {
            std::reverse(versions.begin(), versions.end());
            sheet->versions_ = versions;
            sheet->state_ = versions.isEmpty() ? LoadState::empty : LoadState::loaded;
        }
        sheet->render();
    }(self, deck_->backendArtifactId());
}

void DeckVersionHistorySheet::render()
{
    rows_.clear();
    if (bodyContent_) {
        bodyContent_->hide();
        bodyContent_->deleteLater();
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto centred = [&](const QString& text) {
        auto* label = deckExportText(text, AppTheme::plainText(14, 300), [](const QWidget* w) { return AppTheme::txtSecondary(w); }, content);
        label->setObjectName(QStringLiteral("DeckVersionsMessage"));
        label->setAlignment(Qt::AlignHCenter);
        return label;
    };
    switch (state_) {
    case LoadState::loading:
        for (int i = 0; i < 3; ++i) {
            auto* line = new QHBoxLayout;
            line->setContentsMargins(0, 6, 0, 6);
            line->setSpacing(OrloSpacing::kMd);
            ShimmerLoaderParams shortBar;
            shortBar.width = 90;
            shortBar.height = 12;
            shortBar.radius = OrloRadius::kXs;
            line->addWidget(new ShimmerLoader(shortBar, content));
            ShimmerLoaderParams longBar;
            longBar.height = 12;
            longBar.radius = OrloRadius::kXs;
            line->addWidget(new ShimmerLoader(longBar, content), 1);
            column->addLayout(line);
        }
        column->addStretch(1);
        break;
    case LoadState::error: {
        column->addStretch(1);
        column->addWidget(centred(error_.value_or(QStringLiteral("Couldn't load version history."))));
        column->addSpacing(OrloSpacing::kSm);
        auto* retry = elegant_dialog::quietButton(QStringLiteral("Try again"), [this] { fetch(); }, QStringLiteral("DeckVersionsRetry"));
        retry->setParent(content);
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
        break;
    }
    case LoadState::empty:
        column->addStretch(1);
        column->addWidget(centred(QStringLiteral("No earlier versions yet.")));
        column->addStretch(1);
        break;
    case LoadState::loaded: {
        auto* scroll = new QScrollArea(content);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        // The card shows through the list.
        QPalette clear = scroll->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        scroll->setPalette(clear);
        scroll->viewport()->setPalette(clear);
        list->setPalette(clear);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(OrloSpacing::kXs);
        const bool busy = reverting_.has_value();
        for (int i = 0; i < versions_.size(); ++i) {
            const DeckVersion version = versions_.at(i);
            auto* row = new DeckExportVersionRow(list);
            row->setObjectName(QStringLiteral("DeckVersionRow"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(10, OrloSpacing::kSm, 10, OrloSpacing::kSm);
            line->setSpacing(0);
            line->addWidget(new PreviewGlyph(kDeckExportHistoryGlyph, 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, row), 0, Qt::AlignTop);
            line->addSpacing(10);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* top = new QHBoxLayout;
            top->setSpacing(OrloSpacing::kSm);
            auto* when = new ThemedLabel(formatRelativeTime(version.boundAt), [](const QWidget*) { return AppTheme::plainText(14, 500); },
                                         [](const QWidget* w) { return AppTheme::txtPrimary(w); }, row);
            when->setObjectName(QStringLiteral("DeckVersionTime"));
            top->addWidget(when);
            if (i == 0)
                top->addWidget(new ElegantToneChip(QStringLiteral("CURRENT"), ElegantTone::success, false, row));
            top->addStretch(1);
            texts->addLayout(top);
            if (version.fileName) {
                auto* name = new DeckExportElidedLabel(*version.fileName, AppTheme::plainText(12, 300),
                                                       [](const QWidget* w) { return AppTheme::txtTertiary(w); }, row);
                name->setObjectName(QStringLiteral("DeckVersionFileName"));
                texts->addWidget(name);
            }
            line->addLayout(texts, 1);
            line->addSpacing(OrloSpacing::kSm);
            if (reverting_ && *reverting_ == version.artifactId) {
                CircularLoaderParams spinner;
                spinner.size = 14;
                spinner.strokeWidth = 2;
                spinner.color = AppTheme::txtSecondary(row);
                auto* loader = new CircularLoader(spinner, row);
                loader->setObjectName(QStringLiteral("DeckVersionSpinner"));
                line->addWidget(loader, 0, Qt::AlignVCenter);
            } else {
                std::function<void()> open;
                std::function<void()> revert;
                if (!busy) {
                    open = [this, version] { openVersion(version); };
                    revert = [this, version] { revertToVersion(version); };
                }
                auto* openButton = new DeckExportActionButton(QStringLiteral("Open"), open, false, row);
                openButton->setObjectName(QStringLiteral("DeckVersionOpen"));
                line->addWidget(openButton, 0, Qt::AlignVCenter);
                if (i != 0) {
                    line->addSpacing(OrloSpacing::kXs);
                    auto* revertButton = new DeckExportActionButton(QStringLiteral("Revert to this"), revert, true, row);
                    revertButton->setObjectName(QStringLiteral("DeckVersionRevert"));
                    line->addWidget(revertButton, 0, Qt::AlignVCenter);
                }
            }
            rows->addWidget(row);
            rows_.append(row);
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
        break;
    }
    }
    bodyContent_ = content;
    body_->addWidget(content, 1);
    emit stateChanged();
}

void DeckVersionHistorySheet::openVersion(const DeckVersion& version)
{
    if (!version.downloadUrl || version.downloadUrl->isEmpty()) {
        if (caller_)
            showError(caller_, QStringLiteral("Couldn't open this version"), QStringLiteral("No link is available for it right now."));
        return;
    }
    ArtifactPanelController* controller = ArtifactPanelController::live();
    close();
    if (!controller)
        return;
    controller->beginLoading(title_);
    ArtifactOpenOptions options;
    options.title = title_;
    options.formatHint = DocumentFormat::deck;
    options.backendArtifactId = version.artifactId;
    [[maybe_unused]] auto opening = [](QPointer<ArtifactPanelController> target, QString link, ArtifactOpenOptions open) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            co_await target->openFromUrl(link, open);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && target)
            target->cancelLoading(friendlyErrorMessage(failure));
    }(controller, *version.downloadUrl, options);
}

void DeckVersionHistorySheet::revertToVersion(const DeckVersion& version)
{
    if (reverting_)
        return;
    reverting_ = version.artifactId;
    render();
    QPointer<DeckVersionHistorySheet> self(this);
    [[maybe_unused]] auto reverting = [](QPointer<DeckVersionHistorySheet> sheet, QString deckId, QString versionId,
                                         QPointer<QWidget> caller, QString fallbackTitle) -> QCoro::Task<> {
        DeckSaveResult result;
        std::exception_ptr failure;
        try {
            result = co_await ArtifactIO::revertDeck(deckId, versionId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!sheet)
            co_return;
        if (failure) {
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] deck revert failed: ") + exceptionText(failure);
            if (caller)
                showError(caller, QStringLiteral("Could not revert"), friendlyErrorMessage(failure));
            sheet->reverting_.reset();
            sheet->render();
            co_return;
        }
        sheet->close();
        QPointer<ArtifactPanelController> controller(ArtifactPanelController::live());
        if (!caller || !controller)
            co_return;
        const QString title = result.fileName.isEmpty() ? fallbackTitle : result.fileName;
        controller->beginLoading(title);
        ArtifactOpenOptions options;
        options.title = title;
        options.formatHint = DocumentFormat::deck;
        options.backendArtifactId = result.fileId;
        options.contentHash = result.fingerprint;
        std::exception_ptr openFailure;
        try {
            co_await controller->openFromUrl(result.downloadUrl, options);
        } catch (...) {
            openFailure = std::current_exception();
        }
        if (openFailure) {
            if (controller)
                controller->cancelLoading(friendlyErrorMessage(openFailure));
            co_return;
        }
        if (caller)
            showSuccess(caller, QStringLiteral("Reverted"), QStringLiteral("This is now the latest version."));
    }(self, deck_->backendArtifactId(), version.artifactId, caller_, title_);
}
