#include "widgets/interrupts/pending_approval_group.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

ElegantTone pendingGroupChipTone(PendingMemberState state)
{
    switch (state) {
    case PendingMemberState::done: return ElegantTone::success;
    case PendingMemberState::working: return ElegantTone::info;
    case PendingMemberState::failed: return ElegantTone::critical;
    case PendingMemberState::partly: return ElegantTone::warning;
    case PendingMemberState::waiting:
    case PendingMemberState::declined:
    case PendingMemberState::lapsed: break;
    }
    return ElegantTone::neutral;
}

constexpr qreal kPendingGroupMenuWidth = 240;

} // namespace

PendingApprovalGroup::PendingApprovalGroup(QList<Message> members, const MemberBuilder& build, std::shared_ptr<PendingApprovalRun> run,
                                           QWidget* parent)
    : QWidget(parent)
    , run_(run ? std::move(run) : std::make_shared<PendingApprovalRun>(members))
{
    setObjectName(QStringLiteral("chatPendingApprovalGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    column->setSpacing(OrloSpacing::kSm);

    status_ = new ThemedLabel(run_->statusLine(), [](const QWidget*) { return AppTheme::labelMedium().withWeight(600); },
                              [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    status_->setObjectName(QStringLiteral("pendingGroupStatus"));
    column->addWidget(status_);

    const QList<Message>& list = run_->members();
    const QList<PendingMemberState> states = run_->states();
    if (run_->usesSegments()) {
        ElegantSegmentedControlParams params;
        for (int i = 0; i < list.size(); ++i)
            params.options.append({ i, QString::number(i + 1) + pendingMemberMark(states.at(i)) });
        params.value = run_->activeIndex();
        params.dense = true;
        params.onChanged = [this](const QVariant& value) { choose(value.toInt()); };
        segments_ = new ElegantSegmentedControl(std::move(params));
        segments_->setObjectName(QStringLiteral("pendingGroupSegments"));
        column->addWidget(segments_, 0, Qt::AlignLeft);

        chipRow_ = new QWidget;
        chipLayout_ = new QHBoxLayout(chipRow_);
        chipLayout_->setContentsMargins(0, 0, 0, 0);
        chipLayout_->addStretch(1);
        column->addWidget(chipRow_);
    } else {
        ElegantSelectParams<int> params;
        for (int i = 0; i < list.size(); ++i)
            params.options.append({ i, QStringLiteral("%1. %2%3").arg(i + 1).arg(pendingMemberLabel(list.at(i), i), pendingMemberSuffix(states.at(i))) });
        params.searchable = true;
        params.searchHint = QStringLiteral("Search");
        params.placeholder = QStringLiteral("Select");
        params.menuWidth = kPendingGroupMenuWidth;
        params.value = run_->activeIndex();
        params.onChanged = [this](const int& index) { choose(index); };
        auto* select = new ElegantSelect<int>(std::move(params));
        select->setObjectName(QStringLiteral("pendingGroupSelect"));
        select_ = select;
        column->addWidget(select_, 0, Qt::AlignLeft);
    }

    for (const Message& member : list) {
        QWidget* view = build ? build(member) : nullptr;
        if (!view)
            view = new QWidget;
        views_.append(view);
        column->addWidget(view);
    }
    refresh();
}

void PendingApprovalGroup::choose(int index)
{
    if (index < 0 || index >= run_->members().size())
        return;
    run_->setActiveId(run_->members().at(index).id);
    refresh();
}

QString PendingApprovalGroup::statusLine() const { return status_->text(); }

ElegantToneChip* PendingApprovalGroup::statusChip() const
{
    return chipRow_ ? chipRow_->findChild<ElegantToneChip*>() : nullptr;
}

void PendingApprovalGroup::refresh()
{
    if (run_->members().isEmpty())
        return;
    const int active = run_->activeIndex();
    if (segments_) {
        ElegantSegmentedControlParams params = segments_->params();
        params.value = active;
        segments_->setParams(std::move(params));
    }
    if (auto* select = static_cast<ElegantSelect<int>*>(select_)) {
        ElegantSelectParams<int> params = select->params();
        params.value = active;
        select->setParams(std::move(params));
    }
    if (chipRow_) {
        if (ElegantToneChip* old = statusChip()) {
            chipLayout_->removeWidget(old);
            delete old;
        }
        const PendingMemberState state = pendingMemberStateOf(run_->members().at(active));
        if (state != PendingMemberState::waiting) {
            auto* chip = new ElegantToneChip(pendingMemberChip(state), pendingGroupChipTone(state));
            chip->setObjectName(QStringLiteral("pendingGroupChip"));
            chipLayout_->addWidget(chip);
        }
        chipRow_->setVisible(state != PendingMemberState::waiting);
    }
    for (int i = 0; i < views_.size(); ++i)
        views_.at(i)->setVisible(i == active);
}
