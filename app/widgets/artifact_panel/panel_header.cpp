#include "widgets/artifact_panel/panel_header.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/document_format.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_panel/panel_header_parts.h"
#include "widgets/artifact_panel/previous_versions.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

namespace {

constexpr int kPanelHeaderSameZoneGap = 4;

// Pushes `location` on the router above `context`, with `extra` as the page's payload.
void panelHeaderPush(QWidget* context, const QString& location, std::any extra = {})
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[ArtifactPanel] no router for ") + location;
        return;
    }
    [](QCoro::Task<QVariant> pushed) -> QCoro::Task<> { co_await std::move(pushed); }(router->push(location, std::move(extra)));
}

QString panelHeaderPointer(const void* pointer)
{
    return QString::number(quintptr(pointer), 16);
}

} // namespace

QString prettifyPanelFileName(const QString& name)
{
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z][A-Za-z0-9]{0,7}$"));
    static const QRegularExpression dashes(QStringLiteral("[-_]+"));
    static const QRegularExpression capital(QStringLiteral("[A-Z]"));
    QString text = name;
    text.remove(extension);
    text.replace(dashes, QStringLiteral(" "));
    text = text.simplified();
    if (text.isEmpty())
        return name;
    if (text.contains(capital))
        return text;
    text[0] = text[0].toUpper();
    return text;
}

QSet<PanelAction> toolbarFor(std::optional<DocumentFormat> format)
{
    using A = PanelAction;
    if (!format)
        return {};
    QSet<PanelAction> offered;
    bool publishes = true;
    switch (*format) {
    case DocumentFormat::markdown:
        offered = { A::viewMode, A::copySource, A::versionHistory, A::save, A::share, A::download, A::openEditor,
                    A::convert, A::renderVideo, A::addToConversation, A::saveAsNew, A::discardChanges };
        break;
    case DocumentFormat::csv:
        offered = { A::copySource, A::versionHistory, A::save, A::download, A::addToConversation, A::saveAsNew,
                    A::discardChanges };
        publishes = false;
        break;
    case DocumentFormat::xlsx:
        offered = { A::versionHistory, A::save, A::download, A::addToConversation, A::saveAsNew, A::exportSheetAsCsv,
                    A::discardChanges };
        publishes = false;
        break;
    case DocumentFormat::image:
    case DocumentFormat::video:
    case DocumentFormat::audio:
        offered = { A::versionHistory, A::save, A::download, A::openEditor, A::addToConversation, A::saveAsNew,
                    A::discardChanges };
        publishes = *format != DocumentFormat::audio;
        break;
    case DocumentFormat::pdf:
    case DocumentFormat::docx:
    case DocumentFormat::pptx:
        offered = { A::versionHistory, A::download };
        break;
    case DocumentFormat::deck:
        offered = { A::versionHistory, A::download, A::openEditor };
        break;
    case DocumentFormat::magazine:
        offered = { A::download, A::openEditor };
        break;
    }
    if (publishes)
        offered.insert(A::publish);
    offered.insert(A::openConversation);
    return offered;
}

ArtifactPanelHeader::DeckHistoryOpener& ArtifactPanelHeader::deckHistoryOpener()
{
    static DeckHistoryOpener opener;
    return opener;
}

ArtifactPanelHeader::ArtifactPanelHeader(ArtifactViewModeController* mode, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
{
    setObjectName(QStringLiteral("ArtifactPanelHeader"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(10, 0, 4, 0);
    row_->setSpacing(0);
    setFixedHeight(0);
}

ArtifactPanelHeader::~ArtifactPanelHeader() = default;

QWidget* ArtifactPanelHeader::control(PanelAction action) const
{
    return placed_.contains(action) ? controls_.value(int(action)).data() : nullptr;
}

bool ArtifactPanelHeader::showsDirtyDot() const { return dirtyDot_ && !dirtyDot_->isHidden(); }

QString ArtifactPanelHeader::placeholderTitle() const
{
    return form_ == Form::placeholder && placeholderTitle_ ? placeholderTitle_->text() : QString();
}

void ArtifactPanelHeader::clearRow()
{
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
    for (const QPointer<QWidget>& spacer : std::as_const(spacers_))
        if (spacer)
            spacer->deleteLater();
    spacers_.clear();
    placed_.clear();
    moreEntries_.clear();
}

void ArtifactPanelHeader::rebuild(ArtifactPanelController* controller)
{
    clearRow();
    if (controller && controller->current()) {
        buildFull(controller);
    } else if (controller && (controller->isLoading() || controller->error())) {
        buildPlaceholder(controller);
    } else {
        form_ = Form::none;
        setFixedHeight(0);
    }
    // Controls no longer placed go; the placed ones stay for the next build.
    for (auto it = controls_.begin(); it != controls_.end();) {
        if (!placed_.contains(PanelAction(it.key()))) {
            if (it.value())
                it.value()->deleteLater();
            signatures_.remove(it.key());
            it = controls_.erase(it);
        } else {
            ++it;
        }
    }
    if (more_ && (form_ != Form::full || moreEntries_.isEmpty() || !more_->isVisibleTo(this))) {
        if (form_ != Form::full || moreEntries_.isEmpty()) {
            more_->deleteLater();
            more_ = nullptr;
            moreSignature_.clear();
        }
    }
    update();
}

void ArtifactPanelHeader::buildPlaceholder(ArtifactPanelController* controller)
{
    form_ = Form::placeholder;
    setFixedHeight(kHeight);
    if (!identity_)
        identity_ = new PanelGlyphIdentity(this);
    const QString label = prettifyPanelFileName(controller->loadingLabel().value_or(QStringLiteral("Document")));
    identity_->setArtifact(QString(), label, PanelGlyphs::kDocument, std::nullopt);
    if (!placeholderTitle_) {
        placeholderTitle_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                            [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this);
        placeholderTitle_->setObjectName(QStringLiteral("ArtifactPanelPlaceholderTitle"));
        placeholderTitle_->setMinimumWidth(10);
        placeholderTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    placeholderTitle_->setText(label);
    placeholderTitle_->setToolTip(label);
    QPointer<ArtifactPanelController> target(controller);
    if (!close_)
        close_ = new PanelIconButton({}, this);
    close_->setObjectName(QStringLiteral("artifact-panel-close"));
    close_->setParams({ QStringLiteral("Close"), PanelGlyphs::kClose,
                        [target] {
                            if (target)
                                target->close();
                        },
                        std::nullopt, 20 });
    row_->addWidget(identity_);
    identity_->show();
    row_->addSpacing(8);
    row_->addWidget(placeholderTitle_, 1);
    placeholderTitle_->show();
    row_->addWidget(close_);
    close_->show();
}

void ArtifactPanelHeader::buildFull(ArtifactPanelController* controller)
{
    form_ = Form::full;
    setFixedHeight(kHeight);
    const OpenArtifact& artifact = *controller->current();
    Artifact* buffer = artifact.artifact.get();
    auto* editable = qobject_cast<EditableArtifact*>(buffer);
    const bool dirty = editable && editable->isDirty();

    PanelActionContext context;
    context.controller = controller;
    context.artifact = &artifact;
    context.conversationId = artifact.openedFromConversationId ? artifact.openedFromConversationId
                                                               : controller->activeConversationId();
    context.dirty = dirty;
    context.saving = controller->isSaving();
    std::weak_ptr<Artifact> weakBuffer = artifact.artifact;
    context.fingerprint = [weakBuffer]() -> std::optional<QString> {
        if (auto live = weakBuffer.lock())
            return live->fingerprint();
        return std::nullopt;
    };
    context.header = this;

    qCDebug(lcDocuments).noquote() << QStringLiteral("[Header#ctrl%1] build: buffer=%2#%3 isDirty=%4 canEdit=%5 sourceType=%6")
                                          .arg(panelHeaderPointer(controller),
                                               buffer ? QString::fromLatin1(buffer->metaObject()->className()) : QStringLiteral("null"),
                                               panelHeaderPointer(buffer), dirty ? QStringLiteral("true") : QStringLiteral("false"),
                                               editable ? QStringLiteral("true") : QStringLiteral("false"),
                                               sourceTypeName(artifact.source));

    // Identity and the unsaved dot.
    if (!identity_)
        identity_ = new PanelGlyphIdentity(this);
    identity_->setArtifact(artifact.id, artifact.title, panelFormatGlyph(artifact.formatHint), sourceUrl(artifact.source));
    row_->addWidget(identity_);
    identity_->show();
    if (!dirtyDot_)
        dirtyDot_ = new PanelDirtyDot(this);
    if (dirty) {
        row_->addSpacing(6);
        row_->addWidget(dirtyDot_, 0, Qt::AlignVCenter);
        dirtyDot_->show();
    } else {
        dirtyDot_->hide();
    }
    if (placeholderTitle_)
        placeholderTitle_->hide();
    row_->addStretch(1);

    // The bar, in action order.
    const QSet<PanelAction> offered = toolbarFor(artifact.formatHint);
    std::optional<ToolbarZone> lastZone;
    auto separate = [&](ToolbarZone zone) {
        if (!lastZone) {
        } else if (*lastZone == zone) {
            row_->addSpacing(kPanelHeaderSameZoneGap);
        } else {
            auto* divider = new PanelChromeDivider(this);
            spacers_.append(divider);
            row_->addWidget(divider, 0, Qt::AlignVCenter);
            divider->show();
        }
        lastZone = zone;
    };
    QList<PanelAction> overflow;
    for (PanelAction action : allPanelActions()) {
        if (!offered.contains(action))
            continue;
        if (!isBarAction(action)) {
            overflow.append(action);
            continue;
        }
        if (!panelActionShowsNow(action, context))
            continue;
        QWidget* widget = makeControl(action, context);
        if (!widget)
            continue;
        separate(toolbarZoneOf(action));
        row_->addWidget(widget, 0, Qt::AlignVCenter);
        widget->show();
        placed_.append(action);
    }
    bool anyOverflowNow = false;
    for (PanelAction action : std::as_const(overflow))
        anyOverflowNow = anyOverflowNow || panelActionShowsNow(action, context);
    if (anyOverflowNow) {
        moreEntries_ = overflow;
        const QString signature = artifact.id + panelHeaderPointer(buffer) + QString::number(dirty) +
            QString::number(context.saving) + panelActionName(overflow.first()) + QString::number(overflow.size());
        if (more_ && moreSignature_ != signature) {
            more_->deleteLater();
            more_ = nullptr;
        }
        if (!more_) {
            if (const auto factory = PanelActionRegistry::moreMenuFactory())
                more_ = factory(context, overflow, this);
            moreSignature_ = signature;
        }
        if (more_) {
            separate(ToolbarZone::overflow);
            row_->addWidget(more_, 0, Qt::AlignVCenter);
            more_->show();
        }
    }
    if (lastZone) {
        auto* divider = new PanelChromeDivider(this);
        spacers_.append(divider);
        row_->addWidget(divider, 0, Qt::AlignVCenter);
        divider->show();
    }
    QPointer<ArtifactPanelController> target(controller);
    if (!close_)
        close_ = new PanelIconButton({}, this);
    close_->setObjectName(QStringLiteral("artifact-panel-close"));
    close_->setParams({ QStringLiteral("Close"), PanelGlyphs::kClose,
                        [target] {
                            if (target)
                                target->close();
                        },
                        std::nullopt, 18 });
    row_->addWidget(close_, 0, Qt::AlignVCenter);
    close_->show();
}

QWidget* ArtifactPanelHeader::makeControl(PanelAction action, const PanelActionContext& context)
{
    ArtifactPanelController* controller = context.controller;
    const OpenArtifact& artifact = *context.artifact;
    Artifact* buffer = artifact.artifact.get();
    // What the control was built from: the same signature keeps the control (and its popup or busy mark).
    QString signature = artifact.id + QLatin1Char('|') + panelHeaderPointer(buffer) + QLatin1Char('|') +
        artifact.backendArtifactId.value_or(QString()) + QLatin1Char('|') + context.conversationId.value_or(QString());
    switch (action) {
    case PanelAction::viewMode:
        signature = QStringLiteral("mode");
        break;
    case PanelAction::save: {
        const auto state = panelSaveState(artifact.canSaveToSource(), controller->editSession(), context.dirty);
        signature += QStringLiteral("|%1|%2|%3").arg(context.saving).arg(state.enabled).arg(state.tooltip);
        break;
    }
    case PanelAction::versionHistory:
        signature = artifact.backendArtifactId.value_or(QString()) + QLatin1Char('|') +
            controller->activeConversationId().value_or(QString()) + QLatin1Char('|') +
            QString::number(qobject_cast<DeckArtifact*>(buffer) != nullptr);
        break;
    default:
        signature += QStringLiteral("|%1|%2").arg(context.dirty).arg(context.saving);
        break;
    }
    QPointer<QWidget> existing = controls_.value(int(action));
    if (existing && signatures_.value(int(action)) == signature)
        return existing;
    if (existing)
        existing->deleteLater();
    controls_.remove(int(action));

    QWidget* widget = nullptr;
    QPointer<ArtifactPanelController> target(controller);
    switch (action) {
    case PanelAction::viewMode:
        widget = new PanelViewModeToggle(mode_, this);
        break;
    case PanelAction::versionHistory:
        if (qobject_cast<DeckArtifact*>(buffer)) {
            if (deckHistoryOpener()) {
                QPointer<ArtifactPanelHeader> self(this);
                widget = new PanelIconButton({ QStringLiteral("Previous versions"), PanelGlyphs::kHistory,
                                               [self, target] {
                                                   if (self && target && target->current() && deckHistoryOpener())
                                                       deckHistoryOpener()(self, *target->current());
                                               },
                                               std::nullopt, 18 },
                                             this);
            }
        } else {
            widget = new PreviousVersionsButton(controller, artifact.backendArtifactId, controller->activeConversationId(),
                                                18, this);
        }
        break;
    case PanelAction::save:
        if (context.saving) {
            widget = new PanelBusyIndicator(this);
        } else {
            const auto state = panelSaveState(artifact.canSaveToSource(), controller->editSession(), context.dirty);
            widget = new PanelSaveButton(
                state,
                [target]() -> QCoro::Task<> {
                    if (target)
                        co_await target->saveToSource();
                },
                this);
        }
        break;
    case PanelAction::openConversation:
        if (const auto id = artifact.openedFromConversationId) {
            QPointer<ArtifactPanelHeader> self(this);
            const QString location = QStringLiteral("/conversation/") + url::pathSegment(*id) + QStringLiteral("?from=documents");
            widget = new PanelIconButton({ QStringLiteral("Conversation"), PanelGlyphs::kChat,
                                           [self, location] { panelHeaderPush(self, location); }, std::nullopt, 18 },
                                         this);
        }
        break;
    case PanelAction::openEditor:
        widget = makeOpenEditor(context);
        break;
    default:
        if (const auto factory = PanelActionRegistry::factory(action))
            widget = factory(context, this);
        break;
    }
    if (!widget)
        return nullptr;
    widget->setProperty("panelAction", panelActionName(action));
    controls_.insert(int(action), widget);
    signatures_.insert(int(action), signature);
    return widget;
}

QWidget* ArtifactPanelHeader::makeOpenEditor(const PanelActionContext& context)
{
    const OpenArtifact& artifact = *context.artifact;
    Artifact* buffer = artifact.artifact.get();
    // Markdown, video and audio hand over to their own editors.
    if (qobject_cast<MarkdownBuffer*>(buffer) || qobject_cast<VideoArtifact*>(buffer) || qobject_cast<AudioArtifact*>(buffer)) {
        if (const auto factory = PanelActionRegistry::factory(PanelAction::openEditor))
            return factory(context, this);
        return nullptr;
    }
    QPointer<ArtifactPanelHeader> self(this);
    const std::shared_ptr<Artifact> live = artifact.artifact;
    const std::optional<QString> backendId = artifact.backendArtifactId;
    if (qobject_cast<DeckArtifact*>(buffer) || qobject_cast<MagazineArtifact*>(buffer)) {
        if (!backendId)
            return new OpenEditorButton({}, 18, this);
        const QString kind = qobject_cast<DeckArtifact*>(buffer) ? QStringLiteral("deck") : QStringLiteral("magazine");
        const QString location = QStringLiteral("/documents/") + kind + QLatin1Char('/') + url::pathSegment(*backendId) +
            QStringLiteral("/editor");
        return new OpenEditorButton([self, location, live] { panelHeaderPush(self, location, live); }, 18, this);
    }
    if (auto* image = qobject_cast<ImageArtifact*>(buffer)) {
        if (!backendId)
            return new OpenEditorButton({}, 18, this);
        ImageEditorPageArgs args;
        args.documentId = *backendId;
        args.imageUrl = image->currentUrl();
        args.fileName = artifact.title;
        args.conversationId = context.conversationId;
        const QString location = QStringLiteral("/documents/image/") + url::pathSegment(*backendId) + QStringLiteral("/editor");
        return new OpenEditorButton([self, location, args] { panelHeaderPush(self, location, args); }, 18, this);
    }
    return nullptr;
}

void ArtifactPanelHeader::paintEvent(QPaintEvent*)
{
    if (form_ == Form::none)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bgSecondary(this));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppTheme::bdrHairline(this));
}
