#include "widgets/artifact_panel/convert_action.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kConvertGlyph = 0xE412;       // sparkles
constexpr char16_t kConvertNarrationGlyph = 0xE118; // mic
constexpr char16_t kConvertChevronGlyph = 0xE06D;   // chevron-down

char16_t convertTargetGlyph(ConvertTarget target)
{
    switch (target) {
    case ConvertTarget::illustration:
        return PanelGlyphs::kPicture;
    case ConvertTarget::narration:
        return kConvertNarrationGlyph;
    case ConvertTarget::slides:
        return PanelGlyphs::kPresentation;
    }
    return PanelGlyphs::kDocument;
}

ThemedLabel* convertLabel(const QString& text, const TextStyle& style, ThemedLabel::ColorToken color, QWidget* parent)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

// One row of the target list: a round radio mark, the target's glyph, the label and the sub-line.
class ConvertTargetRow : public PressableWidget {
public:
    ConvertTargetRow(const ConvertTargetText& row, bool odd, bool selected, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , target_(row.target)
        , odd_(odd)
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("convert-target-") + row.label.toLower());
        setAccessibleName(row.label);
        setMinimumHeight(56);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(76, 8, 12, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        TextStyle labelStyle = AppTheme::bodyMedium();
        if (selected_)
            labelStyle = labelStyle.withWeight(QFont::DemiBold);
        texts->addWidget(convertLabel(row.label, labelStyle, AppTheme::txtPrimary, this));
        texts->addWidget(convertLabel(row.subLine, AppTheme::bodySmall(), AppTheme::txtSecondary, this));
        layout->addLayout(texts, 1);
    }
    bool isSelected() const { return selected_; }

protected:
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
        const QRectF radio(14, (height() - 18) / 2.0, 18, 18);
        painter.setPen(QPen(selected_ ? AppTheme::accent() : AppTheme::bdrStrong(this), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(radio.adjusted(0.75, 0.75, -0.75, -0.75));
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accent());
            painter.drawEllipse(radio.adjusted(5, 5, -5, -5));
        }
        QFont glyph(AppFonts::iconFamily());
        glyph.setPixelSize(18);
        painter.setFont(glyph);
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(44, 0, 24, height()), Qt::AlignCenter, QString(QChar(convertTargetGlyph(target_))));
        PressableWidget::paintEvent(event);
    }

private:
    ConvertTarget target_;
    bool odd_;
    bool selected_;
    std::function<void()> onTap_;
};

// The scope selector: the chosen scope on one line and a chevron; a tap opens the chapter menu.
class ConvertScopeSelector : public PressableWidget {
public:
    ConvertScopeSelector(std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("ConvertScopeSelector"));
        setMinimumHeight(40);
    }
    void setText(const QString& text)
    {
        text_ = text;
        setAccessibleName(QStringLiteral("Scope: ") + text);
        update();
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(AppTheme::bdrMedium(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 8, 8);
        paintPressWash(painter, 8);
        painter.setFont(AppTheme::bodyMedium().font());
        painter.setPen(AppTheme::txtPrimary(this));
        const QRectF textBox = box.adjusted(12, 0, -36, 0);
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text_, Qt::ElideRight, int(textBox.width())));
        QFont glyph(AppFonts::iconFamily());
        glyph.setPixelSize(16);
        painter.setFont(glyph);
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(box.right() - 32, box.top(), 24, box.height()), Qt::AlignCenter, QString(QChar(kConvertChevronGlyph)));
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> onTap_;
    QString text_;
};

} // namespace

ConvertSheetBody::ConvertSheetBody(QList<ManuscriptChapterHeading> chapters, QWidget* parent)
    : QWidget(parent)
    , chapters_(std::move(chapters))
{
    setObjectName(QStringLiteral("ConvertSheetBody"));
    closer_ = [this](std::optional<ConvertSubmission> result) {
        if (result)
            closeElegantSheet(this, QVariant::fromValue(*result));
        else
            dismissElegantSheet(this);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    column->addWidget(convertLabel(QStringLiteral("What should I make from this?"), AppTheme::headingSmall(), AppTheme::txtPrimary, this));
    column->addWidget(convertLabel(QStringLiteral("Pick what to create. I'll draft it and bring it back to you for review."),
                                   AppTheme::bodyMedium(), AppTheme::txtSecondary, this));
    auto* rowsHolder = new QWidget(this);
    rows_ = new QVBoxLayout(rowsHolder);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rowsHolder);
    const QPointer<ConvertSheetBody> self(this);
    if (!chapters_.isEmpty()) {
        column->addWidget(convertLabel(QStringLiteral("Scope"), AppTheme::labelLarge(), AppTheme::txtPrimary, this));
        auto* selector = new ConvertScopeSelector([self] { if (self) self->pickChapter(); }, this);
        scopeSelector_ = selector;
        column->addWidget(selector);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(elegant_dialog::quietButton(QStringLiteral("Cancel"), [self] { if (self) self->cancel(); },
                                                  QStringLiteral("ConvertCancel")));
    bottom->addWidget(elegant_dialog::primaryButton(QStringLiteral("Create"), [self] { if (self) self->create(); }, false,
                                                    QStringLiteral("ConvertCreate")));
    column->addLayout(bottom);
    rebuild();
}

QString ConvertSheetBody::scopeText() const { return chapter_.value_or(QStringLiteral("Whole document")); }

void ConvertSheetBody::chooseTarget(ConvertTarget target)
{
    target_ = target;
    rebuild();
}

void ConvertSheetBody::chooseChapter(const std::optional<QString>& chapter)
{
    chapter_ = chapter;
    rebuild();
}

void ConvertSheetBody::pickChapter()
{
    if (chapters_.isEmpty() || !scopeSelector_)
        return;
    QList<ElegantPopupItem<QString>> items;
    items.append({.value = QString(), .label = QStringLiteral("Whole document"), .selected = !chapter_});
    for (const ManuscriptChapterHeading& heading : chapters_)
        items.append({.value = heading.title, .label = heading.title, .selected = chapter_ == heading.title});
    const QPointer<ConvertSheetBody> self(this);
    ElegantPopupOptions options;
    options.align = PopupAlign::start;
    showElegantPopup<QString>(scopeSelector_, this, items, [self](const QString& value) {
        if (self)
            self->chooseChapter(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    }, options);
}

void ConvertSheetBody::create()
{
    if (closer_)
        closer_(ConvertSubmission {target_, chapter_});
}

void ConvertSheetBody::cancel()
{
    if (closer_)
        closer_(std::nullopt);
}

void ConvertSheetBody::rebuild()
{
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<ConvertTargetText> rows = convertTargetRows();
    const QPointer<ConvertSheetBody> self(this);
    for (int i = 0; i < rows.size(); ++i) {
        const ConvertTarget target = rows.at(i).target;
        rows_->addWidget(new ConvertTargetRow(rows.at(i), i % 2 == 1, target == target_,
                                              [self, target] { if (self) self->chooseTarget(target); }, this));
    }
    if (auto* selector = static_cast<ConvertScopeSelector*>(scopeSelector_))
        selector->setText(scopeText());
}

ConvertHeaderAction::ConvertHeaderAction(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , button_(new PanelIconButton({}, this))
    , busy_(new PanelBusyIndicator(this))
{
    setObjectName(QStringLiteral("ArtifactConvertAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(busy_);
    PanelIconButtonParams params;
    params.glyph = kConvertGlyph;
    params.iconSize = inputs_.iconSize;
    if (inputs_.backendArtifactId) {
        params.tooltip = QStringLiteral("Convert to\u2026");
        params.onTap = [this] { runHeaderActionBusy(QLatin1String(kBusyKey), inputs_.artifactId, [this] { return open(); }); };
    } else {
        params.tooltip = QStringLiteral("Save this to your documents first");
    }
    button_->setParams(params);
    connect(&HeaderActionBusy::instance(), &HeaderActionBusy::changed, this, &ConvertHeaderAction::refresh);
    refresh();
}

bool ConvertHeaderAction::isBusyShown() const { return HeaderActionBusy::instance().isBusy(QLatin1String(kBusyKey), inputs_.artifactId); }

void ConvertHeaderAction::refresh()
{
    const bool busy = isBusyShown();
    button_->setVisible(!busy);
    busy_->setVisible(busy);
}

QCoro::Task<> ConvertHeaderAction::open()
{
    const QPointer<QWidget> report(panelReportContext(this));
    const Inputs inputs = inputs_;
    QString text;
    if (inputs.currentText)
        text = inputs.currentText();
    const QList<ManuscriptChapterHeading> chapters = ManuscriptToc::parse(text);
    ElegantSheetOptions options;
    options.scrollable = true;
    const std::optional<QVariant> result
            = co_await showElegantSheet(new ConvertSheetBody(chapters), this, QStringLiteral("Convert to\u2026"), options);
    if (!result || !result->canConvert<ConvertSubmission>() || !report || !inputs.backendArtifactId)
        co_return;
    const ConvertSubmission submission = result->value<ConvertSubmission>();
    PanelInstruction request;
    request.artifactId = *inputs.backendArtifactId;
    request.fingerprint = inputs.fingerprint;
    request.instruction = composeConvertInstruction(submission.target, submission.chapter);
    request.openedFromConversationId = inputs.openedFromConversationId;
    request.sentNote = QString::fromLatin1(kSentNote);
    co_await ArtifactActionHooks::instance().sendInstruction(std::move(request), report.data());
}
