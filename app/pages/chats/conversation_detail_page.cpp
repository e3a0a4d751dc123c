#include "pages/chats/conversation_detail_page.h"

#include "services/chat/chat_service.h"
#include "services/chat/conversation_reference_api.h"
#include "shell/page_scaffold.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/conversation/conversation_files_icon.h"
#include "widgets/conversation/conversation_reference_strip.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char16_t kConversationPageBackGlyph = 0xE048;   // arrow-left
constexpr char16_t kConversationPageSourceGlyph = 0xE102; // link
constexpr char16_t kConversationPageDateGlyph = 0xE063;   // calendar
constexpr int kConversationPageDetailGlyph = 16;

TextStyle conversationPageTitleStyle()
{
    TextStyle style = AppTheme::bodySmall();
    style.size = 16;
    style.weight = 600;
    style.height.reset();
    return style;
}

TextStyle conversationPageDetailStyle(qreal size, int weight)
{
    TextStyle style = AppTheme::bodySmall();
    style.size = size;
    style.weight = weight;
    return style;
}

// A 16 px glyph before a line of the details block.
class ConversationPageGlyph : public QWidget {
public:
    ConversationPageGlyph(char16_t glyph, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(kConversationPageDetailGlyph, kConversationPageDetailGlyph);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(glyph_), kConversationPageDetailGlyph, AppTheme::txtSecondary(this));
    }

private:
    char16_t glyph_;
};

// The narrow header's bar: a hairline along its bottom.
class ConversationPageBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, height() - 1, width(), 1), AppTheme::inkHairline(this));
    }
};

} // namespace

// ---- title

ConversationTitleButton::ConversationTitleButton(QWidget* parent)
    : PressableWidget(parent)
{
    setObjectName(QStringLiteral("conversationTitle"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ConversationTitleButton::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void ConversationTitleButton::setChevron(bool shown, bool expanded)
{
    chevron_ = shown;
    expanded_ = expanded;
    if (!chevron_)
        clearPointerState();
    update();
}

QSize ConversationTitleButton::sizeHint() const
{
    const QFontMetricsF metrics(conversationPageTitleStyle().font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(title_))) + (chevron_ ? kChevronSize + OrloSpacing::kXs : 0) + 2 * OrloSpacing::kXs,
        36);
}

QSize ConversationTitleButton::minimumSizeHint() const { return QSize(40, 36); }

void ConversationTitleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (chevron_)
        paintPressWash(p, OrloRadius::kXs);
    const TextStyle style = conversationPageTitleStyle();
    const qreal line = FigureText::lineHeight(style);
    const qreal room = width() - 2 * OrloSpacing::kXs - (chevron_ ? kChevronSize + OrloSpacing::kXs : 0);
    const QStringList lines = FigureText::lines(style, title_, room, 1);
    const qreal textWidth = std::min(room, QFontMetricsF(style.font()).horizontalAdvance(lines.value(0)));
    FigureText::paint(p, QRectF(OrloSpacing::kXs, (height() - line) / 2, room, line), style, AppTheme::txtPrimary(this), lines);
    if (chevron_) {
        const QRectF box(OrloSpacing::kXs + textWidth + OrloSpacing::kXs, (height() - kChevronSize) / 2.0, kChevronSize, kChevronSize);
        AppIcons::paintGlyph(p, box, QChar(expanded_ ? kExpandedGlyph : kCollapsedGlyph), kChevronSize, AppTheme::txtSecondary(this));
    }
}

// ---- page

std::function<QWidget*(const QString& runId)>& ConversationDetailPage::flowHeaderFactory()
{
    static std::function<QWidget*(const QString&)> factory;
    return factory;
}

QString ConversationDetailPage::truncateTitle(const QString& title)
{
    return title.size() > kTitleCut ? title.left(kTitleCut) + QStringLiteral("...") : title;
}

QString ConversationDetailPage::formatDate(const std::optional<QDateTime>& date, const QDateTime& now)
{
    if (!date || !date->isValid())
        return QStringLiteral("Unknown");
    const QDateTime local = date->toLocalTime();
    const qint64 days = local.msecsTo(now) / (24LL * 60 * 60 * 1000);
    const QString time = QString::number(local.time().hour()) + QLatin1Char(':')
        + QStringLiteral("%1").arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    if (days == 0)
        return QStringLiteral("Today at ") + time;
    if (days == 1)
        return QStringLiteral("Yesterday at ") + time;
    if (days < 7)
        return QString::number(days) + QStringLiteral(" days ago");
    return QStringLiteral("%1/%2/%3").arg(local.date().day()).arg(local.date().month()).arg(local.date().year());
}

ConversationDetailPage::ConversationDetailPage(ConversationPageParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("ConversationDetailPage"));
    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);

    // Narrow header: bar and details.
    header_ = new QWidget(body_);
    header_->setObjectName(QStringLiteral("conversationHeader"));
    auto* headerLayout = new QVBoxLayout(header_);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    auto* bar = new ConversationPageBar(header_);
    bar->setFixedHeight(kHeaderHeight);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(OrloSpacing::kXs, 0, OrloSpacing::kSm, 1);
    barLayout->setSpacing(OrloSpacing::kXs);
    ElegantIconButtonParams back;
    back.icon = kConversationPageBackGlyph;
    back.tooltip = QStringLiteral("Back");
    back.filled = false;
    back.onPressed = [this] { goBack(); };
    backButton_ = new ElegantIconButton(back, bar);
    backButton_->setObjectName(QStringLiteral("conversationBack"));
    barLayout->addWidget(backButton_);
    titleButton_ = new ConversationTitleButton(bar);
    connect(titleButton_, &QAbstractButton::clicked, this, [this] { setDetailsExpanded(!expanded_); });
    barLayout->addWidget(titleButton_, 1);
    headerLayout->addWidget(bar);
    barLayout->addStretch(0);

    details_ = new QWidget(header_);
    details_->setObjectName(QStringLiteral("conversationDetails"));
    auto* detailsLayout = new QVBoxLayout(details_);
    detailsLayout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kMd);
    detailsLayout->setSpacing(OrloSpacing::kSm);
    detailsTitle_ = new ThemedLabel({}, [](const QWidget*) { return conversationPageDetailStyle(15, 600); },
        [](const QWidget* context) { return AppTheme::txtPrimary(context); }, details_);
    detailsTitle_->setWordWrap(true);
    detailsTitle_->setTextFormat(Qt::PlainText);
    detailsLayout->addWidget(detailsTitle_);
    auto detailRow = [this, detailsLayout](char16_t glyph, ThemedLabel*& text) {
        auto* row = new QWidget(details_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kSm);
        layout->addWidget(new ConversationPageGlyph(glyph, row));
        text = new ThemedLabel({}, [](const QWidget*) { return conversationPageDetailStyle(13, 400); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); }, row);
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text, 1);
        detailsLayout->addWidget(row);
        return row;
    };
    sourceRow_ = detailRow(kConversationPageSourceGlyph, sourceText_);
    createdRow_ = detailRow(kConversationPageDateGlyph, createdText_);
    details_->setMaximumHeight(0);
    headerLayout->addWidget(details_);
    detailsReveal_ = new AnimatedValue(0, kDetailsMs, QEasingCurve::InOutCubic, this);
    connect(detailsReveal_, &AnimatedValue::changed, this, [this] {
        details_->setMaximumHeight(int(std::round(detailsReveal_->value() * details_->sizeHint().height())));
        if (detailsReveal_->value() >= 1.0)
            details_->setMaximumHeight(QWIDGETSIZE_MAX);
    });
    bodyLayout_->addWidget(header_);

    strip_ = new ConversationReferenceStrip({}, body_);
    bodyLayout_->addWidget(strip_);

    scaffold_ = new PageScaffold(body_, {});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    buildChatBody();
    refreshFlowAndStrip();
    refreshHeader();
    applyLayout();
}

ConversationDetailPage::~ConversationDetailPage() { stopListening(); }

void ConversationDetailPage::buildChatBody()
{
    if (chat_) {
        bodyLayout_->removeWidget(chat_);
        chat_->deleteLater();
    }
    ChatWidgetConfig config = chatConfigFor(params_, isNarrow());
    chat_ = new ChatWidget(std::move(config), body_);
    bodyLayout_->addWidget(chat_, 1);
}

ChatWidgetConfig ConversationDetailPage::chatConfigFor(const ConversationPageParams& params, bool narrow)
{
    ChatWidgetConfig config;
    config.conversationId = params.conversationId;
    config.initialQuery = params.query;
    config.about = params.about;
    config.openNewestArtifact = params.openArtifactPanel;
    config.initialDraft = params.draft;
    config.initialAttachments = params.attachments;
    config.screenSnapshot = params.screenSnapshot;
    config.primary = true;
    config.hintText = kPromptText;
    config.maxContentWidth = narrow ? std::nullopt : std::optional<int>(kWideContentWidth);
    config.clock = params.clock;
    config.composerSession = params.composerSession;
    return config;
}

bool ConversationDetailPage::isNarrow() const { return !ResponsiveUtils::isExpanded(this); }

QString ConversationDetailPage::title() const
{
    if (record_)
        return record_->title.isEmpty() ? record_->id : record_->title;
    return params_.conversationId ? QStringLiteral("Chat") : QStringLiteral("New Chat");
}

std::optional<QString> ConversationDetailPage::sourceLine() const
{
    if (!record_)
        return QStringLiteral("Source: Direct message");
    if (!record_->source)
        return std::nullopt;
    return QStringLiteral("Source: ") + toWire(*record_->source);
}

std::optional<QString> ConversationDetailPage::createdLine() const
{
    if (!record_)
        return QStringLiteral("Created: Unknown");
    if (!record_->createdAt)
        return std::nullopt;
    return QStringLiteral("Created: ") + formatDate(record_->createdAt, QDateTime::currentDateTime());
}

std::optional<QString> ConversationDetailPage::flowRunId() const
{
    if (params_.runId && !params_.runId->isEmpty())
        return params_.runId;
    for (const ConversationReference& reference : references_) {
        if (reference.kind == kFlowRunKind)
            return reference.refKey;
    }
    return std::nullopt;
}

const PageChrome& ConversationDetailPage::publishedChrome() const { return scaffold_->chrome(); }

void ConversationDetailPage::setDetailsExpanded(bool expanded)
{
    if (!params_.conversationId)
        expanded = false;
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    titleButton_->setChevron(params_.conversationId.has_value(), expanded_);
    if (expanded_)
        details_->setMaximumHeight(0);
    detailsReveal_->animateTo(expanded_ ? 1.0 : 0.0);
}

void ConversationDetailPage::refreshHeader()
{
    const QString shown = truncateTitle(title());
    titleButton_->setTitle(shown);
    titleButton_->setChevron(params_.conversationId.has_value(), expanded_);
    detailsTitle_->setText(title());
    const auto source = sourceLine();
    const auto created = createdLine();
    sourceRow_->setVisible(source.has_value());
    sourceText_->setText(source.value_or(QString()));
    createdRow_->setVisible(created.has_value());
    createdText_->setText(created.value_or(QString()));

    if (params_.conversationId && !filesIcon_) {
        filesIcon_ = new ConversationFilesIcon(*params_.conversationId, ConversationFilesIcon::pagePopupWidth(width()), header_);
        if (auto* barLayout = titleButton_->parentWidget()->layout())
            barLayout->addWidget(filesIcon_);
    } else if (params_.conversationId && filesIcon_ && filesIcon_->conversationId() != *params_.conversationId) {
        filesIcon_->setConversationId(*params_.conversationId);
    } else if (!params_.conversationId && filesIcon_) {
        delete filesIcon_;
    }

    PageChrome chrome;
    if (!isNarrow())
        chrome.title = shown;
    if (!(chrome == scaffold_->chrome()))
        scaffold_->setChrome(chrome);
}

void ConversationDetailPage::refreshFlowAndStrip()
{
    QList<ConversationReference> shown;
    for (const ConversationReference& reference : references_) {
        if (reference.kind != kFlowRunKind)
            shown.append(reference);
    }
    strip_->setReferences(shown);

    const std::optional<QString> run = flowRunId();
    if (run == shownFlowRun_ && (flowHeader_ || !run))
        return;
    delete flowHeader_;
    shownFlowRun_ = run;
    if (run && flowHeaderFactory()) {
        flowHeader_ = flowHeaderFactory()(*run);
        if (flowHeader_)
            bodyLayout_->insertWidget(bodyLayout_->indexOf(strip_), flowHeader_);
    }
}

void ConversationDetailPage::applyLayout()
{
    const bool narrow = isNarrow();
    header_->setVisible(narrow);
    if (filesIcon_)
        filesIcon_->setPopupWidth(ConversationFilesIcon::pagePopupWidth(window() ? window()->width() : width()));
    if (chat_ && chat_->conversationView())
        chat_->conversationView()->setMaxContentWidth(narrow ? std::nullopt : std::optional<int>(kWideContentWidth));
    refreshHeader();
}

void ConversationDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyLayout();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (params_.conversationId) {
        loadReferences(*params_.conversationId);
        loadRecord(*params_.conversationId);
    } else if (params_.reference) {
        newConversationListener_ = connect(&ChatService::newConversationNotifier(), &ChangeNotifier::changed, this,
            [this] { onNewConversationId(); });
    }
}

void ConversationDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void ConversationDetailPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

QCoro::Task<> ConversationDetailPage::loadRecord(QString conversationId)
{
    QPointer<ConversationDetailPage> self(this);
    std::optional<ConversationDetails> details = co_await ConversationDetailsReader::load(conversationId);
    if (!self || !isVisible() || params_.conversationId != conversationId)
        co_return;
    if (details && details->hasMessages) {
        details->id = conversationId;
        record_ = std::move(details);
        refreshHeader();
    }
    emit recordLoaded();
}

QCoro::Task<> ConversationDetailPage::loadReferences(QString conversationId)
{
    QPointer<ConversationDetailPage> self(this);
    QList<ConversationReference> loaded = co_await ConversationReferenceApi::list(conversationId);
    if (!self || !isVisible() || params_.conversationId != conversationId)
        co_return;
    references_ = std::move(loaded);
    refreshFlowAndStrip();
    emit referencesLoaded();
}

void ConversationDetailPage::onNewConversationId()
{
    const std::optional<QString> id = ChatService::newConversationNotifier().value();
    if (!id || id->isEmpty() || !params_.reference || bound_ || !isVisible())
        return;
    bound_ = true;
    stopListening();
    references_ = { *params_.reference };
    refreshFlowAndStrip();
    bindReference(*id, *params_.reference);
}

QCoro::Task<> ConversationDetailPage::bindReference(QString conversationId, ConversationReference reference)
{
    QPointer<ConversationDetailPage> self(this);
    co_await ConversationReferenceApi::bind(conversationId, reference);
    if (self)
        emit referenceBindFinished();
}

void ConversationDetailPage::stopListening()
{
    if (newConversationListener_)
        disconnect(newConversationListener_);
    newConversationListener_ = {};
}

void ConversationDetailPage::setConversationId(const std::optional<QString>& conversationId)
{
    if (conversationId == params_.conversationId)
        return;
    params_.conversationId = conversationId;
    references_.clear();
    record_.reset();
    expanded_ = false;
    details_->setMaximumHeight(0);
    detailsReveal_->jumpTo(0);
    if (chat_)
        chat_->setConversationId(conversationId);
    refreshFlowAndStrip();
    refreshHeader();
    if (conversationId && shownOnce_)
        loadReferences(*conversationId);
}

void ConversationDetailPage::goBack()
{
    Router* router = Router::of(this);
    if (!router)
        return;
    if (router->canPop()) {
        router->pop();
        return;
    }
    router->go(params_.from == QLatin1String("notifications") ? QStringLiteral("/notifications") : QStringLiteral("/content"));
}
