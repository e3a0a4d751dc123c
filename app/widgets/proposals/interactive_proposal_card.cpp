#include "widgets/proposals/interactive_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The 40 × 2 accent bar under a hero title.
class ProposalHeroAccentBar : public QWidget {
public:
    explicit ProposalHeroAccentBar(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(InteractiveProposalCard::kAccentBarWidth, InteractiveProposalCard::kAccentBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::accentGradient(QRectF(rect())));
    }
};

// The small round dot in front of a field's error message.
class ProposalErrorDot : public QWidget {
public:
    explicit ProposalErrorDot(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(InteractiveProposalCard::kErrorDot, InteractiveProposalCard::kErrorDot);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::errorTextClr(this));
        painter.drawEllipse(QRectF(rect()));
    }
};

ThemedLabel* proposalCardLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* proposalFieldBlock(const ProposalFieldSchema& field, const QHash<QString, QString>& errors, QWidget* frame)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("proposalField_") + field.key);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    layout->addWidget(proposalCardLabel(
        field.label.toUpper(),
        [](const QWidget*) { return AppTheme::labelSmall().withSize(10.5).withWeight(500).withLetterSpacing(0.9); },
        [](const QWidget* context) { return AppTheme::txtTertiary(context); }, "proposalFieldLabel"));
    if (field.hint && !field.hint->isEmpty())
        layout->addWidget(proposalCardLabel(
            *field.hint, [](const QWidget*) { return AppTheme::bodySmall().withWeight(300); },
            [](const QWidget* context) {
                QColor color = AppTheme::txtTertiary(context);
                color.setAlphaF(color.alphaF() * 0.7);
                return color;
            },
            "proposalFieldHint"));
    if (field.builder) {
        if (QWidget* control = field.builder(frame))
            layout->addWidget(control);
    }
    const QString error = errors.value(field.key);
    if (!error.isEmpty()) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("proposalFieldError"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        row->addWidget(new ProposalErrorDot, 0, Qt::AlignVCenter);
        auto* message = proposalCardLabel(error, [](const QWidget*) { return AppTheme::bodySmall(); },
                                          [](const QWidget* context) { return AppTheme::errorTextClr(context); }, "proposalFieldErrorText");
        row->addWidget(message, 1);
        line->setAccessibleName(error);
        layout->addWidget(line);
    }
    return block;
}

ElegantCardParams proposalCardFrameParams()
{
    ElegantCardParams params;
    params.elevation = ElegantElevation::standard;
    params.radius = InteractiveProposalCard::kCornerRadius;
    params.bordered = false;
    params.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    return params;
}

} // namespace

InteractiveProposalCard::InteractiveProposalCard(InteractiveProposalCardParams params, QWidget* parent)
    : ElegantCard(proposalCardFrameParams(), parent)
{
    setObjectName(QStringLiteral("interactiveProposalCard"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kMd);

    auto* headingRow = new QWidget;
    auto* headingLayout = new QHBoxLayout(headingRow);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(OrloSpacing::kSm);
    auto* heading = proposalCardLabel(params.heading, [](const QWidget*) { return AppTheme::bodyLarge().withSize(16).withWeight(600); },
                                      [](const QWidget* context) { return AppTheme::txtPrimary(context); }, "proposalHeading");
    heading->setMinimumHeight(heading->fontMetrics().height());
    headingLayout->addWidget(heading, 1);
    if (params.headingTrailing)
        headingLayout->addWidget(params.headingTrailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(headingRow);

    if (params.heroTitle && !params.heroTitle->isEmpty()) {
        auto* hero = new QWidget;
        auto* heroLayout = new QVBoxLayout(hero);
        heroLayout->setContentsMargins(0, 0, 0, 0);
        heroLayout->setSpacing(OrloSpacing::kSm);
        heroLayout->addWidget(proposalCardLabel(
            *params.heroTitle, [](const QWidget* context) { return AppTheme::headingSmallOf(context).withWeight(AppTheme::darkWeight(context, 600)); },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); }, "proposalHeroTitle"));
        heroLayout->addWidget(new ProposalHeroAccentBar);
        layout->addWidget(hero);
    }

    if (params.heardText && !params.heardText->isEmpty()) {
        auto* quote = new QWidget;
        quote->setObjectName(QStringLiteral("proposalHeard"));
        auto* quoteLayout = new QVBoxLayout(quote);
        quoteLayout->setContentsMargins(0, 0, 0, 0);
        quoteLayout->setSpacing(OrloSpacing::kXs);
        quoteLayout->addWidget(new ElegantSectionLabel(QStringLiteral("We heard you say")));
        quoteLayout->addWidget(proposalCardLabel(*params.heardText, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                                 [](const QWidget* context) { return AppTheme::txtSecondary(context); }, "proposalHeardText"));
        layout->addWidget(quote);
    }

    if (params.header)
        layout->addWidget(params.header);

    for (const ProposalFieldSchema& field : params.fields) {
        keys_.append(field.key);
        layout->addWidget(proposalFieldBlock(field, params.errors, this));
    }

    if (params.footer)
        layout->addWidget(params.footer);
    setChild(column);
}

QWidget* InteractiveProposalCard::fieldBlock(const QString& key) const
{
    return findChild<QWidget*>(QStringLiteral("proposalField_") + key);
}
