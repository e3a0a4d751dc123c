#include "widgets/chat/source_cadence_row.h"

#include "services/http/http_failure.h"
#include "services/interrupts/input_stream_cadence.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/orlo_tokens.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kCadenceWatchGlyph = 0xE0BA;    // eye
constexpr char16_t kCadenceCalendarGlyph = 0xE063; // calendar
constexpr char16_t kCadenceClockGlyph = 0xE087;    // clock
constexpr char16_t kCadenceNoteGlyph = 0xE0F9;     // info
constexpr int kCadenceGlyphSize = 16;
constexpr int kCadenceChevronSize = 12;
constexpr int kCadenceSpinnerSize = 14;

// A glyph of the icon font in a colour token.
class CadenceGlyph : public QWidget {
public:
    CadenceGlyph(char16_t glyph, int size, std::function<QColor(const QWidget*)> color, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , size_(size)
        , color_(std::move(color))
    {
        setFixedSize(size + 2, size + 2);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), size_, color_(this));
    }

private:
    char16_t glyph_;
    int size_;
    std::function<QColor(const QWidget*)> color_;
};

TextStyle cadenceWordsStyle()
{
    return AppTheme::bodySmall().withWeight(600);
}

} // namespace

SourceCadenceButton::SourceCadenceButton(QWidget* parent)
    : PressableWidget(parent)
    , spinner_(new CircularLoader({ .size = kCadenceSpinnerSize, .strokeWidth = 1.5, .color = AppTheme::accent() }, this))
{
    spinner_->hide();
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("How often I check"));
}

void SourceCadenceButton::setWords(const QString& words)
{
    words_ = words;
    setAccessibleDescription(words);
    updateGeometry();
    update();
}

void SourceCadenceButton::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    spinner_->setVisible(busy);
    if (busy)
        clearPointerState();
    updateGeometry();
    update();
}

QSize SourceCadenceButton::sizeHint() const
{
    const QFontMetrics metrics(cadenceWordsStyle().font());
    const int height = std::max(metrics.height(), kCadenceGlyphSize) + 2 * OrloSpacing::kXs;
    if (busy_)
        return { kCadenceSpinnerSize + 2 * OrloSpacing::kXs, height };
    return { metrics.horizontalAdvance(words_) + OrloSpacing::kXs + kCadenceChevronSize + 2 * OrloSpacing::kXs, height };
}

void SourceCadenceButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, OrloRadius::kXs);
    if (busy_) {
        spinner_->move(OrloSpacing::kXs, (height() - kCadenceSpinnerSize) / 2);
    } else {
        const QColor ink = AppTheme::accent();
        painter.setFont(cadenceWordsStyle().font());
        painter.setPen(ink);
        const QRect text = rect().adjusted(OrloSpacing::kXs, 0, -(OrloSpacing::kXs + kCadenceChevronSize + OrloSpacing::kXs), 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, words_);
        const QRectF chevron(width() - OrloSpacing::kXs - kCadenceChevronSize, (height() - kCadenceChevronSize) / 2.0,
                             kCadenceChevronSize, kCadenceChevronSize);
        AppIcons::paintGlyph(painter, chevron, QChar(AppIcons::kChevronDown), kCadenceChevronSize, ink);
    }
    PressableWidget::paintEvent(event);
}

void SourceCadenceButton::trigger()
{
    if (onPressed)
        onPressed();
}

SourceCadenceRow::SourceCadenceRow(CommittedStreamRef stream, QWidget* parent)
    : QWidget(parent)
    , stream_(std::move(stream))
    , cadenceMinutes_(stream_.cadenceMinutes.value_or(kDefaultMinutes))
    , cadenceButton_(new SourceCadenceButton)
    , noteLine_(new QWidget)
    , note_(new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::caption(); },
                            [](const QWidget* c) { return AppTheme::txtSecondary(c); }))
{
    setObjectName(QStringLiteral("sourceCadenceRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXxs);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(OrloSpacing::kSm);
    line->addWidget(new CadenceGlyph(stream_.isCalendar() ? kCadenceCalendarGlyph : kCadenceWatchGlyph, kCadenceGlyphSize,
                                     [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    auto* label = new ThemedLabel(stream_.label, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setObjectName(QStringLiteral("sourceCadenceLabel"));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(label, 1);
    line->addWidget(cadenceButton_);
    column->addLayout(line);

    auto* noteLayout = new QHBoxLayout(noteLine_);
    noteLayout->setContentsMargins(kCadenceGlyphSize + 2 + OrloSpacing::kSm, 0, 0, 0);
    noteLayout->setSpacing(OrloSpacing::kXs);
    noteLayout->addWidget(new CadenceGlyph(kCadenceNoteGlyph, 12, [](const QWidget* c) { return AppTheme::txtTertiary(c); }),
                          0, Qt::AlignTop);
    note_->setObjectName(QStringLiteral("sourceCadenceNote"));
    note_->setWordWrap(true);
    noteLayout->addWidget(note_, 1);
    column->addWidget(noteLine_);

    QPointer<SourceCadenceRow> self(this);
    cadenceButton_->onPressed = [self] {
        if (self)
            self->openPresets();
    };
    refresh();
}

const QList<CadencePreset>& SourceCadenceRow::presets()
{
    static const QList<CadencePreset> list {
        { QStringLiteral("Every 15 minutes"), 15 },
        { QStringLiteral("Hourly"), 60 },
        { QStringLiteral("A few times a day"), 360 },
        { QStringLiteral("Once a day"), 1440 },
    };
    return list;
}

QString SourceCadenceRow::displayLabelForMinutes(int minutes)
{
    if (minutes < 1)
        return QStringLiteral("Not checking right now");
    for (const CadencePreset& preset : presets()) {
        if (preset.minutes == minutes)
            return preset.label;
    }
    if (minutes >= 60 && minutes % 60 == 0) {
        const int hours = minutes / 60;
        return QStringLiteral("Every %1 hour%2").arg(hours).arg(hours == 1 ? QString() : QStringLiteral("s"));
    }
    if (minutes >= 60)
        return QStringLiteral("Every %1 minutes").arg(minutes);
    return QStringLiteral("Every %1 minute%2").arg(minutes).arg(minutes == 1 ? QString() : QStringLiteral("s"));
}

QString SourceCadenceRow::noteText() const
{
    return adjustment_ && !adjustment_->message.isEmpty() ? adjustment_->message : QString();
}

void SourceCadenceRow::refresh()
{
    cadenceButton_->setWords(displayLabelForMinutes(cadenceMinutes_));
    cadenceButton_->setBusy(busy_);
    const QString note = noteText();
    note_->setText(note);
    noteLine_->setVisible(!note.isEmpty());
}

void SourceCadenceRow::openPresets()
{
    if (busy_)
        return;
    QList<ElegantPopupItem<int>> items;
    for (const CadencePreset& preset : presets())
        items.append({ .value = preset.minutes, .label = preset.label, .icon = QChar(kCadenceClockGlyph),
                       .selected = preset.minutes == cadenceMinutes_ });
    auto* header = new ThemedLabel(QStringLiteral("How often I check"), [](const QWidget*) { return AppTheme::labelMedium(); },
                                   [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    header->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kXs);
    QPointer<SourceCadenceRow> self(this);
    showElegantPopup<int>(cadenceButton_, this, items,
                          [self](const int& minutes) {
                              if (self)
                                  ErrorHooks::guardDetached(self->pickCadence(minutes));
                          },
                          { .align = PopupAlign::end, .header = header });
}

QCoro::Task<> SourceCadenceRow::pickCadence(int minutes)
{
    if (busy_)
        co_return;
    if (minutes == cadenceMinutes_) {
        if (adjustment_) {
            adjustment_.reset();
            refresh();
        }
        co_return;
    }
    const int previous = cadenceMinutes_;
    const QString streamId = stream_.id;
    cadenceMinutes_ = minutes;
    busy_ = true;
    adjustment_.reset();
    refresh();

    QPointer<SourceCadenceRow> self(this);
    std::optional<QString> failure;
    std::optional<ConnectionStreamSettings> settings;
    try {
        settings = co_await updateInputStreamCadence(streamId, minutes);
    } catch (const HttpFailure& error) {
        failure = friendlyErrorMessage(error);
    } catch (const std::exception& error) {
        qCWarning(lcHitl).noquote() << QStringLiteral("[SourceCadenceRow] cadence change of ") + streamId
                + QStringLiteral(" failed: ") + QString::fromUtf8(error.what());
        failure = QStringLiteral("Could not update — please try again.");
    }
    if (!self)
        co_return;
    if (failure) {
        cadenceMinutes_ = previous;
        showError(this, *failure);
    } else if (settings) {
        cadenceMinutes_ = settings->cadenceMinutes;
        adjustment_ = settings->cadenceAdjustment;
    }
    busy_ = false;
    refresh();
}
