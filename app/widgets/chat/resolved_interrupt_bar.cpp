#include "widgets/chat/resolved_interrupt_bar.h"

#include "services/chat/chat_service.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/operator_zone.h"
#include "utils/url_helpers.h"
#include "widgets/chat/chat_row_label.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

constexpr int kResolvedIndent = 20;
constexpr int kResolvedGlyphGap = 6;
constexpr int kResolvedQuoteLines = 5;
constexpr int kResolvedQuotePad = 10;
constexpr int kResolvedTextSlack = 2; // rounding room so a label that fits is never cut
constexpr char16_t kResolvedChevronOpen = 0xE070;
constexpr char16_t kResolvedChevronShut = 0xE06D;
constexpr char16_t kResolvedLinkGlyph = 0xE049;
constexpr char16_t kResolvedRetryGlyph = 0xE145;

QString resolvedMetaText(const Message& message, const QString& key)
{
    const QJsonValue value = message.meta(key);
    return value.isString() ? value.toString() : QString();
}

QString resolvedPayloadKind(const Message& message)
{
    return resolvedMetaText(message, QStringLiteral("payloadKind"));
}

const QStringList& resolvedKnownPayloadKinds()
{
    static const QStringList kinds {
        QStringLiteral("goal-proposal-v1"), QStringLiteral("mandate-proposal-v1"), QStringLiteral("input-stream-proposal-v1"),
        QStringLiteral("widget-proposal-v1"), QStringLiteral("subject-proposal-v1"), QStringLiteral("playbook-proposal-v1"),
        QStringLiteral("subject-create-prerequisite-v1"), QStringLiteral("source-adapter-prerequisite-v1"),
        QStringLiteral("connection-prerequisite-v1"), QStringLiteral("question-card-v1"), QStringLiteral("ask-v2"),
        QStringLiteral("strategy-draft-v1"), QStringLiteral("routine-proposal-v1"), QStringLiteral("strategy-draft-v2"),
        QStringLiteral("project-proposal-v1"), QStringLiteral("presentation-proposal-v1"),
        QStringLiteral("presentation-edit-proposal-v1"), QStringLiteral("broadcast-batch-approval-v1"),
        QStringLiteral("story-project-proposal-v1"), QStringLiteral("manuscript-edit-proposal-v1"),
        QStringLiteral("video-proposal-v1"), QStringLiteral("image-proposal-v1"), QStringLiteral("document-proposal-v1"),
        QStringLiteral("magazine-issue-proposal-v1"), QStringLiteral("audio-proposal-v1"), QStringLiteral("form-proposal-v1"),
    };
    return kinds;
}

QStringList resolvedTexts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        if (item.isString())
            texts << item.toString();
    return texts;
}

bool resolvedOwnerEnding(std::optional<ChatInterruptResolutionKind> outcome)
{
    if (!outcome)
        return true;
    switch (*outcome) {
    case ChatInterruptResolutionKind::answered:
    case ChatInterruptResolutionKind::skipped:
    case ChatInterruptResolutionKind::approved:
    case ChatInterruptResolutionKind::declined:
    case ChatInterruptResolutionKind::acknowledged:
    case ChatInterruptResolutionKind::refined:
    case ChatInterruptResolutionKind::finalized:
    case ChatInterruptResolutionKind::failed: return true;
    default: return false;
    }
}

QColor resolvedInk(const QWidget* context, ResolvedBarLook::Ink ink)
{
    switch (ink) {
    case ResolvedBarLook::Ink::primary: return AppTheme::txtPrimary(context);
    case ResolvedBarLook::Ink::warning: return AppTheme::warningClr(context);
    case ResolvedBarLook::Ink::error: return AppTheme::errorTextClr(context);
    case ResolvedBarLook::Ink::secondary: break;
    }
    return AppTheme::txtSecondary(context);
}

void resolvedNavigate(QWidget* context, const QString& path)
{
    if (Router* router = Router::of(context)) {
        router->go(path);
        return;
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ResolvedInterruptBar] no router for ") + path;
}

// A story project's studio: its manuscript editor when the project has one, else the projects page.
QCoro::Task<> resolvedOpenStudio(QPointer<QWidget> context, std::optional<QString> projectId, std::function<void(bool)> setBusy)
{
    if (!projectId || projectId->isEmpty()) {
        if (context)
            resolvedNavigate(context, QStringLiteral("/projects"));
        co_return;
    }
    const auto& fetch = ResolvedBarHooks::instance().fetchProject;
    setBusy(true);
    std::optional<StudioProjectInfo> project;
    bool failed = false;
    if (fetch) {
        try {
            project = co_await fetch(*projectId);
        } catch (...) {
            qCDebug(lcChat).noquote() << QStringLiteral("[ResolvedInterruptBar] project lookup failed for ") + *projectId;
            failed = true;
        }
    }
    setBusy(false);
    if (!context)
        co_return;
    if (failed || !project || !project->hasManuscript || !project->manuscriptFileUploadId
        || project->manuscriptFileUploadId->isEmpty()) {
        resolvedNavigate(context, QStringLiteral("/projects"));
        co_return;
    }
    Router* router = Router::of(context);
    if (!router) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ResolvedInterruptBar] no router for the studio");
        co_return;
    }
    const QString path = QStringLiteral("/documents/manuscript/") + url::pathSegment(*project->manuscriptFileUploadId)
        + QStringLiteral("/editor");
    QVariantMap payload { { QStringLiteral("projectId"), *projectId } };
    QVariant popped = co_await router->push(path, payload);
    Q_UNUSED(popped);
}

// The bar's header: icon, label and chevron, one press target.
class ResolvedBarHeader : public PressableWidget {
public:
    ResolvedBarHeader(ResolvedBarLook look, std::function<void()> toggle, std::function<bool()> open)
        : look_(std::move(look))
        , toggle_(std::move(toggle))
        , open_(std::move(open))
    {
        setObjectName(QStringLiteral("resolvedBarHeader"));
        setAccessibleName(look_.label);
        setFont(labelFont());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return QSize(14 + kResolvedGlyphGap + fontMetrics().horizontalAdvance(look_.label) + kResolvedTextSlack + kResolvedGlyphGap + 14, 20);
    }
    QSize minimumSizeHint() const override { return QSize(14 + 2 * kResolvedGlyphGap + 14 + 24, 20); }

protected:
    void trigger() override { toggle_(); }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal top = (height() - 14) / 2.0;
            AppIcons::paintGlyph(p, QRectF(0, top, 14, 14), look_.glyph, 14, resolvedInk(this, look_.ink));
            const int labelLeft = 14 + kResolvedGlyphGap;
            const int labelRoom = std::max(0, width() - labelLeft - kResolvedGlyphGap - 14);
            const QFontMetrics metrics = fontMetrics();
            const QString text = metrics.elidedText(look_.label, Qt::ElideRight, labelRoom);
            p.setFont(font());
            p.setPen(AppTheme::txtSecondary(this));
            p.drawText(QRectF(labelLeft, 0, labelRoom, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
            const int chevronLeft = labelLeft + std::min(labelRoom, metrics.horizontalAdvance(text) + kResolvedTextSlack) + kResolvedGlyphGap;
            AppIcons::paintGlyph(p, QRectF(chevronLeft, top, 14, 14),
                                 QChar(open_() ? kResolvedChevronOpen : kResolvedChevronShut), 14, AppTheme::txtTertiary(this));
        }
        PressableWidget::paintEvent(event);
    }
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(-2, -1, 2, 1); }

private:
    static QFont labelFont() { return AppTheme::bodyMedium().withSize(12).withWeight(400).font(); }

    ResolvedBarLook look_;
    std::function<void()> toggle_;
    std::function<bool()> open_;
};

// "Open in Goals" with its arrow: 11 px, weight 500, in the accent text colour.
class ResolvedEntityLink : public PressableWidget {
public:
    ResolvedEntityLink(QString text, std::function<void()> action)
        : text_(std::move(text))
        , action_(std::move(action))
    {
        setObjectName(QStringLiteral("resolvedEntityLink"));
        setAccessibleName(text_);
        setFont(linkFont());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text_) + kResolvedTextSlack + 2 + 11, 16); }
    const QString& text() const { return text_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setBusy(bool busy)
    {
        busy_ = busy;
        update();
    }

protected:
    bool acceptsPress() const override { return !busy_; }
    void trigger() override
    {
        if (action_)
            action_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QColor ink = AppTheme::accentText(this, AppTheme::accent());
            p.setFont(font());
            p.setPen(ink);
            const int textWidth = fontMetrics().horizontalAdvance(text_) + kResolvedTextSlack;
            p.drawText(QRectF(0, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
            AppIcons::paintGlyph(p, QRectF(textWidth + 2, (height() - 11) / 2.0, 11, 11), QChar(kResolvedLinkGlyph), 11, ink);
        }
        PressableWidget::paintEvent(event);
    }

private:
    static QFont linkFont() { return AppTheme::bodyMedium().withSize(11).withWeight(500).font(); }

    QString text_;
    std::function<void()> action_;
    bool busy_ = false;
};

// The request's own text: a left rule and at most five lines, the last cut with an ellipsis.
class ResolvedQuote : public QWidget {
public:
    explicit ResolvedQuote(QString text)
        : text_(std::move(text))
    {
        setObjectName(QStringLiteral("resolvedQuote"));
        setAccessibleName(text_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(layoutLines(width - kResolvedQuotePad).height)); }
    QSize sizeHint() const override { return QSize(320, heightForWidth(320)); }
    QSize minimumSizeHint() const override { return QSize(40, heightForWidth(320)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor rule = AppTheme::txtTertiary(this);
        rule.setAlphaF(rule.alphaF() * 0.4);
        p.fillRect(QRectF(0, 0, 2, height()), rule);
        p.setFont(quoteFont());
        p.setPen(AppTheme::txtTertiary(this));
        const Lines lines = layoutLines(width() - kResolvedQuotePad);
        qreal y = 0;
        const QFontMetricsF metrics(quoteFont());
        for (const QString& line : lines.texts) {
            p.drawText(QPointF(kResolvedQuotePad, y + metrics.ascent()), line);
            y += metrics.lineSpacing();
        }
    }

private:
    struct Lines {
        QStringList texts;
        qreal height = 0;
    };
    static QFont quoteFont() { return AppTheme::bodyMedium().withSize(11).font(); }
    Lines layoutLines(int width) const
    {
        Lines lines;
        width = std::max(width, 20);
        const QFontMetricsF metrics(quoteFont());
        QTextLayout layout(text_, quoteFont());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString part = text_.mid(line.textStart(), line.textLength());
            if (lines.texts.size() == kResolvedQuoteLines - 1) {
                // The last line allowed takes the rest of the text, cut with an ellipsis.
                QString rest = text_.mid(line.textStart());
                rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
                lines.texts << metrics.elidedText(rest, Qt::ElideRight, width);
                break;
            }
            while (part.endsWith(QLatin1Char('\n')))
                part.chop(1);
            lines.texts << part;
        }
        layout.endLayout();
        lines.height = lines.texts.size() * metrics.lineSpacing();
        return lines;
    }

    QString text_;
};

} // namespace

// ---- decisions ----

QString resolvedInterruptStatus(const Message& message)
{
    return resolvedMetaText(message, QStringLiteral("interruptStatus"));
}

QList<ResolvedFailedItem> resolvedFailedItems(const QJsonValue& resolutionPayload)
{
    QList<ResolvedFailedItem> items;
    const QJsonValue failed = resolutionPayload.toObject().value(QStringLiteral("failed"));
    if (!resolutionPayload.isObject() || !failed.isArray())
        return items;
    for (const QJsonValue& entry : failed.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject item = entry.toObject();
        const QJsonValue label = item.value(QStringLiteral("label"));
        const QJsonValue reason = item.value(QStringLiteral("reason"));
        items << ResolvedFailedItem { label.isString() ? label.toString().trimmed() : QString(),
                                      reason.isString() ? reason.toString().trimmed() : QString() };
    }
    return items;
}

ResolvedBarLook resolvedBarLook(const Message& message)
{
    using Ink = ResolvedBarLook::Ink;
    const auto outcome = chatInterruptResolutionKindOf(message.meta(QStringLiteral("resolutionKind")));
    const QJsonValue payload = message.meta(QStringLiteral("resolutionPayload"));
    if (!outcome) {
        if (resolvedInterruptStatus(message) == QLatin1String("EXPIRED"))
            return { QStringLiteral("Expired"), QChar(0xE087), Ink::secondary };
        return { QStringLiteral("Resolved"), QChar(0xE06C), Ink::secondary };
    }
    switch (*outcome) {
    case ChatInterruptResolutionKind::answered: return { QStringLiteral("Answered"), QChar(0xE06C), Ink::primary };
    case ChatInterruptResolutionKind::skipped: return { QStringLiteral("Skipped"), QChar(0xE160), Ink::secondary };
    case ChatInterruptResolutionKind::approved:
        if (!resolvedFailedItems(payload).isEmpty())
            return { QStringLiteral("Partly done"), QChar(0xE193), Ink::warning, true };
        return { QStringLiteral("Approved"), QChar(0xE06C), Ink::primary };
    case ChatInterruptResolutionKind::declined: return { QStringLiteral("Declined"), QChar(0xE1B2), Ink::secondary };
    case ChatInterruptResolutionKind::acknowledged: return { QStringLiteral("Done"), QChar(0xE06C), Ink::secondary };
    case ChatInterruptResolutionKind::refined: return { QStringLiteral("Refined"), QChar(0xE1F9), Ink::secondary };
    case ChatInterruptResolutionKind::finalized: return { QStringLiteral("Finalized"), QChar(0xE06C), Ink::primary };
    case ChatInterruptResolutionKind::refining: return { QStringLiteral("Refining"), QChar(0xE1F9), Ink::warning };
    case ChatInterruptResolutionKind::expired: return { QStringLiteral("Expired"), QChar(0xE087), Ink::secondary };
    case ChatInterruptResolutionKind::superseded: return { QStringLiteral("No longer needed"), QChar(0xE087), Ink::secondary };
    case ChatInterruptResolutionKind::blocked:
        if (payload.toObject().value(QStringLiteral("reason")).toString() == QLatin1String("needs_answer"))
            return { QStringLiteral("Paused for your answer"), QChar(0xE087), Ink::secondary };
        return { QStringLiteral("Couldn't go ahead"), QChar(0xE051), Ink::secondary };
    case ChatInterruptResolutionKind::failed: return { QStringLiteral("Couldn't finish"), QChar(0xE077), Ink::error, true };
    }
    return { QStringLiteral("Resolved"), QChar(0xE06C), Ink::secondary };
}

std::optional<QString> resolvedBarSummary(const Message& message, const ResolvedBarHooks& hooks)
{
    const auto outcome = chatInterruptResolutionKindOf(message.meta(QStringLiteral("resolutionKind")));
    const QJsonValue payload = message.meta(QStringLiteral("resolutionPayload"));
    const QString kind = resolvedPayloadKind(message);
    const auto nonEmpty = [](std::optional<QString> text) -> std::optional<QString> {
        if (!text || text->isEmpty())
            return std::nullopt;
        return text;
    };
    if (kind == QLatin1String("ask-v2") && outcome == ChatInterruptResolutionKind::answered && payload.isObject()) {
        if (!hooks.askSummary)
            return std::nullopt;
        const auto receipt = nonEmpty(hooks.askSummary(message, payload.toObject()));
        if (receipt && *receipt == QLatin1String("Answered"))
            return std::nullopt;
        return receipt;
    }
    if (kind == QLatin1String("question-card-v1") && outcome == ChatInterruptResolutionKind::answered && payload.isObject())
        return hooks.questionSummary ? nonEmpty(hooks.questionSummary(message, payload.toObject())) : std::nullopt;
    if (outcome == ChatInterruptResolutionKind::failed) {
        const QJsonValue reason = payload.toObject().value(QStringLiteral("reason"));
        if (reason.isString() && !reason.toString().trimmed().isEmpty())
            return reason.toString().trimmed();
        return QStringLiteral("Something went wrong on my side.");
    }
    if (outcome == ChatInterruptResolutionKind::approved) {
        const QList<ResolvedFailedItem> failed = resolvedFailedItems(payload);
        if (!failed.isEmpty()) {
            QStringList lines;
            for (const ResolvedFailedItem& item : failed) {
                const QString label = item.label.isEmpty() ? QStringLiteral("One item") : item.label;
                lines << (item.reason.isEmpty() ? label + QStringLiteral(" didn't save")
                                                : label + QStringLiteral(" didn't save: ") + item.reason);
            }
            return lines.join(QLatin1Char('\n'));
        }
    }
    if ((kind == QLatin1String("strategy-draft-v1") || kind == QLatin1String("strategy-draft-v2"))
        && outcome == ChatInterruptResolutionKind::refining && payload.isObject()) {
        const QJsonValue note = payload.toObject().value(QStringLiteral("refinementNote"));
        if (note.isString() && !note.toString().trimmed().isEmpty())
            return QStringLiteral("\"") + note.toString().trimmed() + QStringLiteral("\"");
    }
    return std::nullopt;
}

QString resolvedBarDate(const QString& isoText)
{
    QDateTime instant = QDateTime::fromString(isoText.trimmed(), Qt::ISODateWithMs);
    if (!instant.isValid())
        instant = QDateTime::fromString(isoText.trimmed(), Qt::ISODate);
    if (!instant.isValid())
        return {};
    const QDateTime local = OperatorZone::instance().local(instant);
    static const char* const kMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const int hour = local.time().hour();
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1 %2 %3 at %4:%5 %6")
        .arg(local.date().day())
        .arg(QLatin1String(kMonths[local.date().month() - 1]))
        .arg(local.date().year())
        .arg(hour12)
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QString> resolvedEndedByLine(const Message& message)
{
    if (resolvedInterruptStatus(message) == QLatin1String("EXPIRED"))
        return std::nullopt;
    const QJsonValue by = message.meta(QStringLiteral("resolvedBy"));
    if (!by.isString())
        return std::nullopt;
    const auto outcome = chatInterruptResolutionKindOf(message.meta(QStringLiteral("resolutionKind")));
    if (!resolvedOwnerEnding(outcome))
        return std::nullopt;
    const ResolvedBarLook look = resolvedBarLook(message);
    return (look.emphasised ? QStringLiteral("Approved") : look.label) + QStringLiteral(" by ") + by.toString();
}

std::optional<QList<ResolvedEntityRow>> resolvedEntityRows(const Message& message)
{
    using Kind = ResolvedEntityRow::Kind;
    const QString kind = resolvedPayloadKind(message);
    if (!resolvedKnownPayloadKinds().contains(kind))
        return std::nullopt;
    const QStringList ids = resolvedTexts(message.meta(QStringLiteral("resolvedEntityIds")));
    const QStringList names = resolvedTexts(message.meta(QStringLiteral("resolvedEntityNames")));
    if (ids.isEmpty() && names.isEmpty())
        return std::nullopt;

    struct Shape {
        Kind kind;
        QString text;
        QString path;
    };
    std::optional<Shape> shape;
    if (kind == QLatin1String("goal-proposal-v1"))
        shape = Shape { Kind::link, QStringLiteral("Open in Goals"), QStringLiteral("/goals") };
    else if (kind == QLatin1String("mandate-proposal-v1"))
        shape = Shape { Kind::link, QStringLiteral("Open in Decisions"), QStringLiteral("/decisions") };
    else if (kind == QLatin1String("input-stream-proposal-v1"))
        shape = Shape { Kind::link, QStringLiteral("Open in Sources"), QStringLiteral("/input-streams") };
    else if (kind == QLatin1String("widget-proposal-v1"))
        shape = Shape { Kind::tag, QStringLiteral("Pinned"), {} };
    else if (kind == QLatin1String("subject-proposal-v1"))
        shape = Shape { Kind::tag, QStringLiteral("Watching"), {} };
    else if (kind == QLatin1String("playbook-proposal-v1"))
        shape = Shape { Kind::link, QStringLiteral("Open in Playbooks"), QStringLiteral("/profile/playbooks") };
    else if (kind == QLatin1String("subject-create-prerequisite-v1"))
        shape = Shape { Kind::tag, QStringLiteral("Created"), {} };
    else if (kind == QLatin1String("source-adapter-prerequisite-v1"))
        shape = Shape { Kind::tag, QStringLiteral("Connected"), {} };
    else if (kind == QLatin1String("connection-prerequisite-v1")) {
        const QJsonValue payload = message.meta(QStringLiteral("payload"));
        const bool chooseDefault = payload.isObject()
            && payload.toObject().value(QStringLiteral("action")).toString().trimmed() == QLatin1String("choose_default");
        shape = Shape { Kind::tag, chooseDefault ? QStringLiteral("Done") : QStringLiteral("Connected"), {} };
    } else if (kind == QLatin1String("routine-proposal-v1"))
        shape = Shape { Kind::tag, QStringLiteral("Scheduled"), {} };
    else if (kind == QLatin1String("project-proposal-v1"))
        shape = Shape { Kind::link, QStringLiteral("Open in Projects"), QStringLiteral("/projects") };
    else if (kind == QLatin1String("story-project-proposal-v1"))
        shape = Shape { Kind::studio, QStringLiteral("Open studio"), QStringLiteral("/projects") };
    else if (kind == QLatin1String("manuscript-edit-proposal-v1"))
        shape = Shape { Kind::plain, {}, {} };
    if (!shape)
        return std::nullopt;

    QList<ResolvedEntityRow> rows;
    for (qsizetype i = 0; i < names.size(); ++i) {
        ResolvedEntityRow row { names[i], shape->kind, shape->text, shape->path, std::nullopt };
        if (shape->kind == Kind::plain)
            row.text = QStringLiteral("Updated \"") + names[i] + QStringLiteral("\"");
        if (shape->kind == Kind::studio && i < ids.size())
            row.projectId = ids[i];
        rows << row;
    }
    return rows;
}

std::optional<QString> resolvedQuote(const Message& message)
{
    if (message.content.isEmpty() || message.content.startsWith(QStringLiteral("⏰")))
        return std::nullopt;
    return message.content;
}

bool resolvedCanRetry(const Message& message)
{
    if (chatInterruptResolutionKindOf(message.meta(QStringLiteral("resolutionKind"))) != ChatInterruptResolutionKind::failed)
        return false;
    if (resolvedInterruptStatus(message) != QLatin1String("RESOLVED"))
        return false;
    const QJsonValue payload = message.meta(QStringLiteral("resolutionPayload"));
    if (!payload.isObject() || payload.toObject().value(QStringLiteral("canRetry")) != QJsonValue(true))
        return false;
    return message.meta(QStringLiteral("interruptId")).isString();
}

ResolvedBarHooks& ResolvedBarHooks::instance()
{
    static ResolvedBarHooks hooks;
    return hooks;
}

// ---- the bar ----

ResolvedInterruptBar::ResolvedInterruptBar(Message message, ResolvedBarHost host, QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , host_(std::move(host))
    , reveal_(new AnimatedValue(0, kToggleMs, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("resolvedInterruptBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs);
    column->setSpacing(0);
    header_ = new ResolvedBarHeader(resolvedBarLook(message_), [this] { setOpen(!open_); }, [this] { return open_; });
    column->addWidget(header_, 0, Qt::AlignLeft);
    details_ = buildDetails();
    detailsEffect_ = new QGraphicsOpacityEffect(details_);
    details_->setGraphicsEffect(detailsEffect_);
    column->addWidget(details_);
    connect(reveal_, &AnimatedValue::changed, this, &ResolvedInterruptBar::applyReveal);
    applyReveal();

    if (resolvedCanRetry(message_) && host_.sendRetryResponse) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(kResolvedIndent, OrloSpacing::kXs, 0, 0);
        row->setSpacing(0);
        TextActionButtonParams retryParams;
        retryParams.padding = QMargins(OrloSpacing::kSm, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs);
        retryParams.borderRadius = OrloRadius::kXs;
        retry_ = new TextActionButton(retryParams);
        retry_->setObjectName(QStringLiteral("resolvedRetry"));
        retry_->setAccessibleName(QStringLiteral("Try again"));
        retry_->setChild(new ChatRowLabel(QStringLiteral("Try again"), { .size = 12, .weight = 500 },
                                          [](const QWidget*) { return AppTheme::accent(); }));
        row->addWidget(retry_);
        row->addStretch(1);
        column->addWidget(holder);
        if (host_.chat)
            connect(host_.chat, &ChangeNotifier::changed, this, &ResolvedInterruptBar::refreshRetry);
        refreshRetry();
    }
}

qreal ResolvedInterruptBar::reveal() const
{
    return reveal_->value();
}

void ResolvedInterruptBar::setOpen(bool open)
{
    if (open_ == open)
        return;
    open_ = open;
    header_->update();
    reveal_->animateTo(open ? 1 : 0);
}

void ResolvedInterruptBar::applyReveal()
{
    const qreal v = reveal_->value();
    detailsEffect_->setOpacity(v);
    if (v >= 1) {
        details_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        const int full = details_->hasHeightForWidth() && details_->width() > 0 ? details_->heightForWidth(details_->width())
                                                                               : details_->sizeHint().height();
        details_->setMaximumHeight(int(std::round(full * v)));
    }
    details_->setVisible(v > 0);
}

void ResolvedInterruptBar::refreshRetry()
{
    if (!retry_)
        return;
    const bool busy = host_.chat && (host_.chat->isSending() || host_.chat->isStreaming());
    TextActionButtonParams params = retry_->params();
    if (busy) {
        params.onPressed = {};
    } else {
        const QString interruptId = message_.meta(QStringLiteral("interruptId")).toString();
        params.onPressed = [this, interruptId] {
            if (host_.sendRetryResponse)
                host_.sendRetryResponse(interruptId);
        };
    }
    retry_->setParams(params);
}

QWidget* ResolvedInterruptBar::buildDetails()
{
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("resolvedDetails"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(kResolvedIndent, 6, 0, OrloSpacing::kXs);
    column->setSpacing(0);
    const auto secondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    const auto tertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };
    const auto addLine = [column](ChatRowLabel* label, const char* name, int above) {
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        if (above && column->count() > 0)
            column->addSpacing(above);
        column->addWidget(label);
    };

    const bool expired = resolvedInterruptStatus(message_) == QLatin1String("EXPIRED");
    const auto outcome = chatInterruptResolutionKindOf(message_.meta(QStringLiteral("resolutionKind")));
    const ResolvedBarLook look = resolvedBarLook(message_);
    if (expired) {
        addLine(new ChatRowLabel(outcome == ChatInterruptResolutionKind::superseded ? QStringLiteral("Closed because the conversation had moved on")
                                                                        : QStringLiteral("Action expired (no response)"),
                                 { .size = 12 }, secondary),
                "resolvedExpiredLine", 0);
    } else {
        if (const auto by = resolvedEndedByLine(message_))
            addLine(new ChatRowLabel(*by, { .size = 12 }, secondary), "resolvedByLine", 0);
        const QJsonValue at = message_.meta(QStringLiteral("resolvedAt"));
        if (at.isString())
            addLine(new ChatRowLabel(resolvedBarDate(at.toString()), { .size = 11 }, tertiary), "resolvedAtLine", OrloSpacing::kXxs);
    }
    if (const auto summary = resolvedBarSummary(message_))
        addLine(new ChatRowLabel(*summary, { .size = 12, .italic = !look.emphasised }, secondary), "resolvedSummary", OrloSpacing::kXs);

    if (const auto rows = resolvedEntityRows(message_)) {
        column->addSpacing(6);
        for (const ResolvedEntityRow& entity : *rows) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("resolvedEntityRow"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, OrloSpacing::kXs, 0, 0);
            line->setSpacing(OrloSpacing::kSm);
            const bool plain = entity.kind == ResolvedEntityRow::Kind::plain;
            auto* name = new ChatRowLabel(plain ? entity.text : entity.name, { .size = 12, .weight = 500 },
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
            name->setObjectName(QStringLiteral("resolvedEntityName"));
            name->setMinimumWidth(24);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            name->setMaximumWidth(name->fontMetrics().horizontalAdvance(name->text()) + 2);
            line->addWidget(name, 1);
            if (entity.kind == ResolvedEntityRow::Kind::link) {
                const QString path = entity.path;
                line->addWidget(new ResolvedEntityLink(entity.text, [row, path] { resolvedNavigate(row, path); }));
            } else if (entity.kind == ResolvedEntityRow::Kind::tag) {
                auto* tag = new ChatRowLabel(entity.text, { .size = 11, .italic = true }, tertiary);
                tag->setObjectName(QStringLiteral("resolvedEntityTag"));
                line->addWidget(tag);
            } else if (entity.kind == ResolvedEntityRow::Kind::studio) {
                auto* link = new ResolvedEntityLink(entity.text, {});
                CircularLoaderParams spinnerParams;
                spinnerParams.size = 11;
                spinnerParams.strokeWidth = 1.5;
                spinnerParams.color = AppTheme::color(nullptr, OrloColor::neutralInk);
                auto* spinner = new CircularLoader(spinnerParams);
                spinner->setObjectName(QStringLiteral("resolvedStudioSpinner"));
                spinner->hide();
                QPointer<ResolvedEntityLink> linkGuard = link;
                QPointer<CircularLoader> spinnerGuard = spinner;
                std::function<void(bool)> setBusy = [linkGuard, spinnerGuard](bool busy) {
                    if (linkGuard) {
                        linkGuard->setBusy(busy);
                        linkGuard->setVisible(!busy);
                    }
                    if (spinnerGuard)
                        spinnerGuard->setVisible(busy);
                };
                const std::optional<QString> projectId = entity.projectId;
                QPointer<QWidget> context = row;
                link->setAction([context, projectId, setBusy] { resolvedOpenStudio(context, projectId, setBusy); });
                line->addWidget(link);
                line->addWidget(spinner);
            }
            line->addStretch(0);
            column->addWidget(row);
        }
    }

    if (const auto quote = resolvedQuote(message_)) {
        column->addSpacing(6);
        column->addWidget(new ResolvedQuote(*quote));
    }
    return details;
}

InterruptRetryingRow::InterruptRetryingRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("interruptRetryingRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs);
    row->setSpacing(kResolvedGlyphGap);
    row->addWidget(new ChatRowGlyph(QChar(kResolvedRetryGlyph), 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    row->addWidget(new ChatRowLabel(QStringLiteral("Trying again…"), { .size = 12 },
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    row->addStretch(1);
}
