#include "widgets/home/screen_context_scope.h"

#include "models/home/widget_preview.h"
#include "state/screen_context_registry.h"

#include <QVBoxLayout>

ScreenContextScope::ScreenContextScope(HomeWidget widget, QString moduleKey, QWidget* child, QWidget* parent,
    ScreenContextRegistry* registry)
    : QWidget(parent)
    , widget_(std::move(widget))
    , key_(std::move(moduleKey))
    , child_(child)
    , registry_(registry ? registry : &ScreenContextRegistry::dashboard())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

ScreenContextScope::~ScreenContextScope()
{
    if (registered_)
        registry_->unregisterModule(key_);
}

ScreenSnapshotModule ScreenContextScope::moduleFor(const HomeWidget& widget, const QString& moduleKey)
{
    ScreenSnapshotModule module;
    module.moduleId = moduleKey;
    module.title = widget.title;
    module.itemCount = qint64(HomeWidgetPreview::previewItems(widget).size()) + HomeWidgetPreview::previewRemainder(widget);
    module.summary = widget.subtitle;
    module.envelope = widget.metadata.value_or(QJsonObject());
    return module;
}

void ScreenContextScope::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!registered_)
        registerModule();
}

void ScreenContextScope::setInputs(HomeWidget widget, QString moduleKey)
{
    if (registered_ && moduleKey != key_)
        registry_->unregisterModule(key_);
    widget_ = std::move(widget);
    key_ = std::move(moduleKey);
    if (registered_)
        registerModule();
}

void ScreenContextScope::registerModule()
{
    registered_ = true;
    registry_->registerModule(key_, moduleFor(widget_, key_));
}
