#include "widgets/chat/execution_receipt_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "widgets/chat/chat_row_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr char16_t kReceiptDoneGlyph = 0xE06C;     // check
constexpr char16_t kReceiptDeclinedGlyph = 0xE1B2; // cross
constexpr char16_t kReceiptFailedGlyph = 0xE193;   // alert
constexpr int kReceiptRowGap = 6;

bool receiptLineBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

} // namespace

QString stripExecutionReceiptSection(const QString& text)
{
    static const QString kHeadingWords = QStringLiteral("What actually happened");
    if (!text.contains(kHeadingWords))
        return text;
    static const QRegularExpression heading(QStringLiteral("^\\*\\*What actually happened:?\\*\\*:?$"));
    static const QRegularExpression listItem(QStringLiteral("^\\s*([-*+]|\\d+[.)])\\s+"));

    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype headingAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (heading.match(lines[i].trimmed()).hasMatch()) {
            headingAt = i;
            break;
        }
    }
    if (headingAt < 0)
        return text;

    qsizetype lastItem = headingAt;
    int blanks = 0;
    for (qsizetype i = headingAt + 1; i < lines.size(); ++i) {
        if (receiptLineBlank(lines[i])) {
            if (++blanks > 1)
                break;
            continue;
        }
        if (!listItem.match(lines[i]).hasMatch())
            break;
        lastItem = i;
        blanks = 0;
    }

    QStringList before = lines.mid(0, headingAt);
    while (!before.isEmpty() && receiptLineBlank(before.last()))
        before.removeLast();
    QStringList after = lines.mid(lastItem + 1);
    while (!after.isEmpty() && receiptLineBlank(after.first()))
        after.removeFirst();

    const auto trimEnd = [](QString s) {
        qsizetype end = s.size();
        while (end > 0 && s.at(end - 1).isSpace())
            --end;
        s.truncate(end);
        return s;
    };
    if (!before.isEmpty() && !after.isEmpty())
        return before.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + after.join(QLatin1Char('\n'));
    if (!before.isEmpty())
        return trimEnd(before.join(QLatin1Char('\n')));
    return trimEnd(after.join(QLatin1Char('\n')));
}

ExecutionReceiptGroups ExecutionReceiptGroups::of(const QList<ExecutionReceipt>& receipts)
{
    ExecutionReceiptGroups groups;
    for (const ExecutionReceipt& receipt : receipts) {
        switch (receipt.status) {
        case ExecutionReceiptStatus::executed: groups.executed << receipt; break;
        case ExecutionReceiptStatus::declined: groups.declined << receipt; break;
        case ExecutionReceiptStatus::failed:
        case ExecutionReceiptStatus::unknown: groups.failedOrUnknown << receipt; break;
        }
    }
    return groups;
}

QString ExecutionReceiptGroups::failedTitle() const
{
    for (const ExecutionReceipt& receipt : failedOrUnknown)
        if (receipt.status == ExecutionReceiptStatus::failed)
            return QStringLiteral("Failed");
    return QStringLiteral("Couldn't confirm");
}

QString executionReceiptLine(const ExecutionReceipt& receipt)
{
    if (receipt.entity && !receipt.entity->isEmpty())
        return receipt.label + QStringLiteral(": ") + *receipt.entity;
    return receipt.label;
}

ExecutionReceiptCard::ExecutionReceiptCard(QList<ExecutionReceipt> receipts, QWidget* parent)
    : QWidget(parent)
    , receipts_(std::move(receipts))
{
    setObjectName(QStringLiteral("executionReceiptCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const ExecutionReceiptGroups groups = ExecutionReceiptGroups::of(receipts_);
    if (groups.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    outer->addSpacing(OrloSpacing::kSm);
    auto* card = new ElegantCard(ElegantCardParams {});
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    const auto add = [&](const QString& title, const QList<ExecutionReceipt>& group, bool reasons) {
        if (group.isEmpty())
            return;
        if (!first) {
            column->addSpacing(OrloSpacing::kMd);
            column->addWidget(new ElegantDivider);
            column->addSpacing(OrloSpacing::kMd);
        }
        first = false;
        column->addWidget(buildSection(title, group, reasons));
    };
    add(QStringLiteral("Done"), groups.executed, false);
    add(QStringLiteral("Declined"), groups.declined, false);
    add(groups.failedTitle(), groups.failedOrUnknown, true);
    card->setChild(content);
    outer->addWidget(card);
}

QWidget* ExecutionReceiptCard::buildSection(const QString& title, const QList<ExecutionReceipt>& receipts, bool withReasons)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("receiptSection"));
    section->setAccessibleName(title);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(title));
    column->addSpacing(OrloSpacing::kSm);
    bool first = true;
    for (const ExecutionReceipt& receipt : receipts) {
        if (!first)
            column->addSpacing(kReceiptRowGap);
        first = false;
        QChar glyph = kReceiptDoneGlyph;
        ChatRowLabel::ColorToken color = [](const QWidget* w) { return AppTheme::txtPrimary(w); };
        switch (receipt.status) {
        case ExecutionReceiptStatus::executed: break;
        case ExecutionReceiptStatus::declined:
            glyph = kReceiptDeclinedGlyph;
            color = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
            break;
        case ExecutionReceiptStatus::failed:
            glyph = kReceiptFailedGlyph;
            color = [](const QWidget* w) { return AppTheme::color(w, OrloColor::toneCritical); };
            break;
        case ExecutionReceiptStatus::unknown:
            glyph = kReceiptFailedGlyph;
            color = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
            break;
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("receiptRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(OrloSpacing::kSm);
        auto* icon = new ChatRowGlyph(glyph, 16, color);
        icon->setObjectName(QStringLiteral("receiptIcon"));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(OrloSpacing::kXxs);
        auto* main = new ChatRowLabel(executionReceiptLine(receipt), { .size = 14 },
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        main->setObjectName(QStringLiteral("receiptLine"));
        main->setWordWrap(true);
        texts->addWidget(main);
        if (withReasons && receipt.reason && !receipt.reason->trimmed().isEmpty()) {
            auto* reason = new ChatRowLabel(*receipt.reason, { .size = 12, .weight = 300 },
                                            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
            reason->setObjectName(QStringLiteral("receiptReason"));
            reason->setWordWrap(true);
            texts->addWidget(reason);
        }
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    return section;
}
