#include "widgets/chat/artifact_message_card.h"

#include "shell/artifact_panel_calls.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"
#include "theme/shadow_caster.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/chat/link_classification.h"
#include "widgets/chat/studio_orlo_scope.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ArtifactCardText {

bool isPlainImage(const BoundArtifact& artifact)
{
    return artifact.kind == QLatin1StringView("image") && !artifact.recipeFileId
        && artifact.downloadUrl && !artifact.downloadUrl->isEmpty();
}

QString extension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == fileName.size() - 1)
        return {};
    return fileName.mid(dot + 1);
}

QString descriptor(const BoundArtifact& artifact)
{
    const QString kind = artifact.kind.toLower();
    const QString ext = extension(artifact.fileName).toUpper();
    auto withExt = [&](const QString& word) { return ext.isEmpty() ? word : word + QStringLiteral(" \u00b7 ") + ext; };
    if (kind == QLatin1StringView("markdown") || kind == QLatin1StringView("md"))
        return QStringLiteral("Markdown document");
    if (kind == QLatin1StringView("txt"))
        return QStringLiteral("Text document");
    if (kind == QLatin1StringView("pdf"))
        return QStringLiteral("PDF document");
    if (kind == QLatin1StringView("docx") || kind == QLatin1StringView("doc"))
        return QStringLiteral("Word document");
    if (kind == QLatin1StringView("csv") || kind == QLatin1StringView("xlsx") || kind == QLatin1StringView("xls"))
        return withExt(QStringLiteral("Spreadsheet"));
    if (kind == QLatin1StringView("deck") || kind == QLatin1StringView("pptx") || kind == QLatin1StringView("ppt"))
        return QStringLiteral("Presentation");
    if (kind == QLatin1StringView("magazine"))
        return QStringLiteral("Magazine issue");
    if (kind == QLatin1StringView("image"))
        return withExt(QStringLiteral("Image"));
    if (kind == QLatin1StringView("video"))
        return withExt(QStringLiteral("Video"));
    if (kind == QLatin1StringView("audio"))
        return withExt(QStringLiteral("Audio"));
    return QStringLiteral("File");
}

QChar glyph(const QString& kind)
{
    static const QStringList documents { QStringLiteral("markdown"), QStringLiteral("md"), QStringLiteral("txt"),
        QStringLiteral("pdf"), QStringLiteral("docx") };
    const QString lower = kind.toLower();
    if (documents.contains(lower))
        return QChar(0xE0CC); // file-text
    if (lower == QLatin1StringView("csv") || lower == QLatin1StringView("xlsx"))
        return QChar(0xE157); // sheet
    if (lower == QLatin1StringView("deck") || lower == QLatin1StringView("pptx"))
        return QChar(0xE4AE); // presentation
    if (lower == QLatin1StringView("magazine"))
        return QChar(0xE348); // newspaper
    if (lower == QLatin1StringView("image"))
        return QChar(0xE0F6); // image
    if (lower == QLatin1StringView("video"))
        return QChar(0xE1A5); // video
    if (lower == QLatin1StringView("audio"))
        return QChar(0xE55A); // audio lines
    return QChar(0xE0C0); // file
}

QString prettifyFileName(const QString& fileName)
{
    static const QRegularExpression finalExtension(QStringLiteral("\\.[^.]+$"));
    static const QRegularExpression joiners(QStringLiteral("[-_]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString base = fileName;
    base.remove(finalExtension);
    base.replace(joiners, QStringLiteral(" "));
    base = base.trimmed();
    if (base.isEmpty())
        return fileName;
    QStringList words = base.split(spaces, Qt::SkipEmptyParts);
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

QString primaryTitle(const BoundArtifact& artifact)
{
    const QString summary = artifact.summary.value_or(QString()).trimmed();
    return summary.isEmpty() ? prettifyFileName(artifact.fileName) : summary;
}

bool showsTemporaryNote(const BoundArtifact& artifact)
{
    const bool document = artifact.kind == QLatin1StringView("pdf") || artifact.kind == QLatin1StringView("docx")
        || artifact.kind == QLatin1StringView("pptx");
    return document && artifact.downloadUrl && isSignedExpiringUrl(*artifact.downloadUrl);
}

QString secondLine(const BoundArtifact& artifact)
{
    const QString text = descriptor(artifact);
    return showsTemporaryNote(artifact) ? text + QStringLiteral("  \u00b7  ") + kTemporaryNote : text;
}

} // namespace ArtifactCardText

// ---- opening

namespace {

bool artifactCardHasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

QCoro::Task<> artifactCardOpen(QPointer<QWidget> context, BoundArtifact artifact)
{
    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    co_await calls.openFromBoundArtifact(context, std::move(artifact), calls.conversationId());
}

} // namespace

QCoro::Task<> openArtifactFromMessage(QWidget* context, BoundArtifact artifact)
{
    QPointer<QWidget> alive(context);
    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    try {
        if (artifactCardHasText(artifact.downloadUrl)) {
            const std::optional<BoundArtifact> fresh = co_await calls.withFreshUrl(artifact, calls.conversationId());
            if (!alive || !fresh)
                co_return;
            co_await artifactCardOpen(alive, *fresh);
            co_return;
        }
        if (artifact.kind == QLatin1StringView("image") && !artifactCardHasText(artifact.refreshUrl)
            && !artifact.artifactId.isEmpty()) {
            const std::optional<BoundArtifact> fresh = co_await calls.withFreshUrl(artifact, calls.conversationId());
            if (!alive || !fresh)
                co_return;
            if (artifactCardHasText(fresh->downloadUrl)) {
                co_await artifactCardOpen(alive, *fresh);
                co_return;
            }
        }
        std::optional<QString> link;
        if (artifactCardHasText(artifact.refreshUrl))
            link = co_await calls.refreshVendorLink(*artifact.refreshUrl);
        else if (!artifact.artifactId.isEmpty())
            link = co_await calls.refreshSignedUrl(artifact.artifactId, std::nullopt);
        if (!alive)
            co_return;
        if (artifactCardHasText(link)) {
            BoundArtifact renewed = artifact;
            renewed.downloadUrl = link;
            co_await artifactCardOpen(alive, std::move(renewed));
            co_return;
        }
        showInfo(alive, ArtifactCardText::kTimedOutTitle, ArtifactCardText::kTimedOutMessage);
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ArtifactMessageCard] open failed for ") + artifact.fileName
                + QStringLiteral(": ") + exceptionText(std::current_exception());
    }
}

QWidget* studioOrloActions(QWidget* parent, const BoundArtifact& artifact)
{
    StudioOrloScope* scope = StudioOrloScope::maybeOf(parent);
    if (!scope || !scope->accepts(artifact.kind))
        return nullptr;
    QPointer<StudioOrloScope> guard(scope);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("studioOrloActions"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    PrimaryButtonParams use;
    use.text = QStringLiteral("Use this");
    use.height = 44;
    use.borderRadius = 8;
    use.onPressed = [guard, artifact] {
        if (guard && guard->callbacks().useArtifact)
            guard->callbacks().useArtifact(artifact);
    };
    auto* useButton = new PrimaryButton(use, box);
    useButton->setAccessibleName(use.text);
    row->addWidget(useButton);
    TextActionButtonParams again;
    again.onPressed = [guard] {
        if (guard && guard->callbacks().tryAgain)
            guard->callbacks().tryAgain();
    };
    auto* againButton = new TextActionButton(again, box);
    againButton->setChild(new ThemedLabel(QStringLiteral("Try again"),
        [](const QWidget*) { return AppTheme::labelMedium(); },
        [](const QWidget* context) { return AppTheme::txtSecondary(context); }));
    againButton->setAccessibleName(QStringLiteral("Try again"));
    row->addWidget(againButton);
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// ---- the card

namespace {

TextStyle artifactCardTitleStyle()
{
    TextStyle style = AppTheme::bodySmall();
    style.size = 16;
    style.weight = 600;
    style.letterSpacing = std::nullopt;
    style.height = std::nullopt;
    return style;
}

TextStyle artifactCardLineStyle()
{
    TextStyle style = AppTheme::bodySmall();
    style.size = 11;
    style.weight = 400;
    style.letterSpacing = std::nullopt;
    style.height = std::nullopt;
    return style;
}

} // namespace

ArtifactMessageCard::ArtifactMessageCard(BoundArtifact artifact, QWidget* parent)
    : PressableWidget(parent)
    , artifact_(std::move(artifact))
    , hover_(new AnimatedValue(0, kAnimationMs, QEasingCurve::Linear, this))
    , selection_(new AnimatedValue(0, kAnimationMs, QEasingCurve::Linear, this))
    , shadow_(new ShadowCaster(this))
{
    setObjectName(QStringLiteral("artifactMessageCard"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(titleText() + QStringLiteral(", ") + ArtifactCardText::descriptor(artifact_));
    actions_ = studioOrloActions(this, artifact_);
    if (opensOnClick())
        setCursor(Qt::PointingHandCursor);
    new ElegantDelayedTooltip(this, [this](QPoint position) { return tooltipAt(position); }, kTooltipMs);
    connect(hover_, &AnimatedValue::changed, this, [this] {
        applyShadow();
        update();
    });
    connect(selection_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ArtifactPanelCalls::changes(), &ChangeNotifier::changed, this, &ArtifactMessageCard::followPanel);
    selected_ = false;
    followPanel();
    selection_->jumpTo(selected_ ? 1 : 0);
    applyShadow();
}

bool ArtifactMessageCard::opensOnClick() const
{
    return StudioOrloScope::maybeOf(this) == nullptr;
}

QString ArtifactMessageCard::titleText() const { return ArtifactCardText::primaryTitle(artifact_); }
QString ArtifactMessageCard::secondLineText() const { return ArtifactCardText::secondLine(artifact_); }

void ArtifactMessageCard::showEvent(QShowEvent* event)
{
    PressableWidget::showEvent(event);
    // The scope may have been put around the card after it was made.
    setCursor(opensOnClick() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ArtifactMessageCard::followPanel()
{
    const ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    bool selected = false;
    if (!artifact_.artifactId.isEmpty() && calls.isShown && calls.isShown() && calls.openBackendArtifactId) {
        const std::optional<QString> open = calls.openBackendArtifactId();
        selected = open && *open == artifact_.artifactId;
    }
    if (selected == selected_)
        return;
    selected_ = selected;
    selection_->animateTo(selected ? 1 : 0);
}

void ArtifactMessageCard::applyShadow()
{
    const qreal t = hover_->value();
    const int alpha = qRound(255 * (0.05 + (0.09 - 0.05) * t));
    BoxShadow shadow { AppTheme::color(this, OrloColor::shadowInk, alpha), QPointF(0, 1 + 2 * t), 6 + 8 * t, 0 };
    shadow_->setShadows({ shadow }, kRadius);
}

void ArtifactMessageCard::pointerStateChanged()
{
    hover_->animateTo(isHovered() ? 1 : 0);
}

void ArtifactMessageCard::trigger()
{
    if (opensOnClick())
        openArtifactFromMessage(this, artifact_);
}

QRectF ArtifactMessageCard::textRect(int width) const
{
    const qreal left = kPadding + kChipSize + 12;
    const qreal right = width - kPadding - 16 - 8;
    return QRectF(left, kPadding, std::max<qreal>(0, right - left), rowHeight(width));
}

int ArtifactMessageCard::rowHeight(int width) const
{
    const qreal textWidth = std::max<qreal>(0, width - 2 * kPadding - kChipSize - 12 - 8 - 16);
    const TextStyle title = artifactCardTitleStyle();
    const qreal text = FigureText::lines(title, titleText(), textWidth, 2).size() * FigureText::lineHeight(title) + 4
        + FigureText::lineHeight(artifactCardLineStyle());
    return int(std::ceil(std::max<qreal>(kChipSize, text)));
}

int ArtifactMessageCard::heightForWidth(int width) const
{
    int height = 2 * kPadding + rowHeight(width);
    if (actions_)
        height += actions_->sizeHint().height();
    return height;
}

QSize ArtifactMessageCard::sizeHint() const { return { 400, heightForWidth(400) }; }
QSize ArtifactMessageCard::minimumSizeHint() const { return { 160, heightForWidth(400) }; }

QString ArtifactMessageCard::tooltipAt(QPoint position) const
{
    return textRect(width()).contains(position) ? artifact_.fileName : QString();
}

void ArtifactMessageCard::resizeEvent(QResizeEvent* event)
{
    PressableWidget::resizeEvent(event);
    // The actions sit under the row, inside the box.
    if (actions_)
        actions_->setGeometry(kPadding, kPadding + rowHeight(width()), std::max(0, width() - 2 * kPadding),
            actions_->sizeHint().height());
}

void ArtifactMessageCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor border = ColorMath::lerp(AppTheme::bdrHairline(this), AppTheme::txtPrimary(this), selection_->value());
    p.setPen(QPen(border, 1));
    p.setBrush(AppTheme::bgCard(this));
    p.drawRoundedRect(box, kRadius, kRadius);
    if (opensOnClick()) {
        QPainterPath clip;
        clip.addRoundedRect(box, kRadius, kRadius);
        p.save();
        p.setClipPath(clip);
        paintPressWash(p, kRadius);
        p.restore();
    }

    const int row = rowHeight(width());
    const QRectF chip(kPadding, kPadding + (row - kChipSize) / 2.0, kChipSize, kChipSize);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::accentTint());
    p.drawRoundedRect(chip, kChipRadius, kChipRadius);
    AppIcons::paintGlyph(p, chip, ArtifactCardText::glyph(artifact_.kind), 16, AppTheme::accent());

    const QRectF text = textRect(width());
    const TextStyle title = artifactCardTitleStyle();
    const TextStyle line = artifactCardLineStyle();
    const QStringList titleLines = FigureText::lines(title, titleText(), text.width(), 2);
    const qreal block = titleLines.size() * FigureText::lineHeight(title) + 4 + FigureText::lineHeight(line);
    qreal y = text.top() + (row - block) / 2;
    FigureText::paint(p, QRectF(text.left(), y, text.width(), titleLines.size() * FigureText::lineHeight(title)), title,
        AppTheme::txtPrimary(this), titleLines);
    y += titleLines.size() * FigureText::lineHeight(title) + 4;
    FigureText::paint(p, QRectF(text.left(), y, text.width(), FigureText::lineHeight(line)), line,
        AppTheme::txtTertiary(this), { FigureText::elided(line, secondLineText(), text.width()) });

    const QRectF open(width() - kPadding - 16, kPadding + (row - 16) / 2.0, 16, 16);
    AppIcons::paintGlyph(p, open, QChar(kOpenGlyph), 16, AppTheme::txtTertiary(this));
}

// ---- rail

ArtifactCardRail::ArtifactCardRail(const QList<BoundArtifact>& artifacts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("artifactCardRail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kIndent, 0, 0, 0);
    layout->setSpacing(kSpacing);
    // The arrow keys move along the cards.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (const BoundArtifact& artifact : artifacts) {
        auto* card = new ArtifactMessageCard(artifact, this);
        group->addButton(card);
        cards_.append(card);
        layout->addWidget(card);
    }
    layout->addStretch(1);
}

void ArtifactCardRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRectF(0, 0, 1, height()), AppTheme::bdrHairline(this));
}

// ---- inline image

InlineArtifactImage::InlineArtifactImage(BoundArtifact artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , url_(artifact_.downloadUrl.value_or(QString()))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("inlineArtifactImage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

void InlineArtifactImage::setArtifact(BoundArtifact artifact)
{
    const QString before = artifact_.downloadUrl.value_or(QString());
    const QString after = artifact.downloadUrl.value_or(QString());
    artifact_ = std::move(artifact);
    if (before != after) {
        url_ = after;
        refreshSpent_ = false;
    }
    rebuild();
}

void InlineArtifactImage::rebuild()
{
    if (image_)
        image_->deleteLater();
    if (actions_)
        actions_->deleteLater();
    const bool studio = StudioOrloScope::maybeOf(this) != nullptr;
    InlineImageParams params;
    params.src = url_;
    params.alt = artifact_.summary.value_or(QString()).trimmed();
    params.maxHeight = kMaxHeight;
    params.failureLabel = artifact_.fileName;
    QPointer<InlineArtifactImage> self(this);
    params.onError = [self] {
        if (self)
            self->refreshOnce();
    };
    if (!studio) {
        params.onTap = [self] {
            if (self)
                openArtifactFromMessage(self, self->artifact_);
        };
    }
    image_ = new InlineImage(params, this);
    image_->setAccessibleName(ArtifactCardText::primaryTitle(artifact_));
    layout_->addWidget(image_);
    actions_ = studioOrloActions(this, artifact_);
    if (actions_)
        layout_->addWidget(actions_);
}

QCoro::Task<> InlineArtifactImage::refreshOnce()
{
    if (refreshSpent_)
        co_return;
    refreshSpent_ = true;
    if (artifact_.artifactId.isEmpty())
        co_return;
    QPointer<InlineArtifactImage> self(this);
    std::optional<QString> link;
    try {
        ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
        link = co_await calls.refreshSignedUrl(artifact_.artifactId, calls.conversationId());
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[InlineArtifactImage] refresh failed: ")
                + exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    if (link && !link->isEmpty() && *link != url_) {
        url_ = *link;
        rebuild();
    }
    emit refreshSettled();
}

// ---- stack

ArtifactCardStack::ArtifactCardStack(QList<BoundArtifact> artifacts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("artifactCardStack"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<BoundArtifact> others;
    for (const BoundArtifact& artifact : artifacts) {
        if (ArtifactCardText::isPlainImage(artifact)) {
            if (!images_.isEmpty())
                layout->addSpacing(kSpacing);
            auto* image = new InlineArtifactImage(artifact, this);
            images_.append(image);
            layout->addWidget(image);
        } else {
            others.append(artifact);
        }
    }
    if (!images_.isEmpty() && !others.isEmpty())
        layout->addSpacing(kSpacing);
    if (others.size() == 1) {
        card_ = new ArtifactMessageCard(others.first(), this);
        layout->addWidget(card_);
    } else if (others.size() > 1) {
        rail_ = new ArtifactCardRail(others, this);
        layout->addWidget(rail_);
    }
    // Given more height than it needs, the stack keeps to the top.
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    if (artifacts.isEmpty())
        setFixedHeight(0);
}
