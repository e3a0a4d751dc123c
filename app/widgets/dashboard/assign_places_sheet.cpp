#include "widgets/dashboard/assign_places_sheet.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"
#include "view_models/shell/scope_context_view_model.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QtMath>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The sheet around `body` sized itself when it opened; after the body's content changed (an answer came,
// a mode switched) it is asked to lay itself out again, so it grows or shrinks with the content.
void assignPlacesRefit(QWidget* body)
{
    for (QWidget* up = body; up; up = up->parentWidget()) {
        if (up->layout())
            up->layout()->invalidate();
        QCoreApplication::postEvent(up, new QEvent(QEvent::LayoutRequest));
    }
}

constexpr char16_t kAssignCheckGlyph = 0xE07C; // check-circle

// Text cut to `maxLines` lines with an ellipsis, as tall as the lines it shows.
class AssignRowText : public QWidget {
public:
    AssignRowText(QString text, TextStyle style, ThemedLabel::ColorToken color, int maxLines, QWidget* parent)
        : QWidget(parent)
        , text_(std::move(text))
        , style_(std::move(style))
        , color_(std::move(color))
        , maxLines_(maxLines)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAccessibleName(text_);
    }
    QString text() const { return text_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const qsizetype count = FigureText::lines(style_, text_, width, maxLines_).size();
        return qCeil(qMax<qsizetype>(count, 1) * FigureText::lineHeight(style_));
    }
    QSize sizeHint() const override { return { 200, heightForWidth(200) }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FigureText::paint(painter, QRectF(rect()), style_, color_(this), FigureText::lines(style_, text_, width(), maxLines_));
    }
    void resizeEvent(QResizeEvent*) override { updateGeometry(); }

private:
    QString text_;
    TextStyle style_;
    ThemedLabel::ColorToken color_;
    int maxLines_;
};

// One account: its name (two lines at most), its detail line, the place picker and, once answered and
// saved, "Saved" with a check mark.
class AssignRow : public QWidget {
public:
    AssignRow(const UnassignedSource& item, QList<ElegantSelectOption<QString>> options,
              std::function<void(const QString&)> onPick)
    {
        setObjectName(QStringLiteral("AssignRow-") + item.streamId);
        const auto primary = [](const QWidget* context) { return AppTheme::txtPrimary(context); };
        const auto secondary = [](const QWidget* context) { return AppTheme::txtSecondary(context); };
        const auto tertiary = [](const QWidget* context) { return AppTheme::txtTertiary(context); };
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 12, 0, 12);
        column->setSpacing(0);
        column->addWidget(new AssignRowText(item.label, AppTheme::plainText(14, 600), primary, 2, this));
        if (item.detail)
            column->addWidget(new AssignRowText(*item.detail, AppTheme::plainText(14, 300), secondary, 1, this));
        column->addSpacing(8);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        ElegantSelectParams<QString> select;
        select.options = std::move(options);
        select.onChanged = std::move(onPick);
        select.placeholder = QStringLiteral("Pick a place");
        select.menuWidth = 240;
        select_ = new ElegantSelect<QString>(select, this);
        select_->setObjectName(QStringLiteral("AssignSelect-") + item.streamId);
        select_->setAccessibleName(QStringLiteral("Place for ") + item.label);
        line->addWidget(select_, 0, Qt::AlignLeft);
        saved_ = new QWidget(this);
        auto* mark = new QHBoxLayout(saved_);
        mark->setContentsMargins(12, 0, 0, 0);
        mark->setSpacing(4);
        auto* check = new ThemedLabel(QString(QChar(kAssignCheckGlyph)),
                                      [](const QWidget*) {
                                          TextStyle style = AppTheme::plainText(12, 400);
                                          style.family = AppIcons::glyphFont(12).family();
                                          return style;
                                      },
                                      tertiary, saved_);
        mark->addWidget(check);
        mark->addWidget(new ThemedLabel(QStringLiteral("Saved"), [](const QWidget*) { return AppTheme::plainText(12, 300); },
                                        tertiary, saved_));
        saved_->setObjectName(QStringLiteral("AssignSaved-") + item.streamId);
        line->addWidget(saved_);
        line->addStretch(1);
        column->addLayout(line);
    }

    ElegantSelect<QString>* select() const { return select_; }
    void setState(const std::optional<QString>& chosen, bool busy)
    {
        ElegantSelectParams<QString> params = select_->params();
        params.value = chosen;
        params.enabled = !busy;
        select_->setParams(params);
        saved_->setVisible(chosen && !busy);
    }

private:
    ElegantSelect<QString>* select_ = nullptr;
    QWidget* saved_ = nullptr;
};

// The save of one pick; holds nothing of the sheet, so it finishes on its own when the sheet has gone.
QCoro::Task<> assignPlacesSave(QString streamId, std::optional<QString> placeId)
{
    SourcePlacesService places;
    QStringList streams;
    streams.append(streamId);
    co_await places.assign(streams, placeId);
}

} // namespace

QCoro::Task<> AssignAnswerTracker::track(QCoro::Task<> save)
{
    ++pending_;
    std::exception_ptr failure;
    try {
        co_await std::move(save);
    } catch (...) {
        failure = std::current_exception();
    }
    if (--pending_ == 0)
        emit drained();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> AssignAnswerTracker::settled()
{
    while (pending_ > 0)
        co_await qCoro(this, &AssignAnswerTracker::drained);
}

AssignPlacesBody::AssignPlacesBody(std::shared_ptr<AssignAnswerTracker> tracker, QWidget* parent)
    : QWidget(parent)
    , tracker_(std::move(tracker))
{
    setObjectName(QStringLiteral("AssignPlacesBody"));
    content_ = new QVBoxLayout(this);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    rebuild();
    ErrorHooks::guardDetached(load());
}

AssignPlacesBody::~AssignPlacesBody() = default;

QCoro::Task<> AssignPlacesBody::load()
{
    const int generation = ++loadGeneration_;
    loading_ = true;
    loadError_ = nullptr;
    rebuild();
    const QPointer<AssignPlacesBody> self(this);
    std::optional<UnassignedSources> fetched;
    std::exception_ptr failure;
    try {
        SourcePlacesService places;
        fetched = co_await places.fetchUnassigned();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != loadGeneration_)
        co_return;
    if (failure) {
        qCInfo(lcDashboard).noquote() << "[AssignPlaces] loading the accounts failed:" << friendlyErrorMessage(failure);
        loadError_ = failure;
    } else {
        data_ = std::move(*fetched);
    }
    loading_ = false;
    rebuild();
    emit loaded();
}

QCoro::Task<> AssignPlacesBody::answer(QString streamId, QString value)
{
    const std::optional<QString> previous = answerFor(streamId);
    if (previous == value)
        co_return;
    answers_.insert(streamId, value);
    saving_[streamId] += 1;
    const std::shared_ptr<AssignAnswerTracker> tracker = tracker_;
    tracker->markAnswered();
    refreshRow(streamId);
    const std::optional<QString> placeId = value == QLatin1String(kWholeBusiness) ? std::nullopt : std::optional<QString>(value);
    const QPointer<AssignPlacesBody> self(this);
    std::exception_ptr failure;
    try {
        co_await tracker->track(assignPlacesSave(streamId, placeId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        qCInfo(lcDashboard).noquote() << "[AssignPlaces] saving a place failed:" << friendlyErrorMessage(failure);
        // Only the latest pick of a row is put back; a newer pick stands and the older failure is dropped.
        if (answerFor(streamId) == value) {
            if (previous)
                answers_.insert(streamId, *previous);
            else
                answers_.remove(streamId);
            showError(window(), friendlyErrorMessage(failure, QStringLiteral("save that")));
        }
    }
    if (--saving_[streamId] <= 0)
        saving_.remove(streamId);
    refreshRow(streamId);
}

void AssignPlacesBody::refreshRow(const QString& streamId)
{
    if (auto* row = static_cast<AssignRow*>(rows_.value(streamId)))
        row->setState(answerFor(streamId), isSaving(streamId));
}

std::optional<QString> AssignPlacesBody::answerFor(const QString& streamId) const
{
    const auto it = answers_.constFind(streamId);
    return it == answers_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QStringList AssignPlacesBody::rowIds() const
{
    QStringList ids;
    if (loading_ || loadError_)
        return ids;
    for (const UnassignedSource& item : data_.items)
        ids.append(item.streamId);
    return ids;
}

ElegantSelect<QString>* AssignPlacesBody::selectFor(const QString& streamId) const
{
    return selects_.value(streamId);
}

QString AssignPlacesBody::moreLine() const
{
    return moreLine_;
}

void AssignPlacesBody::rebuild()
{
    const auto refit = qScopeGuard([this] { assignPlacesRefit(this); });
    while (QLayoutItem* item = content_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    rows_.clear();
    selects_.clear();
    moreLine_.clear();
    if (loading_) {
        for (int i = 0; i < 3; ++i)
            content_->addWidget(new ElegantRowSkeleton(2, { 0.55, 0.85 }, QMargins(0, 0, 0, i < 2 ? 8 : 0)));
        return;
    }
    if (loadError_) {
        auto* error = new FriendlyErrorView(loadError_, QStringLiteral("load your accounts"),
                                            [this] { ErrorHooks::guardDetached(load()); });
        error->setObjectName(QStringLiteral("AssignPlacesError"));
        content_->addWidget(error);
        return;
    }
    if (data_.items.isEmpty()) {
        auto* empty = new ElegantEmptyState({ .icon = QChar(kAssignCheckGlyph),
                                              .title = QStringLiteral("Every account has a place"),
                                              .message = QStringLiteral("When you connect a new one, I will ask which place it is for.") });
        empty->setObjectName(QStringLiteral("AssignPlacesEmpty"));
        content_->addWidget(empty);
        return;
    }
    QList<ElegantSelectOption<QString>> options;
    for (const OperatorPlace& place : data_.places)
        options.append({ .value = place.subjectId, .label = place.hint ? place.name + QStringLiteral(" · ") + *place.hint : place.name });
    options.append({ .value = QString::fromLatin1(kWholeBusiness), .label = QStringLiteral("The whole business") });
    const auto secondary = [](const QWidget* context) { return AppTheme::txtSecondary(context); };
    bool first = true;
    for (const UnassignedSource& item : data_.items) {
        if (!first)
            content_->addWidget(new ElegantDivider());
        first = false;
        const QString streamId = item.streamId;
        auto* row = new AssignRow(item, options, [this, streamId](const QString& value) {
            ErrorHooks::guardDetached(answer(streamId, value));
        });
        rows_.insert(streamId, row);
        selects_.insert(streamId, row->select());
        content_->addWidget(row);
        refreshRow(streamId);
    }
    if (data_.items.size() < data_.total) {
        moreLine_ = QStringLiteral("And ") + QString::number(data_.total - data_.items.size())
            + QStringLiteral(" more. Answer these and I will show the rest.");
        content_->addSpacing(12);
        auto* more = new ThemedLabel(moreLine_, [](const QWidget*) { return AppTheme::plainText(14, 300); }, secondary);
        more->setObjectName(QStringLiteral("AssignPlacesMore"));
        more->setWordWrap(true);
        content_->addWidget(more);
    }
}

UnassignedAccountsLink::UnassignedAccountsLink(int count, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , count_(count)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("UnassignedAccountsLink"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(textFor(count_));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString UnassignedAccountsLink::textFor(int count)
{
    if (count == 1)
        return QStringLiteral("1 account isn't assigned yet");
    return QString::number(count) + QStringLiteral(" accounts aren't assigned yet");
}

void UnassignedAccountsLink::setCount(int count)
{
    if (count == count_)
        return;
    count_ = count;
    setAccessibleName(textFor(count_));
    updateGeometry();
    update();
}

namespace {

TextStyle unassignedLinkStyle()
{
    return AppTheme::plainText(12, 300).withLetterSpacing(0.6);
}

} // namespace

QSize UnassignedAccountsLink::sizeHint() const
{
    const TextStyle style = unassignedLinkStyle();
    return { qCeil(FigureText::width(style, textFor(count_))) + 2, qCeil(FigureText::lineHeight(style)) + 4 };
}

void UnassignedAccountsLink::trigger()
{
    if (onTap_) {
        onTap_();
        return;
    }
    ErrorHooks::guardDetached(showAssignPlacesSheet(this));
}

void UnassignedAccountsLink::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TextStyle style = unassignedLinkStyle();
    const QString text = FigureText::elided(style, textFor(count_), width() - 2);
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(painter, QRectF(1, 0, width() - 2, line), style, AppTheme::txtSecondary(this), { text });
    const qreal underline = line + 1.5;
    painter.setPen(QPen(AppTheme::txtTertiary(this), 1));
    painter.drawLine(QPointF(1, underline), QPointF(1 + FigureText::width(style, text), underline));
    PressableWidget::paintEvent(event);
}

QCoro::Task<> showAssignPlacesSheet(QWidget* context)
{
    if (!context)
        co_return;
    AppScope* scope = AppScope::of(context);
    const QPointer<ScopeContextViewModel> scopeModel = scope ? scope->model<ScopeContextViewModel>() : nullptr;
    const auto tracker = std::make_shared<AssignAnswerTracker>();
    ElegantSheetOptions options;
    options.scrollable = true;
    options.subtitle = QStringLiteral("Pick a place, or the whole business. I'll file what each account brings in there.");
    co_await showElegantSheet(new AssignPlacesBody(tracker), context, QStringLiteral("Which place is each account for?"), options);
    if (!tracker->answered())
        co_return;
    co_await tracker->settled();
    if (!scopeModel) {
        qCInfo(lcDashboard) << "[AssignPlaces] no scope to refresh";
        co_return;
    }
    try {
        co_await scopeModel->refreshAfterCoverageChange();
    } catch (...) {
        qCInfo(lcDashboard).noquote() << "[AssignPlaces] refreshing the scope picks failed:"
                                      << friendlyErrorMessage(std::current_exception());
    }
}
