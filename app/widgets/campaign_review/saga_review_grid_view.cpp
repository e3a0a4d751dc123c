#include "widgets/campaign_review/saga_review_grid_view.h"

#include "config/brand_config.h"
#include "models/chat/chat_resume_event.h"
#include "models/saga_review.h"
#include "services/campaign_review/saga_review_grid_artifact.h"
#include "services/chat/chat_service.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/app_scope.h"
#include "toolkit/log_categories.h"
#include "widgets/campaign_review/saga_review_row_tile.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kGridBottomMargin = 140;
constexpr int kGridSectionGap = 20;
constexpr int kGridSkeletonTitleWidth = 220;

SagaReviewGridView::ChatLookup& gridChatLookup()
{
    static SagaReviewGridView::ChatLookup lookup;
    return lookup;
}

ChatService* gridDefaultChat(QWidget* context, const std::optional<QString>& conversationId)
{
    AppScope* scope = AppScope::of(context);
    FloatingComposerSession* session = scope ? scope->model<FloatingComposerSession>() : nullptr;
    if (!session || !session->chatService())
        return nullptr;
    const auto shown = session->conversationId();
    if (conversationId && !conversationId->isEmpty() && shown && *shown != *conversationId)
        return nullptr;
    return session->chatService();
}

ThemedLabel* gridLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(1);
    return label;
}

ThemedLabel* gridPlain(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color)
{
    return gridLabel(text, [size, weight](const QWidget*) { return AppTheme::plainText(size, weight); }, std::move(color));
}

QColor gridAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

TextActionButton* gridTextButton(const QString& text, const QString& objectName, ThemedLabel** labelOut = nullptr, QChar glyph = {})
{
    auto* button = new TextActionButton;
    button->setObjectName(objectName);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(OrloSpacing::kXs);
    if (!glyph.isNull()) {
        line->addWidget(new ElegantGlyphBox(glyph, 16, QSize(16, 16), [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    }
    auto* label = gridPlain(text, 14, 500, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setWordWrap(false);
    line->addWidget(label);
    button->setChild(row);
    button->setAccessibleName(text);
    if (labelOut)
        *labelOut = label;
    return button;
}

PrimaryButton* gridPrimary(const QString& text, const QString& objectName)
{
    PrimaryButtonParams params;
    params.text = text;
    params.height = 44;
    params.borderRadius = OrloRadius::kMd;
    auto* button = new PrimaryButton(params);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

void gridSetAction(TextActionButton* button, std::function<void()> action)
{
    const bool enabled = static_cast<bool>(action);
    TextActionButtonParams params = button->params();
    params.onPressed = std::move(action);
    button->setParams(params);
    // A quiet button without an action reads as disabled.
    for (ThemedLabel* label : button->findChildren<ThemedLabel*>())
        label->setColorToken(enabled ? ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtPrimary(c); })
                                     : ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtTertiary(c); }));
}

void gridSetAction(PrimaryButton* button, const QString& text, std::function<void()> action)
{
    PrimaryButtonParams params = button->params();
    params.text = text;
    params.onPressed = std::move(action);
    button->setParams(params);
    button->setAccessibleName(text);
}

// The still placeholder of the first load.
class GridSkeleton : public QWidget {
public:
    GridSkeleton() { setObjectName(QStringLiteral("sagaReviewSkeleton")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gridAlpha(AppTheme::txtSecondary(this), 0.06));
        const int margin = OrloSpacing::kXxl;
        const qreal full = width() - 2 * margin;
        qreal y = margin;
        const auto block = [&](qreal w, qreal h) {
            painter.drawRoundedRect(QRectF(margin, y, w, h), OrloRadius::kSm, OrloRadius::kSm);
            y += h + OrloSpacing::kMd;
        };
        block(std::min<qreal>(kGridSkeletonTitleWidth, full), 20);
        block(full, 64);
        for (int i = 0; i < 5; ++i)
            block(full, 56);
    }
};

// A script with every template placeholder in the accent colour at weight 600.
QWidget* gridScript(const QString& script)
{
    QString html;
    int at = 0;
    const QString accent = AppTheme::accent().name();
    for (const auto& [start, length] : SagaReviewGridView::scriptPlaceholders(script)) {
        html += script.mid(at, start - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"color:%1; font-weight:600\">").arg(accent) + script.mid(start, length).toHtmlEscaped()
            + QStringLiteral("</span>");
        at = start + length;
    }
    html += script.mid(at).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    auto* label = new ThemedLabel(html, [](const QWidget*) { return AppTheme::plainText(16, 400, 1.5); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setObjectName(QStringLiteral("sagaReviewScript"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMinimumWidth(1);
    return label;
}

QWidget* gridFlow(const SagaReviewMap& flow)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sagaReviewFlow"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    const QJsonValue prompts = flow.value(QStringLiteral("prompts"));
    if (prompts.isArray()) {
        for (const QJsonValue& item : prompts.toArray()) {
            if (!item.isObject())
                continue;
            const QJsonObject prompt = item.toObject();
            QJsonValue text = prompt.value(QStringLiteral("text"));
            if (text.isUndefined() || text.isNull())
                text = prompt.value(QStringLiteral("prompt"));
            column->addWidget(new ElegantBulletRow(sagaReviewTextForm(text)));
        }
        return box;
    }
    for (const QString& key : flow.keys)
        column->addWidget(gridPlain(key + QStringLiteral(": ") + sagaReviewTextForm(flow.value(key), QStringLiteral("null")), 13, 300,
                                    [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    return box;
}

QWidget* gridBrief(const SagaReviewMap& brief)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sagaReviewBrief"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    const auto section = [&](const QString& label, const QString& key) {
        const QJsonValue value = brief.value(key);
        if (value.isUndefined() || value.isNull())
            return;
        column->addWidget(new ElegantSectionLabel(label));
        column->addWidget(gridPlain(sagaReviewTextForm(value), 16, 400, [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    };
    section(QStringLiteral("How ") + BrandConfig::appName() + QStringLiteral(" will sound"), QStringLiteral("persona"));
    section(QStringLiteral("What this call is for"), QStringLiteral("goal"));
    const QJsonValue guardrails = brief.value(QStringLiteral("guardrails"));
    if (guardrails.isArray() && !guardrails.toArray().isEmpty()) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("Boundaries")));
        for (const QJsonValue& item : guardrails.toArray())
            column->addWidget(new ElegantBulletRow(sagaReviewTextForm(item, QStringLiteral("null"))));
    }
    return box;
}

QWidget* gridHeaderCard(const SagaReviewHeader& header)
{
    if (header.isEmpty())
        return nullptr;
    ElegantCardParams params;
    params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    params.elevation = ElegantElevation::standard;
    params.radius = OrloRadius::kSm;
    auto* card = new ElegantCard(params);
    card->setObjectName(QStringLiteral("sagaReviewHeaderCard"));
    if (header.script)
        card->setChild(gridScript(*header.script));
    else if (header.flow)
        card->setChild(gridFlow(*header.flow));
    else
        card->setChild(gridBrief(*header.brief));
    return card;
}

QByteArray gridHeaderKey(const SagaReviewHeader& header)
{
    QJsonObject key;
    if (header.script)
        key.insert(QStringLiteral("script"), *header.script);
    if (header.flow)
        key.insert(QStringLiteral("flow"), QJsonObject { { "keys", QJsonArray::fromStringList(header.flow->keys) }, { "values", header.flow->values } });
    if (header.brief)
        key.insert(QStringLiteral("brief"), QJsonObject { { "keys", QJsonArray::fromStringList(header.brief->keys) }, { "values", header.brief->values } });
    return QJsonDocument(key).toJson(QJsonDocument::Compact);
}

// The first-batch banner of a section with many ready posts.
class GridCanaryBanner : public QWidget {
public:
    GridCanaryBanner(std::shared_ptr<SagaReviewGridArtifact> artifact)
        : artifact_(std::move(artifact))
    {
        setObjectName(QStringLiteral("sagaReviewCanaryBanner"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        ElegantCardParams params;
        params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
        params.radius = OrloRadius::kSm;
        params.toneColor = AppTheme::accent();
        auto* card = new ElegantCard(params);
        auto* body = new QWidget;
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(OrloSpacing::kSm);
        line->addWidget(new ElegantGlyphBox(QChar(AppIcons::kInfo), 18, QSize(18, 18), [](const QWidget*) { return AppTheme::accent(); }), 0, Qt::AlignTop);
        text_ = gridPlain({}, 14, 400, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        text_->setObjectName(QStringLiteral("sagaReviewCanaryText"));
        line->addWidget(text_, 1);
        button_ = gridTextButton({}, QStringLiteral("sagaReviewCanarySend"), &buttonLabel_);
        line->addWidget(button_, 0, Qt::AlignVCenter);
        card->setChild(body);
        column->addWidget(card);
    }

    void setCount(int ready, const QString& unit)
    {
        count_ = std::min(ready, SagaReviewGridView::kCanarySize);
        unit_ = unit;
        text_->setText(QStringLiteral("That's a big batch. Send %1 first and hold the rest until you've checked how they land.").arg(count_));
        const QString label = SagaReviewGridView::canaryButtonText(count_, unit_);
        buttonLabel_->setText(label);
        button_->setAccessibleName(label);
        refreshButton();
    }

private:
    void refreshButton()
    {
        QPointer<GridCanaryBanner> self(this);
        gridSetAction(button_, sending_ ? std::function<void()>() : [self] {
            if (self)
                self->send();
        });
    }

    QCoro::Task<> send()
    {
        if (sending_ || !artifact_)
            co_return;
        sending_ = true;
        refreshButton();
        const int count = count_;
        const QString unit = unit_;
        QPointer<GridCanaryBanner> self(this);
        const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
        const bool sent = co_await artifact->release(QStringLiteral("all-unflagged"), count);
        if (!self)
            co_return;
        sending_ = false;
        refreshButton();
        QString sentText = QStringLiteral("Sent the first ") + QString::number(count);
        if (unit == QLatin1String("call"))
            sentText += QStringLiteral(" calls");
        if (sent)
            showSuccess(this, sentText);
        else
            showError(this, QStringLiteral("Couldn't send those — try again."));
    }

    std::shared_ptr<SagaReviewGridArtifact> artifact_;
    ThemedLabel* text_;
    TextActionButton* button_;
    ThemedLabel* buttonLabel_ = nullptr;
    int count_ = 0;
    QString unit_;
    bool sending_ = false;
};

// The rows of a section on the card colour, corners of radius 6.
class GridRowsBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }
};

// The action bar's ground: the card colour with a faint top border.
class GridBarGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bgCard(this));
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::inkHairline(this));
    }
};

} // namespace

// ---- words

QString SagaReviewGridView::summaryLine(int total, int flagged)
{
    const QString items = QString::number(total) + (total == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    if (flagged <= 0)
        return items + QStringLiteral(" ready to send");
    return items + QStringLiteral(" — ") + QString::number(flagged) + (flagged == 1 ? QStringLiteral(" needs") : QStringLiteral(" need"))
        + QStringLiteral(" a fix before ") + (flagged == 1 ? QStringLiteral("it") : QStringLiteral("they")) + QStringLiteral(" can go out");
}

QString SagaReviewGridView::channelLabel(const QString& channel)
{
    const QString key = channel.toLower();
    if (key == QLatin1String("voice"))
        return QStringLiteral("Calls");
    if (key == QLatin1String("twitter") || key == QLatin1String("x"))
        return QStringLiteral("Posts on X");
    if (key == QLatin1String("whatsapp"))
        return QStringLiteral("WhatsApp messages");
    if (key == QLatin1String("email"))
        return QStringLiteral("Emails");
    if (key == QLatin1String("linkedin"))
        return QStringLiteral("LinkedIn posts");
    if (key == QLatin1String("instagram"))
        return QStringLiteral("Instagram posts");
    if (key == QLatin1String("facebook"))
        return QStringLiteral("Facebook posts");
    if (key == QLatin1String("youtube"))
        return QStringLiteral("YouTube posts");
    if (channel.isEmpty())
        return QStringLiteral("Items");
    return channel.left(1).toUpper() + channel.mid(1);
}

QString SagaReviewGridView::progressLine(qint64 released, qint64 total)
{
    if (released < 1)
        return QStringLiteral("Nothing sent yet");
    return QString::number(released) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" sent");
}

QString SagaReviewGridView::canaryButtonText(int count, const QString& unit)
{
    return QStringLiteral("Send ") + QString::number(count) + QLatin1Char(' ') + unit + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" first");
}

QList<std::pair<int, int>> SagaReviewGridView::scriptPlaceholders(const QString& script)
{
    // Two braces, optional blanks, ASCII letters, digits, "_" or ".", optional blanks, two braces.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{\\s*[A-Za-z0-9_.]+\\s*\\}\\}"));
    QList<std::pair<int, int>> spans;
    auto matches = placeholder.globalMatch(script);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        spans.append({ int(match.capturedStart()), int(match.capturedLength()) });
    }
    return spans;
}

void SagaReviewGridView::setChatLookup(ChatLookup lookup) { gridChatLookup() = std::move(lookup); }

// ---- SagaReviewSectionBlock

SagaReviewSectionBlock::SagaReviewSectionBlock(std::shared_ptr<SagaReviewGridArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
{
    setObjectName(QStringLiteral("sagaReviewSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(OrloSpacing::kSm);
    heading_ = new ElegantSectionLabel(QString());
    heading_->setObjectName(QStringLiteral("sagaReviewChannel"));
    headingRow->addWidget(heading_);
    chipHolder_ = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipHolder_);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(chipHolder_);
    headingRow->addStretch(1);
    column->addLayout(headingRow);
    headerSlot_ = new QVBoxLayout;
    headerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(headerSlot_);
    bannerSlot_ = new QVBoxLayout;
    bannerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bannerSlot_);
    rowsBox_ = new GridRowsBox;
    rowsBox_->setObjectName(QStringLiteral("sagaReviewRows"));
    rows_ = new QVBoxLayout(rowsBox_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rowsBox_);
}

QList<SagaReviewRowTile*> SagaReviewSectionBlock::tiles() const
{
    QList<SagaReviewRowTile*> ordered;
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* tile = qobject_cast<SagaReviewRowTile*>(rows_->itemAt(i)->widget()))
            ordered.append(tile);
    return ordered;
}

QWidget* SagaReviewSectionBlock::banner() const { return banner_.data(); }

void SagaReviewSectionBlock::setSection(const SagaReviewSection& section)
{
    heading_->setText(SagaReviewGridView::channelLabel(section.channel));
    sagaReviewClearLayout(chipHolder_->layout());
    auto* chip = new ElegantToneChip(QString::number(section.rows.size()), section.flaggedCount() > 0 ? ElegantTone::warning : ElegantTone::neutral);
    chip->setObjectName(QStringLiteral("sagaReviewCountChip"));
    chipHolder_->layout()->addWidget(chip);

    const QByteArray headerKey = gridHeaderKey(section.header);
    if (headerKey != headerKey_ || (!headerCard_ && !section.header.isEmpty())) {
        headerKey_ = headerKey;
        sagaReviewClearLayout(headerSlot_);
        headerCard_ = gridHeaderCard(section.header);
        if (headerCard_)
            headerSlot_->addWidget(headerCard_);
    }

    const int ready = section.readyCount();
    if (ready > SagaReviewGridView::kCanaryThreshold) {
        auto* banner = static_cast<GridCanaryBanner*>(banner_.data());
        if (!banner) {
            banner = new GridCanaryBanner(artifact_);
            bannerSlot_->addWidget(banner);
            banner_ = banner;
        }
        banner->setCount(ready, section.channel.toLower() == QLatin1String("voice") ? QStringLiteral("call") : QStringLiteral("item"));
    } else if (banner_) {
        banner_->hide();
        banner_->deleteLater();
        banner_ = nullptr;
    }

    // Rows follow their post: a tile is kept for the same post id and moved to the post's place.
    QHash<QString, SagaReviewRowTile*> kept;
    for (int i = 0; i < section.rows.size(); ++i) {
        const SagaReviewRow& row = section.rows.at(i);
        if (kept.contains(row.postId))
            continue;
        SagaReviewRowTile* tile = tiles_.take(row.postId);
        if (tile)
            tile->setRow(row, i % 2 == 1);
        else
            tile = new SagaReviewRowTile(row, i % 2 == 1, artifact_, rowsBox_);
        kept.insert(row.postId, tile);
        if (rows_->indexOf(tile) != i) {
            rows_->removeWidget(tile);
            rows_->insertWidget(std::min(i, int(rows_->count())), tile);
        }
        tile->show();
    }
    for (SagaReviewRowTile* gone : std::as_const(tiles_)) {
        rows_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    tiles_ = kept;
    rowsBox_->setVisible(!kept.isEmpty());
}

// ---- SagaReviewGridView

SagaReviewGridView::SagaReviewGridView(std::shared_ptr<SagaReviewGridArtifact> artifact, std::optional<QString> conversationId,
                                       QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , conversationId_(std::move(conversationId))
    , reworkText_(new TextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("sagaReviewGridView"));
    stack_ = new QStackedLayout(this);
    skeleton_ = new GridSkeleton;
    stack_->addWidget(skeleton_);

    errorBody_ = new QWidget;
    errorBody_->setObjectName(QStringLiteral("sagaReviewError"));
    auto* errorColumn = new QVBoxLayout(errorBody_);
    errorColumn->setContentsMargins(OrloSpacing::kXxl, OrloSpacing::kXxl, OrloSpacing::kXxl, OrloSpacing::kXxl);
    errorColumn->setSpacing(OrloSpacing::kMd);
    errorColumn->addStretch(1);
    errorColumn->addWidget(new ElegantGlyphBox(QChar(AppIcons::kAlert), 28, QSize(28, 28), [](const QWidget* c) { return AppTheme::warningClr(c); }), 0,
                           Qt::AlignHCenter);
    errorText_ = gridPlain({}, 14, 400, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    errorText_->setObjectName(QStringLiteral("sagaReviewErrorText"));
    errorText_->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(errorText_);
    auto* retry = gridTextButton(QStringLiteral("Try again"), QStringLiteral("sagaReviewRetry"));
    QPointer<SagaReviewGridView> self(this);
    gridSetAction(retry, [self] {
        if (self && self->artifact_)
            self->artifact_->refresh();
    });
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    stack_->addWidget(errorBody_);

    review_ = new QWidget;
    auto* reviewColumn = new QVBoxLayout(review_);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    reviewColumn->setSpacing(0);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("sagaReviewScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sagaReviewPage"));
    page_ = new QVBoxLayout(page);
    page_->setSpacing(OrloSpacing::kMd);
    auto* title = gridLabel(QStringLiteral("Review before sending"), [](const QWidget* c) { return AppTheme::headingMediumOf(c); },
                            [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setObjectName(QStringLiteral("sagaReviewTitle"));
    page_->addWidget(title);
    summary_ = gridPlain({}, 14, 400, [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    summary_->setObjectName(QStringLiteral("sagaReviewSummary"));
    page_->addWidget(summary_);
    auto* pageButtons = new QHBoxLayout;
    pageButtons->setSpacing(OrloSpacing::kSm);
    selectAll_ = gridTextButton(QStringLiteral("Select everything ready"), QStringLiteral("sagaReviewSelectAll"));
    clearSelection_ = gridTextButton(QStringLiteral("Clear selection"), QStringLiteral("sagaReviewClearSelection"));
    auto* exportButton = gridTextButton(QStringLiteral("Export"), QStringLiteral("sagaReviewExport"), nullptr,
                                        AppIcons::forActionIconKey(QStringLiteral("stock")));
    gridSetAction(exportButton, [self] {
        if (self)
            showInfo(self, QStringLiteral("Export coming soon"), QStringLiteral("Download as a spreadsheet will land here shortly."));
    });
    pageButtons->addWidget(selectAll_);
    pageButtons->addWidget(clearSelection_);
    pageButtons->addWidget(exportButton);
    pageButtons->addStretch(1);
    page_->addLayout(pageButtons);
    sections_ = new QVBoxLayout;
    sections_->setSpacing(kGridSectionGap);
    page_->addLayout(sections_);
    page_->addStretch(1);
    scroll_->setWidget(page);
    reviewColumn->addWidget(scroll_, 1);
    bar_ = buildBar();
    reviewColumn->addWidget(bar_);
    stack_->addWidget(review_);

    if (artifact_)
        connect(artifact_.get(), &ChangeNotifier::changed, this, &SagaReviewGridView::refresh);
    refresh();
}

SagaReviewGridView::~SagaReviewGridView() = default;

QWidget* SagaReviewGridView::buildBar()
{
    auto* bar = new GridBarGround;
    bar->setObjectName(QStringLiteral("sagaReviewBar"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    column->setSpacing(OrloSpacing::kSm);
    QPointer<SagaReviewGridView> self(this);

    selectionBox_ = new QWidget;
    auto* selection = new QVBoxLayout(selectionBox_);
    selection->setContentsMargins(0, 0, 0, 0);
    selection->setSpacing(OrloSpacing::kSm);
    selectedText_ = gridPlain({}, 14, 500, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    selectedText_->setObjectName(QStringLiteral("sagaReviewSelectedCount"));
    selection->addWidget(selectedText_);
    auto* selectionButtons = new QHBoxLayout;
    selectionButtons->setSpacing(OrloSpacing::kSm);
    selectionButtons->addStretch(1);
    reworkToggle_ = gridTextButton(QStringLiteral("Ask ") + BrandConfig::appName() + QStringLiteral(" to rework"),
                                   QStringLiteral("sagaReviewReworkToggle"), &reworkToggleLabel_);
    sendSelected_ = gridPrimary(QStringLiteral("Send"), QStringLiteral("sagaReviewSendSelected"));
    selectionButtons->addWidget(reworkToggle_);
    selectionButtons->addWidget(sendSelected_);
    selection->addLayout(selectionButtons);
    reworkRow_ = new QWidget;
    auto* rework = new QHBoxLayout(reworkRow_);
    rework->setContentsMargins(0, 0, 0, 0);
    rework->setSpacing(OrloSpacing::kSm);
    ElegantTextFieldParams fieldParams;
    fieldParams.controller = reworkText_;
    fieldParams.hint = QStringLiteral("What should change?");
    fieldParams.onSubmitted = [self](const QString&) {
        if (self && !self->busy_)
            self->submitRework();
    };
    reworkField_ = new ElegantTextField(fieldParams);
    reworkField_->setObjectName(QStringLiteral("sagaReviewReworkField"));
    rework->addWidget(reworkField_, 1);
    reworkSend_ = gridPrimary(QStringLiteral("Send"), QStringLiteral("sagaReviewReworkSend"));
    rework->addWidget(reworkSend_);
    selection->addWidget(reworkRow_);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("sagaReviewBarDivider"));
    divider->setAutoFillBackground(false);
    selection->addWidget(divider);
    column->addWidget(selectionBox_);

    progress_ = gridPlain({}, 14, 400, [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    progress_->setObjectName(QStringLiteral("sagaReviewProgress"));
    column->addWidget(progress_);
    auto* bulk = new QHBoxLayout;
    bulk->setSpacing(OrloSpacing::kSm);
    bulk->addStretch(1);
    holdRest_ = gridTextButton(QStringLiteral("Hold the rest"), QStringLiteral("sagaReviewHoldRest"));
    sendRest_ = gridPrimary(QStringLiteral("Send the rest"), QStringLiteral("sagaReviewSendRest"));
    bulk->addWidget(holdRest_);
    bulk->addWidget(sendRest_);
    column->addLayout(bulk);
    return bar;
}

void SagaReviewGridView::refresh()
{
    const SagaReviewGridArtifact* artifact = artifact_.get();
    if (artifact && artifact->response()) {
        shown_ = Shown::review;
        stack_->setCurrentWidget(review_);
        refreshPage();
        refreshBar();
    } else if (!artifact || artifact->isLoading()) {
        shown_ = Shown::loading;
        stack_->setCurrentWidget(skeleton_);
    } else {
        shown_ = Shown::failed;
        errorText_->setText(artifact->error().value_or(QStringLiteral("Couldn't load this review.")));
        stack_->setCurrentWidget(errorBody_);
    }
}

void SagaReviewGridView::refreshPage()
{
    const SagaReviewResponse& response = *artifact_->response();
    const int side = width() < kNarrowWidth ? OrloSpacing::kLg : OrloSpacing::kXxl;
    page_->setContentsMargins(side, OrloSpacing::kLg, side, kGridBottomMargin);
    int flagged = 0;
    int ready = 0;
    for (const SagaReviewSection& section : response.sections) {
        flagged += section.flaggedCount();
        ready += section.readyCount();
    }
    summary_->setText(summaryLine(flagged > 0 ? int(response.saga.totalPosts) : ready, flagged));
    QPointer<SagaReviewGridView> self(this);
    gridSetAction(selectAll_, ready > 0 ? std::function<void()>([self] {
        if (self && self->artifact_)
            self->artifact_->selectAllUnflagged();
    })
                                        : std::function<void()>());
    gridSetAction(clearSelection_, [self] {
        if (self && self->artifact_)
            self->artifact_->clearSelection();
    });
    clearSelection_->setVisible(!artifact_->selectedPostIds().isEmpty());

    while (blocks_.size() < response.sections.size()) {
        auto* block = new SagaReviewSectionBlock(artifact_);
        sections_->addWidget(block);
        blocks_.append(block);
    }
    while (blocks_.size() > response.sections.size()) {
        SagaReviewSectionBlock* block = blocks_.takeLast();
        sections_->removeWidget(block);
        block->hide();
        block->deleteLater();
    }
    for (int i = 0; i < blocks_.size(); ++i)
        blocks_.at(i)->setSection(response.sections.at(i));
}

void SagaReviewGridView::refreshBar()
{
    const SagaReviewResponse& response = *artifact_->response();
    const int selected = int(artifact_->selectedPostIds().size());
    const bool open = !response.saga.isFinal() && !busy_;
    QPointer<SagaReviewGridView> self(this);

    selectionBox_->setVisible(selected > 0);
    selectedText_->setText(QString::number(selected) + QStringLiteral(" selected"));
    gridSetAction(reworkToggle_, busy_ ? std::function<void()>() : [self] {
        if (!self)
            return;
        self->reworkOpen_ = !self->reworkOpen_;
        self->refresh();
    });
    gridSetAction(sendSelected_, QStringLiteral("Send ") + QString::number(selected), busy_ ? std::function<void()>() : [self] {
        if (self)
            self->sendSelected();
    });
    reworkRow_->setVisible(reworkOpen_);
    if (reworkFieldEnabled_ != !busy_) {
        ElegantTextFieldParams params = reworkField_->params();
        params.enabled = !busy_;
        reworkField_->setParams(params);
        reworkFieldEnabled_ = !busy_;
    }
    gridSetAction(reworkSend_, QStringLiteral("Send"), busy_ ? std::function<void()>() : [self] {
        if (self)
            self->submitRework();
    });

    progress_->setText(progressLine(response.saga.releasedCount, response.saga.totalPosts));
    gridSetAction(holdRest_, open ? std::function<void()>([self] {
        if (self)
            self->holdRemainder();
    })
                                  : std::function<void()>());
    gridSetAction(sendRest_, QStringLiteral("Send the rest"), open ? std::function<void()>([self] {
        if (self)
            self->sendRemainder();
    })
                                                                   : std::function<void()>());
}

void SagaReviewGridView::setBusy(bool busy)
{
    busy_ = busy;
    refresh();
}

void SagaReviewGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (shown_ == Shown::review) {
        const int side = width() < kNarrowWidth ? OrloSpacing::kLg : OrloSpacing::kXxl;
        page_->setContentsMargins(side, OrloSpacing::kLg, side, kGridBottomMargin);
    }
}

void SagaReviewGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

QCoro::Task<> SagaReviewGridView::sendSelected()
{
    if (busy_ || !artifact_)
        co_return;
    setBusy(true);
    const QStringList postIds = artifact_->selectedPostIds();
    QPointer<SagaReviewGridView> self(this);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
    const bool sent = co_await artifact->release(QStringLiteral("selected"), std::nullopt, postIds);
    if (!self)
        co_return;
    setBusy(false);
    if (sent)
        showSuccess(this, QStringLiteral("Sent ") + QString::number(postIds.size()) + QStringLiteral(" of them"));
    else
        showError(this, QStringLiteral("Couldn't send those — try again."));
}

QCoro::Task<> SagaReviewGridView::submitRework()
{
    const QString guidance = reworkText_->text().trimmed();
    if (guidance.isEmpty() || busy_ || !artifact_)
        co_return;
    setBusy(true);
    QPointer<SagaReviewGridView> self(this);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
    const bool redrafted = co_await artifact->regenerateSelected(guidance);
    if (!self)
        co_return;
    busy_ = false;
    if (redrafted) {
        reworkText_->setText(QString());
        reworkOpen_ = !reworkOpen_;
    }
    refresh();
    if (redrafted)
        showSuccess(this, QStringLiteral("Redrafted — take another look"));
    else
        showError(this, QStringLiteral("Couldn't redraft those — try again."));
}

QCoro::Task<> SagaReviewGridView::answerAssistant(bool released)
{
    if (!artifact_ || artifact_->proposalId().isEmpty())
        co_return;
    const ChatLookup& lookup = gridChatLookup();
    QPointer<ChatService> chat = lookup ? lookup(this, conversationId_) : gridDefaultChat(this, conversationId_);
    const QString proposalId = artifact_->proposalId();
    const QString sagaId = artifact_->sagaId();
    if (!chat) {
        qCDebug(lcBroadcast).noquote() << QStringLiteral("[SagaReviewGridView] no conversation to answer ") + proposalId;
        co_return;
    }
    ChatResumeEventPtr event;
    if (released)
        event = std::make_shared<ReleaseBroadcastEventV1>(proposalId, sagaId);
    else
        event = std::make_shared<CancelBroadcastEventV1>(proposalId, sagaId);
    QString action = QStringLiteral("REJECT");
    if (released)
        action = QStringLiteral("APPROVE");
    const bool accepted = co_await chat->sendInterruptResponse(proposalId, action, event);
    if (!accepted)
        qCDebug(lcBroadcast).noquote() << QStringLiteral("[SagaReviewGridView] the answer to ") + proposalId + QStringLiteral(" was not sent");
}

QCoro::Task<> SagaReviewGridView::sendRemainder()
{
    if (busy_ || !artifact_)
        co_return;
    QPointer<SagaReviewGridView> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Everything that's ready (and not held back) will go out.");
    const std::optional<bool> confirmed = co_await showElegantConfirm(QStringLiteral("Send the rest"), this, QStringLiteral("Send the rest now?"), options);
    if (!self || !confirmed.value_or(false))
        co_return;
    setBusy(true);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
    const bool sent = co_await artifact->release(QStringLiteral("remainder"));
    if (!self)
        co_return;
    if (sent) {
        co_await answerAssistant(true);
        if (!self)
            co_return;
        showSuccess(this, QStringLiteral("Sending the rest now"));
    } else {
        showError(this, QStringLiteral("Couldn't send those — try again."));
    }
    setBusy(false);
}

QCoro::Task<> SagaReviewGridView::holdRemainder()
{
    if (busy_ || !artifact_)
        co_return;
    QPointer<SagaReviewGridView> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Anything already sent keeps running. Nothing new goes out.");
    const std::optional<bool> confirmed =
        co_await showElegantConfirm(QStringLiteral("Hold it all"), this, QStringLiteral("Hold everything that hasn't gone out?"), options);
    if (!self || !confirmed.value_or(false))
        co_return;
    setBusy(true);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
    const bool held = co_await artifact->cancelRemaining();
    if (!self)
        co_return;
    if (held) {
        co_await answerAssistant(false);
        if (!self)
            co_return;
        showInfo(this, QStringLiteral("Held back everything that was still waiting"));
    } else {
        showError(this, QStringLiteral("Couldn't do that — try again."));
    }
    setBusy(false);
}
