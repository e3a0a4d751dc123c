#include "pages/pending_action/screens/calendar_budget_screens.h"

#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "pages/pending_action/screens/review_screen_parts.h"
#include "theme/app_icons.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/pending_action_status.h"
#include "view_models/pending_action/budget_review_view.h"
#include "view_models/pending_action/calendar_review_view.h"
#include "widgets/home/home_context_bridge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>

using namespace review_parts;

namespace calendar_budget_screens {

namespace {

// Where "Edit on calendar" takes the operator.
const QString kCalendarRoute = QStringLiteral("/calendar");

bool calendarRowSettled(const QJsonObject& row)
{
    return isSettled(row.value(QStringLiteral("status")).toString(), canRetryOf(row));
}

QString calendarStatus(const QJsonObject& row)
{
    return row.value(QStringLiteral("status")).toString();
}

QWidget* calendarEventCard(const CalendarReviewView& view)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    ThemedLabel* title = text(view.eventTitle, Ink::primary, 20, 600);
    title->setObjectName(QStringLiteral("calendarEventTitle"));
    layout->addWidget(title);
    if (!view.eventLines.isEmpty()) {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        grid->setColumnMinimumWidth(0, 92);
        grid->setColumnStretch(1, 1);
        int line = 0;
        for (const auto& [label, value] : view.eventLines) {
            ThemedLabel* name = text(label, Ink::secondary);
            name->setWordWrap(false);
            grid->addWidget(name, line, 0, Qt::AlignTop);
            ThemedLabel* shown = text(value, Ink::primary);
            shown->setObjectName(QStringLiteral("calendarKv:") + label);
            grid->addWidget(shown, line, 1);
            ++line;
        }
        layout->addLayout(grid);
    }
    return elevated(box);
}

QWidget* calendarReadingCard(const CalendarReviewView& view)
{
    QList<QWidget*> parts { sectionLabel(QStringLiteral("What I am seeing")) };
    if (!view.hasReading()) {
        parts << text(view.fallbackReading, Ink::secondary);
    } else {
        if (!view.reasoning.isEmpty())
            parts << text(view.reasoning);
        if (!view.reasoning.isEmpty() && !view.bullets.isEmpty())
            parts << column({}, 0);
        for (const QString& bullet : view.bullets)
            parts << new ElegantBulletRow(bullet);
    }
    return elevated(column(parts, 10));
}

QWidget* calendarNextStepCard(const CalendarReviewView& view)
{
    QList<QWidget*> parts { sectionLabel(QStringLiteral("What I would do next")),
        new ElegantAdvisoryCard(view.nextNote, view.actionLabel, toneOf(view.nextTone)) };
    if (!view.draftMessage.isEmpty()) {
        parts << text(QStringLiteral("What I'd send"), Ink::secondary, 0, 600);
        parts << quoted(view.draftMessage);
    }
    return elevated(column(parts, 10));
}

// Pushes the calendar over the page; nothing is awaited or reloaded afterwards.
QCoro::Task<> calendarOpenForEdit(Router* router)
{
    co_await router->push(kCalendarRoute);
}

QWidget* calendarButtonsRow(PendingActionDetailHost& host, const QString& actionLabel)
{
    const bool busy = host.submitting();
    auto outlined = [busy](const QString& label, std::function<void()> onPressed) {
        CleanButtonParams params;
        params.text = label;
        params.variant = CleanButtonVariant::outline;
        if (!busy)
            params.onPressed = std::move(onPressed);
        return new CleanButton(params);
    };
    QPointer<QWidget> page = host.pageWidget();
    QWidget* skip = outlined(QStringLiteral("Skip"), [&host] { ErrorHooks::guardDetached(host.showRejectDialogGeneralized()); });
    QWidget* edit = outlined(QStringLiteral("Edit on calendar"), [page] {
        if (!page)
            return;
        if (Router* router = Router::of(page))
            ErrorHooks::guardDetached(calendarOpenForEdit(router));
    });
    PrimaryButtonParams primary;
    primary.text = busy ? QStringLiteral("Sending...") : actionLabel;
    if (!busy)
        primary.onPressed = [&host] { ErrorHooks::guardDetached(host.approveGeneralized()); };
    auto* approve = new PrimaryButton(primary);
    approve->setAccessibleName(primary.text);
    approve->setObjectName(QStringLiteral("calendarApprove"));
    return bordered(new ButtonRow({ skip, edit, approve }));
}

QWidget* calendarAwaitingCard()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* icon = text(QString(QChar(glyph("send"))), Ink::secondary, 18);
    icon->setWordWrap(false);
    icon->setFont(AppIcons::glyphFont(18));
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(column({ text(QStringLiteral("Draft sent to leader for approval"), Ink::primary, 0, 600),
                          text(QStringLiteral("Calendar decisions are leader-only in V1. They'll see your draft and confirm."), Ink::secondary) },
                          4),
        1);
    return bordered(box);
}

// Labels that may be cut: an ellipsis at the current width.
class CutLabel : public QObject {
public:
    static void install(ThemedLabel* label)
    {
        label->setToolTip(label->text());
        label->installEventFilter(new CutLabel(label));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* label = static_cast<ThemedLabel*>(watched);
            const QString full = label->toolTip();
            const QString cut = label->fontMetrics().elidedText(full, Qt::ElideRight, label->width());
            if (cut != label->text())
                label->setText(cut);
        }
        return false;
    }

private:
    using QObject::QObject;
};

QWidget* budgetShiftRowWidget(const budget_review::ShiftRow& shift)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    ThemedLabel* label = text(shift.label, Ink::primary, 0, 600);
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ThemedLabel* amounts = text(shift.amounts, Ink::secondary);
    amounts->setWordWrap(false);
    amounts->setMinimumWidth(0);
    amounts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    amounts->setObjectName(QStringLiteral("shiftAmounts"));
    CutLabel::install(label);
    CutLabel::install(amounts);
    layout->addWidget(label, 3);
    layout->addWidget(amounts, 4);
    auto* chip = new ElegantToneChip(shift.change.text, toneOf(shift.change.tone));
    chip->setObjectName(QStringLiteral("shiftChange"));
    layout->addWidget(chip, 0);
    return box;
}

QWidget* budgetMandateChip(const std::optional<QString>& chip)
{
    return chip ? decisionChip(*chip) : nullptr;
}

QWidget* budgetLastBlock(PendingActionDetailHost& host, const QJsonObject& row)
{
    if (calendarRowSettled(row))
        return host.alreadyProcessedCard(calendarStatus(row));
    return host.approveRejectRow(QStringLiteral("Approve"));
}

QWidget* budgetContext(const QString& line)
{
    if (line.isEmpty())
        return nullptr;
    ThemedLabel* label = text(line, Ink::secondary);
    label->setObjectName(QStringLiteral("budgetContext"));
    return label;
}

} // namespace

bool isLeaderForCalendar(const QWidget* page)
{
    const HomeContextBridge* bridge = HomeContextBridge::maybeOf(page);
    return bridge && bridge->data().hasOwnWorkspace;
}

QWidget* calendarAction(PendingActionDetailHost& host, const QJsonObject& row, const QString& actionType)
{
    const CalendarReviewView view = CalendarReviewView::fromRow(row, actionType);
    const char* icon = actionType.toUpper() == QLatin1String("CALENDAR_DELETE") ? "unschedule"
        : actionType.toUpper() == QLatin1String("CALENDAR_UPDATE")             ? "reschedule"
                                                                               : "add";
    QList<QWidget*> blocks { host.actionTypeHeader(view.headerTitle, glyph(icon), QString(), calendarStatus(row)),
        calendarEventCard(view), calendarReadingCard(view), calendarNextStepCard(view) };
    if (calendarRowSettled(row))
        blocks << host.alreadyProcessedCard(calendarStatus(row));
    else if (isLeaderForCalendar(host.pageWidget()))
        blocks << calendarButtonsRow(host, view.actionLabel);
    else
        blocks << calendarAwaitingCard();
    return host.pageListView(blocks);
}

QWidget* budgetShift(PendingActionDetailHost& host, const QJsonObject& row)
{
    const budget_review::BudgetShiftView view = budget_review::BudgetShiftView::fromRow(row);
    QList<QWidget*> moves;
    for (const budget_review::ShiftRow& shift : view.rows)
        moves << budgetShiftRowWidget(shift);
    if (view.noShiftsNotice)
        moves << text(QString::fromUtf16(budget_review::kNoShifts), Ink::secondary);
    QList<QWidget*> card;
    if (!moves.isEmpty())
        card << column(moves, 12);
    card << column({ sectionLabel(QStringLiteral("What I would do next")), text(view.reason) }, 6) << budgetMandateChip(view.decisionChip);
    QList<QWidget*> blocks { host.actionTypeHeader(QStringLiteral("Budget shift"), glyph("adjust"), QString(), calendarStatus(row)),
        budgetContext(view.contextLine), elevated(column(card, 16)), budgetLastBlock(host, row) };
    blocks.removeAll(nullptr);
    return host.pageListView(blocks);
}

QWidget* adSpendChange(PendingActionDetailHost& host, const QJsonObject& row)
{
    const budget_review::AdSpendView view = budget_review::AdSpendView::fromRow(row);
    auto* tiles = new QWidget;
    auto* tilesLayout = new QHBoxLayout(tiles);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    tilesLayout->setSpacing(12);
    tilesLayout->addWidget(new ElegantStatTile({ view.today, QStringLiteral("Today") }), 1);
    tilesLayout->addWidget(new ElegantStatTile({ view.proposed, QStringLiteral("Proposed") }), 1);
    QWidget* chip = toneChip(view.change.text, view.change.tone);
    chip->setObjectName(QStringLiteral("adSpendChange"));
    QList<QWidget*> card { tiles, chip, column({ sectionLabel(QStringLiteral("What I would do next")), text(view.reason) }, 6),
        budgetMandateChip(view.decisionChip) };
    QList<QWidget*> blocks { host.actionTypeHeader(QStringLiteral("Ad spend change"), glyph("adjust"), QString(), calendarStatus(row)),
        budgetContext(view.contextLine), elevated(column(card, 14)), budgetLastBlock(host, row) };
    blocks.removeAll(nullptr);
    return host.pageListView(blocks);
}

void install()
{
    for (const char* type : { "CALENDAR_CREATE", "CALENDAR_UPDATE", "CALENDAR_DELETE" }) {
        const QString actionType = QString::fromLatin1(type);
        PendingActionScreens::forType(actionType) = [actionType](PendingActionDetailHost& host, const QJsonObject& row) {
            return calendarAction(host, row, actionType);
        };
    }
    PendingActionScreens::forType(QStringLiteral("BUDGET_SHIFT")) = &budgetShift;
    PendingActionScreens::forType(QStringLiteral("AD_SPEND_CHANGE")) = &adSpendChange;
}

} // namespace calendar_budget_screens
