#include "widgets/composer/document_picker_sheet.h"

#include "services/documents/document_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/ui/elegant/figures/loading_indicator.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/modal_presence.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/friendly_error.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char16_t kPickerMarkdownGlyph = 0xE0CC; // file-text
constexpr char16_t kPickerSheetGlyph = 0xE157;    // sheet
constexpr char16_t kPickerAudioGlyph = 0xE122;    // music
constexpr int kPickerRowGlyph = 14;
constexpr int kPickerRowGap = 4;
constexpr int kPickerChipGap = 6;
constexpr int kPickerChipRadius = 4;
constexpr qreal kPickerChipBorder = 0.5;
constexpr qreal kPickerRowHoverOpacity = 0.06;

const QStringList& documentPickerAudioExtensions()
{
    static const QStringList list { "mp3", "m4a", "aac", "wav", "ogg", "oga", "flac", "opus", "aiff", "aif" };
    return list;
}

struct DocumentPickerKindFilter {
    const char* kind;
    const char* label;
};

constexpr DocumentPickerKindFilter kDocumentPickerFilters[] = { { "markdown", "Markdown" }, { "csv", "CSV" }, { "xlsx", "Excel" } };

char16_t documentPickerGlyph(const QString& kind)
{
    if (kind == QLatin1String("audio"))
        return kPickerAudioGlyph;
    if (kind == QLatin1String("csv") || kind == QLatin1String("xlsx"))
        return kPickerSheetGlyph;
    return kPickerMarkdownGlyph;
}

QStringList documentPickerFormats(bool audioOnly)
{
    return audioOnly ? QStringList { QStringLiteral("audio") } : QStringList { QStringLiteral("documents"), QStringLiteral("data") };
}

TextStyle documentPickerNameStyle() { return AppTheme::bodyMedium().withSize(14).withWeight(500); }
TextStyle documentPickerSummaryStyle() { return AppTheme::caption().withSize(12); }

} // namespace

// ---- chip ----

DocumentPickerChip::DocumentPickerChip(QString kind, QString label, std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , kind_(std::move(kind))
    , label_(std::move(label))
    , onPressed_(std::move(onPressed))
{
    setAccessibleName(label_);
    setCursor(Qt::PointingHandCursor);
}

void DocumentPickerChip::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    updateGeometry();
    update();
}

QSize DocumentPickerChip::sizeHint() const
{
    const QFontMetrics metrics(AppTheme::caption().withSize(12).withWeight(600).font());
    return { metrics.horizontalAdvance(label_) + 2 * OrloSpacing::kSm, metrics.height() + 2 * OrloSpacing::kXs };
}

void DocumentPickerChip::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppTheme::txtPrimary(this);
    const QRectF box = QRectF(rect()).adjusted(kPickerChipBorder / 2, kPickerChipBorder / 2, -kPickerChipBorder / 2, -kPickerChipBorder / 2);
    QColor border = AppTheme::bdrNeutral(this);
    if (selected_) {
        QColor fill = primary;
        fill.setAlphaF(0.12);
        painter.setBrush(fill);
        border = primary;
        border.setAlphaF(0.40);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(QPen(border, kPickerChipBorder));
    painter.drawRoundedRect(box, kPickerChipRadius, kPickerChipRadius);
    if (isHovered())
        paintPressWash(painter, kPickerChipRadius);
    painter.setFont(AppTheme::caption().withSize(12).withWeight(selected_ ? 600 : 500).font());
    painter.setPen(selected_ ? primary : AppTheme::txtSecondary(this));
    painter.drawText(rect(), Qt::AlignCenter, label_);
    PressableWidget::paintEvent(event);
}

void DocumentPickerChip::trigger()
{
    if (onPressed_)
        onPressed_();
}

// ---- row ----

DocumentPickerRow::DocumentPickerRow(DocumentPickerEntry entry, QString age, std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , entry_(std::move(entry))
    , age_(std::move(age))
    , onPressed_(std::move(onPressed))
{
    setAccessibleName(entry_.document.fileName);
    setAccessibleDescription(entry_.document.summary.value_or(QString()));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DocumentPickerRow::sizeHint() const
{
    const int name = QFontMetrics(documentPickerNameStyle().font()).height();
    const int summary = entry_.document.summary.value_or(QString()).isEmpty() ? 0 : QFontMetrics(documentPickerSummaryStyle().font()).height() + OrloSpacing::kXxs;
    return { 200, name + summary + 2 * OrloSpacing::kSm };
}

QSize DocumentPickerRow::minimumSizeHint() const
{
    return { 0, sizeHint().height() };
}

void DocumentPickerRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, kPickerRowHoverOpacity));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }
    const QFont nameFont = documentPickerNameStyle().font();
    const QFont summaryFont = documentPickerSummaryStyle().font();
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics summaryMetrics(summaryFont);
    const int left = OrloSpacing::kSm;
    const int top = OrloSpacing::kSm;

    const QFont ageFont = AppTheme::caption().font();
    const int ageWidth = QFontMetrics(ageFont).horizontalAdvance(age_);
    const int right = width() - OrloSpacing::kSm;

    AppIcons::paintGlyph(painter, QRectF(left, top + (nameMetrics.height() - kPickerRowGlyph) / 2.0, kPickerRowGlyph, kPickerRowGlyph),
                         QChar(documentPickerGlyph(entry_.kind)), kPickerRowGlyph, AppTheme::txtSecondary(this));
    const int textLeft = left + kPickerRowGlyph + OrloSpacing::kSm;
    const int textWidth = std::max(0, right - ageWidth - OrloSpacing::kMd - textLeft);
    painter.setFont(nameFont);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(entry_.document.fileName, Qt::ElideRight, textWidth));
    if (!entry_.document.summary.value_or(QString()).isEmpty()) {
        painter.setFont(summaryFont);
        painter.setPen(AppTheme::txtTertiary(this));
        const QRect line(textLeft, top + nameMetrics.height() + OrloSpacing::kXxs, textWidth, summaryMetrics.height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, summaryMetrics.elidedText(*entry_.document.summary, Qt::ElideRight, textWidth));
    }
    painter.setFont(ageFont);
    painter.setPen(AppTheme::txtTertiary(this));
    painter.drawText(QRect(right - ageWidth, top, ageWidth, nameMetrics.height()), Qt::AlignRight | Qt::AlignVCenter, age_);
    PressableWidget::paintEvent(event);
}

void DocumentPickerRow::trigger()
{
    if (onPressed_)
        onPressed_();
}

// ---- sheet ----

DocumentPickerSheet::DocumentPickerSheet(bool audioOnly, Clock* clock, QWidget* parent)
    : QWidget(parent)
    , audioOnly_(audioOnly)
    , clock_(clock ? clock : &Clock::system())
    , query_(QString())
    , scroll_(new QScrollArea)
    , listHolder_(new QWidget)
    , listLayout_(new QVBoxLayout(listHolder_))
    , rowGroup_(new QButtonGroup(this))
    , message_(new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                               [](const QWidget* c) { return AppTheme::txtSecondary(c); }))
    , spinner_(new LoadingIndicator(18, 1.5))
{
    setObjectName(QStringLiteral("documentPickerSheet"));
    setAccessibleName(title());
    rowGroup_->setExclusive(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    column->setSpacing(OrloSpacing::kMd);

    auto* header = new QHBoxLayout;
    header->setSpacing(OrloSpacing::kSm);
    auto* heading = new ThemedLabel(title(), [](const QWidget*) { return AppTheme::headingSmall(); },
                                    [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    heading->setObjectName(QStringLiteral("documentPickerTitle"));
    heading->setWordWrap(true);
    header->addWidget(heading, 1);
    QPointer<DocumentPickerSheet> self(this);
    close_ = new ElegantIconButton({ .icon = AppIcons::kClose, .tooltip = QStringLiteral("Close"),
                                     .onPressed = [self] {
                                         if (self)
                                             OverlayHost::close(self);
                                     },
                                     .size = 16, .filled = false, .compact = true });
    close_->setToolTip(QStringLiteral("Close"));
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    search_ = new PageSearchField({ .controller = &query_, .hintText = QStringLiteral("Search documents"), .compact = true });
    column->addWidget(search_);
    connect(&query_, &ChangeNotifier::changed, this, &DocumentPickerSheet::rebuildList);

    if (!audioOnly_) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(kPickerChipGap);
        for (const DocumentPickerKindFilter& filter : kDocumentPickerFilters) {
            const QString kind = QLatin1String(filter.kind);
            auto* chip = new DocumentPickerChip(kind, QLatin1String(filter.label), [self, kind] {
                if (self)
                    self->toggleKind(kind);
            });
            chips_.append(chip);
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }

    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(kPickerRowGap);
    listLayout_->addStretch(1);
    scroll_->setWidget(listHolder_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    listHolder_->setAutoFillBackground(false);

    auto* area = new QWidget;
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(scroll_, 1);
    message_->setObjectName(QStringLiteral("documentPickerMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    areaLayout->addWidget(message_, 1);
    areaLayout->addWidget(spinner_, 1, Qt::AlignCenter);
    column->addWidget(area, 1);
    rebuildList();
}

QCoro::Task<> DocumentPickerSheet::show(QWidget* context, PickCallback onPick, bool audioOnly)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    auto* sheet = new DocumentPickerSheet(audioOnly);
    const std::shared_ptr<std::optional<BoundArtifact>> picked = sheet->picked();
    const int windowHeight = context->window()->height();
    sheet->setPreferredHeight(std::clamp(windowHeight - 2 * kVerticalMargin, 0, kMaxHeight));
    ModalPresence::instance().enter();
    co_await host->showDialog(sheet, DialogOptions {}, kSideMargin, AppTheme::color(context, OrloColor::shadowInk, kBarrierAlpha));
    ModalPresence::instance().exit();
    if (*picked && onPick)
        onPick(**picked);
}

QCoro::Task<> DocumentPickerSheet::showAudio(QWidget* context, PickCallback onPick)
{
    return show(context, std::move(onPick), true);
}

std::optional<QString> DocumentPickerSheet::kindOf(const Document& document, bool audioOnly)
{
    const QString name = document.fileName.toLower();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot < 0 ? name : name.mid(dot + 1);
    const std::optional<QString> mime = document.mimeType ? std::optional<QString>(document.mimeType->toLower()) : std::nullopt;
    if (audioOnly) {
        if (documentPickerAudioExtensions().contains(ext) || (mime && mime->startsWith(QLatin1String("audio/"))))
            return QStringLiteral("audio");
        return std::nullopt;
    }
    if (ext == QLatin1String("md") || ext == QLatin1String("markdown") || ext == QLatin1String("txt") || ext == QLatin1String("text"))
        return QStringLiteral("markdown");
    if (ext == QLatin1String("csv"))
        return QStringLiteral("csv");
    if (ext == QLatin1String("xlsx"))
        return QStringLiteral("xlsx");
    if (!mime)
        return std::nullopt;
    if (*mime == QLatin1String("text/csv") || *mime == QLatin1String("application/csv"))
        return QStringLiteral("csv");
    if (*mime == QLatin1String("text/markdown") || *mime == QLatin1String("text/x-markdown") || *mime == QLatin1String("text/plain"))
        return QStringLiteral("markdown");
    if (*mime == QLatin1String("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
        || *mime == QLatin1String("application/vnd.ms-excel"))
        return QStringLiteral("xlsx");
    return std::nullopt;
}

QList<DocumentPickerEntry> DocumentPickerSheet::visible(const QList<Document>& documents, bool audioOnly,
                                                        const QSet<QString>& selectedKinds, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    QList<DocumentPickerEntry> entries;
    for (const Document& document : documents) {
        const std::optional<QString> kind = kindOf(document, audioOnly);
        if (!kind)
            continue;
        if (!selectedKinds.isEmpty() && !selectedKinds.contains(*kind))
            continue;
        if (!needle.isEmpty() && !document.fileName.toLower().contains(needle) && !document.summary.value_or(QString()).toLower().contains(needle))
            continue;
        entries.append({ document, *kind });
    }
    return entries;
}

BoundArtifact DocumentPickerSheet::toBoundArtifact(const DocumentPickerEntry& entry)
{
    BoundArtifact artifact;
    artifact.artifactId = entry.document.id;
    artifact.kind = entry.kind;
    artifact.fileName = entry.document.fileName;
    artifact.role = BoundArtifactRole::referenced;
    if (!entry.document.documentUrl.value_or(QString()).isEmpty())
        artifact.downloadUrl = *entry.document.documentUrl;
    return artifact;
}

QCoro::Task<> DocumentPickerSheet::load()
{
    loadStarted_ = true;
    QPointer<DocumentPickerSheet> self(this);
    const QStringList formats = documentPickerFormats(audioOnly_);
    DocumentService service;
    QList<Document> documents;
    std::optional<QString> failure;
    try {
        ApiResult<QList<Document>> read = co_await service.getAvailableDocuments(formats);
        documents = std::move(read).valueOrRaise();
    } catch (const std::exception& error) {
        failure = friendlyErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        error_ = failure;
    } else {
        documents_.clear();
        for (const Document& document : documents) {
            if (!document.linked)
                documents_.append(document);
        }
    }
    loading_ = false;
    rebuildList();
}

QString DocumentPickerSheet::title() const
{
    return audioOnly_ ? QStringLiteral("A sound from your files") : QStringLiteral("Bring a document into this conversation");
}

QString DocumentPickerSheet::messageText() const
{
    return message_->isHidden() ? QString() : message_->text();
}

QList<DocumentPickerRow*> DocumentPickerSheet::rows() const
{
    QList<DocumentPickerRow*> list;
    for (QAbstractButton* button : rowGroup_->buttons())
        list.append(static_cast<DocumentPickerRow*>(button));
    return list;
}

void DocumentPickerSheet::pick(const DocumentPickerEntry& entry)
{
    if (*picked_)
        return;
    *picked_ = toBoundArtifact(entry);
    OverlayHost::close(this);
}

QSize DocumentPickerSheet::sizeHint() const
{
    return { kMaxWidth, preferredHeight_ };
}

void DocumentPickerSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loadStarted_)
        ErrorHooks::guardDetached(load());
}

void DocumentPickerSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::bdrLight(this), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
}

void DocumentPickerSheet::toggleKind(const QString& kind)
{
    if (!selectedKinds_.remove(kind))
        selectedKinds_.insert(kind);
    for (DocumentPickerChip* chip : chips_)
        chip->setSelected(selectedKinds_.contains(chip->kind()));
    rebuildList();
}

void DocumentPickerSheet::rebuildList()
{
    for (QAbstractButton* button : rowGroup_->buttons()) {
        rowGroup_->removeButton(button);
        button->deleteLater();
        button->hide();
    }
    spinner_->setVisible(loading_);
    if (loading_) {
        scroll_->hide();
        message_->hide();
        message_->clear();
        return;
    }
    if (error_) {
        scroll_->hide();
        message_->setColorToken([](const QWidget* c) { return AppTheme::warningClr(c); });
        message_->setText(QStringLiteral("Could not load documents.\n") + *error_);
        message_->show();
        return;
    }
    const QList<DocumentPickerEntry> entries = visible(documents_, audioOnly_, selectedKinds_, query_.value());
    if (entries.isEmpty()) {
        scroll_->hide();
        message_->setColorToken([](const QWidget* c) { return AppTheme::txtSecondary(c); });
        message_->setText(!query_.value().isEmpty() || !selectedKinds_.isEmpty()
                              ? QStringLiteral("No matches.")
                              : QStringLiteral("No supported documents in your library yet.\nUpload a CSV, Markdown, or Excel file via the Documents page."));
        message_->show();
        return;
    }
    message_->hide();
    message_->clear();
    scroll_->show();
    QPointer<DocumentPickerSheet> self(this);
    const QDateTime now = clock_->now();
    int at = 0;
    for (const DocumentPickerEntry& entry : entries) {
        auto* row = new DocumentPickerRow(entry, entry.document.formattedCreatedAt(now), [self, entry] {
            if (self)
                self->pick(entry);
        });
        rowGroup_->addButton(row);
        listLayout_->insertWidget(at++, row);
    }
}
