#include "widgets/artifact_panel/panel_header_parts.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/document_format.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolTip>

namespace {
Clock* panelGlyphIdentityClock = nullptr;
constexpr qreal kPanelIdentityHover = 0.06;
constexpr int kPanelChipWidth = 30;
} // namespace

PanelSaveState panelSaveState(bool canSaveToSource, const std::optional<DocumentEditSession>& session, bool dirty)
{
    PanelSaveState state;
    state.canSave = canSaveToSource && session && session->leaseToken && !session->lockMessage;
    state.enabled = state.canSave && dirty;
    if (state.canSave)
        state.tooltip = dirty ? QStringLiteral("Save") : QStringLiteral("Nothing to save");
    else if (canSaveToSource && session && session->lockMessage)
        state.tooltip = QStringLiteral("Locked by another editor");
    else if (canSaveToSource && session && !session->ready)
        state.tooltip = QStringLiteral("Preparing to edit");
    else
        state.tooltip = QStringLiteral("Saved copy only");
    return state;
}

char16_t panelFormatGlyph(std::optional<DocumentFormat> format)
{
    if (!format)
        return PanelGlyphs::kDocument;
    switch (*format) {
    case DocumentFormat::csv: return PanelGlyphs::kTable;
    case DocumentFormat::xlsx: return PanelGlyphs::kSheet;
    case DocumentFormat::image: return PanelGlyphs::kPicture;
    case DocumentFormat::video: return PanelGlyphs::kFilm;
    case DocumentFormat::audio: return PanelGlyphs::kAudio;
    case DocumentFormat::deck: return PanelGlyphs::kPresentation;
    case DocumentFormat::magazine: return PanelGlyphs::kMagazine;
    case DocumentFormat::markdown:
    case DocumentFormat::pdf:
    case DocumentFormat::docx:
    case DocumentFormat::pptx:
        return PanelGlyphs::kDocument;
    }
    return PanelGlyphs::kDocument;
}

// ---- PanelGlyphIdentity

void PanelGlyphIdentity::setClock(Clock* clock) { panelGlyphIdentityClock = clock; }

PanelGlyphIdentity::PanelGlyphIdentity(QWidget* parent)
    : PressableWidget(parent)
    , hover_(new AnimatedValue(0, PanelIconButton::kHoverMs, QEasingCurve::Linear, this))
{
    ElegantButtonAccessible::install();
    setObjectName(QStringLiteral("PanelGlyphIdentity"));
    setFixedSize(kBox, kBox);
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    QPointer<PanelGlyphIdentity> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->tooltipHtml() : QString(); },
                              PanelIconButton::kTooltipDelayMs);
}

void PanelGlyphIdentity::setArtifact(const QString& artifactId, const QString& title, char16_t glyph,
                                     std::optional<QString> link)
{
    if (artifactId != artifactId_) {
        reset_.stop();
        copied_ = false;
    }
    artifactId_ = artifactId;
    title_ = title;
    glyph_ = glyph;
    link_ = std::move(link);
    setAccessibleName(link_ ? QStringLiteral("Copy link to ") + title_ : title_);
    setProperty("elegantEnabled", link_.has_value());
    setFocusPolicy(link_ ? Qt::TabFocus : Qt::NoFocus);
    setCursor(link_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!link_) {
        clearPointerState();
        hover_->jumpTo(0);
    }
    update();
}

QString PanelGlyphIdentity::tooltipHtml() const
{
    const QString title = QStringLiteral("<span style=\"font-weight:500\">%1</span>").arg(title_.toHtmlEscaped());
    if (copied_)
        return QStringLiteral("Link copied");
    if (!link_)
        return QStringLiteral("<qt>") + title + QStringLiteral("</qt>");
    QColor dim = QToolTip::palette().color(QPalette::ToolTipText);
    dim.setAlphaF(0.7);
    return QStringLiteral("<qt><span style=\"color:%1\">Click to copy link to</span><br>%2</qt>")
        .arg(dim.name(QColor::HexArgb), title);
}

qreal PanelGlyphIdentity::overlayOpacity() const { return hover_->value(); }

void PanelGlyphIdentity::copyLink()
{
    if (!link_)
        return;
    QGuiApplication::clipboard()->setText(*link_);
    copied_ = true;
    if (isVisible())
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), tooltipHtml(), this);
    Clock& clock = panelGlyphIdentityClock ? *panelGlyphIdentityClock : Clock::system();
    QPointer<PanelGlyphIdentity> self(this);
    reset_ = clock.singleShot(kCopiedMs, this, [self] {
        if (!self)
            return;
        self->copied_ = false;
        QToolTip::hideText();
    });
}

void PanelGlyphIdentity::pointerStateChanged()
{
    hover_->animateTo(link_ && isHovered() ? kPanelIdentityHover : 0.0);
}

void PanelGlyphIdentity::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover_->value() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, hover_->value()));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), 20, AppTheme::txtSecondary(this));
}

// ---- PanelDirtyDot

PanelDirtyDot::PanelDirtyDot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelDirtyDot"));
    setFixedSize(6, 6);
    setAccessibleName(QStringLiteral("Unsaved changes"));
    new ElegantDelayedTooltip(this, [](QPoint) { return QStringLiteral("Unsaved changes"); },
                              PanelIconButton::kTooltipDelayMs);
}

void PanelDirtyDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::warningClr(this));
    painter.drawEllipse(QRectF(rect()));
}

// ---- PanelToggleChip / PanelViewModeToggle

PanelToggleChip::PanelToggleChip(char16_t glyph, QString label, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , glyph_(glyph)
    , label_(std::move(label))
    , onTap_(std::move(onTap))
{
    ElegantButtonAccessible::install();
    setFixedSize(kPanelChipWidth, PanelViewModeToggle::kHeight - 4);
    setAccessibleName(label_);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    QPointer<PanelToggleChip> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->label_ : QString(); },
                              PanelIconButton::kTooltipDelayMs);
}

void PanelToggleChip::setSelected(bool selected)
{
    selected_ = selected;
    setChecked(selected);
    update();
}

void PanelToggleChip::trigger()
{
    if (onTap_) {
        const auto tap = onTap_;
        tap();
    }
}

void PanelToggleChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        painter.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
        painter.setBrush(AppTheme::documentCanvas(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    } else if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, 0.04));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), 15,
                         selected_ ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
}

PanelViewModeToggle::PanelViewModeToggle(ArtifactViewModeController* mode, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
{
    setObjectName(QStringLiteral("PanelViewModeToggle"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    QPointer<ArtifactViewModeController> target(mode);
    edit_ = new PanelToggleChip(PanelGlyphs::kPencil, QStringLiteral("Edit"), [target] {
        if (target)
            target->setMode(ArtifactViewMode::edit);
    });
    preview_ = new PanelToggleChip(PanelGlyphs::kEye, QStringLiteral("Preview"), [target] {
        if (target)
            target->setMode(ArtifactViewMode::preview);
    });
    row->addWidget(edit_);
    row->addWidget(preview_);
    setFixedWidth(2 * kPanelChipWidth + 4);
    if (mode)
        connect(mode, &ChangeNotifier::changed, this, &PanelViewModeToggle::sync);
    sync();
}

void PanelViewModeToggle::sync()
{
    const ArtifactViewMode mode = mode_ ? mode_->mode() : ArtifactViewMode::preview;
    edit_->setSelected(mode == ArtifactViewMode::edit);
    preview_->setSelected(mode == ArtifactViewMode::preview);
}

void PanelViewModeToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(AppTheme::subtleOverlay(this, 0.04));
    painter.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
}

// ---- PanelSaveButton

namespace {

// Runs the save; a failure becomes a toast over `context` while it still exists. The button itself is replaced
// by the busy mark while the save runs, so it is not the context.
QCoro::Task<> panelSaveRun(std::function<QCoro::Task<>()> save, QPointer<QWidget> context)
{
    std::exception_ptr failure;
    bool stale = false;
    try {
        co_await save();
    } catch (const StaleDocumentException&) {
        stale = true;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    qCDebug(lcDocuments).noquote() << QStringLiteral("[ArtifactPanel] save failed: ") + friendlyErrorMessage(failure);
    if (!context)
        co_return;
    showError(context, stale ? QStringLiteral("Someone else saved this first") : QStringLiteral("Could not save"),
              friendlyErrorMessage(failure));
}

} // namespace

PanelSaveButton::PanelSaveButton(PanelSaveState state, std::function<QCoro::Task<>()> save, QWidget* parent)
    : PanelIconButton({ state.tooltip, PanelGlyphs::kSave, {}, std::nullopt, 18 }, parent)
    , state_(std::move(state))
    , save_(std::move(save))
{
    setObjectName(QStringLiteral("PanelSaveButton"));
    if (state_.enabled && save_) {
        QPointer<QWidget> context(parent ? parent : this);
        const auto run = save_;
        setParams({ state_.tooltip, PanelGlyphs::kSave,
                    [run, context] {
                        if (context)
                            QCoro::connect(panelSaveRun(run, context), context.data(), [] { });
                    },
                    AppTheme::accent(), 18 });
    }
}
