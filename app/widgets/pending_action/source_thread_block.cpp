#include "widgets/pending_action/source_thread_block.h"

#include "models/pending_action/source_thread.h"
#include "services/pending_action/decision_draft_action_api.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"

#include <QEvent>
#include <QFont>
#include <QVBoxLayout>

namespace {

constexpr qreal kSourceTileRadius = OrloRadius::kSm; // 6
constexpr qreal kSourceSenderSpacing = 0.4;

ThemedLabel* sourceThreadLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const QString& name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A message tile; the operator's own messages and the others take two surface tokens, resolved where the
// tile is painted so that they follow the theme in force.
class SourceThreadTile : public CleanContainer {
public:
    SourceThreadTile(CleanContainerParams params, bool own)
        : CleanContainer(std::move(params))
        , own_(own)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor fill = own_ ? AppTheme::bgTertiary(this) : AppTheme::bgCard(this);
        if (params().backgroundColor != fill) {
            CleanContainerParams next = params();
            next.backgroundColor = fill;
            setParams(std::move(next));
        }
        CleanContainer::paintEvent(event);
    }

private:
    bool own_;
};

QWidget* sourceThreadTile(const SourceThreadMessage& message)
{
    const bool own = message.isFromOperator.value_or(false);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    layout->addWidget(sourceThreadLabel(own ? QStringLiteral("You") : message.who(),
                                        [](const QWidget*) { return AppTheme::labelSmall().withWeight(QFont::DemiBold).withLetterSpacing(kSourceSenderSpacing); },
                                        AppTheme::txtSecondary, QStringLiteral("sourceThreadSender")));
    if (!message.subject.isEmpty())
        layout->addWidget(sourceThreadLabel(message.subject, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(QFont::DemiBold); },
                                            AppTheme::txtPrimary, QStringLiteral("sourceThreadSubject")));
    if (!message.body.isEmpty())
        layout->addWidget(sourceThreadLabel(message.body, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtBody,
                                            QStringLiteral("sourceThreadBody")));
    CleanContainerParams params;
    params.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    params.radius = kSourceTileRadius;
    params.borderWidth = 0.5;
    auto* tile = new SourceThreadTile(params, own);
    tile->setObjectName(own ? QStringLiteral("sourceThreadOwnTile") : QStringLiteral("sourceThreadTile"));
    tile->setChild(column);
    return tile;
}

} // namespace

SourceThreadBlock::SourceThreadBlock(QString pendingActionId, QWidget* fallback, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(pendingActionId))
    , fallback_(fallback)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sourceThreadBlock"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (fallback_) {
        fallback_->setParent(this);
        fallback_->hide();
    }
    rebuild();
}

SourceThreadBlock::~SourceThreadBlock() = default;

QString SourceThreadBlock::headingFor(int count)
{
    if (count == 1)
        return QStringLiteral("The message");
    return QStringLiteral("The conversation \u00B7 ") + QString::number(count) + QStringLiteral(" messages");
}

QString SourceThreadBlock::truncatedLine(int shown, int total)
{
    return QStringLiteral("Showing the most recent ") + QString::number(shown) + QStringLiteral(" of ") + QString::number(total)
        + QLatin1Char('.');
}

QString SourceThreadBlock::quietLine() const
{
    auto* line = content_ && content_->objectName() == QLatin1String("sourceThreadQuiet") ? qobject_cast<QLabel*>(content_) : nullptr;
    return line ? line->text() : QString();
}

void SourceThreadBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    ErrorHooks::guardDetached(load());
}

QCoro::Task<> SourceThreadBlock::load()
{
    if (loading_)
        co_return;
    loading_ = true;
    error_.reset();
    rebuild();
    QPointer<SourceThreadBlock> self(this);
    const SourceThreadAnswer answer = co_await DecisionDraftActionApi::sourceThread(id_);
    if (!self)
        co_return;
    if (answer.thread)
        thread_ = std::make_unique<SourceThread>(*answer.thread);
    else if (answer.error)
        error_ = answer.error->message;
    loading_ = false;
    rebuild();
}

void SourceThreadBlock::rebuild()
{
    if (content_ && content_ != fallback_)
        delete content_;
    content_ = nullptr;
    if (fallback_)
        fallback_->hide();
    if (!thread_ && !error_) {
        content_ = new ElegantRowSkeleton(3, { 0.4, 0.9, 0.7 }, QMargins());
        content_->setObjectName(QStringLiteral("sourceThreadSkeleton"));
    } else if (thread_ && thread_->hasMessages()) {
        content_ = buildMessages();
    } else if (fallback_) {
        content_ = fallback_;
        fallback_->show();
    } else {
        const QString text = thread_ ? thread_->unavailableMessage() : error_.value_or(QString());
        auto* quiet = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodySmall().withItalic(); }, AppTheme::txtSecondary);
        quiet->setObjectName(QStringLiteral("sourceThreadQuiet"));
        quiet->setWordWrap(true);
        content_ = quiet;
    }
    layout_->addWidget(content_);
}

QWidget* SourceThreadBlock::buildMessages()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("sourceThreadMessages"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    const int count = int(thread_->messages.size());
    auto* heading = new ElegantSectionLabel(headingFor(count));
    heading->setObjectName(QStringLiteral("sourceThreadHeading"));
    column->addWidget(heading);
    for (const SourceThreadMessage& message : thread_->messages)
        column->addWidget(sourceThreadTile(message));
    if (thread_->truncated) {
        column->addWidget(sourceThreadLabel(truncatedLine(count, thread_->totalCount), [](const QWidget*) { return AppTheme::bodySmall(); },
                                            AppTheme::txtSecondary, QStringLiteral("sourceThreadTruncated")));
    }
    return view;
}
