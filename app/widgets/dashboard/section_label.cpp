#include "widgets/dashboard/section_label.h"

#include "theme/animated_value.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace {

QFont sectionLabelFont()
{
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = 14;
    style.weight = 600;
    style.letterSpacing = 1.1;
    style.height = 1.6;
    return style.font();
}

// The field's box: the card colour with a thin accent border.
class SectionLabelFieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = QColor::fromRgba(0xFFD97548);
        border.setAlphaF(0.45);
        painter.setPen(QPen(border, 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

} // namespace

SectionLabelFace::SectionLabelFace(QString text, QWidget* parent) : PressableWidget(parent), text_(std::move(text))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Rename"));
    setToolTipDuration(-1);
    setAccessibleName(QStringLiteral("Rename ") + text_);
    hover_ = new AnimatedValue(0, 120, QEasingCurve::OutCubic, this);
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

QSize SectionLabelFace::sizeHint() const
{
    const QFontMetrics metrics(sectionLabelFont());
    return { metrics.horizontalAdvance(text_) + 12 + 2, int(14 * 1.6) + 4 };
}

void SectionLabelFace::pointerStateChanged()
{
    hover_->animateTo(isHovered() ? 1 : 0);
}

void SectionLabelFace::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover_->value() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, 0.06 * hover_->value()));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    painter.setFont(sectionLabelFont());
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(rect().adjusted(6, 2, -6, -2), Qt::AlignVCenter | Qt::AlignLeft, text_);
    PressableWidget::paintEvent(event);
}

EditableSectionLabel::EditableSectionLabel(QString label, QString standardLabel,
                                           std::function<void(std::optional<QString>)> onRename, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), standardLabel_(std::move(standardLabel)), onRename_(std::move(onRename))
{
    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    face_ = new SectionLabelFace(restText());
    connect(face_, &SectionLabelFace::activated, this, &EditableSectionLabel::startEditing);
    stack->addWidget(face_);

    fieldBox_ = new SectionLabelFieldBox;
    auto* row = new QHBoxLayout(fieldBox_);
    row->setContentsMargins(6, 2, 6, 2);
    field_ = new QLineEdit;
    field_->setFrame(false);
    field_->setMaxLength(kMaxLength);
    field_->setPlaceholderText(standardLabel_);
    field_->setFont(sectionLabelFont());
    field_->setAccessibleName(QStringLiteral("Section name"));
    field_->setInputMethodHints(Qt::ImhNoPredictiveText);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->installEventFilter(this);
    row->addWidget(field_);
    connect(field_, &QLineEdit::returnPressed, this, &EditableSectionLabel::commit);
    connect(field_, &QLineEdit::textChanged, this, &EditableSectionLabel::fitField);
    stack->addWidget(fieldBox_);
    showEditing(false);
}

QString EditableSectionLabel::restText() const
{
    return label_.toUpper();
}

void EditableSectionLabel::startEditing()
{
    if (editing_)
        return;
    field_->setText(label_);
    // The field draws no fill of its own; its text follows the theme shown now.
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    field_->setPalette(palette);
    editing_ = true;
    showEditing(true);
    field_->selectAll();
    field_->setFocus(Qt::OtherFocusReason);
}

std::optional<std::optional<QString>> EditableSectionLabel::commitResult(const QString& text, const QString& label,
                                                                         const QString& standardLabel)
{
    const QString value = text.trimmed();
    if (value == label)
        return std::nullopt;
    if (!value.isEmpty() && value != standardLabel)
        return std::optional<QString>(value);
    if (label != standardLabel)
        return std::optional<QString>();
    return std::nullopt;
}

void EditableSectionLabel::commit()
{
    if (!editing_)
        return;
    const std::optional<std::optional<QString>> result = commitResult(field_->text(), label_, standardLabel_);
    editing_ = false;
    showEditing(false);
    if (result && onRename_)
        onRename_(*result);
}

void EditableSectionLabel::cancel()
{
    if (!editing_)
        return;
    editing_ = false;
    showEditing(false);
}

void EditableSectionLabel::showEditing(bool editing)
{
    auto* stack = static_cast<QStackedLayout*>(layout());
    stack->setCurrentWidget(editing ? fieldBox_ : static_cast<QWidget*>(face_));
    if (editing)
        fitField();
    else if (face_->hasFocus() == false && fieldBox_->isAncestorOf(focusWidget()))
        face_->setFocus(Qt::OtherFocusReason);
    setFixedSize(editing ? fieldBox_->sizeHint() : face_->sizeHint());
    updateGeometry();
}

void EditableSectionLabel::fitField()
{
    const QFontMetrics metrics(field_->font());
    const QString shown = field_->text().isEmpty() ? standardLabel_ : field_->text();
    const int textWidth = metrics.horizontalAdvance(shown) + 8;
    field_->setFixedWidth(std::max(kMinEditWidth - 12, textWidth));
    fieldBox_->adjustSize();
    if (editing_)
        setFixedSize(fieldBox_->sizeHint());
}

bool EditableSectionLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && editing_) {
            cancel();
            return true;
        }
        if (event->type() == QEvent::FocusOut && editing_)
            commit();
    }
    return QWidget::eventFilter(watched, event);
}
