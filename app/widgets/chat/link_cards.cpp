#include "widgets/chat/link_cards.h"

#include "services/artifact_panel/document_format.h"
#include "widgets/chat/content_message_parse.h"

#include "platform/url_launcher.h"
#include "services/chat/link_preview_service.h"
#include "services/team_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/media/media_viewer.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "utils/outbound_link.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

constexpr char16_t kLinkChevronGlyph = 0xE06F;
constexpr char16_t kLinkExternalGlyph = 0xE0B9;
constexpr char16_t kLinkFileGlyph = 0xE0C0;
constexpr char16_t kLinkFileTextGlyph = 0xE0CC;
constexpr char16_t kLinkSpreadsheetGlyph = 0xE157;
constexpr char16_t kLinkVideoGlyph = 0xE1A5;
constexpr char16_t kLinkImageGlyph = 0xE0F6;
const QColor kLinkPlainColor(0xD9, 0x75, 0x48);

QColor chatLinkAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// The last non-empty decoded path segment of `url`; nothing when it does not parse or has none.
std::optional<QString> chatLinkLastSegment(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    const QStringList segments = parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    for (auto it = segments.crbegin(); it != segments.crend(); ++it)
        if (!it->isEmpty())
            return *it;
    return std::nullopt;
}

void chatLinkPushInApp(QWidget* context, const QString& href, const QString& failurePrefix)
{
    try {
        Router* router = Router::of(context);
        if (!router)
            throw std::runtime_error("no router");
        [](QCoro::Task<QVariant> pushed) -> QCoro::Task<> { co_await std::move(pushed); }(router->push(href));
    } catch (...) {
        qCDebug(lcChat).noquote() << failurePrefix + exceptionText(std::current_exception());
    }
}

// Launches `url` outside; `tag` names the card in the log.
void chatLinkLaunch(const QString& url, const QString& tag)
{
    const std::optional<QUrl> parsed = parseWebAddress(url);
    if (!parsed || !content_card::isExternallyLaunchable(*parsed)) {
        qCDebug(lcChat).noquote() << QStringLiteral("[%1] cannot launch ").arg(tag) + url;
        return;
    }
    try {
        if (!UrlLauncher::open(*parsed))
            qCDebug(lcChat).noquote() << QStringLiteral("[%1] cannot launch ").arg(tag) + url;
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[%1] launch failed for ").arg(tag) + url + QStringLiteral(": ")
                    + exceptionText(std::current_exception());
    }
}

} // namespace

// ---- wordings ----

namespace LinkCardText {

QString shortDate(const QDate& date, const QDate& today)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    QString text = QString::number(date.day()) + QLatin1Char(' ') + QLatin1StringView(months[date.month() - 1]);
    if (date.year() != today.year())
        text += QLatin1Char(' ') + QString::number(date.year());
    return text;
}

QString prettyTaskStatus(const QString& status)
{
    const QString upper = status.toUpper();
    if (upper == QLatin1StringView("PENDING")) return QStringLiteral("Pending");
    if (upper == QLatin1StringView("IN_PROGRESS")) return QStringLiteral("Working on it");
    if (upper == QLatin1StringView("BLOCKED")) return QStringLiteral("Blocked");
    if (upper == QLatin1StringView("COMPLETED")) return QStringLiteral("Done");
    if (upper == QLatin1StringView("CANCELLED")) return QStringLiteral("Cancelled");
    if (status.isEmpty())
        return status;
    return status.left(1).toUpper() + status.mid(1).toLower();
}

QString describeTask(const LinkedTask& task, const QDate& today)
{
    QString text = prettyTaskStatus(task.status);
    if (task.dueDate)
        text += QStringLiteral(" - due ") + shortDate(task.dueDate->date(), today);
    return text;
}

QString describeGoal(const LinkedGoal& goal, const QDate& today)
{
    static const std::pair<const char*, const char*> words[] = {
        { "pending", "Pending" }, { "active", "Active" }, { "offPace", "Off pace" },
        { "onPace", "On pace" }, { "achieved", "Achieved" }, { "abandoned", "Abandoned" },
    };
    QString text = goal.status;
    for (const auto& [wire, word] : words)
        if (goal.status == QLatin1StringView(wire))
            text = QLatin1StringView(word);
    if (goal.horizonEnd)
        text += QStringLiteral(" - by ") + shortDate(goal.horizonEnd->date(), today);
    return text;
}

QString describeDecision(const LinkedDecision& decision)
{
    const QString upper = decision.status.toUpper();
    QString text = decision.status;
    if (upper == QLatin1StringView("ACTIVE")) text = QStringLiteral("Active");
    else if (upper == QLatin1StringView("PAUSED")) text = QStringLiteral("Paused");
    else if (upper == QLatin1StringView("COMPLETED")) text = QStringLiteral("Completed");
    else if (upper == QLatin1StringView("ARCHIVED")) text = QStringLiteral("Archived");
    if (decision.triggerCount > 0) {
        text += QStringLiteral(" - ");
        text += decision.triggerCount == 1 ? QStringLiteral("triggered once")
                                           : QStringLiteral("triggered %1 times").arg(decision.triggerCount);
    }
    return text;
}

bool isPlaybookNote(const LinkedNote& note)
{
    for (const QString& tag : note.tags)
        if (tag.startsWith(QLatin1StringView("playbook:")))
            return true;
    return false;
}

QString describeNote(const LinkedNote& note, const QDate& today)
{
    for (const QString& raw : note.content.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        return line.size() <= 80 ? line : line.left(80) + QStringLiteral("...");
    }
    return QStringLiteral("Updated ") + shortDate(note.updatedAt.date(), today);
}

QString describeReport(const LinkedReport& report)
{
    QString period;
    if (report.periodLabel && !report.periodLabel->isEmpty()) {
        period = *report.periodLabel;
    } else {
        static const std::pair<const char*, const char*> words[] = {
            { "daily", "Daily" }, { "weekly", "Weekly" }, { "monthly", "Monthly" }, { "lifetime", "Lifetime" },
        };
        period = QStringLiteral("Report");
        for (const auto& [wire, word] : words)
            if (report.period == QLatin1StringView(wire))
                period = QLatin1StringView(word);
    }
    if (report.anchorSubjectName && !report.anchorSubjectName->isEmpty())
        return *report.anchorSubjectName + QStringLiteral(" - ") + period;
    return period;
}

QString describeContact(const LinkedContact& contact)
{
    if (!contact.organization.isEmpty())
        return contact.jobTitle.isEmpty() ? contact.organization
                                          : contact.jobTitle + QStringLiteral(" at ") + contact.organization;
    if (!contact.email.isEmpty())
        return contact.email;
    if (!contact.phone.isEmpty())
        return contact.phone;
    if (!contact.description.isEmpty())
        return contact.description;
    return QStringLiteral("Contact");
}

EntityLinkDisplay displayOf(const LinkedTask& task) { return { task.title, describeTask(task) }; }
EntityLinkDisplay displayOf(const LinkedGoal& goal) { return { goal.name, describeGoal(goal) }; }

EntityLinkDisplay displayOf(const LinkedDecision& decision, const QString& linkText)
{
    return { decision.description.isEmpty() ? linkText : decision.description, describeDecision(decision) };
}

EntityLinkDisplay displayOf(const LinkedNote& note)
{
    const bool playbook = isPlaybookNote(note);
    QString title = note.title;
    if (title.isEmpty())
        title = playbook ? QStringLiteral("Playbook") : QStringLiteral("Note");
    return { title, (playbook ? QStringLiteral("Playbook · ") : QString()) + describeNote(note) };
}

EntityLinkDisplay displayOf(const LinkedReport& report)
{
    QString title = report.title;
    if (title.isEmpty())
        title = report.anchorSubjectName && !report.anchorSubjectName->isEmpty() ? *report.anchorSubjectName
                                                                                 : QStringLiteral("Report");
    return { title, describeReport(report) };
}

EntityLinkDisplay displayOf(const LinkedContact& contact) { return { contact.name, describeContact(contact) }; }

std::optional<EntityLinkDisplay> teamMemberDisplay(const QJsonObject& member)
{
    QString title;
    for (const char* key : { "name", "firstName", "email" }) {
        const QJsonValue value = member.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        title = value.isString() ? value.toString() : value.toVariant().toString();
        break;
    }
    if (title.isEmpty())
        return std::nullopt;
    const QString role = member.value(QLatin1StringView("role")).toVariant().toString();
    const QString email = member.value(QLatin1StringView("email")).toVariant().toString();
    return EntityLinkDisplay { title, !role.isEmpty() ? role : !email.isEmpty() ? email : QStringLiteral("Team member") };
}

QString fileTitle(const QString& url, const std::optional<QString>& label)
{
    if (label && !label->isEmpty())
        return *label;
    const std::optional<QString> segment = chatLinkLastSegment(url);
    if (!segment)
        return QStringLiteral("File");
    if (segment->toLower() == QLatin1StringView("pdf"))
        return QStringLiteral("PDF document");
    return *segment;
}

QString fileSubtitle(LinkKind kind, const QString& url, const std::optional<QString>& extension)
{
    if (kind == LinkKind::pdf && isSignedExpiringUrl(url))
        return QStringLiteral("PDF · Temporary link. Open to view or download.");
    if (extension && !extension->isEmpty())
        return extension->toUpper();
    switch (kind) {
    case LinkKind::pdf: return QStringLiteral("PDF");
    case LinkKind::doc: return QStringLiteral("Document");
    case LinkKind::spreadsheet: return QStringLiteral("Spreadsheet");
    default: return QStringLiteral("File");
    }
}

QString mediaTitle(const QString& url, const std::optional<QString>& label, const QString& fallback)
{
    if (label && !label->isEmpty())
        return *label;
    return chatLinkLastSegment(url).value_or(fallback);
}

QChar entityGlyph(LinkKind kind)
{
    switch (kind) {
    case LinkKind::task: return QChar(0xE06C);          // check
    case LinkKind::goal: return QChar(0xE180);          // target
    case LinkKind::decision: return QChar(0xE0E2);      // branch
    case LinkKind::note: return QChar(0xE172);          // pen on a page
    case LinkKind::subject:
    case LinkKind::contact: return QChar(0xE19F);       // person
    case LinkKind::report:
    case LinkKind::playbook: return QChar(kLinkFileTextGlyph);
    case LinkKind::inputStream: return QChar(0xE14A);   // feed
    case LinkKind::calendarEvent: return QChar(0xE063); // calendar
    case LinkKind::teamMember: return QChar(0xE1A4);    // people
    case LinkKind::broadcast: return QChar(0xE142);     // radio waves
    default: return QChar(AppIcons::kFallbackGlyph);
    }
}

} // namespace LinkCardText

// ---- hooks and the service fetch ----

LinkCardHooks& LinkCardHooks::instance()
{
    static LinkCardHooks hooks = [] {
        LinkCardHooks made;
        made.fetch = fetchEntityLinkDisplay;
        made.detectFormat = detectLinkDocumentFormat;
        return made;
    }();
    return hooks;
}

void LinkCardHooks::reset()
{
    LinkCardHooks& hooks = instance();
    hooks.fetch = fetchEntityLinkDisplay;
    hooks.detectFormat = detectLinkDocumentFormat;
    hooks.openInPanel = {};
}

QCoro::Task<std::optional<EntityLinkDisplay>> fetchEntityLinkDisplay(LinkKind kind, QString id, QString linkText)
{
    using namespace LinkCardText;
    std::optional<EntityLinkDisplay> shown;
    switch (kind) {
    case LinkKind::task:
        if (const std::optional<LinkedTask> task = co_await LinkPreviewService::task(id))
            shown = displayOf(*task);
        break;
    case LinkKind::goal:
        if (const std::optional<LinkedGoal> goal = co_await LinkPreviewService::goal(id))
            shown = displayOf(*goal);
        break;
    case LinkKind::decision:
        if (const std::optional<LinkedDecision> decision = co_await LinkPreviewService::decision(id))
            shown = displayOf(*decision, linkText);
        break;
    case LinkKind::note:
        if (const std::optional<LinkedNote> note = co_await LinkPreviewService::note(id))
            shown = displayOf(*note);
        break;
    case LinkKind::report:
        shown = displayOf(co_await LinkPreviewService::report(id));
        break;
    case LinkKind::contact:
        if (const std::optional<LinkedContact> contact = co_await LinkPreviewService::contact(id))
            shown = displayOf(*contact);
        break;
    case LinkKind::teamMember: {
        const std::optional<QJsonObject> member = co_await TeamService::getTeamMemberDetails(id);
        if (member)
            shown = teamMemberDisplay(*member);
        break;
    }
    default:
        break;
    }
    co_return shown;
}

std::optional<QString> detectLinkDocumentFormat(const QString& url)
{
    const std::optional<DocumentFormat> format = DocumentFormatDetector::fromUrl(url);
    return format ? std::optional<QString>(toWire(*format)) : std::nullopt;
}

// ---- the row inside every card ----

namespace {

constexpr int kLinkRowGap = OrloSpacing::kMd;
constexpr int kLinkTrailingGap = OrloSpacing::kSm;
constexpr int kLinkTrailingSize = 16;

int chatLinkLeadingSize(LinkCardRow::Leading leading)
{
    switch (leading) {
    case LinkCardRow::Leading::icon: return 20;
    case LinkCardRow::Leading::tile: return 32;
    case LinkCardRow::Leading::thumbnail: return 44;
    }
    return 20;
}

QFont chatLinkTitleFont(const QWidget* context)
{
    QFont font = AppTheme::weighted(context, AppTheme::bodyLarge()).font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont chatLinkSubtitleFont(const QWidget* context)
{
    QFont font = AppTheme::weighted(context, AppTheme::bodySmall()).font();
    font.setPixelSize(12);
    return font;
}

} // namespace

LinkCardRow::LinkCardRow(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("linkCardRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (params_.leading == Leading::thumbnail) {
        QPointer<LinkCardRow> self(this);
        ImageLoader::instance().load(QUrl(params_.thumbnailUrl), this, [self](const ImageLoadResult& result) {
            if (!self)
                return;
            self->thumbState_ = result.image.isNull() ? ThumbState::failed : ThumbState::ready;
            self->thumb_ = result.image;
            self->update();
            emit self->thumbnailSettled();
        });
    }
}

QSize LinkCardRow::sizeHint() const
{
    const int text = params_.skeleton ? 12 + 6 + 10
                                      : QFontMetrics(chatLinkTitleFont(this)).height()
            + (params_.subtitle.isEmpty() ? 0 : 2 + QFontMetrics(chatLinkSubtitleFont(this)).height());
    return { 320, std::max(chatLinkLeadingSize(params_.leading), text) };
}

QSize LinkCardRow::minimumSizeHint() const
{
    return { 120, sizeHint().height() };
}

void LinkCardRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppTheme::txtPrimary(this);
    const QColor secondary = AppTheme::txtSecondary(this);
    const QColor tertiary = AppTheme::txtTertiary(this);
    const int lead = chatLinkLeadingSize(params_.leading);
    const QRectF leadBox(0, (height() - lead) / 2.0, lead, lead);

    switch (params_.leading) {
    case Leading::icon:
        AppIcons::paintGlyph(p, leadBox, params_.glyph, 20, params_.skeleton ? tertiary : secondary);
        break;
    case Leading::tile:
        p.setPen(Qt::NoPen);
        p.setBrush(chatLinkAlpha(secondary, 0.08));
        p.drawRoundedRect(leadBox, OrloRadius::kXs, OrloRadius::kXs);
        AppIcons::paintGlyph(p, leadBox, params_.glyph, 18, secondary);
        break;
    case Leading::thumbnail: {
        QPainterPath clip;
        clip.addRoundedRect(leadBox, OrloRadius::kXs, OrloRadius::kXs);
        p.save();
        p.setClipPath(clip);
        p.fillRect(leadBox, chatLinkAlpha(secondary, 0.08));
        if (thumbState_ == ThumbState::ready) {
            const QSizeF scaled = QSizeF(thumb_.size()).scaled(leadBox.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(leadBox.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
            p.drawImage(target, thumb_);
        }
        p.restore();
        if (thumbState_ == ThumbState::loading) {
            const QRectF ring(leadBox.center() - QPointF(8, 8), QSizeF(16, 16));
            p.setPen(QPen(secondary, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(ring.adjusted(0.75, 0.75, -0.75, -0.75), 90 * 16, -270 * 16);
        } else if (thumbState_ == ThumbState::failed) {
            AppIcons::paintGlyph(p, leadBox, QChar(kLinkImageGlyph), 20, secondary);
        }
        break;
    }
    }

    const qreal textLeft = lead + kLinkRowGap;
    const qreal textRight = width() - kLinkTrailingSize - kLinkTrailingGap;
    const qreal textWidth = std::max<qreal>(0, textRight - textLeft);
    if (params_.skeleton) {
        const qreal top = (height() - 28) / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(chatLinkAlpha(secondary, 0.10));
        p.drawRoundedRect(QRectF(textLeft, top, std::min<qreal>(160, textWidth), 12), OrloRadius::kXs, OrloRadius::kXs);
        p.setBrush(chatLinkAlpha(secondary, 0.06));
        p.drawRoundedRect(QRectF(textLeft, top + 18, std::min<qreal>(100, textWidth), 10), OrloRadius::kXs, OrloRadius::kXs);
    } else {
        const QFont titleFont = chatLinkTitleFont(this);
        const QFont subFont = chatLinkSubtitleFont(this);
        const QFontMetricsF titleMetrics(titleFont);
        const QFontMetricsF subMetrics(subFont);
        const bool hasSub = !params_.subtitle.isEmpty();
        const qreal block = titleMetrics.height() + (hasSub ? 2 + subMetrics.height() : 0);
        qreal y = (height() - block) / 2.0;
        p.setFont(titleFont);
        p.setPen(primary);
        p.drawText(QRectF(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(params_.title, Qt::ElideRight, textWidth));
        if (hasSub) {
            y += titleMetrics.height() + 2;
            p.setFont(subFont);
            p.setPen(secondary);
            p.drawText(QRectF(textLeft, y, textWidth, subMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       subMetrics.elidedText(params_.subtitle, Qt::ElideRight, textWidth));
        }
    }
    const QRectF trailBox(width() - kLinkTrailingSize, (height() - kLinkTrailingSize) / 2.0, kLinkTrailingSize, kLinkTrailingSize);
    AppIcons::paintGlyph(p, trailBox, params_.trailing, 16, tertiary);
}

// ---- plain link ----

PlainLinkView::PlainLinkView(QString href, QString text, Origin origin, QWidget* parent)
    : PressableWidget(parent), href_(std::move(href)), text_(std::move(text)), origin_(origin)
{
    setObjectName(QStringLiteral("plainLink"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

static QFont chatPlainLinkFont(const QWidget* context)
{
    QFont font = AppTheme::weighted(context, AppTheme::bodyLarge()).font();
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    font.setUnderline(true);
    return font;
}

QSize PlainLinkView::sizeHint() const
{
    const QFontMetrics metrics(chatPlainLinkFont(this));
    return { metrics.horizontalAdvance(text_) + 2, metrics.height() + 8 };
}

void PlainLinkView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(chatPlainLinkFont(this));
    p.setPen(kLinkPlainColor);
    const QFontMetricsF metrics(p.font());
    p.drawText(rect().adjusted(0, 4, 0, -4), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(text_, Qt::ElideRight, width()));
}

QRectF PlainLinkView::focusRingRect() const
{
    const QFontMetricsF metrics(chatPlainLinkFont(this));
    return QRectF(0, 0, qMin<qreal>(width(), metrics.horizontalAdvance(text_) + 6), height());
}

void PlainLinkView::activate()
{
    const bool router = origin_ == Origin::router;
    if (href_.startsWith(QLatin1Char('/'))) {
        chatLinkPushInApp(this, href_, router ? QStringLiteral("[PlainLinkView] in-app push failed for ") + href_ + QStringLiteral(": ")
                                              : QStringLiteral("[EntityLinkCard fallback] push failed: "));
        return;
    }
    try {
        content_card::launch(href_);
    } catch (...) {
        qCDebug(lcChat).noquote() << (router ? QStringLiteral("[PlainLinkView] launch failed for ") + href_ + QStringLiteral(": ")
                            : QStringLiteral("[EntityLinkCard fallback] launch failed: "))
                    + exceptionText(std::current_exception());
    }
}

// ---- entity card ----

namespace {

QWidget* chatLinkCardFrame(QWidget* parent, LinkCardRow* row, std::function<void()> onTap, int padding = OrloSpacing::kMd)
{
    ElegantCardParams params;
    params.padding = QMargins(padding, padding, padding, padding);
    params.elevation = ElegantElevation::standard;
    params.radius = OrloRadius::kSm;
    params.onTap = std::move(onTap);
    auto* card = new ElegantCard(params, parent);
    card->setObjectName(QStringLiteral("linkCard"));
    card->setAccessibleName(row->params().title);
    card->setChild(row);
    return card;
}

// Every card and plain link keeps 4 pixels above and below it in the message.
void chatLinkPlace(QWidget* host, QWidget* child)
{
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, OrloSpacing::kXs, 0, OrloSpacing::kXs);
        layout->setSpacing(0);
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    layout->addWidget(child);
}

} // namespace

EntityLinkCard::EntityLinkCard(LinkKind kind, QString entityId, QString href, QString text, QWidget* parent)
    : QWidget(parent), kind_(kind), entityId_(std::move(entityId)), href_(std::move(href)), text_(std::move(text))
{
    setObjectName(QStringLiteral("entityLinkCard"));
    rebuild();
}

void EntityLinkCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    fetchOnce();
}

QCoro::Task<> EntityLinkCard::fetchOnce()
{
    QPointer<EntityLinkCard> self(this);
    const LinkKind kind = kind_;
    const QString id = entityId_;
    const QString text = text_;
    std::optional<EntityLinkDisplay> shown;
    bool threw = false;
    try {
        const LinkCardHooks::Fetch fetch = LinkCardHooks::instance().fetch;
        if (fetch)
            shown = co_await fetch(kind, id, text);
    } catch (...) {
        threw = true;
        qCDebug(lcChat).noquote() << QStringLiteral("[EntityLinkCard] fetch ") + linkKindText(kind) + QLatin1Char(' ') + id
                    + QStringLiteral(" failed: ") + exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    if (threw || !shown) {
        self->state_ = State::failed;
    } else {
        self->title_ = shown->title;
        self->subtitle_ = shown->subtitle;
        self->state_ = State::shown;
    }
    self->rebuild();
    emit self->settled();
}

void EntityLinkCard::rebuild()
{
    if (state_ == State::failed) {
        content_ = new PlainLinkView(href_, text_, PlainLinkView::Origin::entityFallback);
        chatLinkPlace(this, content_);
        return;
    }
    LinkCardRow::Params params;
    params.leading = LinkCardRow::Leading::icon;
    params.glyph = LinkCardText::entityGlyph(kind_);
    params.trailing = QChar(kLinkChevronGlyph);
    std::function<void()> tap;
    if (state_ == State::loading) {
        params.skeleton = true;
    } else {
        params.title = title_.value_or(text_);
        params.subtitle = subtitle_.value_or(QString());
        QPointer<EntityLinkCard> self(this);
        tap = [self] {
            if (self)
                chatLinkPushInApp(self, self->href_, QStringLiteral("[EntityLinkCard] push failed for ") + self->href_ + QStringLiteral(": "));
        };
    }
    content_ = chatLinkCardFrame(nullptr, new LinkCardRow(params), tap);
    chatLinkPlace(this, content_);
}

// ---- file, picture and video cards ----

MediaLinkCard::MediaLinkCard(QString url, std::optional<QString> label, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), label_(std::move(label))
{
}

void MediaLinkCard::place(LinkCardRow::Params params, int padding)
{
    row_ = new LinkCardRow(std::move(params));
    QPointer<MediaLinkCard> self(this);
    chatLinkPlace(this, chatLinkCardFrame(nullptr, row_, [self] { if (self) self->activate(); }, padding));
}

FileLinkCard::FileLinkCard(LinkKind kind, QString url, std::optional<QString> label, std::optional<QString> extension,
                           QWidget* parent)
    : MediaLinkCard(std::move(url), std::move(label), parent), kind_(kind), extension_(std::move(extension))
{
    setObjectName(QStringLiteral("fileLinkCard"));
    refresh();
}

bool FileLinkCard::panelWouldOpen() const
{
    const LinkCardHooks& hooks = LinkCardHooks::instance();
    return ResponsiveUtils::isExpanded(this) && hooks.openInPanel && hooks.detectFormat && hooks.detectFormat(url_).has_value();
}

void FileLinkCard::refresh()
{
    LinkCardRow::Params params;
    params.leading = LinkCardRow::Leading::tile;
    params.glyph = QChar(kind_ == LinkKind::spreadsheet ? kLinkSpreadsheetGlyph
                         : (kind_ == LinkKind::pdf || kind_ == LinkKind::doc) ? kLinkFileTextGlyph
                                                                              : kLinkFileGlyph);
    params.title = LinkCardText::fileTitle(url_, label_);
    params.subtitle = LinkCardText::fileSubtitle(kind_, url_, extension_);
    params.trailing = QChar(panelWouldOpen() ? kLinkChevronGlyph : kLinkExternalGlyph);
    place(params, 12);
}

void FileLinkCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QChar trailing(panelWouldOpen() ? kLinkChevronGlyph : kLinkExternalGlyph);
    if (row_ && row_->params().trailing != trailing)
        refresh();
}

void FileLinkCard::activate()
{
    handleTap();
}

QCoro::Task<> FileLinkCard::handleTap()
{
    const QString url = url_;
    if (!panelWouldOpen()) {
        chatLinkLaunch(url, QStringLiteral("FileLinkCard"));
        co_return;
    }
    const LinkCardHooks hooks = LinkCardHooks::instance();
    const std::optional<QString> format = hooks.detectFormat(url);
    try {
        co_await hooks.openInPanel(this, url, LinkCardText::fileTitle(url, label_), format);
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[FileLinkCard] openFromUrl failed: ") + exceptionText(std::current_exception());
        chatLinkLaunch(url, QStringLiteral("FileLinkCard"));
    }
}

ImageLinkCard::ImageLinkCard(QString url, std::optional<QString> label, QWidget* parent)
    : MediaLinkCard(std::move(url), std::move(label), parent)
{
    setObjectName(QStringLiteral("imageLinkCard"));
    LinkCardRow::Params params;
    params.leading = LinkCardRow::Leading::thumbnail;
    params.thumbnailUrl = url_;
    params.title = LinkCardText::mediaTitle(url_, label_, QStringLiteral("Image"));
    params.subtitle = QStringLiteral("Image");
    params.trailing = QChar(kLinkChevronGlyph);
    place(params, 8);
}

void ImageLinkCard::activate()
{
    if (ResponsiveUtils::isExpanded(this) && LinkCardHooks::instance().openInPanel) {
        openInPanel();
        return;
    }
    MediaAsset asset;
    asset.type = MediaAssetType::image;
    asset.url = url_;
    MediaViewer::open(this, { asset }, 0);
}

QCoro::Task<> ImageLinkCard::openInPanel()
{
    const LinkCardHooks hooks = LinkCardHooks::instance();
    const std::optional<QString> format = hooks.detectFormat ? hooks.detectFormat(url_) : std::nullopt;
    try {
        co_await hooks.openInPanel(this, url_, label_, format);
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ImageLinkCard] openFromUrl failed: ") + exceptionText(std::current_exception());
    }
}

VideoLinkCard::VideoLinkCard(QString url, std::optional<QString> label, QWidget* parent)
    : MediaLinkCard(std::move(url), std::move(label), parent)
{
    setObjectName(QStringLiteral("videoLinkCard"));
    refresh();
}

void VideoLinkCard::refresh()
{
    LinkCardRow::Params params;
    params.leading = LinkCardRow::Leading::tile;
    params.glyph = QChar(kLinkVideoGlyph);
    params.title = LinkCardText::mediaTitle(url_, label_, QStringLiteral("Video"));
    params.subtitle = QStringLiteral("Video");
    params.trailing = QChar(ResponsiveUtils::isExpanded(this) ? kLinkChevronGlyph : kLinkExternalGlyph);
    place(params, 12);
}

void VideoLinkCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QChar trailing(ResponsiveUtils::isExpanded(this) ? kLinkChevronGlyph : kLinkExternalGlyph);
    if (row_ && row_->params().trailing != trailing)
        refresh();
}

void VideoLinkCard::activate()
{
    handleTap();
}

QCoro::Task<> VideoLinkCard::handleTap()
{
    const QString url = url_;
    const LinkCardHooks hooks = LinkCardHooks::instance();
    if (!ResponsiveUtils::isExpanded(this) || !hooks.openInPanel) {
        chatLinkLaunch(url, QStringLiteral("VideoLinkCard"));
        co_return;
    }
    const std::optional<QString> format = hooks.detectFormat ? hooks.detectFormat(url) : std::nullopt;
    try {
        co_await hooks.openInPanel(this, url, label_, format);
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[VideoLinkCard] openFromUrl failed: ") + exceptionText(std::current_exception());
        chatLinkLaunch(url, QStringLiteral("VideoLinkCard"));
    }
}

// ---- router ----

QWidget* LinkCardRouter::buildLinkCard(const QString& href, const QString& text, QWidget* parent)
{
    const LinkClassification found = classifyLink(href);
    // The classified name stays as written; the card shows it decoded ("Launch plan.docx", not "Launch%20plan.docx").
    std::optional<QString> label = !text.isEmpty() ? std::optional<QString>(text) : found.fileName;
    if (text.isEmpty() && label)
        label = QUrl::fromPercentEncoding(label->toUtf8());
    QWidget* view = nullptr;
    if (isEntityLinkKind(found.kind) && found.entityId && !found.entityId->isEmpty())
        view = new EntityLinkCard(found.kind, *found.entityId, href, text, parent);
    else if (found.kind == LinkKind::image)
        view = new ImageLinkCard(href, label, parent);
    else if (found.kind == LinkKind::video)
        view = new VideoLinkCard(href, label, parent);
    else if (isFileLinkKind(found.kind))
        view = new FileLinkCard(found.kind, href, label, found.extension, parent);
    if (view)
        return view;
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("plainLinkHost"));
    chatLinkPlace(host, new PlainLinkView(href, text, PlainLinkView::Origin::router));
    return host;
}
