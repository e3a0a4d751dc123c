#include "theme/ui/elegant/fields/elegant_choice_chips.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kChoicePencilGlyph = 0xE1F9;
constexpr char16_t kChoicePlusGlyph = 0xE13D;
constexpr char16_t kChoiceSearchGlyph = 0xE151;
constexpr qreal kChoiceMark = 16;
constexpr qreal kChoiceMarkGap = OrloSpacing::kSm;
constexpr qreal kChoiceCheck = 14;
constexpr int kChoiceChipMs = 150;
constexpr int kChoiceShownRest = 5;
const QString kChoiceSeparator = QStringLiteral(" · ");

// Width of one line of text laid out off screen (the layout is released at once).
qreal choiceTextWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = 0;
    if (line.isValid()) {
        line.setNumColumns(int(text.size()));
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

// Paints label (+ " · " + detail) from x, cut with an ellipsis to `room`.
void choicePaintText(QPainter& painter, QRectF box, const QString& label, const std::optional<QString>& detail,
                     const TextStyle& labelStyle, const TextStyle& detailStyle, const QColor& labelColor,
                     const QColor& detailColor)
{
    const QFont labelFont = labelStyle.font();
    const QFont detailFont = detailStyle.font();
    const QFontMetricsF labelMetrics(labelFont);
    const qreal labelWidth = labelMetrics.horizontalAdvance(label);
    painter.setFont(labelFont);
    painter.setPen(labelColor);
    if (!detail || labelWidth >= box.width()) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         labelMetrics.elidedText(label, Qt::ElideRight, box.width()));
        return;
    }
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    const QRectF rest = box.adjusted(labelWidth, 0, 0, 0);
    painter.setFont(detailFont);
    painter.setPen(detailColor);
    painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(detailFont).elidedText(kChoiceSeparator + *detail, Qt::ElideRight, rest.width()));
}

class ChoiceChipAccessible : public QAccessibleWidget {
public:
    explicit ChoiceChipAccessible(ElegantChoiceChip* chip)
        : QAccessibleWidget(chip, chip->params().multi ? QAccessible::CheckBox : QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return chip()->params().look.plainText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (chip()->params().multi) {
            s.checkable = true;
            s.checked = chip()->params().selected;
        } else {
            s.selectable = true;
            s.selected = chip()->params().selected;
        }
        s.disabled = !chip()->params().look.enabled;
        return s;
    }
    QStringList actionNames() const override
    {
        return chip()->params().look.enabled ? QStringList { pressAction() } : QStringList {};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            chip()->activate();
    }

private:
    ElegantChoiceChip* chip() const { return static_cast<ElegantChoiceChip*>(widget()); }
};

class ChoiceRowAccessible : public QAccessibleWidget {
public:
    explicit ChoiceRowAccessible(ElegantChoiceCollapsedRow* row)
        : QAccessibleWidget(row, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const auto& p = row()->params();
            return p.detail ? p.text + kChoiceSeparator + *p.detail : p.text;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = row()->params().expanded;
        s.collapsed = !row()->params().expanded;
        s.disabled = !row()->params().enabled;
        return s;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            row()->activate();
    }

private:
    ElegantChoiceCollapsedRow* row() const { return static_cast<ElegantChoiceCollapsedRow*>(widget()); }
};

QAccessibleInterface* choiceAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ElegantChoiceChip"))
        if (auto* chip = qobject_cast<ElegantChoiceChip*>(object))
            return new ChoiceChipAccessible(chip);
    if (className == QLatin1String("ElegantChoiceCollapsedRow"))
        if (auto* row = qobject_cast<ElegantChoiceCollapsedRow*>(object))
            return new ChoiceRowAccessible(row);
    return nullptr;
}

void choiceInstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The search glyph before the text of the search boxes.
class ChoiceSearchGlyph : public QWidget {
public:
    ChoiceSearchGlyph()
    {
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kChoiceSearchGlyph), 16, AppTheme::txtSecondary(this));
    }
};

QWidget* choiceGap(int height, QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(height);
    return gap;
}

// A mark widget built by the option's factory, held in a 16 by 16 box.
QWidget* choiceMakeLeading(const std::function<QWidget*()>& factory, QWidget* parent)
{
    if (!factory)
        return nullptr;
    QWidget* mark = factory();
    if (!mark)
        return nullptr;
    mark->setParent(parent);
    mark->setFixedSize(int(kChoiceMark), int(kChoiceMark));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->show();
    return mark;
}

} // namespace

// ---- Look and geometry ----

QString ElegantChoiceLook::plainText() const
{
    return detail ? label + kChoiceSeparator + *detail : label;
}

TextStyle ElegantChoiceChipGeometry::labelStyle(const QWidget* context, bool bold, bool compact)
{
    TextStyle style = AppTheme::labelMedium().withColor(AppTheme::txtPrimary(context));
    if (compact)
        style = style.withSize(13);
    return style.withWeight(bold ? 600 : compact ? 500 : 400);
}

TextStyle ElegantChoiceChipGeometry::detailStyle(const QWidget* context)
{
    return AppTheme::labelMedium().withColor(AppTheme::txtSecondary(context)).withWeight(400);
}

qreal ElegantChoiceChipGeometry::width(const ElegantChoiceLook& look, const QWidget* context, bool compact)
{
    qreal text = choiceTextWidth(look.label, labelStyle(context, true, compact).font());
    if (look.detail)
        text += choiceTextWidth(kChoiceSeparator + *look.detail, detailStyle(context).font());
    return std::ceil(text) + 2 * padding(compact) + (look.hasMark() ? kChoiceMark + kChoiceMarkGap : 0) + 18 + 2;
}

// ---- One chip ----

ElegantChoiceChip::ElegantChoiceChip(Params params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , selection_(new AnimatedValue(params_.selected ? 1 : 0, kChoiceChipMs, QEasingCurve::OutCubic, this))
    , tooltip_(new ElegantDelayedTooltip(this, [this](QPoint) { return overflowing_ ? params_.look.plainText() : QString(); }))
{
    choiceInstallAccessibility();
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(int(ElegantChoiceChipGeometry::height(params_.compact)));
    setCursor(params_.look.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(params_.look.plainText());
    leading_ = choiceMakeLeading(params_.look.leading, this);
    connect(selection_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void ElegantChoiceChip::setOverflowing(bool overflowing)
{
    overflowing_ = overflowing;
}

qreal ElegantChoiceChip::naturalWidth() const
{
    return ElegantChoiceChipGeometry::width(params_.look, this, params_.compact);
}

QSize ElegantChoiceChip::sizeHint() const
{
    return QSize(int(std::ceil(naturalWidth())), int(ElegantChoiceChipGeometry::height(params_.compact)));
}

QColor ElegantChoiceChip::fillColor() const
{
    return ColorMath::lerp(ColorMath::withAlpha(AppTheme::accent(), 0), AppTheme::accentTint(), selection_->value());
}

QColor ElegantChoiceChip::borderColor() const
{
    return ColorMath::lerp(AppTheme::bdrMedium(this), ColorMath::withAlpha(AppTheme::accent(), 0.55), selection_->value());
}

QRectF ElegantChoiceChip::textRect() const
{
    qreal x = 1 + ElegantChoiceChipGeometry::padding(params_.compact);
    if (params_.look.hasMark())
        x += kChoiceMark + kChoiceMarkGap;
    x += params_.selected ? kChoiceCheck + 4 : 9;
    const qreal right = width() - 1 - ElegantChoiceChipGeometry::padding(params_.compact) - (params_.selected ? 0 : 9);
    return QRectF(x, 0, std::max<qreal>(0, right - x), height());
}

QString ElegantChoiceChip::shownText() const
{
    const QRectF box = textRect();
    const QString full = params_.look.plainText();
    const QFont font = ElegantChoiceChipGeometry::labelStyle(this, params_.selected, params_.compact).font();
    return QFontMetricsF(font).elidedText(full, Qt::ElideRight, box.width() + 0.5);
}

void ElegantChoiceChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fillColor());
    if (isHovered())
        painter.fillPath(shape, AppTheme::subtleOverlay(this, 0.06));
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    qreal x = 1 + ElegantChoiceChipGeometry::padding(params_.compact);
    const qreal mid = height() / 2.0;
    if (params_.look.hasMark()) {
        const QRectF mark(x, mid - kChoiceMark / 2, kChoiceMark, kChoiceMark);
        if (leading_)
            leading_->move(mark.topLeft().toPoint());
        else
            AppIcons::paintGlyph(painter, mark, params_.look.icon, 16, AppTheme::txtSecondary(this));
        x += kChoiceMark + kChoiceMarkGap;
    }
    if (params_.selected) {
        QColor check = AppTheme::accent();
        check.setAlphaF(selection_->value());
        AppIcons::paintGlyph(painter, QRectF(x, mid - kChoiceCheck / 2, kChoiceCheck, kChoiceCheck),
                             QChar(AppIcons::kCheck), kChoiceCheck, check);
    }
    choicePaintText(painter, textRect(), params_.look.label, params_.look.detail,
                    ElegantChoiceChipGeometry::labelStyle(this, params_.selected, params_.compact),
                    ElegantChoiceChipGeometry::detailStyle(this), AppTheme::txtPrimary(this), AppTheme::txtSecondary(this));
}

void ElegantChoiceChip::resizeEvent(QResizeEvent*)
{
    update();
}

void ElegantChoiceChip::activate()
{
    if (canPress())
        click();
}

void ElegantChoiceChip::trigger()
{
    if (const auto tap = params_.onTap)
        tap();
}

// ---- Chip wrap ----

ElegantChoiceChipWrap::ElegantChoiceChipWrap(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElegantChoiceChipWrap::setChips(const QList<ElegantChoiceChip*>& chips)
{
    for (const QPointer<ElegantChoiceChip>& old : chips_) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    chips_.clear();
    for (ElegantChoiceChip* chip : chips) {
        chip->setParent(this);
        chips_.append(chip);
        chip->show();
    }
    place(width(), true);
    updateGeometry();
}

void ElegantChoiceChipWrap::setTrailing(QWidget* trailing, int minWidth, int maxWidth)
{
    trailing_ = trailing;
    trailingMin_ = minWidth;
    trailingMax_ = maxWidth;
    if (trailing) {
        trailing->setParent(this);
        trailing->show();
    }
    place(width(), true);
    updateGeometry();
}

QList<ElegantChoiceChip*> ElegantChoiceChipWrap::chips() const
{
    QList<ElegantChoiceChip*> out;
    for (const auto& chip : chips_)
        if (chip)
            out.append(chip);
    return out;
}

int ElegantChoiceChipWrap::place(int width, bool apply) const
{
    struct Item {
        QWidget* widget;
        int width;
        int height;
    };
    QList<QList<Item>> lines(1);
    int x = 0;
    const int room = std::max(1, width);
    const auto newLine = [&] {
        lines.append(QList<Item>());
        x = 0;
    };
    for (const auto& chip : chips_) {
        if (!chip)
            continue;
        const qreal natural = chip->naturalWidth();
        chip->setOverflowing(natural > room);
        const int w = std::min(int(std::ceil(natural)), room);
        if (x > 0 && x + kGap + w > room)
            newLine();
        lines.last().append({ chip, w, chip->height() });
        x += (x > 0 ? kGap : 0) + w;
    }
    if (trailing_) {
        int left = room - (x > 0 ? x + kGap : 0);
        if (x > 0 && left < trailingMin_) {
            newLine();
            left = room;
        }
        const int w = std::min(std::max(std::min(trailingMax_, left), std::min(trailingMin_, room)), room);
        lines.last().append({ trailing_, w, trailing_->height() });
        x += (x > 0 ? kGap : 0) + w;
    }
    int y = 0;
    for (const auto& line : lines) {
        if (line.isEmpty())
            continue;
        int lineHeight = 0;
        for (const Item& item : line)
            lineHeight = std::max(lineHeight, item.height);
        if (apply) {
            int left = 0;
            for (const Item& item : line) {
                item.widget->setGeometry(left, y + (lineHeight - item.height) / 2, item.width, item.height);
                left += item.width + kGap;
            }
        }
        y += lineHeight + kGap;
    }
    return y > 0 ? y - kGap : 0;
}

int ElegantChoiceChipWrap::heightForWidth(int width) const
{
    return place(width, false);
}

QSize ElegantChoiceChipWrap::sizeHint() const
{
    int w = 0;
    for (const auto& chip : chips_)
        if (chip)
            w += int(std::ceil(chip->naturalWidth())) + kGap;
    if (trailing_)
        w += trailingMax_ + kGap;
    const int width = std::max(0, w - kGap);
    return QSize(std::min(width, 480), heightForWidth(std::min(width, 480)));
}

void ElegantChoiceChipWrap::resizeEvent(QResizeEvent*)
{
    place(width(), true);
}

// ---- Collapsed row ----

ElegantChoiceCollapsedRow::ElegantChoiceCollapsedRow(QWidget* parent)
    : PressableWidget(parent)
    , turn_(new AnimatedValue(0, ElegantChoiceChipsView::kMotionMs, QEasingCurve::OutCubic, this))
{
    choiceInstallAccessibility();
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void ElegantChoiceCollapsedRow::setParams(Params params)
{
    const bool hadLeading = static_cast<bool>(params_.leading);
    params_ = std::move(params);
    if (leading_ && (hadLeading || !params_.leading)) {
        delete leading_;
        leading_ = nullptr;
    }
    leading_ = leading_ ? leading_ : choiceMakeLeading(params_.leading, this);
    if (isVisible())
        turn_->animateTo(params_.expanded ? 0.5 : 0);
    else
        turn_->jumpTo(params_.expanded ? 0.5 : 0);
    setCursor(params_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(params_.detail ? params_.text + kChoiceSeparator + *params_.detail : params_.text);
    syncHover();
    update();
}

qreal ElegantChoiceCollapsedRow::chevronTurn() const
{
    return turn_->value();
}

QSize ElegantChoiceCollapsedRow::sizeHint() const
{
    return QSize(240, 40);
}

QRectF ElegantChoiceCollapsedRow::textRect() const
{
    qreal x = 16;
    if (params_.leading || !params_.icon.isNull())
        x += kChoiceMark + kChoiceMarkGap;
    const qreal right = width() - 16 - 16 - 8;
    return QRectF(x, 0, std::max<qreal>(0, right - x), height());
}

QString ElegantChoiceCollapsedRow::shownText() const
{
    const QString full = params_.detail ? params_.text + kChoiceSeparator + *params_.detail : params_.text;
    const QFont font = ElegantChoiceChipGeometry::labelStyle(this, params_.bold).font();
    return QFontMetricsF(font).elidedText(full, Qt::ElideRight, textRect().width() + 0.5);
}

void ElegantChoiceCollapsedRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(shape, AppTheme::bgSecondary(this));
    if (isHovered())
        painter.fillPath(shape, AppTheme::subtleOverlay(this, 0.06));
    painter.setPen(QPen(AppTheme::bdrLight(this), 1));
    painter.drawPath(shape);

    const qreal mid = height() / 2.0;
    if (params_.leading || !params_.icon.isNull()) {
        const QRectF mark(16, mid - kChoiceMark / 2, kChoiceMark, kChoiceMark);
        if (leading_)
            leading_->move(mark.topLeft().toPoint());
        else
            AppIcons::paintGlyph(painter, mark, params_.icon, 16, AppTheme::txtSecondary(this));
    }
    const QColor secondary = AppTheme::txtSecondary(this);
    if (params_.bold) {
        choicePaintText(painter, textRect(), params_.text, params_.detail, ElegantChoiceChipGeometry::labelStyle(this, true),
                        ElegantChoiceChipGeometry::detailStyle(this), AppTheme::txtPrimary(this), secondary);
    } else {
        choicePaintText(painter, textRect(), params_.text, std::nullopt, ElegantChoiceChipGeometry::labelStyle(this, false),
                        ElegantChoiceChipGeometry::detailStyle(this), secondary, secondary);
    }
    const QRectF chevron(width() - 16 - 16, mid - 8, 16, 16);
    painter.save();
    painter.translate(chevron.center());
    painter.rotate(360 * turn_->value());
    AppIcons::paintGlyph(painter, QRectF(-8, -8, 16, 16), QChar(AppIcons::kChevronDown), 16, secondary);
    painter.restore();
}

void ElegantChoiceCollapsedRow::activate()
{
    if (canPress())
        click();
}

void ElegantChoiceCollapsedRow::trigger()
{
    if (const auto tap = params_.onTap)
        tap();
}

// ---- The control ----

ElegantChoiceChipsView::ElegantChoiceChipsView(QWidget* parent)
    : QWidget(parent)
    , controller_(new TextEditingController({}, this))
    , dim_(new QGraphicsOpacityEffect(this))
    , fade_(new AnimatedValue(1, kFadeMs, QEasingCurve::InOutCubic, this))
    , open_(new AnimatedValue(0, kMotionMs, QEasingCurve::InOutCubic, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    row_ = new ElegantChoiceCollapsedRow(this);
    column->addWidget(row_);

    // The panel under the collapsed row; its height follows `open_`.
    panel_ = new QWidget(this);
    panelBody_ = new QWidget(panel_);
    auto* panelColumn = new QVBoxLayout(panelBody_);
    panelColumn->setContentsMargins(0, OrloSpacing::kMd, 0, 0);
    panelColumn->setSpacing(0);
    const auto searchIcon = [] { return new ChoiceSearchGlyph; };
    ElegantTextFieldParams panelSearch;
    panelSearch.controller = controller_;
    panelSearch.hint = QStringLiteral("Search");
    panelSearch.autocorrect = false;
    panelSearch.enableSuggestions = false;
    panelSearch.prefixIcon = searchIcon();
    panelSearch_ = new ElegantTextField(panelSearch, panelBody_);
    panelSearchGap_ = choiceGap(12, panelBody_);
    panelWrap_ = new ElegantChoiceChipWrap(panelBody_);
    panelMessage_ = new ThemedLabel({}, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, panelBody_);
    panelMessage_->setContentsMargins(0, OrloSpacing::kSm, 0, OrloSpacing::kSm);
    panelColumn->addWidget(panelSearch_);
    panelColumn->addWidget(panelSearchGap_);
    panelColumn->addWidget(panelWrap_);
    panelColumn->addWidget(panelMessage_);
    column->addWidget(panel_);
    connect(open_, &AnimatedValue::changed, this, [this] { placePanel(); });
    connect(open_, &AnimatedValue::finished, this, [this] { placePanel(); });

    ElegantTextFieldParams search;
    search.controller = controller_;
    search.autocorrect = false;
    search.enableSuggestions = false;
    search.prefixIcon = searchIcon();
    searchField_ = new ElegantTextField(search, this);
    searchGap_ = choiceGap(12, this);
    column->addWidget(searchField_);
    column->addWidget(searchGap_);

    mainWrap_ = new ElegantChoiceChipWrap(this);
    column->addWidget(mainWrap_);

    typingBox_ = new QLineEdit;
    typingBox_->setFrame(false);
    typingBox_->setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(typingBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        syncingTyping_ = true;
        controller_->setText(text);
        syncingTyping_ = false;
    });
    connect(typingBox_, &QLineEdit::returnPressed, this, [this] { submitSearch(); });

    message_ = new ThemedLabel({}, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, this);
    column->addWidget(message_);
    noteGap_ = choiceGap(8, this);
    note_ = new ThemedLabel(QStringLiteral("Type to find others."), [](const QWidget*) { return AppTheme::bodySmall(); },
                            &AppTheme::txtSecondary, this);
    column->addWidget(noteGap_);
    column->addWidget(note_);
    matchesGap_ = choiceGap(8, this);
    matchesWrap_ = new ElegantChoiceChipWrap(this);
    column->addWidget(matchesGap_);
    column->addWidget(matchesWrap_);

    setGraphicsEffect(dim_);
    dim_->setEnabled(false);
    connect(fade_, &AnimatedValue::changed, this, [this] {
        dim_->setOpacity(fade_->value());
        dim_->setEnabled(fade_->value() < 1);
    });

    connect(controller_, &TextEditingController::changed, this, [this] {
        if (!syncingTyping_ && typingBox_->text() != controller_->text())
            typingBox_->setText(controller_->text());
        queryEdited(controller_->text());
    });
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        QPalette palette = typingBox_->palette();
        palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
        palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        palette.setColor(QPalette::Base, Qt::transparent);
        typingBox_->setPalette(palette);
    });
}

ElegantChoiceChipsView::~ElegantChoiceChipsView()
{
    // The typing box may sit in a wrap; it belongs to the control.
    delete typingBox_;
}

void ElegantChoiceChipsView::setModel(Model model)
{
    const bool wasEnabled = model_.enabled;
    model_ = std::move(model);
    if (model_.enabled != wasEnabled || !isVisible()) {
        if (isVisible())
            fade_->animateTo(model_.enabled ? 1 : 0.5);
        else
            fade_->jumpTo(model_.enabled ? 1 : 0.5);
        dim_->setOpacity(fade_->value());
        dim_->setEnabled(fade_->value() < 1);
    }
    rebuild();
}

qreal ElegantChoiceChipsView::opacity() const
{
    return model_.enabled ? 1.0 : 0.5;
}

ElegantChoiceChipsView::Layout ElegantChoiceChipsView::layoutKind() const
{
    if (model_.searchable)
        return model_.inlineSearch ? Layout::inlineSearch : Layout::searchable;
    return isInlineLayout() ? Layout::chips : Layout::collapsed;
}

bool ElegantChoiceChipsView::isInlineLayout() const
{
    return model_.inlineChips || model_.options.size() <= 5;
}

bool ElegantChoiceChipsView::hasSearch() const
{
    return model_.searchable || model_.options.size() >= 12;
}

std::optional<QString> ElegantChoiceChipsView::multiSummary() const
{
    if (!model_.multi)
        return std::nullopt;
    QStringList labels;
    for (qsizetype i = 0; i < model_.options.size(); ++i)
        if (model_.selected.value(i))
            labels.append(model_.options[i].label);
    // Chosen values that match no option are not counted; with none left the row shows the placeholder.
    if (labels.isEmpty())
        return std::nullopt;
    return QString::number(labels.size()) + QStringLiteral(" chosen · ") + labels.join(QStringLiteral(", "));
}

std::optional<QString> ElegantChoiceChipsView::addable() const
{
    if (!model_.onAdd || query_.isEmpty())
        return std::nullopt;
    const QString q = query_.toLower();
    for (const ElegantChoiceLook& option : model_.options)
        if (option.label.toLower() == q || option.valueText.toLower() == q)
            return std::nullopt;
    if (model_.canAdd && !model_.canAdd(query_))
        return std::nullopt;
    return query_;
}

bool ElegantChoiceChipsView::matches(int index) const
{
    return model_.options[index].plainText().toLower().contains(query_.toLower());
}

QList<int> ElegantChoiceChipsView::filtered() const
{
    QList<int> kept;
    for (int i = 0; i < model_.options.size(); ++i)
        if (query_.isEmpty() || !hasSearch() || matches(i))
            kept.append(i);
    return kept;
}

void ElegantChoiceChipsView::pick(int index)
{
    if (!model_.enabled || index < 0 || index >= model_.options.size() || !model_.options[index].enabled)
        return;
    const QPointer<ElegantChoiceChipsView> self(this);
    if (!model_.multi && !isInlineLayout())
        setExpanded(false);
    if (self && model_.onPick) {
        const auto report = model_.onPick;
        report(index);
    }
}

void ElegantChoiceChipsView::setExpanded(bool open)
{
    expanded_ = open;
    if (!open) {
        query_.clear();
        controller_->clear();
    }
    rebuild();
}

void ElegantChoiceChipsView::add(const QString& text)
{
    if (!model_.enabled)
        return;
    const QPointer<ElegantChoiceChipsView> self(this);
    if (const auto onAdd = model_.onAdd)
        onAdd(text);
    if (!self)
        return;
    query_.clear();
    controller_->clear();
    rebuild();
}

void ElegantChoiceChipsView::setSearchText(const QString& text)
{
    controller_->setText(text);
}

void ElegantChoiceChipsView::submitSearch()
{
    if (const std::optional<QString> text = addable())
        add(*text);
}

void ElegantChoiceChipsView::queryEdited(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    rebuild();
}

QList<ElegantChoiceChip*> ElegantChoiceChipsView::chipsFor(const QList<int>& indices, const std::optional<QString>& addText,
                                                            bool withAction, bool allSelected)
{
    QList<ElegantChoiceChip*> chips;
    for (int index : indices) {
        ElegantChoiceChip::Params p;
        p.look = model_.options[index];
        p.selected = allSelected || model_.selected.value(index);
        p.compact = model_.compact;
        p.multi = model_.multi;
        p.onTap = [this, index] { pick(index); };
        chips.append(new ElegantChoiceChip(std::move(p)));
    }
    if (withAction && model_.actionLabel && model_.onAction) {
        ElegantChoiceChip::Params p;
        p.look.label = *model_.actionLabel;
        p.look.icon = QChar(kChoicePencilGlyph);
        p.compact = model_.compact;
        p.onTap = [this] {
            if (model_.enabled && model_.onAction) {
                const auto action = model_.onAction;
                action();
            }
        };
        chips.append(new ElegantChoiceChip(std::move(p)));
    }
    if (addText) {
        ElegantChoiceChip::Params p;
        p.look.label = QStringLiteral("Add ") + *addText;
        p.look.icon = QChar(kChoicePlusGlyph);
        p.compact = model_.compact;
        const QString text = *addText;
        p.onTap = [this, text] { add(text); };
        chips.append(new ElegantChoiceChip(std::move(p)));
    }
    for (ElegantChoiceChip* chip : chips)
        chip->setObjectName(QStringLiteral("choiceChip"));
    return chips;
}

void ElegantChoiceChipsView::rebuild()
{
    const Layout kind = layoutKind();
    const bool enabled = model_.enabled;
    // Everything optional starts hidden; each layout shows its own parts.
    for (QWidget* part : std::initializer_list<QWidget*> { row_, searchField_, searchGap_, message_, noteGap_, note_,
                                                           matchesGap_, matchesWrap_ })
        part->hide();
    mainWrap_->hide();
    mainWrap_->setTrailing(nullptr, 160, 260);
    if (typingBox_->parent() == mainWrap_)
        typingBox_->hide();
    message_->setContentsMargins(0, 0, 0, 0);

    if (kind != Layout::collapsed) {
        expanded_ = false;
        open_->jumpTo(0);
        placePanel();
    }

    switch (kind) {
    case Layout::chips: {
        const QList<int> kept = filtered();
        if (kept.isEmpty()) {
            message_->setText(QStringLiteral("Nothing matches."));
            message_->setContentsMargins(0, OrloSpacing::kSm, 0, OrloSpacing::kSm);
            message_->show();
            mainWrap_->setChips({});
        } else {
            mainWrap_->setChips(chipsFor(kept, std::nullopt, true));
            mainWrap_->show();
        }
        break;
    }
    case Layout::collapsed: {
        ElegantChoiceCollapsedRow::Params rowParams;
        if (!model_.multi && model_.current >= 0) {
            const ElegantChoiceLook& current = model_.options[model_.current];
            rowParams.text = current.label;
            rowParams.detail = current.detail;
            rowParams.icon = current.icon;
            rowParams.leading = current.leading;
            rowParams.bold = true;
        } else if (const std::optional<QString> summary = multiSummary()) {
            rowParams.text = *summary;
            rowParams.bold = true;
        } else {
            rowParams.text = model_.placeholder;
        }
        rowParams.expanded = expanded_;
        rowParams.enabled = enabled;
        rowParams.onTap = [this] { setExpanded(!expanded_); };
        row_->setParams(std::move(rowParams));
        row_->show();

        panelSearch_->setVisible(hasSearch());
        panelSearchGap_->setVisible(hasSearch());
        if (expanded_) {
            const QList<int> kept = filtered();
            if (kept.isEmpty()) {
                panelMessage_->setText(QStringLiteral("Nothing matches."));
                panelMessage_->show();
                panelWrap_->hide();
                panelWrap_->setChips({});
            } else {
                panelMessage_->hide();
                panelWrap_->setChips(chipsFor(kept, std::nullopt, true));
                panelWrap_->show();
            }
        } else {
            panelWrap_->setChips({});
        }
        if (isVisible())
            open_->animateTo(expanded_ ? 1 : 0);
        else
            open_->jumpTo(expanded_ ? 1 : 0);
        placePanel();
        break;
    }
    case Layout::searchable: {
        ElegantTextFieldParams search = searchField_->params();
        search.hint = model_.searchHint;
        search.enabled = enabled;
        search.onSubmitted = [this](const QString&) { submitSearch(); };
        searchField_->setParams(std::move(search));
        searchField_->setAccessibleName(model_.searchHint);
        searchField_->show();
        searchGap_->show();

        QList<int> chosen;
        QList<int> rest;
        for (int i = 0; i < model_.options.size(); ++i)
            (model_.selected.value(i) ? chosen : rest).append(i);
        QList<int> shown;
        for (int i : rest) {
            if (query_.isEmpty() ? shown.size() < kChoiceShownRest : matches(i))
                shown.append(i);
        }
        const std::optional<QString> add = addable();
        if (!chosen.isEmpty() || !shown.isEmpty() || add) {
            mainWrap_->setChips(chipsFor(chosen + shown, add, true));
            mainWrap_->show();
        } else {
            mainWrap_->setChips({});
            message_->setText(query_.isEmpty() ? QStringLiteral("Nothing to pick yet.") : QStringLiteral("Nothing matches."));
            message_->show();
        }
        if (query_.isEmpty() && shown.size() < rest.size()) {
            noteGap_->show();
            note_->show();
        }
        break;
    }
    case Layout::inlineSearch: {
        QList<int> chosen;
        QList<int> found;
        for (int i = 0; i < model_.options.size(); ++i) {
            if (model_.selected.value(i))
                chosen.append(i);
            else if (!query_.isEmpty() && matches(i))
                found.append(i);
        }
        const int boxHeight = model_.compact ? 32 : 40;
        typingBox_->setFixedHeight(boxHeight);
        typingBox_->setFont(AppTheme::bodyMedium().font());
        typingBox_->setPlaceholderText(chosen.isEmpty() ? model_.searchHint : QStringLiteral("Add someone"));
        typingBox_->setAccessibleName(model_.searchHint);
        typingBox_->setEnabled(enabled);
        typingBox_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = typingBox_->palette();
        palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
        palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        palette.setColor(QPalette::Base, Qt::transparent);
        typingBox_->setPalette(palette);
        // Chosen chips are drawn selected: a tap picks them again, which in multiple mode removes them.
        mainWrap_->setChips(chipsFor(chosen, std::nullopt, false, true));
        mainWrap_->setTrailing(typingBox_, 160, 260);
        mainWrap_->show();

        const std::optional<QString> add = addable();
        if (!found.isEmpty() || add) {
            matchesGap_->setFixedHeight(8);
            matchesGap_->show();
            matchesWrap_->setChips(chipsFor(found, add, false));
            matchesWrap_->show();
        } else {
            matchesWrap_->setChips({});
            if (!query_.isEmpty()) {
                matchesGap_->setFixedHeight(6);
                matchesGap_->show();
                message_->setText(QStringLiteral("Nothing matches."));
                message_->show();
                // The message goes under the typing box, after the gap.
                auto* column = static_cast<QVBoxLayout*>(layout());
                column->removeWidget(message_);
                column->insertWidget(column->indexOf(matchesGap_) + 1, message_);
                break;
            }
        }
        break;
    }
    }
    // Keep the message in its usual place (right after the main wrap) for the other layouts.
    if (kind != Layout::inlineSearch) {
        auto* column = static_cast<QVBoxLayout*>(layout());
        if (column->indexOf(message_) != column->indexOf(mainWrap_) + 1) {
            column->removeWidget(message_);
            column->insertWidget(column->indexOf(mainWrap_) + 1, message_);
        }
    }
    updateGeometry();
}

void ElegantChoiceChipsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

void ElegantChoiceChipsView::placePanel()
{
    const qreal t = open_->value();
    if (t <= 0 && !expanded_) {
        panel_->hide();
        panel_->setFixedHeight(0);
        return;
    }
    panel_->show();
    const int full = panelBody_->layout()->hasHeightForWidth() ? panelBody_->layout()->heightForWidth(std::max(1, width()))
                                                                : panelBody_->sizeHint().height();
    panelBody_->setGeometry(0, 0, width(), full);
    panel_->setFixedHeight(int(std::round(full * std::clamp<qreal>(t, 0, 1))));
}

QList<ElegantChoiceChip*> ElegantChoiceChipsView::chips() const
{
    return mainWrap_->isVisibleTo(this) ? mainWrap_->chips() : QList<ElegantChoiceChip*> {};
}

QList<ElegantChoiceChip*> ElegantChoiceChipsView::panelChips() const
{
    return expanded_ ? panelWrap_->chips() : QList<ElegantChoiceChip*> {};
}

QList<ElegantChoiceChip*> ElegantChoiceChipsView::matchChips() const
{
    return matchesWrap_->isVisibleTo(this) ? matchesWrap_->chips() : QList<ElegantChoiceChip*> {};
}

QString ElegantChoiceChipsView::messageText() const
{
    if (layoutKind() == Layout::collapsed)
        return expanded_ && panelMessage_->isVisibleTo(panelBody_) ? panelMessage_->text() : QString();
    return message_->isVisibleTo(this) ? message_->text() : QString();
}

QString ElegantChoiceChipsView::noteText() const
{
    return note_->isVisibleTo(this) ? note_->text() : QString();
}
