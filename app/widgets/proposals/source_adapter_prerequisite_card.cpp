#include "widgets/proposals/source_adapter_prerequisite_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char16_t kSourceAdapterCheckGlyph = 0xE06C; // check
constexpr int kSourceAdapterDotSize = 16;

// The circular selection mark: a ring, with a dot inside when selected.
class SourceAdapterRadioDot : public QWidget {
public:
    explicit SourceAdapterRadioDot(bool selected)
        : selected_(selected)
    {
        setFixedSize(kSourceAdapterDotSize, kSourceAdapterDotSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = selected_ ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawEllipse(ring);
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(ring.center(), ring.width() / 4, ring.height() / 4);
        }
    }

private:
    bool selected_;
};

ThemedLabel* sourceAdapterText(const QString& text, int weight, const char* objectName)
{
    auto* label = new ThemedLabel(text, [weight](const QWidget*) { return AppTheme::bodyMedium().withWeight(weight); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

SourceAdapterCandidate SourceAdapterCandidate::fromJson(const QJsonObject& json)
{
    SourceAdapterCandidate candidate;
    const QJsonValue id = json.value(QStringLiteral("id"));
    const QJsonValue label = json.value(QStringLiteral("label"));
    const QJsonValue confidence = json.value(QStringLiteral("confidence"));
    candidate.id = id.isString() ? id.toString() : QString();
    candidate.label = label.isString() ? label.toString() : QString();
    if (confidence.isDouble())
        candidate.confidence = confidence.toDouble();
    return candidate;
}

SourceAdapterCandidateRow::SourceAdapterCandidateRow(const SourceAdapterCandidate& candidate, bool selected, bool bestMatch,
                                                     std::function<void()> onTap, QWidget* parent)
    : PrerequisiteTintBox(selected, std::move(onTap), parent)
    , id_(candidate.id)
    , bestMatch_(bestMatch)
{
    setObjectName(QStringLiteral("sourceAdapterCandidateRow"));
    setAccessibleName(candidate.label);
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(new SourceAdapterRadioDot(selected), 0, Qt::AlignVCenter);
    layout->addWidget(sourceAdapterText(candidate.label, selected ? 600 : 400, "sourceAdapterCandidateLabel"), 1, Qt::AlignVCenter);
    if (bestMatch) {
        auto* chip = new ElegantToneChip(QStringLiteral("Best match"), ElegantTone::info, false);
        chip->setObjectName(QStringLiteral("sourceAdapterBestMatch"));
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(chip, 0, Qt::AlignVCenter);
    }
}

SourceAdapterPrerequisiteCard::SourceAdapterPrerequisiteCard(QJsonObject payload, QWidget* parent)
    : PrerequisiteCardFrame(std::move(payload), QStringLiteral("sourceAdapterPrerequisiteCard"), parent)
{
    const QList<SourceAdapterCandidate> ordered = candidates();
    if (!ordered.isEmpty())
        selected_ = ordered.first().id;
    rebuild();
}

SourceAdapterPrerequisiteCard::~SourceAdapterPrerequisiteCard() = default;

QWidget* SourceAdapterPrerequisiteCard::forPayload(const QJsonObject& payload, const ProposalCardKeyPtr& key)
{
    return liveOrNew<SourceAdapterPrerequisiteCard>(payload, key);
}

QString SourceAdapterPrerequisiteCard::adapterKind() const
{
    return trimmedText("adapterKind");
}

QString SourceAdapterPrerequisiteCard::sourceIntent() const
{
    return trimmedText("sourceIntent");
}

QString SourceAdapterPrerequisiteCard::channelLabel() const
{
    return trimmedText("channelLabel");
}

bool SourceAdapterPrerequisiteCard::isConnectionKind() const
{
    return adapterKind().toLower() == QLatin1String("connection");
}

QList<SourceAdapterCandidate> SourceAdapterPrerequisiteCard::candidates() const
{
    QList<SourceAdapterCandidate> usable;
    for (const QJsonValue& entry : payload().value(QStringLiteral("candidates")).toArray()) {
        if (!entry.isObject())
            continue;
        SourceAdapterCandidate candidate = SourceAdapterCandidate::fromJson(entry.toObject());
        if (!candidate.id.isEmpty() && !candidate.label.isEmpty())
            usable.append(std::move(candidate));
    }
    std::stable_sort(usable.begin(), usable.end(), [](const SourceAdapterCandidate& a, const SourceAdapterCandidate& b) {
        return a.confidence.value_or(0) > b.confidence.value_or(0);
    });
    return usable;
}

QString SourceAdapterPrerequisiteCard::displayLabel() const
{
    const QString channel = channelLabel();
    if (!channel.isEmpty())
        return channel;
    if (isConnectionKind())
        return QString();
    return adapterKindLabel(adapterKind());
}

QString SourceAdapterPrerequisiteCard::chipLabel() const
{
    const QString label = displayLabel();
    if (!label.isEmpty())
        return label;
    return isConnectionKind() ? QStringLiteral("Account") : QStringLiteral("Source");
}

QString SourceAdapterPrerequisiteCard::headlineText() const
{
    return isConnectionKind() ? composeWhySentence(displayLabel()) : QStringLiteral("I need a source to feed this");
}

QJsonObject SourceAdapterPrerequisiteCard::composeEditedPayload() const
{
    QJsonObject edited;
    if (const QString kind = adapterKind(); !kind.isEmpty())
        edited.insert(QStringLiteral("adapterKind"), kind);
    if (const QString intent = sourceIntent(); !intent.isEmpty())
        edited.insert(QStringLiteral("sourceIntent"), intent);
    if (selected_ && !selected_->isEmpty())
        edited.insert(QStringLiteral("selectedCandidateId"), *selected_);
    return edited;
}

void SourceAdapterPrerequisiteCard::selectCandidate(const QString& id)
{
    if (selected_ == id)
        return;
    selected_ = id;
    rebuild();
}

QString SourceAdapterPrerequisiteCard::adapterKindLabel(const QString& adapterKind)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("operator_csv"), QStringLiteral("CSV upload") },
        { QStringLiteral("erp_query"), QStringLiteral("ERP query") },
        { QStringLiteral("subject_metadata"), QStringLiteral("Subject metadata") },
    };
    if (adapterKind.isEmpty())
        return QStringLiteral("Source");
    const auto known = labels.constFind(adapterKind.toLower());
    if (known != labels.constEnd())
        return *known;
    return prerequisite_cards::capitalisedPieces(adapterKind);
}

QString SourceAdapterPrerequisiteCard::composeWhySentence(const QString& label) const
{
    QString intent = sourceIntent();
    while (!intent.isEmpty() && (intent.endsWith(QLatin1Char('.')) || intent.endsWith(QLatin1Char('!')) || intent.endsWith(QLatin1Char('?'))))
        intent.chop(1);
    intent = intent.toLower();
    if (!intent.isEmpty())
        return QStringLiteral("To ") + intent + QStringLiteral(", I need ")
            + (label.isEmpty() ? QStringLiteral("your account") : QStringLiteral("your ") + label + QStringLiteral(" account")) + QStringLiteral(" connected.");
    if (!label.isEmpty())
        return QStringLiteral("I need your ") + label + QStringLiteral(" account connected to do this.");
    return QStringLiteral("I need a connected account to do this.");
}

QString SourceAdapterPrerequisiteCard::tileText(PrerequisiteConnectState state, const QString& label)
{
    switch (state) {
    case PrerequisiteConnectState::connected:
        return label.isEmpty() ? QStringLiteral("Account connected") : label + QStringLiteral(" connected");
    case PrerequisiteConnectState::connecting:
        return label.isEmpty() ? QStringLiteral("Connecting…") : QStringLiteral("Connecting ") + label + QStringLiteral("…");
    case PrerequisiteConnectState::idle: break;
    }
    return label.isEmpty() ? QStringLiteral("Connect an account to enable this") : QStringLiteral("Connect ") + label + QStringLiteral(" to enable this");
}

QString SourceAdapterPrerequisiteCard::noteText(PrerequisiteConnectState state, const QString& label)
{
    if (state == PrerequisiteConnectState::connected)
        return QStringLiteral("You're connected. \"Save for later\" locks this plan in.");
    if (label.isEmpty())
        return QStringLiteral("\"Save for later\" keeps this plan. It starts working once you connect the account.");
    return QStringLiteral("\"Save for later\" keeps this plan. It starts working once ") + label + QStringLiteral(" is connected.");
}

QCoro::Task<> SourceAdapterPrerequisiteCard::handleConnectTap()
{
    if (connectState() != PrerequisiteConnectState::idle)
        co_return;
    const QString identifier = displayLabel();
    if (!prerequisite_cards::hasInPlaceTarget(identifier)) {
        prerequisite_cards::pushKnownRoute(this, QStringLiteral("/settings/accounts"));
        co_return;
    }
    co_await prerequisite_cards::connectInPlace(this, identifier, connectStateSetter());
}

void SourceAdapterPrerequisiteCard::fillCard(QVBoxLayout* layout)
{
    layout->addWidget(prerequisite_cards::headline(chipLabel(), headlineText()));
    const QString intent = sourceIntent();
    if (!intent.isEmpty())
        layout->addWidget(sourceAdapterText(intent, 700, "sourceAdapterIntent"));

    const QPointer<SourceAdapterPrerequisiteCard> self(this);
    const QList<SourceAdapterCandidate> ordered = candidates();
    if (ordered.size() == 1) {
        auto* box = new PrerequisiteTintBox(false);
        box->setObjectName(QStringLiteral("sourceAdapterSingleCandidate"));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
        line->setSpacing(OrloSpacing::kSm);
        auto* check = new ThemedLabel(QString(QChar(kSourceAdapterCheckGlyph)), [](const QWidget*) {
            TextStyle style;
            style.family = AppIcons::glyphFont(kSourceAdapterDotSize).family();
            style.size = kSourceAdapterDotSize;
            return style;
        }, [](const QWidget* context) { return AppTheme::txtPrimary(context); });
        line->addWidget(check, 0, Qt::AlignVCenter);
        line->addWidget(sourceAdapterText(ordered.first().label, 600, "sourceAdapterCandidateLabel"), 1, Qt::AlignVCenter);
        layout->addWidget(box);
    } else if (ordered.size() > 1) {
        layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("Which one?")));
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(OrloSpacing::kSm);
        auto* group = new QButtonGroup(rows);
        group->setExclusive(false);
        for (qsizetype i = 0; i < ordered.size(); ++i) {
            const SourceAdapterCandidate& candidate = ordered.at(i);
            const QString id = candidate.id;
            auto* row = new SourceAdapterCandidateRow(candidate, selected_ == id, i == 0 && candidate.confidence.has_value(), [self, id] {
                if (self)
                    self->selectCandidate(id);
            });
            group->addButton(row);
            rowsLayout->addWidget(row);
        }
        layout->addWidget(rows);
    } else {
        const QString label = displayLabel();
        layout->addWidget(prerequisite_cards::connectTile(connectState(), tileText(connectState(), label), [self] {
            if (self)
                ErrorHooks::guardDetached(self->handleConnectTap());
        }));
        layout->addWidget(prerequisite_cards::bodyLine(noteText(connectState(), label), "sourceAdapterNote"));
    }
}
