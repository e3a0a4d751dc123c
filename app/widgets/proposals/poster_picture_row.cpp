#include "widgets/proposals/poster_picture_row.h"

#include "services/documents/document_service.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"
#include "widgets/documents/picture_library.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qreal kPosterPictureDimmed = 0.45;

bool posterPictureEndsSentence(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'));
}

TextActionButton* posterPictureAction(const QString& label, const char* name, std::function<void()> onPressed)
{
    auto* button = new TextActionButton({ .onPressed = std::move(onPressed),
                                          .padding = QMargins(OrloSpacing::kSm, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs) });
    button->setObjectName(QLatin1String(name));
    const bool enabled = button->isEnabledButton();
    button->setChild(new ThemedLabel(label, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                     [enabled](const QWidget* context) { return enabled ? AppTheme::actionTextClr(context) : AppTheme::txtTertiary(context); }));
    button->setAccessibleName(label);
    if (!enabled) {
        auto* dim = new QGraphicsOpacityEffect(button);
        dim->setOpacity(kPosterPictureDimmed);
        button->setGraphicsEffect(dim);
    }
    return button;
}

} // namespace

PosterPictureRow::PosterPictureRow(PosterPictureRowParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("posterPictureRow"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    if (!params_.readOnly)
        ErrorHooks::guardDetached(countPictures());
}

void PosterPictureRow::setParams(PosterPictureRowParams params)
{
    params_ = std::move(params);
    rebuild();
}

bool PosterPictureRow::inChoice(const QString& id) const
{
    for (const PosterPictureOptionV1& option : params_.choice.options)
        if (option.id == id)
            return true;
    return false;
}

QList<PictureStripOption> PosterPictureRow::stripOptions() const
{
    QList<PictureStripOption> out;
    for (const PosterPictureOptionV1& option : params_.choice.options)
        out.append(PictureStripOption { .id = option.id, .thumbnailUrl = option.thumbnailUrl, .line = option.line });
    for (const auto& [id, option] : remembered_)
        if (!inChoice(id))
            out.append(option);
    if (params_.pickedId) {
        const bool shown = std::any_of(out.begin(), out.end(), [this](const PictureStripOption& option) { return option.id == *params_.pickedId; });
        if (!shown)
            out.append(PictureStripOption { .id = *params_.pickedId });
    }
    return out;
}

std::optional<int> PosterPictureRow::moreCount() const
{
    if (!pictureCount_)
        return std::nullopt;
    return std::max(0, *pictureCount_ - int(stripOptions().size()));
}

QString PosterPictureRow::readingLine() const
{
    const QString why = params_.whyLine.value_or(QString()).trimmed();
    if (!why.isEmpty())
        return why;
    if (!params_.pickedId)
        return QStringLiteral("Made new for this poster.");
    for (const PictureStripOption& option : stripOptions()) {
        if (option.id != *params_.pickedId)
            continue;
        QString line = option.line.value_or(QString()).trimmed();
        if (line.isEmpty())
            break;
        if (!posterPictureEndsSentence(line))
            line += QLatin1Char('.');
        return line + QStringLiteral(" From your pictures.");
    }
    return QStringLiteral("From your pictures.");
}

void PosterPictureRow::rebuild()
{
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    PictureStripParams strip;
    strip.options = stripOptions();
    strip.selectedId = params_.pickedId;
    const QPointer<PosterPictureRow> self(this);
    if (!params_.readOnly && params_.onChanged) {
        const auto changed = params_.onChanged;
        strip.onPick = [changed](const QString& id) { changed(id); };
        strip.onSeeAll = [self] {
            if (self)
                ErrorHooks::guardDetached(self->browse());
        };
    }
    strip.moreCount = moreCount();
    strip.loading = uploading_;
    strip_ = new PictureStrip(std::move(strip));
    column->addWidget(strip_);

    auto* reading = new ThemedLabel(readingLine(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    reading->setObjectName(QStringLiteral("pictureReadingLine"));
    reading->setWordWrap(true);
    reading->setTextFormat(Qt::PlainText);
    column->addWidget(reading);

    if (!params_.readOnly) {
        auto* actions = new QWidget;
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        std::function<void()> upload;
        if (!uploading_)
            upload = [self] {
                if (self)
                    ErrorHooks::guardDetached(self->upload());
            };
        row->addWidget(posterPictureAction(QStringLiteral("Upload a picture"), "pictureUpload", upload));
        std::function<void()> makeNew;
        if (params_.pickedId && params_.onChanged) {
            const auto changed = params_.onChanged;
            makeNew = [changed] { changed(std::nullopt); };
        }
        row->addWidget(posterPictureAction(QStringLiteral("Make a new one"), "pictureMakeNew", makeNew));
        row->addStretch(1);
        column->addWidget(actions);
    }
    layout_->addWidget(body_);
    if (isVisible())
        body_->show();
    emit refreshed();
}

void PosterPictureRow::remember(const QString& id, const std::optional<QString>& thumbnailUrl, const std::optional<QString>& line)
{
    if (inChoice(id))
        return;
    const PictureStripOption option { .id = id, .thumbnailUrl = thumbnailUrl, .line = line };
    for (auto& entry : remembered_) {
        if (entry.first == id) {
            entry.second = option;
            return;
        }
    }
    remembered_.append({ id, option });
}

QCoro::Task<> PosterPictureRow::countPictures()
{
    const QPointer<PosterPictureRow> self(this);
    try {
        DocumentService service;
        ApiResult<FoundFiles> read = co_await service.findFiles(1, QString::fromLatin1(kUploadOrigin));
        const FoundFiles found = std::move(read).valueOrRaise();
        if (!self)
            co_return;
        self->pictureCount_ = found.total;
        self->rebuild();
    } catch (const std::exception& error) {
        qCDebug(lcDocuments).noquote() << QString::fromUtf8("[PosterPictureRow] Counting pictures failed: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<> PosterPictureRow::upload()
{
    if (picking_ || uploading_)
        co_return;
    const QPointer<PosterPictureRow> self(this);
    picking_ = true;
    const std::optional<QString> path = co_await picture_library::pickPictureFromDevice(this);
    if (!self)
        co_return;
    picking_ = false;
    if (!path)
        co_return;
    uploading_ = true;
    rebuild();
    std::optional<UploadedPicture> uploaded;
    try {
        uploaded = co_await picture_library::uploadPicture(this, *path);
    } catch (const std::exception& error) {
        // The upload service words its own failures; one it did not catch ends here, not in the
        // application's handler of uncaught errors.
        qCWarning(lcUploads).noquote() << QString::fromUtf8("[PosterPictureRow] Upload failed: ") + QString::fromUtf8(error.what());
        if (self) {
            self->uploading_ = false;
            self->picking_ = false;
            self->rebuild();
            if (self->isVisible())
                showError(self, QString::fromUtf8("Couldn't upload the picture"), friendlyErrorMessage(error));
        }
        co_return;
    }
    if (!self)
        co_return;
    uploading_ = false;
    if (!uploaded) {
        rebuild();
        co_return;
    }
    const QList<PictureStripOption> shown = stripOptions();
    const bool alreadyShown = std::any_of(shown.begin(), shown.end(), [&](const PictureStripOption& option) { return option.id == uploaded->id; });
    const bool isNew = !uploaded->duplicate && !alreadyShown;
    remember(uploaded->id, std::nullopt, std::nullopt);
    if (isNew && pictureCount_)
        pictureCount_ = *pictureCount_ + 1;
    rebuild();
    if (params_.onChanged)
        params_.onChanged(uploaded->id);
}

QCoro::Task<> PosterPictureRow::browse()
{
    const QPointer<PosterPictureRow> self(this);
    ImageLibraryPickerOptions options;
    options.title = QString::fromUtf8("Your pictures");
    for (const PictureStripOption& option : stripOptions())
        options.best.append(LibraryPictureRef { option.id, option.thumbnailUrl, option.line, false });
    options.selectedId = params_.pickedId;
    options.origin = QString::fromLatin1(kUploadOrigin);
    options.allowUpload = true;
    const std::optional<ImageLibraryPick> pick = co_await picture_library::showImageLibraryPicker(this, options);
    if (!self || !pick)
        co_return;
    if (!pick->id) {
        co_await self->upload();
        co_return;
    }
    self->remember(*pick->id, pick->thumbnailUrl, pick->line);
    self->rebuild();
    if (self->params_.onChanged)
        self->params_.onChanged(*pick->id);
}
