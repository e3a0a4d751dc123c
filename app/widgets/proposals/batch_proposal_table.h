// The keep-or-drop table the host shows for two or more projects, check-ins, subjects or watched sources
// of one interrupt: a heading and one read-only row per proposal. Each row shows its title (with an
// optional tag chip), an optional two-line subtitle and the marks of the platforms it names; a row with
// detail lines has a chevron that opens and closes them. The row's "Keep" chip flips it to "Drop" (the
// row then drawn at 45 % opacity) and back. Nothing in a row can be edited.
//
// The keep flags are made once, one per row, all kept, and survive redraws: the host hands the same key
// again and gets the same table back. The host reads `droppedIndices` and `allDropped` on confirm.
//
// Object names: "batchTableHeading", "batchRow_<i>", and inside a row "batchRowTitle", "batchRowTag",
// "batchRowSubtitle", "batchRowPlatforms", "batchRowChevron", "batchRowKeep", "batchRowDetails".
//
// Tests: tests/proposals/entity_proposal_cards_test.cpp; gallery: tests/screens/entity_proposal_gallery.cpp.
#pragma once

#include "models/interrupts/batch_proposal_rows.h"
#include "theme/pressable_widget.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QList>
#include <QWidget>


// The row's toggle: "Keep" in the success tone while kept, "Drop" in the neutral tone while dropped.
class BatchKeepChip : public PressableWidget {
    Q_OBJECT
public:
    BatchKeepChip(bool kept, std::function<void()> onToggle, QWidget* parent = nullptr);

    QString text() const;
    bool kept() const { return kept_; }
    void setKept(bool kept);
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return 4; }

private:
    bool kept_;
    std::function<void()> onToggle_;
};

// One drawn row; it keeps whether its details are open.
class BatchTableRow : public QWidget {
    Q_OBJECT
public:
    BatchTableRow(BatchProposalRow row, bool shaded, QWidget* parent = nullptr);

    void setKept(bool kept);
    void setOnToggleKeep(std::function<void()> onToggleKeep) { onToggleKeep_ = std::move(onToggleKeep); }
    bool isExpanded() const { return expanded_; }
    void toggleExpanded();
    bool isShaded() const { return shaded_; }
    bool isKept() const { return kept_; }
    // 1 while kept, 0.45 while dropped.
    qreal shownOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BatchProposalRow row_;
    bool shaded_;
    bool kept_ = true;
    bool expanded_ = false;
    std::function<void()> onToggleKeep_;
    BatchKeepChip* keep_ = nullptr;
    PressableWidget* chevron_ = nullptr;
    QWidget* details_ = nullptr;
};

class BatchProposalTable : public QWidget, public BatchProposalTableState {
    Q_OBJECT
public:
    BatchProposalTable(QString heading, QList<BatchProposalRow> rows, QWidget* parent = nullptr);

    // The host's factory: the live table under `key` when there is one, else a new one attached to it.
    static QWidget* forRows(const QString& heading, const QList<BatchProposalRow>& rows, const ProposalCardKeyPtr& key);

    bool allDropped() const override;
    QList<int> droppedIndices() const override;
    const QList<bool>& keepFlags() const { return keepFlags_; }
    BatchTableRow* row(int index) const { return index >= 0 && index < rowWidgets_.size() ? rowWidgets_.at(index) : nullptr; }
    void toggleKeep(int index);

private:
    QList<BatchProposalRow> rows_;
    QList<bool> keepFlags_;
    QList<BatchTableRow*> rowWidgets_;
};
