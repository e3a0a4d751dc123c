#include "widgets/proposals/batch_proposal_table.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int kBatchPlatformIcon = 14;
constexpr int kBatchPlatformGap = 6;
constexpr int kBatchChevron = 16;
constexpr qreal kBatchDroppedOpacity = 0.45;
constexpr qreal kBatchShadeOpacity = 0.04;
constexpr char16_t kBatchChevronUp = 0xE070;

QColor batchShade(const QWidget* context, qreal opacity)
{
    QColor shade = AppTheme::txtPrimary(context);
    shade.setAlphaF(opacity);
    return shade;
}

TextStyle batchMonospace()
{
    TextStyle style = AppTheme::bodySmall();
    style.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return style;
}

// A provider icon, tinted in the secondary text colour.
class BatchPlatformIcon : public QWidget {
public:
    explicit BatchPlatformIcon(QString asset) : asset_(std::move(asset)) { setFixedSize(kBatchPlatformIcon, kBatchPlatformIcon); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTintedAsset(painter, QRectF(rect()), asset_, AppTheme::txtSecondary(this));
    }

private:
    QString asset_;
};

// The marks of the row's platforms; null when none of the words has an icon.
QWidget* batchPlatformMarks(const QStringList& platforms)
{
    QStringList assets;
    for (const QString& platform : platforms)
        if (const auto asset = providerIconAsset(platform))
            assets.append(*asset);
    if (assets.isEmpty())
        return nullptr;
    auto* marks = new QWidget;
    marks->setObjectName(QStringLiteral("batchRowPlatforms"));
    auto* line = new QHBoxLayout(marks);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kBatchPlatformGap);
    for (const QString& asset : assets)
        line->addWidget(new BatchPlatformIcon(asset));
    line->addStretch(1);
    return marks;
}

// The chevron that opens and closes a row's details.
class BatchChevron : public PressableWidget {
public:
    BatchChevron(std::function<void()> onPressed) : onPressed_(std::move(onPressed))
    {
        setObjectName(QStringLiteral("batchRowChevron"));
        setFixedSize(kBatchChevron + 2 * OrloSpacing::kXs, kBatchChevron + 2 * OrloSpacing::kXs);
        setExpanded(false);
    }
    void setExpanded(bool expanded)
    {
        expanded_ = expanded;
        setAccessibleName(expanded ? QStringLiteral("Hide details") : QStringLiteral("Show details"));
        update();
    }

protected:
    void trigger() override
    {
        if (onPressed_)
            onPressed_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            paintPressWash(painter, OrloRadius::kSm);
            const QRectF box((width() - kBatchChevron) / 2.0, (height() - kBatchChevron) / 2.0, kBatchChevron, kBatchChevron);
            AppIcons::paintGlyph(painter, box, QChar(expanded_ ? kBatchChevronUp : AppIcons::kChevronDown), kBatchChevron,
                                 AppTheme::txtSecondary(this));
        }
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> onPressed_;
    bool expanded_ = false;
};

// The detail lines in a monospaced face on a faint ground (stronger on shaded rows).
class BatchDetailSection : public QWidget {
public:
    BatchDetailSection(const QStringList& lines, bool shaded) : shaded_(shaded)
    {
        setObjectName(QStringLiteral("batchRowDetails"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        column->setSpacing(OrloSpacing::kXs);
        for (const QString& text : lines) {
            auto* line = new ThemedLabel(text, [](const QWidget*) { return batchMonospace(); },
                                         [](const QWidget* context) { return AppTheme::txtSecondary(context); });
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(true);
            column->addWidget(line);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), batchShade(this, shaded_ ? 0.06 : 0.03));
    }

private:
    bool shaded_;
};

} // namespace

// ---- BatchKeepChip -----------------------------------------------------------------------------------

BatchKeepChip::BatchKeepChip(bool kept, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent)
    , kept_(kept)
    , onToggle_(std::move(onToggle))
{
    setObjectName(QStringLiteral("batchRowKeep"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setKept(kept);
}

QString BatchKeepChip::text() const
{
    return kept_ ? QStringLiteral("Keep") : QStringLiteral("Drop");
}

void BatchKeepChip::setKept(bool kept)
{
    kept_ = kept;
    if (auto* old = findChild<ElegantToneChip*>()) {
        layout()->removeWidget(old);
        delete old;
    }
    auto* chip = new ElegantToneChip(text(), kept_ ? ElegantTone::success : ElegantTone::neutral);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(chip);
    setAccessibleName(kept_ ? QStringLiteral("Keep (press to drop)") : QStringLiteral("Drop (press to keep)"));
    updateGeometry();
    update();
}

QSize BatchKeepChip::sizeHint() const
{
    const auto* chip = findChild<ElegantToneChip*>();
    return chip ? chip->sizeHint() : QSize(40, 20);
}

void BatchKeepChip::trigger()
{
    if (onToggle_)
        onToggle_();
}

void BatchKeepChip::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, 4);
    }
    PressableWidget::paintEvent(event);
}

// ---- BatchTableRow -----------------------------------------------------------------------------------

BatchTableRow::BatchTableRow(BatchProposalRow row, bool shaded, QWidget* parent)
    : QWidget(parent)
    , row_(std::move(row))
    , shaded_(shaded)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* main = new QWidget;
    auto* line = new QHBoxLayout(main);
    line->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    line->setSpacing(OrloSpacing::kSm);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(OrloSpacing::kSm);
    auto* title = new ThemedLabel(row_.title, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    title->setObjectName(QStringLiteral("batchRowTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setMinimumWidth(1);
    title->setToolTip(row_.title);
    titleLine->addWidget(title, 0);
    if (row_.tag) {
        auto* tag = new ElegantToneChip(*row_.tag, ElegantTone::neutral);
        tag->setObjectName(QStringLiteral("batchRowTag"));
        titleLine->addWidget(tag);
    }
    titleLine->addStretch(1);
    left->addLayout(titleLine);
    if (row_.subtitle) {
        auto* subtitle = new ThemedLabel(*row_.subtitle, [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* context) { return AppTheme::txtTertiary(context); });
        subtitle->setObjectName(QStringLiteral("batchRowSubtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        subtitle->setMinimumWidth(1);
        // At most two lines.
        subtitle->setMaximumHeight(qCeil(2 * AppTheme::bodySmall().lineHeight()) + 2);
        left->addWidget(subtitle);
    }
    if (QWidget* marks = batchPlatformMarks(row_.platformMarks))
        left->addWidget(marks);
    line->addLayout(left, 1);

    if (!row_.detailLines.isEmpty()) {
        auto* chevron = new BatchChevron([this] { toggleExpanded(); });
        chevron_ = chevron;
        line->addWidget(chevron_, 0, Qt::AlignVCenter);
    }
    keep_ = new BatchKeepChip(true, [this] {
        if (onToggleKeep_)
            onToggleKeep_();
    });
    line->addWidget(keep_, 0, Qt::AlignVCenter);
    column->addWidget(main);

    if (!row_.detailLines.isEmpty()) {
        details_ = new BatchDetailSection(row_.detailLines, shaded_);
        details_->hide();
        column->addWidget(details_);
    }
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    setKept(true);
}

void BatchTableRow::setKept(bool kept)
{
    kept_ = kept;
    keep_->setKept(kept);
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(shownOpacity());
    // Full opacity needs no effect pass.
    graphicsEffect()->setEnabled(!kept);
}

qreal BatchTableRow::shownOpacity() const
{
    return kept_ ? 1.0 : kBatchDroppedOpacity;
}

void BatchTableRow::toggleExpanded()
{
    if (!details_)
        return;
    expanded_ = !expanded_;
    static_cast<BatchChevron*>(chevron_)->setExpanded(expanded_);
    details_->setVisible(expanded_);
}

void BatchTableRow::paintEvent(QPaintEvent*)
{
    if (!shaded_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), batchShade(this, kBatchShadeOpacity));
}

// ---- BatchProposalTable ------------------------------------------------------------------------------

BatchProposalTable::BatchProposalTable(QString heading, QList<BatchProposalRow> rows, QWidget* parent)
    : QWidget(parent)
    , rows_(std::move(rows))
    , keepFlags_(rows_.size(), true)
{
    setObjectName(QStringLiteral("batchProposalTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    auto* title = new ThemedLabel(heading, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    title->setObjectName(QStringLiteral("batchTableHeading"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);

    auto* block = new QWidget;
    auto* list = new QVBoxLayout(block);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (int i = 0; i < rows_.size(); ++i) {
        auto* row = new BatchTableRow(rows_.at(i), i % 2 == 1);
        row->setObjectName(QStringLiteral("batchRow_%1").arg(i));
        row->setOnToggleKeep([this, i] { toggleKeep(i); });
        rowWidgets_.append(row);
        list->addWidget(row);
    }
    column->addWidget(block);
}

QWidget* BatchProposalTable::forRows(const QString& heading, const QList<BatchProposalRow>& rows, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<BatchProposalTable>())
            return live;
    auto* table = new BatchProposalTable(heading, rows);
    if (key)
        key->attach(table);
    return table;
}

bool BatchProposalTable::allDropped() const
{
    return std::none_of(keepFlags_.begin(), keepFlags_.end(), [](bool kept) { return kept; });
}

QList<int> BatchProposalTable::droppedIndices() const
{
    QList<int> dropped;
    for (int i = 0; i < keepFlags_.size(); ++i)
        if (!keepFlags_.at(i))
            dropped.append(i);
    return dropped;
}

void BatchProposalTable::toggleKeep(int index)
{
    if (index < 0 || index >= keepFlags_.size())
        return;
    keepFlags_[index] = !keepFlags_.at(index);
    rowWidgets_.at(index)->setKept(keepFlags_.at(index));
}
