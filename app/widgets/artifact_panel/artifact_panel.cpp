#include "widgets/artifact_panel/artifact_panel.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "theme/app_theme.h"
#include "toolkit/app_scope.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "widgets/artifact_panel/artifact_panel_body.h"
#include "widgets/artifact_panel/panel_banners.h"
#include "widgets/artifact_panel/panel_header.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QList<ArtifactPanelBodyRegistry::Builder>& artifactPanelBodyBuilders()
{
    static QList<ArtifactPanelBodyRegistry::Builder> builders;
    return builders;
}

QString artifactPanelTag(const void* controller)
{
    return QStringLiteral("[Panel#") + QString::number(quintptr(controller), 16) + QStringLiteral("] ");
}

constexpr qreal kArtifactPanelCorner = 8;

} // namespace

void ArtifactPanelBodyRegistry::add(Builder builder) { artifactPanelBodyBuilders().append(std::move(builder)); }
const QList<ArtifactPanelBodyRegistry::Builder>& ArtifactPanelBodyRegistry::builders() { return artifactPanelBodyBuilders(); }
void ArtifactPanelBodyRegistry::reset() { artifactPanelBodyBuilders().clear(); }

ArtifactPanel::ArtifactPanel(double width, QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , mode_(new ArtifactViewModeController(this))
{
    setObjectName(QStringLiteral("ArtifactPanel"));
    setFont(AppTheme::bodyMedium().withSize(16).font());
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_ = new ArtifactPanelHeader(mode_, this);
    column_->addWidget(header_);
    bannerBox_ = new QWidget(this);
    auto* banners = new QVBoxLayout(bannerBox_);
    banners->setContentsMargins(0, 0, 0, 0);
    banners->setSpacing(0);
    column_->addWidget(bannerBox_);
    column_->addStretch(1);
    bind(nullptr);
}

ArtifactPanel::~ArtifactPanel()
{
    if (listener_)
        disconnect(listener_);
}

void ArtifactPanel::setPanelWidth(double width)
{
    if (width == width_)
        return;
    width_ = width;
    if (shown_ != Shown::nothing)
        setFixedWidth(int(width_));
}

void ArtifactPanel::setController(ArtifactPanelController* controller)
{
    explicit_ = true;
    bind(controller);
}

ArtifactPanelController* ArtifactPanel::controller() const { return controller_.data(); }

ArtifactPanelController* ArtifactPanel::lookUpController() const
{
    if (AppScope* scope = AppScope::of(this))
        if (auto* model = scope->model<ArtifactPanelController>())
            return model;
    return ArtifactPanelController::live();
}

void ArtifactPanel::bind(ArtifactPanelController* controller)
{
    if (!explicit_)
        controller = lookUpController();
    if (controller == controller_ && (controller || builds_ > 0))
        return;
    if (listener_)
        disconnect(listener_);
    controller_ = controller;
    if (controller) {
        listener_ = connect(controller, &ChangeNotifier::changed, this, &ArtifactPanel::onControllerChanged);
        qCDebug(lcDocuments).noquote() << artifactPanelTag(controller) + QStringLiteral("RAW LISTENER attached (hashOfClosure=%1)")
                                                                      .arg(quintptr(this), 0, 16);
    }
    syncViewMode();
    rebuild();
}

bool ArtifactPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && !explicit_)
        bind(nullptr);
    return QWidget::event(event);
}

void ArtifactPanel::onControllerChanged()
{
    qCDebug(lcDocuments).noquote() << artifactPanelTag(controller_.data()) +
            QStringLiteral("RAW LISTENER fired (isOpen=%1)").arg(controller_ && controller_->current() ? "true" : "false");
    if (scheduled_)
        return;
    scheduled_ = true;
    QPointer<ArtifactPanel> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self)
            return;
        self->scheduled_ = false;
        self->syncViewMode();
        self->rebuild();
    });
}

void ArtifactPanel::syncViewMode()
{
    std::optional<QString> id;
    if (controller_ && controller_->current())
        id = controller_->current()->id;
    if (id == lastSyncedId_)
        return;
    lastSyncedId_ = id;
    if (!id)
        return;
    if (auto* markdown = qobject_cast<MarkdownBuffer*>(controller_->current()->artifact.get()))
        mode_->setMode(markdown->text().trimmed().isEmpty() ? ArtifactViewMode::edit : ArtifactViewMode::preview);
}

QList<QWidget*> ArtifactPanel::banners() const
{
    QList<QWidget*> shown;
    for (QObject* child : bannerBox_->children())
        if (auto* widget = qobject_cast<PanelNoticeBanner*>(child); widget && !widget->isHidden())
            shown.append(widget);
    return shown;
}

void ArtifactPanel::rebuild()
{
    ++builds_;
    ArtifactPanelController* controller = controller_.data();
    qCDebug(lcDocuments).noquote() << artifactPanelTag(controller) + QStringLiteral("build");
    const std::optional<OpenArtifact>* current = controller ? &controller->current() : nullptr;
    const bool open = current && current->has_value();
    if (open)
        shown_ = Shown::open;
    else if (controller && controller->isLoading())
        shown_ = Shown::loading;
    else if (controller && controller->error())
        shown_ = Shown::failed;
    else
        shown_ = Shown::nothing;

    if (shown_ == Shown::nothing) {
        setFixedSize(0, 0);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFixedWidth(int(width_));
    }
    header_->rebuild(controller);

    // Banners.
    for (QObject* child : bannerBox_->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->deleteLater(), widget->hide();
    if (open) {
        const OpenArtifact& artifact = **current;
        auto* editable = qobject_cast<EditableArtifact*>(artifact.artifact.get());
        const auto session = controller->editSession();
        auto add = [this](PanelNoticeBanner* banner) { bannerBox_->layout()->addWidget(banner); };
        if (editable && session && session->lockMessage) {
            const QString message = session->lockMessage->trimmed().isEmpty() ? PanelNoticeBanner::leaseLockedDefaultText()
                                                                               : *session->lockMessage;
            add(new PanelNoticeBanner(PanelNoticeBanner::Kind::leaseLocked, message, 99, {}, bannerBox_));
        } else if (editable && !artifact.canSaveToSource() && editable->isDirty()) {
            add(new PanelNoticeBanner(PanelNoticeBanner::Kind::readOnlySource, PanelNoticeBanner::readOnlySourceText(), 99, {},
                                      bannerBox_));
        }
        if (const auto error = controller->error())
            add(new PanelNoticeBanner(PanelNoticeBanner::Kind::error, *error, 1, {}, bannerBox_));
        if (const auto failure = controller->loadFailure()) {
            QPointer<ArtifactPanelController> target(controller);
            const QString text = QStringLiteral("Couldn't open ") + controller->loadFailureLabel().value_or(QStringLiteral("that file")) +
                QStringLiteral(". ") + *failure;
            add(new PanelNoticeBanner(PanelNoticeBanner::Kind::error, text, 2,
                                      [target] {
                                          if (target)
                                              target->dismissLoadFailure();
                                      },
                                      bannerBox_));
        }
    }

    // Body: kept while the buffer object (and for markdown the view mode's own rebuild) stays the same.
    const void* buffer = open ? static_cast<const void*>((*current)->artifact.get()) : nullptr;
    QString bodyKey;
    if (open)
        bodyKey = QStringLiteral("open:") + QString::number(quintptr(buffer), 16);
    else if (shown_ == Shown::loading)
        bodyKey = QStringLiteral("loading:") + controller->loadingLabel().value_or(QStringLiteral("Document"));
    else if (shown_ == Shown::failed)
        bodyKey = QStringLiteral("failed:") + controller->error().value_or(QStringLiteral("Unknown error"));
    if (bodyKey == bodyKey_ && (body_ || open))
        return;
    bodyKey_ = bodyKey;
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    QWidget* body = nullptr;
    if (open) {
        const OpenArtifact& artifact = **current;
        for (const auto& builder : ArtifactPanelBodyRegistry::builders()) {
            if (builder && (body = builder(artifact, mode_, this)))
                break;
        }
        if (!body) {
            if (auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(artifact.artifact))
                body = new PanelMarkdownBody(markdown, mode_, this);
        }
    } else if (shown_ == Shown::loading) {
        body = new PanelLoadingPlaceholder(controller->loadingLabel().value_or(QStringLiteral("Document")), this);
    } else if (shown_ == Shown::failed) {
        body = new PanelErrorPlaceholder(controller->error().value_or(QStringLiteral("Unknown error")), this);
    }
    if (body) {
        // The stretch at the end gives way to the body.
        column_->insertWidget(2, body, 1);
        body->show();
        body_ = body;
    }
    column_->setStretch(column_->count() - 1, body ? 0 : 1);
}

QSize ArtifactPanel::sizeHint() const
{
    return shown_ == Shown::nothing ? QSize(0, 0) : QSize(int(width_), 400);
}

void ArtifactPanel::paintEvent(QPaintEvent*)
{
    if (shown_ == Shown::nothing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, 0, -0.25);
    QPainterPath shape;
    shape.moveTo(box.right() + 1, box.top());
    shape.lineTo(box.left() + kArtifactPanelCorner, box.top());
    shape.quadTo(box.left(), box.top(), box.left(), box.top() + kArtifactPanelCorner);
    shape.lineTo(box.left(), box.bottom() - kArtifactPanelCorner);
    shape.quadTo(box.left(), box.bottom(), box.left() + kArtifactPanelCorner, box.bottom());
    shape.lineTo(box.right() + 1, box.bottom());
    painter.fillPath(shape, AppTheme::bgSecondary(this));
    painter.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
    painter.drawPath(shape);
}
