#include "widgets/artifact_panel/publish_action.h"

#include "services/connections/oauth_connection_service.h"
#include "services/documents/document_service.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

constexpr char16_t kPublishGlyph = 0xE235;      // megaphone
constexpr char16_t kPublishCheckGlyph = 0xE06C; // check
constexpr char16_t kPublishVideoGlyph = 0xE1A5; // video
constexpr int kPublishRowHeight = 52;
constexpr int kPublishTileColumns = 4;

ThemedLabel* publishLabel(const QString& text, const TextStyle& style, ThemedLabel::ColorToken color, QWidget* parent)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

QWidget* publishQuietAction(const QString& label, std::function<void()> onPressed, const QString& name)
{
    return elegant_dialog::quietButton(label, std::move(onPressed), name);
}

// A platform's icon drawn in one colour, so that it reads on both themes.
QPixmap publishTintedIcon(const QString& asset, const QColor& color, qreal ratio)
{
    QImage image(QSize(18, 18) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(assetResourcePath(asset)).render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// One platform row: a tick box, the platform's icon, the label and the note under it. The whole row is
// the control; only a selectable row reacts.
class PublishPlatformRow : public PressableWidget {
public:
    PublishPlatformRow(const QString& platform, bool odd, bool selectable, bool selected, std::optional<QString> note,
                       std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , odd_(odd)
        , selectable_(selectable)
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("publish-platform-") + platform);
        setMinimumHeight(kPublishRowHeight);
        setCheckable(false);
        const QString label = publishPlatformLabel(platform);
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(44, 8, 12, 8);
        row->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* firstLine = new QHBoxLayout;
        firstLine->setSpacing(8);
        const std::optional<QString> asset = providerIconAsset(platform);
        if (asset) {
            auto* icon = new QLabel(this);
            icon->setObjectName(QStringLiteral("PublishPlatformIcon"));
            icon->setFixedSize(18, 18);
            icon->setPixmap(publishTintedIcon(*asset, AppTheme::txtPrimary(parent), devicePixelRatioF()));
            if (!selectable_) {
                auto* effect = new QGraphicsOpacityEffect(icon);
                effect->setOpacity(0.45);
                icon->setGraphicsEffect(effect);
            }
            firstLine->addWidget(icon, 0, Qt::AlignVCenter);
        }
        TextStyle labelStyle = AppTheme::bodyMedium();
        if (selected_)
            labelStyle = labelStyle.withWeight(QFont::DemiBold);
        const bool dim = !selectable_;
        firstLine->addWidget(publishLabel(label, labelStyle, dim ? ThemedLabel::ColorToken(AppTheme::txtTertiary) : ThemedLabel::ColorToken(AppTheme::txtPrimary), this), 1);
        texts->addLayout(firstLine);
        if (note) {
            auto* noteLabel = publishLabel(*note, AppTheme::bodySmall(), AppTheme::txtSecondary, this);
            noteLabel->setObjectName(QStringLiteral("PublishRowNote"));
            noteLabel->setContentsMargins(asset ? 26 : 0, 0, 0, 0);
            texts->addWidget(noteLabel);
        }
        row->addLayout(texts, 1);
    }

    bool isSelectable() const { return selectable_; }
    bool isSelected() const { return selected_; }

protected:
    bool acceptsPress() const override { return selectable_; }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (odd_)
            painter.fillRect(rect(), AppTheme::subtleOverlay(this, 0.03));
        paintPressWash(painter, 0);
        const QRectF box(14, (height() - 18) / 2.0, 18, 18);
        const QColor accent = AppTheme::accent();
        painter.setOpacity(selectable_ ? 1.0 : 0.45);
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawRoundedRect(box, 5, 5);
            QFont glyph(AppFonts::iconFamily());
            glyph.setPixelSize(13);
            painter.setFont(glyph);
            painter.setPen(AppTheme::accentOn());
            painter.drawText(box, Qt::AlignCenter, QString(QChar(kPublishCheckGlyph)));
        } else {
            painter.setPen(QPen(AppTheme::bdrStrong(this), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
        }
        painter.setOpacity(1.0);
        PressableWidget::paintEvent(event);
    }

private:
    bool odd_;
    bool selectable_;
    bool selected_;
    std::function<void()> onTap_;
};

// A square tile of the media grid: the picture, or a symbol above the file name; a picked tile is
// outlined and carries its pick number.
class PublishMediaTile : public PressableWidget {
public:
    PublishMediaTile(const Document& document, std::optional<int> pickNumber, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , document_(document)
        , pickNumber_(pickNumber)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("publish-media-") + document.id);
        setAccessibleName(document.fileName);
        setMinimumSize(64, 64);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        if (!isPublishVideoDocument(document) && document.documentUrl && !document.documentUrl->isEmpty()) {
            const QPointer<PublishMediaTile> self(this);
            ImageLoader::instance().load(QUrl(*document.documentUrl), this, [self](const ImageLoadResult& result) {
                if (!self)
                    return;
                self->image_ = result.image;
                self->update();
            });
        }
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {96, 96}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        PressableWidget::resizeEvent(event);
        if (height() != width())
            setFixedHeight(width());
    }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath clip;
        clip.addRoundedRect(box, 8, 8);
        painter.fillPath(clip, AppTheme::subtleOverlay(this, 0.06));
        if (!image_.isNull()) {
            painter.save();
            painter.setClipPath(clip);
            const QSizeF scaled = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), image_);
            painter.restore();
        } else {
            QFont glyph(AppFonts::iconFamily());
            glyph.setPixelSize(22);
            painter.setFont(glyph);
            painter.setPen(AppTheme::txtSecondary(this));
            const QRectF top(box.left(), box.top() + 8, box.width(), box.height() / 2);
            painter.drawText(top, Qt::AlignCenter,
                             QString(QChar(isPublishVideoDocument(document_) ? kPublishVideoGlyph : PanelGlyphs::kPicture)));
            painter.setFont(AppTheme::caption().font());
            painter.setPen(AppTheme::txtSecondary(this));
            const QRectF name(box.left() + 6, box.center().y() + 2, box.width() - 12, box.height() / 2 - 8);
            painter.drawText(name, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             painter.fontMetrics().elidedText(document_.fileName, Qt::ElideRight, int(name.width() * 2)));
        }
        paintPressWash(painter, 8);
        if (pickNumber_) {
            painter.setPen(QPen(AppTheme::accent(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
            const QRectF badge(box.right() - 24, box.top() + 4, 20, 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accent());
            painter.drawEllipse(badge);
            painter.setPen(AppTheme::accentOn());
            painter.setFont(AppTheme::caption().withWeight(QFont::Bold).font());
            painter.drawText(badge, Qt::AlignCenter, QString::number(*pickNumber_));
        }
        PressableWidget::paintEvent(event);
    }

private:
    Document document_;
    std::optional<int> pickNumber_;
    std::function<void()> onTap_;
    QImage image_;
};

QWidget* publishPlaceholderRow(bool odd, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setFixedHeight(kPublishRowHeight);
    row->setObjectName(QStringLiteral("PublishPlaceholderRow"));
    row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 14, 40, 14);
    auto* bar = new QWidget(row);
    bar->setFixedHeight(14);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, AppTheme::subtleOverlay(parent, odd ? 0.08 : 0.06));
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
    layout->addWidget(bar);
    return row;
}

} // namespace

bool isPublishVideoDocument(const Document& document)
{
    return document.mimeType && document.mimeType->toLower().startsWith(QStringLiteral("video/"));
}

QCoro::Task<PublishAccounts> loadPublishAccounts()
{
    // Both start now and run together; each failure is kept until both have ended.
    auto connectionsTask = OAuthConnectionService::fetchConnections();
    auto productsTask = OAuthConnectionService::fetchProductConnections();
    PublishAccounts accounts;
    std::exception_ptr failure;
    try {
        accounts.connections = co_await std::move(connectionsTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        accounts.products = co_await std::move(productsTask);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return accounts;
}

QCoro::Task<QList<Document>> loadPublishLibrary()
{
    DocumentService service {DocumentRepository {}};
    ApiResult<QList<Document>> read = co_await service.getAvailableDocuments(QString::fromLatin1("images,videos").split(QLatin1Char(',')));
    const QList<Document> documents = std::move(read).valueOrRaise();
    QList<Document> kept;
    for (const Document& document : documents)
        if (!document.linked)
            kept.append(document);
    co_return kept;
}

// ---- the sheet

PublishSheetBody::PublishSheetBody(QString format, PublishLibraryLoader loadLibrary, PublishAccountsLoader loadAccounts, QWidget* parent)
    : QWidget(parent)
    , format_(std::move(format))
    , loadLibrary_(std::move(loadLibrary))
    , loadAccounts_(std::move(loadAccounts))
    , baseTargets_(publishBaseTargets(format_))
    , offersMedia_(publishOffersMedia(baseTargets_))
    , alive_(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("PublishSheetBody"));
    closer_ = [this](std::optional<PublishSubmission> result) {
        if (result)
            closeElegantSheet(this, QVariant::fromValue(*result));
        else
            dismissElegantSheet(this);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    heading_ = publishLabel(QString(), AppTheme::headingSmall(), AppTheme::txtPrimary, this);
    heading_->setObjectName(QStringLiteral("PublishHeading"));
    column->addWidget(heading_);
    subLine_ = publishLabel(QString(), AppTheme::bodyMedium(), AppTheme::txtSecondary, this);
    column->addWidget(subLine_);

    failure_ = new QWidget(this);
    failure_->setObjectName(QStringLiteral("PublishAccountsFailed"));
    auto* failureRow = new QHBoxLayout(failure_);
    failureRow->setContentsMargins(0, 0, 0, 0);
    failureRow->addWidget(publishLabel(QStringLiteral("I couldn't check which accounts are connected."), AppTheme::bodySmall(),
                                       AppTheme::errorTextClr, failure_), 1);
    const QPointer<PublishSheetBody> self(this);
    failureRow->addWidget(publishQuietAction(QStringLiteral("Try again"), [self] { if (self) self->loadAccounts(); },
                                             QStringLiteral("PublishAccountsRetry")));
    column->addWidget(failure_);

    auto* rowsHolder = new QWidget(this);
    rows_ = new QVBoxLayout(rowsHolder);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rowsHolder);

    media_ = new QWidget(this);
    auto* mediaColumn = new QVBoxLayout(media_);
    mediaColumn->setContentsMargins(0, 0, 0, 0);
    auto* mediaHead = new QHBoxLayout;
    mediaLine_ = publishLabel(QString(), AppTheme::labelLarge(), AppTheme::txtPrimary, media_);
    mediaLine_->setObjectName(QStringLiteral("PublishMediaLine"));
    mediaHead->addWidget(mediaLine_, 1);
    chooseAction_ = publishQuietAction(QStringLiteral("Choose"), [self] { if (self) self->openLibrary(); },
                                       QStringLiteral("PublishMediaChoose"));
    mediaHead->addWidget(chooseAction_);
    mediaColumn->addLayout(mediaHead);
    auto* libraryHolder = new QWidget(media_);
    library_Area_ = new QVBoxLayout(libraryHolder);
    library_Area_->setContentsMargins(0, 0, 0, 0);
    mediaColumn->addWidget(libraryHolder);
    column->addWidget(media_);

    noteSection_ = new QWidget(this);
    auto* noteColumn = new QVBoxLayout(noteSection_);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->addWidget(publishLabel(QStringLiteral("Anything the posts should say or emphasize?"), AppTheme::labelLarge(),
                                       AppTheme::txtPrimary, noteSection_));
    ElegantTextFieldParams noteParams;
    noteParams.hint = QStringLiteral("Optional, e.g. keep it upbeat, mention the launch date");
    noteParams.accessibleName = QStringLiteral("Note");
    noteParams.minLines = 2;
    noteParams.maxLines = 4;
    noteParams.keyboardType = ElegantKeyboardType::multiline;
    noteParams.onChanged = [self](const QString& text) {
        if (self)
            self->note_ = text;
    };
    noteField_ = new ElegantTextField(noteParams, noteSection_);
    noteField_->setObjectName(QStringLiteral("PublishNote"));
    noteColumn->addWidget(noteField_);
    column->addWidget(noteSection_);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    const bool eligible = anyEligible();
    bottom->addWidget(publishQuietAction(eligible ? QStringLiteral("Cancel") : QStringLiteral("Close"),
                                         [self] { if (self) self->cancel(); }, QStringLiteral("PublishCancel")));
    if (eligible) {
        publish_ = elegant_dialog::primaryButton(QStringLiteral("Publish"), {}, false, QStringLiteral("PublishSubmit"));
        bottom->addWidget(publish_);
    }
    column->addLayout(bottom);

    if (eligible)
        this->loadAccounts();
    else
        accountCheck_ = AccountCheck::ready;
    rebuild();
}

PublishSheetBody::~PublishSheetBody() { *alive_ = false; }

QList<PublishTarget> PublishSheetBody::targets() const { return publishTargetsFor(format_, !picked_.isEmpty()); }

bool PublishSheetBody::anyEligible() const { return publishAnyEligible(targets()); }

QString PublishSheetBody::headingText() const
{
    return anyEligible() ? QStringLiteral("Where should this go?") : QStringLiteral("This can't be posted yet");
}

PublishRowContext PublishSheetBody::rowContext(const QString& platform) const
{
    PublishRowContext context;
    context.accountsReady = accountCheck_ == AccountCheck::ready;
    context.accountsFailed = accountCheck_ == AccountCheck::failed;
    context.accounts = accounts_;
    if (!picked_.isEmpty()) {
        int videos = 0;
        for (const Document& document : picked_)
            videos += isPublishVideoDocument(document) ? 1 : 0;
        context.mediaRefusal = mediaRuleRefusal(platform, int(picked_.size()) - videos, videos);
    }
    return context;
}

bool PublishSheetBody::rowSelectable(const QString& platform) const
{
    for (const PublishTarget& row : targets())
        if (row.platform == platform)
            return publishRowSelectable(row, rowContext(platform));
    return false;
}

std::optional<QString> PublishSheetBody::rowNote(const QString& platform) const
{
    for (const PublishTarget& row : targets())
        if (row.platform == platform)
            return publishRowNote(row, rowContext(platform));
    return std::nullopt;
}

PublishSubmission PublishSheetBody::submission() const
{
    PublishSubmission out;
    out.platforms = selected_;
    for (const Document& document : picked_)
        out.mediaIds.append(document.id);
    out.note = note_;
    return out;
}

void PublishSheetBody::toggle(const QString& platform)
{
    if (!rowSelectable(platform))
        return;
    if (!selected_.removeOne(platform))
        selected_.append(platform);
    rebuild();
}

void PublishSheetBody::togglePicked(const Document& document)
{
    const auto at = std::find_if(picked_.begin(), picked_.end(), [&](const Document& d) { return d.id == document.id; });
    if (at != picked_.end())
        picked_.erase(at);
    else
        picked_.append(document);
    selected_.removeIf([this](const QString& platform) { return !rowSelectable(platform); });
    rebuild();
}

void PublishSheetBody::setNote(const QString& note)
{
    note_ = note;
    noteField_->controller()->setText(note);
}

void PublishSheetBody::loadAccounts() { runAccountLoad(); }

QCoro::Task<> PublishSheetBody::runAccountLoad()
{
    const std::shared_ptr<bool> alive = alive_;
    if (accountCheck_ != AccountCheck::loading) {
        accountCheck_ = AccountCheck::loading;
        rebuild();
    }
    PublishAccountsLoader loader = loadAccounts_;
    if (!loader)
        loader = &loadPublishAccounts;
    std::optional<PublishAccounts> accounts;
    try {
        accounts = co_await loader();
    } catch (...) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] publish accounts failed: ") + exceptionText(std::current_exception());
    }
    if (!*alive)
        co_return;
    if (accounts) {
        accounts_ = resolvePublishAccounts(accounts->connections, accounts->products);
        accountCheck_ = AccountCheck::ready;
    } else {
        accountCheck_ = AccountCheck::failed;
    }
    rebuild();
}

void PublishSheetBody::openLibrary() { runLibraryLoad(); }

QCoro::Task<> PublishSheetBody::runLibraryLoad()
{
    const std::shared_ptr<bool> alive = alive_;
    libraryLoad_ = LibraryLoad::loading;
    rebuild();
    PublishLibraryLoader loader = loadLibrary_;
    if (!loader)
        loader = &loadPublishLibrary;
    std::optional<QList<Document>> documents;
    try {
        documents = co_await loader();
    } catch (...) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] publish library failed: ") + exceptionText(std::current_exception());
    }
    if (!*alive)
        co_return;
    if (documents) {
        library_ = *documents;
        libraryLoad_ = LibraryLoad::ready;
    } else {
        libraryLoad_ = LibraryLoad::failed;
    }
    rebuild();
}

void PublishSheetBody::submit()
{
    if (selected_.isEmpty())
        return;
    if (closer_)
        closer_(submission());
}

void PublishSheetBody::cancel()
{
    if (closer_)
        closer_(std::nullopt);
}

void PublishSheetBody::rebuild()
{
    const bool eligible = anyEligible();
    heading_->setText(headingText());
    subLine_->setText(eligible ? QStringLiteral("Pick where to send this. I'll draft a post for each and bring them back for you to review "
                                                "before anything goes out.")
                               : QStringLiteral("None of these can take this kind of file yet."));
    failure_->setVisible(accountCheck_ == AccountCheck::failed);
    rebuildRows();
    media_->setVisible(eligible && offersMedia_);
    if (media_->isVisibleTo(this) || (eligible && offersMedia_))
        rebuildMedia();
    noteSection_->setVisible(eligible);
    if (publish_) {
        PrimaryButtonParams params = publish_->params();
        const QPointer<PublishSheetBody> self(this);
        params.onPressed = selected_.isEmpty() ? std::function<void()>() : std::function<void()>([self] { if (self) self->submit(); });
        publish_->setParams(params);
    }
}

void PublishSheetBody::rebuildRows()
{
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<PublishTarget> rows = targets();
    const QPointer<PublishSheetBody> self(this);
    for (int i = 0; i < rows.size(); ++i) {
        if (accountCheck_ == AccountCheck::loading) {
            rows_->addWidget(publishPlaceholderRow(i % 2 == 1, this));
            continue;
        }
        const QString platform = rows.at(i).platform;
        rows_->addWidget(new PublishPlatformRow(platform, i % 2 == 1, rowSelectable(platform), selected_.contains(platform),
                                                rowNote(platform), [self, platform] { if (self) self->toggle(platform); }, this));
    }
}

void PublishSheetBody::rebuildMedia()
{
    const int count = int(picked_.size());
    mediaLine_->setText(count == 0 ? QStringLiteral("Pictures or videos to go with it?")
                                   : QStringLiteral("%1 %2 picked").arg(count).arg(count == 1 ? QStringLiteral("picture or video")
                                                                                              : QStringLiteral("pictures or videos")));
    chooseAction_->setVisible(libraryLoad_ == LibraryLoad::closed);
    while (QLayoutItem* item = library_Area_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QPointer<PublishSheetBody> self(this);
    switch (libraryLoad_) {
    case LibraryLoad::closed:
        break;
    case LibraryLoad::loading: {
        auto* grid = new QWidget(this);
        auto* layout = new QGridLayout(grid);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 8; ++i) {
            auto* tile = new QWidget(grid);
            tile->setObjectName(QStringLiteral("PublishMediaPlaceholder"));
            tile->setFixedHeight(72);
            QPalette palette = tile->palette();
            palette.setColor(QPalette::Window, AppTheme::subtleOverlay(this, 0.06));
            tile->setPalette(palette);
            tile->setAutoFillBackground(true);
            layout->addWidget(tile, i / kPublishTileColumns, i % kPublishTileColumns);
        }
        library_Area_->addWidget(grid);
        break;
    }
    case LibraryLoad::ready: {
        if (library_.isEmpty()) {
            library_Area_->addWidget(publishLabel(QStringLiteral("No pictures or videos in your files yet."), AppTheme::bodySmall(),
                                                  AppTheme::txtSecondary, this));
            break;
        }
        auto* grid = new QWidget(this);
        auto* layout = new QGridLayout(grid);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        for (int column = 0; column < kPublishTileColumns; ++column)
            layout->setColumnStretch(column, 1);
        for (int i = 0; i < library_.size(); ++i) {
            const Document document = library_.at(i);
            std::optional<int> number;
            for (int p = 0; p < picked_.size(); ++p)
                if (picked_.at(p).id == document.id)
                    number = p + 1;
            layout->addWidget(new PublishMediaTile(document, number, [self, document] { if (self) self->togglePicked(document); }, grid),
                              i / kPublishTileColumns, i % kPublishTileColumns);
        }
        library_Area_->addWidget(grid);
        break;
    }
    case LibraryLoad::failed: {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(publishLabel(QStringLiteral("I couldn't load your pictures and videos."), AppTheme::bodySmall(),
                                       AppTheme::errorTextClr, row), 1);
        layout->addWidget(publishQuietAction(QStringLiteral("Try again"), [self] { if (self) self->openLibrary(); },
                                             QStringLiteral("PublishLibraryRetry")));
        library_Area_->addWidget(row);
        break;
    }
    }
}

// ---- the header button

PublishLibraryLoader& PublishHeaderAction::libraryLoader()
{
    static PublishLibraryLoader loader = &loadPublishLibrary;
    return loader;
}

PublishAccountsLoader& PublishHeaderAction::accountsLoader()
{
    static PublishAccountsLoader loader = &loadPublishAccounts;
    return loader;
}

PublishHeaderAction::PublishHeaderAction(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , button_(new PanelIconButton({}, this))
    , busy_(new PanelBusyIndicator(this))
{
    setObjectName(QStringLiteral("ArtifactPublishAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(busy_);
    PanelIconButtonParams params;
    params.glyph = kPublishGlyph;
    params.iconSize = inputs_.iconSize;
    if (inputs_.backendArtifactId) {
        params.tooltip = QStringLiteral("Publish");
        params.onTap = [this] { runHeaderActionBusy(QLatin1String(kBusyKey), inputs_.artifactId, [this] { return open(); }); };
    } else {
        params.tooltip = QStringLiteral("Save this to your documents first");
    }
    button_->setParams(params);
    connect(&HeaderActionBusy::instance(), &HeaderActionBusy::changed, this, &PublishHeaderAction::refresh);
    refresh();
}

bool PublishHeaderAction::isBusyShown() const { return HeaderActionBusy::instance().isBusy(QLatin1String(kBusyKey), inputs_.artifactId); }

void PublishHeaderAction::refresh()
{
    const bool busy = isBusyShown();
    button_->setVisible(!busy);
    busy_->setVisible(busy);
}

QCoro::Task<> PublishHeaderAction::open()
{
    const QPointer<QWidget> report(panelReportContext(this));
    const Inputs inputs = inputs_;
    auto* body = new PublishSheetBody(inputs.format, libraryLoader(), accountsLoader());
    ElegantSheetOptions options;
    options.scrollable = true;
    const std::optional<QVariant> result = co_await showElegantSheet(body, this, QStringLiteral("Publish"), options);
    if (!result || !result->canConvert<PublishSubmission>() || !report)
        co_return;
    const PublishSubmission submission = result->value<PublishSubmission>();
    if (submission.platforms.isEmpty() || !inputs.backendArtifactId)
        co_return;
    PanelInstruction request;
    request.artifactId = *inputs.backendArtifactId;
    request.fingerprint = inputs.fingerprint;
    request.instruction = composePublishInstruction(submission.platforms, int(submission.mediaIds.size()), submission.note);
    request.openedFromConversationId = inputs.openedFromConversationId;
    request.sentNote = QString::fromLatin1(kSentNote);
    request.attachedArtifactIds = submission.mediaIds;
    co_await ArtifactActionHooks::instance().sendInstruction(std::move(request), report.data());
}
