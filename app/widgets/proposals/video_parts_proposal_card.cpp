#include "widgets/proposals/video_parts_proposal_card.h"

#include "models/interrupts/media_proposal_items.h"
#include "theme/app_theme.h"
#include "theme/pressable_area.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widgets/proposals/video_proposal_card.h"
#include "widgets/proposals/video_proposal_rules.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int videoPartsGap = 8;

} // namespace

VideoPartsProposalCard::VideoPartsProposalCard(QList<VideoProposalPayloadV1> parts, QList<ProposalCardKeyPtr> keys, QWidget* parent)
    : QWidget(parent)
    , line_(new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::labelLarge(); },
                            [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this))
{
    setObjectName(QStringLiteral("videoPartsProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(videoPartsGap);
    line_->setObjectName(QStringLiteral("videoPartsLine"));
    layout->addWidget(line_);
    auto* rows = new QWidget(this);
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(videoPartsGap / 2);
    layout->addWidget(rows);
    auto* stack = new QWidget(this);
    stack_ = new QStackedLayout(stack);
    layout->addWidget(stack);
    setParts(std::move(parts), std::move(keys));
}

void VideoPartsProposalCard::setParts(QList<VideoProposalPayloadV1> parts, QList<ProposalCardKeyPtr> keys)
{
    parts_ = std::move(parts);
    keys_ = std::move(keys);
    selected_ = std::clamp(selected_, 0, std::max(0, int(parts_.size()) - 1));
    rebuild();
}

QList<VideoProposalPayloadV1> VideoPartsProposalCard::composeEditedAll() const
{
    QList<VideoProposalPayloadV1> edited;
    for (qsizetype i = 0; i < parts_.size(); ++i) {
        const VideoProposalCard* card = i < cards_.size() ? cards_.at(i).data() : nullptr;
        edited.append(card ? card->edited() : parts_.at(i));
    }
    return edited;
}

QString VideoPartsProposalCard::partsLine() const
{
    return video_proposal_rules::partsLine(composeEditedAll());
}

VideoProposalCard* VideoPartsProposalCard::partCard(int index) const
{
    return index >= 0 && index < cards_.size() ? cards_.at(index).data() : nullptr;
}

void VideoPartsProposalCard::select(int index)
{
    if (index < 0 || index >= parts_.size())
        return;
    selected_ = index;
    if (VideoProposalCard* card = partCard(index))
        stack_->setCurrentWidget(card);
    refreshRows();
    refreshLine();
}

void VideoPartsProposalCard::rebuild()
{
    // Cards of keys that live on are kept (with their edits); the rest are made afresh.
    QList<QPointer<VideoProposalCard>> cards;
    const int count = int(parts_.size());
    for (int i = 0; i < count; ++i) {
        const ProposalCardKeyPtr key = i < keys_.size() ? keys_.at(i) : ProposalCardKeyPtr();
        VideoProposalCard* card = key ? key->live<VideoProposalCard>() : nullptr;
        const QString heading = QStringLiteral("Part %1 of %2").arg(i + 1).arg(count);
        if (!card) {
            card = new VideoProposalCard(parts_.at(i), heading, i);
            if (key)
                key->attach(card);
        }
        connect(card, &VideoProposalCard::editedChanged, this, &VideoPartsProposalCard::refreshLine, Qt::UniqueConnection);
        cards.append(card);
    }
    for (const QPointer<VideoProposalCard>& old : std::as_const(cards_))
        if (old && !cards.contains(old))
            old->deleteLater();
    cards_ = cards;
    for (const QPointer<VideoProposalCard>& card : std::as_const(cards_))
        if (stack_->indexOf(card) < 0)
            stack_->addWidget(card);
    if (VideoProposalCard* card = partCard(selected_))
        stack_->setCurrentWidget(card);
    refreshRows();
    refreshLine();
}

void VideoPartsProposalCard::refreshLine()
{
    line_->setText(partsLine());
}

void VideoPartsProposalCard::refreshRows()
{
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (int i = 0; i < parts_.size(); ++i) {
        const VideoProposalPayloadV1& part = parts_.at(i);
        const bool shown = i == selected_;
        auto* row = new PressableArea([this, i] { select(i); }, rows_->parentWidget());
        row->setObjectName(QStringLiteral("videoPartRow_%1").arg(i));
        row->setAccessibleName(QStringLiteral("Part %1: %2").arg(i + 1).arg(part.summary));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, videoPartsGap / 2, 0, videoPartsGap / 2);
        layout->setSpacing(videoPartsGap);
        const auto tone = [shown](const QWidget* context) { return shown ? AppTheme::txtPrimary(context) : AppTheme::txtTertiary(context); };
        const auto style = [shown](const QWidget*) { return shown ? AppTheme::labelLarge() : AppTheme::bodyMedium(); };
        layout->addWidget(new ThemedLabel(QString::number(i + 1) + QLatin1Char('.'), style, tone, row));
        auto* summary = new ThemedLabel(part.summary, style, tone, row);
        summary->setWordWrap(true);
        layout->addWidget(summary, 1);
        layout->addWidget(new ThemedLabel(QString::number(part.durationSec) + QLatin1Char('s'), style, tone, row));
        rows_->addWidget(row);
    }
}

QWidget* VideoPartsProposalCard::forItems(const QList<MediaProposalItem>& items, const QList<ProposalCardKeyPtr>& keys)
{
    QList<VideoProposalPayloadV1> parts;
    QList<ProposalCardKeyPtr> partKeys;
    qsizetype firstRead = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString error;
        if (const auto part = VideoProposalPayloadV1::fromJson(items.at(i).payload, &error)) {
            if (firstRead < 0)
                firstRead = i;
            parts.append(*part);
            partKeys.append(i < keys.size() ? keys.at(i) : ProposalCardKey::make());
        } else {
            qCInfo(lcHitl).noquote() << QStringLiteral("[VideoPartsProposalCard] a part does not read: ") + error;
        }
    }
    if (parts.isEmpty())
        return proposal_kind_views::apologyParagraph(
            QStringLiteral("I planned a video but couldn't load its details here. Please try again."));
    if (parts.size() == 1)
        return VideoProposalCard::forItem(items.at(firstRead), 0, QStringLiteral("Here's the video I'd make"), partKeys.first());
    // A parts card still showing these keys' cards is handed back with the new parts.
    for (const ProposalCardKeyPtr& key : partKeys)
        if (auto* live = key->live<VideoProposalCard>())
            for (QWidget* up = live->parentWidget(); up; up = up->parentWidget())
                if (auto* shown = qobject_cast<VideoPartsProposalCard*>(up)) {
                    shown->setParts(parts, partKeys);
                    return shown;
                }
    return new VideoPartsProposalCard(parts, partKeys);
}
