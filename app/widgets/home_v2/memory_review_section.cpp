#include "widgets/home_v2/memory_review_section.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

HomeSectionSheets& HomeSectionSheets::hooks()
{
    static HomeSectionSheets sheets;
    return sheets;
}

HomeRowSection::HomeRowSection(QString heading, QString keyPrefix, HomeSectionParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , heading_(std::move(heading))
    , keyPrefix_(std::move(keyPrefix))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
}

QStringList HomeRowSection::shownIds() const
{
    QStringList ids;
    for (const PreviewItemRow* row : rows_)
        ids.append(row->objectName().mid(keyPrefix_.size()));
    return ids;
}

PreviewItemRow* HomeRowSection::rowFor(const QString& id) const
{
    for (PreviewItemRow* row : rows_) {
        if (row->objectName() == keyPrefix_ + id)
            return row;
    }
    return nullptr;
}

void HomeRowSection::setItems(QList<HomeWidgetPreviewItem> items)
{
    params_.items = std::move(items);
    rebuild();
}

void HomeRowSection::dealWith(const QString& id)
{
    dealtWith_.insert(id);
    rebuild();
    if (params_.onRefresh)
        params_.onRefresh();
}

void HomeRowSection::rebuild()
{
    while (QLayoutItem* item = layout()->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    rows_.clear();
    QList<HomeWidgetPreviewItem> visible;
    for (const HomeWidgetPreviewItem& item : std::as_const(params_.items)) {
        if (!dealtWith_.contains(item.id))
            visible.append(item);
    }
    setVisible(!visible.isEmpty());
    if (visible.isEmpty())
        return;
    auto* heading = new ThemedLabel(
        heading_,
        [](const QWidget*) {
            TextStyle style = AppTheme::plainText(12, 600, 1.3);
            style.letterSpacing = 0.2;
            return style;
        },
        [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    heading->setContentsMargins(16, 12, 16, 4);
    layout()->addWidget(heading);
    for (const HomeWidgetPreviewItem& item : visible) {
        PreviewItemRowParams row;
        row.item = item;
        row.accent = params_.accent;
        row.audio = params_.audio;
        row.decisionCount = 0;
        row.editorial = params_.editorial;
        row.onTap = [this, item] { ErrorHooks::guardDetached(onTap(item)); };
        auto* view = new PreviewItemRow(row);
        view->setObjectName(keyPrefix_ + item.id);
        rows_.append(view);
        layout()->addWidget(view);
    }
}

MemoryReviewSection::MemoryReviewSection(HomeSectionParams params, QWidget* parent)
    : HomeRowSection(QStringLiteral("From our chats — keep these?"), QStringLiteral("memory-review-"), std::move(params), parent)
{
}

QString MemoryReviewSection::captureText(const HomeWidgetPreviewItem& item)
{
    if (item.meta && item.meta->value(QLatin1String("content")).isString())
        return item.meta->value(QLatin1String("content")).toString();
    if (item.subtitle)
        return *item.subtitle;
    return item.title;
}

QCoro::Task<> MemoryReviewSection::onTap(HomeWidgetPreviewItem item)
{
    const auto& open = HomeSectionSheets::hooks().memoryReview;
    if (!open) {
        qCWarning(lcUi) << "[MemoryReviewSection] no review sheet is wired";
        co_return;
    }
    MemoryReviewRequest request;
    request.content = captureText(item);
    request.pendingActionId = item.id;
    if (item.meta && item.meta->value(QLatin1String("subjectName")).isString())
        request.subjectName = item.meta->value(QLatin1String("subjectName")).toString();
    request.title = item.title;
    QPointer<MemoryReviewSection> self(this);
    const std::optional<MemoryReviewResult> result = co_await open(this, request);
    if (!self || !result)
        co_return;
    dealWith(item.id);
}
