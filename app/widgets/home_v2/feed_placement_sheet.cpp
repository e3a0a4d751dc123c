#include "widgets/home_v2/feed_placement_sheet.h"

#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The sheet around `body` sized itself when it opened; after the body's content changed (an answer came,
// a mode switched) it is asked to lay itself out again, so it grows or shrinks with the content.
void feedPlacementRefit(QWidget* body)
{
    for (QWidget* up = body; up; up = up->parentWidget()) {
        if (up->layout())
            up->layout()->invalidate();
        QCoreApplication::postEvent(up, new QEvent(QEvent::LayoutRequest));
    }
}

// A further choice in the select: its label, with its group after " · " when it has one.
QString feedPlacementSelectLabel(const FeedPlacementChoice& choice)
{
    if (choice.group && !choice.group->isEmpty())
        return choice.label + QStringLiteral(" · ") + *choice.group;
    return choice.label;
}

} // namespace

FeedPlacementSheet::FeedPlacementSheet(QString feedId, QString title, QWidget* parent)
    : QWidget(parent)
    , feedId_(std::move(feedId))
    , title_(std::move(title))
{
    setObjectName(QStringLiteral("FeedPlacementSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new ThemedLabel(title_, [](const QWidget*) { return AppTheme::plainText(14, 600); },
                                    [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
    heading->setObjectName(QStringLiteral("FeedPlacementTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(12);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    column->addLayout(body_);
    rebuild();
    ErrorHooks::guardDetached(load());
}

FeedPlacementSheet::~FeedPlacementSheet() = default;

QCoro::Task<> FeedPlacementSheet::load()
{
    const QPointer<FeedPlacementSheet> self(this);
    const FeedPlacementResult result = co_await FeedPlacementService().question(feedId_);
    if (!self)
        co_return;
    loading_ = false;
    question_ = result.question;
    if (question_)
        message_.reset();
    else
        message_ = result.message.value_or(QString::fromUtf16(FeedPlacementService::kLoadFailure));
    rebuild();
    emit loaded();
}

QCoro::Task<> FeedPlacementSheet::answer(QString key)
{
    if (answering_)
        co_return;
    answering_ = key;
    rebuild();
    const QPointer<FeedPlacementSheet> self(this);
    const FeedPlacementResult result = co_await FeedPlacementService().answer(feedId_, key);
    if (!self)
        co_return;
    if (result.ok) {
        showSuccess(window(), result.message.value_or(QStringLiteral("Done")));
        closeElegantSheet(this, QVariant(true));
        co_return;
    }
    qCInfo(lcDashboard).noquote() << "[FeedPlacementSheet] answer not saved:" << result.message.value_or(QString());
    answering_.reset();
    message_ = result.message.value_or(QString::fromUtf16(FeedPlacementService::kSaveFailure));
    rebuild();
}

void FeedPlacementSheet::rebuild()
{
    const auto refit = qScopeGuard([this] { feedPlacementRefit(this); });
    while (QLayoutItem* item = body_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    chips_ = nullptr;
    select_ = nullptr;
    if (loading_) {
        body_->addWidget(new ElegantRowSkeleton(2));
        body_->addSpacing(8);
        body_->addWidget(new ElegantRowSkeleton(2));
        return;
    }
    const bool enabled = !answering_.has_value();
    const auto pick = [this](const QString& key) { ErrorHooks::guardDetached(answer(key)); };
    if (question_) {
        auto* text = new ThemedLabel(question_->text, [](const QWidget*) { return AppTheme::plainText(16, 400, 1.4); },
                                     [](const QWidget* context) { return AppTheme::txtPrimary(context); });
        text->setObjectName(QStringLiteral("FeedPlacementQuestion"));
        text->setWordWrap(true);
        body_->addWidget(text);
        body_->addSpacing(16);
        const QString somethingElse = QString::fromLatin1(kSomethingElse);
        if (!question_->choices.isEmpty()) {
            ElegantChoiceChipsParams<QString> chips;
            for (const FeedPlacementChoice& choice : question_->choices)
                chips.options.append({ .value = choice.key, .label = choice.label, .detail = choice.group });
            chips.options.append({ .value = somethingElse, .label = question_->somethingElseLabel });
            chips.value = answering_;
            chips.onChanged = pick;
            chips.enabled = enabled;
            chips.placeholder = QStringLiteral("Choose");
            chips.searchHint = QStringLiteral("Search");
            chips_ = new ElegantChoiceChips<QString>(chips);
            chips_->setObjectName(QStringLiteral("FeedPlacementChips"));
            body_->addWidget(chips_);
            if (!question_->moreChoices.isEmpty()) {
                body_->addSpacing(12);
                ElegantSelectParams<QString> more;
                for (const FeedPlacementChoice& choice : question_->moreChoices)
                    more.options.append({ .value = choice.key, .label = feedPlacementSelectLabel(choice) });
                more.value = answering_;
                more.onChanged = pick;
                more.enabled = enabled;
                more.placeholder = QStringLiteral("Somewhere else");
                select_ = new ElegantSelect<QString>(more);
            }
        } else {
            ElegantSelectParams<QString> only;
            for (const FeedPlacementChoice& choice : question_->moreChoices)
                only.options.append({ .value = choice.key, .label = feedPlacementSelectLabel(choice) });
            only.options.append({ .value = somethingElse, .label = question_->somethingElseLabel });
            only.value = answering_;
            only.onChanged = pick;
            only.enabled = enabled;
            only.placeholder = QStringLiteral("Choose where it goes");
            select_ = new ElegantSelect<QString>(only);
        }
        if (select_) {
            select_->setObjectName(QStringLiteral("FeedPlacementSelect"));
            body_->addWidget(select_);
        }
    }
    if (message_) {
        if (question_)
            body_->addSpacing(12);
        auto* message = new ThemedLabel(*message_, [](const QWidget*) { return AppTheme::plainText(14, 300, 1.4); },
                                        [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        message->setObjectName(QStringLiteral("FeedPlacementMessage"));
        message->setWordWrap(true);
        body_->addWidget(message);
    }
}

QCoro::Task<bool> showFeedPlacementSheet(QWidget* context, QString feedId, QString title)
{
    if (!context || feedId.isEmpty())
        co_return false;
    auto* sheet = new FeedPlacementSheet(std::move(feedId), std::move(title));
    ElegantSheetOptions options;
    options.scrollable = true;
    const std::optional<QVariant> closed = co_await showElegantSheet(sheet, context, QStringLiteral("Where does this go?"), options);
    co_return closed && closed->toBool();
}
