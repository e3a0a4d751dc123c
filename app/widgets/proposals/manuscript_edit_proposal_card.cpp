#include "widgets/proposals/manuscript_edit_proposal_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/chat/chat_markdown.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Between the badge and the summary, and the padding above and below a row.
constexpr int kManuscriptRowGap = OrloSpacing::kSm;
constexpr int kManuscriptRowPadding = OrloSpacing::kSm;

// The shaded box of a change's preview, lined up with the summary.
class ManuscriptPreviewBox : public QWidget {
public:
    explicit ManuscriptPreviewBox(const QString& markdown, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("manuscriptChangePreview"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        layout->addWidget(chatMarkdownView(markdown, MarkdownWidgetVariant::compact));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
        painter.fillPath(path, AppTheme::bgSecondary(this));
    }
};

} // namespace

ManuscriptChangeRow::ManuscriptChangeRow(ManuscriptChangeV1 change, QWidget* parent)
    : PressableWidget(parent)
    , change_(std::move(change))
    , summary_(new ThemedLabel(change_.summary, [](const QWidget*) { return AppTheme::bodyMedium(); },
                               [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this))
{
    setObjectName(QStringLiteral("manuscriptChangeRow"));
    setAccessibleName(change_.summary);
    summary_->setWordWrap(true);
    summary_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    const int right = hasPreview() ? kChevronSize + kManuscriptRowGap : 0;
    layout->setContentsMargins(kBadgeSize + kManuscriptRowGap, kManuscriptRowPadding, right, kManuscriptRowPadding);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(summary_);
    if (hasPreview()) {
        preview_ = new ManuscriptPreviewBox(*change_.body, this);
        preview_->hide();
        layout->addWidget(preview_);
    }
}

QChar ManuscriptChangeRow::glyphOf(ManuscriptChangeOperation operation)
{
    switch (operation) {
    case ManuscriptChangeOperation::add:
        return QChar(0xE13D); // plus
    case ManuscriptChangeOperation::replace:
        return QChar(0xE0CC); // file-text
    case ManuscriptChangeOperation::retitle:
        return QChar(0xE1F9); // pencil
    case ManuscriptChangeOperation::remove:
        return QChar(0xE18E); // bin
    case ManuscriptChangeOperation::reorder:
        return QChar(0xE046); // arrow-down-up
    }
    return QChar(AppIcons::kFallbackGlyph);
}

QRectF ManuscriptChangeRow::badgeRect() const
{
    return QRectF(0, kManuscriptRowPadding, kBadgeSize, kBadgeSize);
}

QRectF ManuscriptChangeRow::chevronRect() const
{
    return QRectF(width() - kChevronSize, kManuscriptRowPadding + (kBadgeSize - kChevronSize) / 2.0, kChevronSize, kChevronSize);
}

QRectF ManuscriptChangeRow::focusRingRect() const
{
    return QRectF(rect());
}

void ManuscriptChangeRow::trigger()
{
    if (!preview_)
        return;
    open_ = !open_;
    preview_->setVisible(open_);
    update();
}

void ManuscriptChangeRow::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hasPreview())
            paintPressWash(painter, OrloRadius::kXs);
        const QRectF badge = badgeRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawEllipse(badge);
        AppIcons::paintGlyph(painter, badge, glyphOf(change_.operation), kBadgeGlyph, AppTheme::txtSecondary(this));
        if (hasPreview())
            AppIcons::paintGlyph(painter, chevronRect(), QChar(open_ ? 0xE070 : AppIcons::kChevronDown), kChevronSize,
                                 AppTheme::txtTertiary(this));
    }
    PressableWidget::paintEvent(event);
}

ManuscriptEditProposalCard::ManuscriptEditProposalCard(ManuscriptEditProposalPayloadV1 payload, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
{
    setObjectName(QStringLiteral("manuscriptEditProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    InteractiveProposalCardParams params;
    params.heading = headingFor(payload_.documentTitle);
    const QString quote = payload_.summary.value_or(QString()).trimmed();
    if (!quote.isEmpty())
        params.heardText = quote;
    const QList<ManuscriptChangeV1> changes = payload_.changes;
    params.fields.append({ QStringLiteral("changes"), changesLabel(changes.size()), std::nullopt, [changes](QWidget*) -> QWidget* {
                              auto* list = new QWidget;
                              list->setObjectName(QStringLiteral("manuscriptChangeList"));
                              auto* rows = new QVBoxLayout(list);
                              rows->setContentsMargins(0, 0, 0, 0);
                              rows->setSpacing(0);
                              for (qsizetype i = 0; i < changes.size(); ++i) {
                                  if (i > 0)
                                      rows->addWidget(new ElegantDivider(std::nullopt, 0.04, list));
                                  rows->addWidget(new ManuscriptChangeRow(changes.at(i), list));
                              }
                              return list;
                          } });
    layout->addWidget(new InteractiveProposalCard(std::move(params), this));
}

QList<ManuscriptChangeRow*> ManuscriptEditProposalCard::rows() const
{
    return findChildren<ManuscriptChangeRow*>();
}

QString ManuscriptEditProposalCard::headingFor(const QString& documentTitle)
{
    return QStringLiteral("Update chapters in \"%1\"?").arg(documentTitle);
}

QString ManuscriptEditProposalCard::changesLabel(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(count);
}
