#include "theme/ui/elegant/fields/elegant_text_field.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kFieldsFloatScale = 0.75;   // the floated label's size against the resting one
constexpr int kFieldsFloatMs = 150;
constexpr int kFieldsSubGap = 6;            // between the box and the help line
constexpr int kFieldsAffixGap = OrloSpacing::kXs;          // between prefix or suffix text and the input
constexpr int kFieldsIconGap = OrloSpacing::kMd;          // after the prefix icon, before the suffix control
constexpr qreal kFieldsLabelGapPad = OrloSpacing::kXs;     // space around the floated label in the border

// The masking character and a cursor as close to 1.5 wide as whole pixels allow.
class FieldsEditorStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == QStyle::PM_TextCursorWidth)
            return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class FieldsMultiEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // The field sets the height; the editor never asks for more.
    QSize sizeHint() const override { return { 120, height() }; }
    QSize minimumSizeHint() const override { return { 40, height() }; }
};

TextStyle fieldsBoxedTextStyle(bool dense)
{
    TextStyle style = AppTheme::bodyMedium();
    if (dense)
        style = style.withSize(14).withHeight(1.3);
    return style;
}

int fieldsTruncationIndex(const QString& text, int characters)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    int position = 0;
    while (count < characters) {
        const int next = int(finder.toNextBoundary());
        if (next < 0)
            return int(text.size());
        position = next;
        ++count;
    }
    return position;
}

} // namespace

ElegantTextField::ElegantTextField(ElegantTextFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , box_(new QWidget(this))
    , row_(new QHBoxLayout(box_))
    , sub_(new QWidget(this))
    , float_(new AnimatedValue(0, kFieldsFloatMs, QEasingCurve::OutCubic, this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->addWidget(box_);
    outer->addWidget(sub_);
    row_->setSpacing(0);

    const auto bodyStyle = [](const QWidget*) { return AppTheme::bodyMedium(); };
    prefixLabel_ = new ThemedLabel({}, bodyStyle, &AppTheme::txtSecondary, box_);
    suffixLabel_ = new ThemedLabel({}, bodyStyle, &AppTheme::txtSecondary, box_);
    subLine_ = new ThemedLabel({}, [](const QWidget*) { return AppTheme::labelSmall(); }, &AppTheme::txtTertiary, sub_);
    subLine_->setWordWrap(true);
    counter_ = new ThemedLabel({}, [](const QWidget*) { return AppTheme::labelSmall(); }, &AppTheme::txtTertiary, sub_);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* subRow = new QHBoxLayout(sub_);
    subRow->setSpacing(OrloSpacing::kLg);
    subRow->addWidget(subLine_, 1, Qt::AlignTop);
    subRow->addWidget(counter_, 0, Qt::AlignTop);

    editorStyle_ = new FieldsEditorStyle;
    editorStyle_->setParent(this);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);

    connect(float_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &ElegantTextField::refresh);
    setParams(std::move(params_));
}

ElegantTextField::~ElegantTextField() = default;

void ElegantTextField::setParams(ElegantTextFieldParams params)
{
    const bool firstTime = !line_ && !multi_;
    const int oldLines = firstTime ? -1 : editorLines();
    params_ = std::move(params);

    if (!params_.controller && !ownController_)
        ownController_ = new TextEditingController(params_.initialValue.value_or(QString()), this);
    bindController();

    // Adopt new prefix and suffix controls; a replaced one goes away.
    bool affixesChanged = false;
    if (prefixIcon_ != params_.prefixIcon) {
        delete prefixIcon_;
        prefixIcon_ = params_.prefixIcon;
        affixesChanged = true;
    }
    if (suffix_ != params_.suffix) {
        delete suffix_;
        suffix_ = params_.suffix;
        affixesChanged = true;
    }

    if (firstTime || oldLines != editorLines() || (editorLines() == 1) != (line_ != nullptr))
        rebuildEditor();
    else if (affixesChanged)
        rebuildRow();
    bindFocusNode();
    refresh();
}

TextEditingController* ElegantTextField::controller() const
{
    return params_.controller ? params_.controller.data() : ownController_;
}

QString ElegantTextField::text() const
{
    auto* c = controller();
    return c ? c->text() : QString();
}

int ElegantTextField::editorLines() const
{
    if (params_.obscureText && !params_.inlineMode)
        return 1;
    return params_.maxLines.value_or(0);
}

void ElegantTextField::rebuildEditor()
{
    QWidget* old = editor();
    const bool hadFocus = old && old->hasFocus();
    if (old) {
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    line_ = nullptr;
    multi_ = nullptr;

    QWidget* created = nullptr;
    if (editorLines() == 1) {
        line_ = new QLineEdit(box_);
        line_->setFrame(false);
        line_->setTextMargins(0, 0, 0, 0);
        line_->setContentsMargins(0, 0, 0, 0);
        connect(line_, &QLineEdit::textEdited, this, [this] {
            if (syncing_)
                return;
            const int cursor = line_->cursorPosition();
            acceptEdit({ line_->text(), cursor, cursor });
        });
        const auto selectionMoved = [this] {
            if (syncing_ || !controller())
                return;
            syncing_ = true;
            if (line_->hasSelectedText())
                controller()->setSelection(line_->selectionStart(), line_->selectionEnd());
            else
                controller()->setSelection(line_->cursorPosition(), line_->cursorPosition());
            syncing_ = false;
        };
        connect(line_, &QLineEdit::cursorPositionChanged, this, selectionMoved);
        connect(line_, &QLineEdit::selectionChanged, this, selectionMoved);
        // Text put into the editor without an edit (an accessibility client, a remembered value) reaches
        // the controller too, so the label and the owner see it.
        connect(line_, &QLineEdit::textChanged, this, [this] {
            if (syncing_ || !controller() || line_->text() == controller()->text())
                return;
            const int cursor = line_->cursorPosition();
            acceptEdit({ line_->text(), cursor, cursor });
        });
        connect(line_, &QLineEdit::returnPressed, this, &ElegantTextField::submit);
        created = line_;
    } else {
        multi_ = new FieldsMultiEdit(box_);
        multi_->setFrameShape(QFrame::NoFrame);
        multi_->document()->setDocumentMargin(0);
        multi_->setContentsMargins(0, 0, 0, 0);
        multi_->viewport()->setAutoFillBackground(false);
        multi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi_->setCursorWidth(2);
        multi_->setTabChangesFocus(true);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (syncing_)
                return;
            const QTextCursor cursor = multi_->textCursor();
            acceptEdit({ multi_->toPlainText(), cursor.position(), cursor.position() });
        });
        connect(multi_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (syncing_ || !controller())
                return;
            const QTextCursor cursor = multi_->textCursor();
            syncing_ = true;
            controller()->setSelection(cursor.anchor(), cursor.position());
            syncing_ = false;
        });
        connect(multi_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &ElegantTextField::adjustEditorHeight);
        created = multi_;
    }
    created->setStyle(editorStyle_);
    created->installEventFilter(this);
    created->setAttribute(Qt::WA_MacShowFocusRect, false);
    created->setAutoFillBackground(false);

    rebuildRow();
    created->show();
    syncEditorFromController();
    if (hadFocus)
        created->setFocus(Qt::OtherFocusReason);
}

void ElegantTextField::rebuildRow()
{
    QWidget* created = editor();
    // Row: [prefix icon] [prefix text] editor [suffix text] [suffix]
    while (row_->count() > 0)
        delete row_->takeAt(0);
    if (prefixIcon_) {
        prefixIcon_->setParent(box_);
        row_->addWidget(prefixIcon_, 0, Qt::AlignVCenter);
        row_->addSpacing(kFieldsIconGap);
    }
    row_->addWidget(prefixLabel_, 0, Qt::AlignVCenter);
    row_->addWidget(created, 1, Qt::AlignVCenter);
    row_->addWidget(suffixLabel_, 0, Qt::AlignVCenter);
    if (suffix_) {
        suffix_->setParent(box_);
        row_->addSpacing(kFieldsIconGap / 2);
        row_->addWidget(suffix_, 0, Qt::AlignVCenter);
        suffix_->show();
    }
    if (prefixIcon_)
        prefixIcon_->show();
}

void ElegantTextField::bindController()
{
    TextEditingController* c = controller();
    if (boundController_ == c)
        return;
    if (boundController_)
        disconnect(boundController_, nullptr, this, nullptr);
    boundController_ = c;
    if (c)
        connect(c, &TextEditingController::changed, this, [this] {
            if (!syncing_)
                syncEditorFromController();
            refresh();
        });
    syncEditorFromController();
}

void ElegantTextField::bindFocusNode()
{
    if (boundFocusNode_ == params_.focusNode)
        return;
    if (boundFocusNode_) {
        disconnect(boundFocusNode_, nullptr, this, nullptr);
        boundFocusNode_->setHasFocus(false);
    }
    boundFocusNode_ = params_.focusNode;
    if (boundFocusNode_) {
        connect(boundFocusNode_, &FocusNode::focusRequested, this, [this] {
            if (QWidget* e = editor())
                e->setFocus(Qt::OtherFocusReason);
        });
        connect(boundFocusNode_, &FocusNode::unfocusRequested, this, [this] {
            if (QWidget* e = editor())
                e->clearFocus();
        });
        boundFocusNode_->setHasFocus(hasEditorFocus());
    }
}

QWidget* ElegantTextField::editor() const
{
    if (line_)
        return line_;
    return multi_;
}

bool ElegantTextField::hasEditorFocus() const
{
    QWidget* e = editor();
    return e && e->hasFocus();
}

void ElegantTextField::syncEditorFromController()
{
    TextEditingController* c = controller();
    if (!c || !editor())
        return;
    const TextEditingValue& v = c->value();
    syncing_ = true;
    if (line_) {
        if (line_->text() != v.text)
            line_->setText(v.text);
        if (v.selectionStart >= 0) {
            if (v.selectionStart == v.selectionEnd)
                line_->setCursorPosition(v.selectionEnd);
            else
                line_->setSelection(v.selectionStart, v.selectionEnd - v.selectionStart);
        }
    } else if (multi_) {
        if (multi_->toPlainText() != v.text)
            multi_->setPlainText(v.text);
        if (v.selectionStart >= 0) {
            QTextCursor cursor = multi_->textCursor();
            cursor.setPosition(v.selectionStart);
            cursor.setPosition(v.selectionEnd, QTextCursor::KeepAnchor);
            multi_->setTextCursor(cursor);
        }
        adjustEditorHeight();
    }
    syncing_ = false;
}

int ElegantTextField::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

void ElegantTextField::acceptEdit(const TextEditingValue& edited)
{
    TextEditingController* c = controller();
    if (!c)
        return;
    const TextEditingValue old = c->value();
    TextEditingValue next = edited;
    if (!params_.inlineMode) {
        for (const TextInputFormatter& formatter : params_.inputFormatters) {
            if (formatter)
                next = formatter(old, next);
        }
    }
    if (params_.maxLength && *params_.maxLength >= 0 && characterCount(next.text) > *params_.maxLength) {
        // A field already at its limit refuses the edit; otherwise the new text is cut at the limit.
        if (characterCount(old.text) >= *params_.maxLength) {
            next = old;
        } else {
            const int cut = fieldsTruncationIndex(next.text, *params_.maxLength);
            next.text = next.text.left(cut);
            next.selectionStart = next.selectionEnd = cut;
        }
    }

    syncing_ = true;
    c->setValue(next);
    syncing_ = false;
    // The editor shows what was kept (a formatter or the limit may have refused part of the edit).
    syncEditorFromController();
    adjustEditorHeight();
    refresh();
    if (next.text != old.text && params_.onChanged)
        params_.onChanged(next.text);
}

void ElegantTextField::submit()
{
    if (!params_.enabled)
        return;
    const QPointer<ElegantTextField> self(this);
    if (params_.onSubmitted)
        params_.onSubmitted(text());
    if (self && params_.textInputAction == ElegantInputAction::next && editor()) {
        if (QWidget* next = editor()->nextInFocusChain(); next && next != editor())
            focusNextChild();
    }
}

std::optional<QString> ElegantTextField::validate()
{
    validationError_.reset();
    if (!params_.inlineMode && params_.validator)
        validationError_ = params_.validator(text());
    refresh();
    return validationError_;
}

void ElegantTextField::resetValidation()
{
    validationError_.reset();
    refresh();
}

bool ElegantTextField::validateAll(QWidget* form)
{
    if (!form)
        return true;
    bool valid = true;
    QList<ElegantTextField*> fields = form->findChildren<ElegantTextField*>();
    if (auto* self = qobject_cast<ElegantTextField*>(form))
        fields.prepend(self);
    for (ElegantTextField* field : fields) {
        if (field->validate())
            valid = false;
    }
    return valid;
}

std::optional<QString> ElegantTextField::shownError() const
{
    if (params_.inlineMode)
        return std::nullopt;
    if (validationError_)
        return validationError_;
    return params_.errorText;
}

QString ElegantTextField::counterText() const
{
    if (params_.inlineMode || !params_.maxLength)
        return {};
    return QStringLiteral("%1/%2").arg(characterCount(text())).arg(*params_.maxLength);
}

bool ElegantTextField::isLabelFloating() const
{
    return hasEditorFocus() || !text().isEmpty();
}

ElegantTextFieldLook ElegantTextField::lookFor(const ElegantTextFieldParams& params, bool focused, bool hasError,
                                               const QWidget* context)
{
    ElegantTextFieldLook look;
    const QColor tertiary = AppTheme::txtTertiary(context);
    if (params.obscureText && !params.inlineMode) {
        look.maxLines = look.minLines = 1;
    } else {
        look.maxLines = params.maxLines.value_or(0);
        if (params.minLines)
            look.minLines = *params.minLines;
        else if (look.maxLines > 1)
            look.minLines = look.maxLines;
        else
            look.minLines = 1;
    }

    if (params.inlineMode) {
        TextStyle style = params.inlineStyle.value_or(fieldsBoxedTextStyle(params.dense));
        const QColor own = style.color.value_or(AppTheme::txtPrimary(context));
        look.textStyle = style.withColor(params.enabled ? own : tertiary);
        look.hintColor = tertiary;
        look.padding = QMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs);
        look.underline = true;
        look.borderWidth = 1.25;
        look.borderColor = focused ? AppTheme::focusBorder(context) : QColor(Qt::transparent);
        look.showsCounter = false;
        look.masked = false;
        return look;
    }

    look.textStyle = fieldsBoxedTextStyle(params.dense).withColor(params.enabled ? AppTheme::txtPrimary(context) : tertiary);
    look.hintColor = tertiary;
    look.labelSize = AppTheme::labelMedium().size;
    look.labelColor = AppTheme::txtSecondary(context);
    look.floatedLabelColor = AppTheme::txtPrimary(context);
    look.fill = AppTheme::bgCard(context);
    constexpr int kDensePaddingV = 7;
    look.padding = params.dense ? QMargins(OrloSpacing::kMd, kDensePaddingV, OrloSpacing::kMd, kDensePaddingV) : QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    if (hasError) {
        look.borderColor = AppTheme::danger();
        look.borderWidth = 1.0;
    } else if (!params.enabled) {
        look.borderColor = AppTheme::inkDivider(context);
        look.borderWidth = 0.5;
    } else if (focused) {
        look.borderColor = AppTheme::focusBorder(context);
        look.borderWidth = 1.25;
    } else {
        look.borderColor = AppTheme::bdrLight(context);
        look.borderWidth = 0.6;
    }
    look.showsCounter = params.maxLength.has_value();
    look.masked = params.obscureText;
    if (params.restyle)
        params.restyle(look, focused, hasError, context);
    return look;
}

ElegantTextFieldLook ElegantTextField::look() const
{
    return lookFor(params_, hasEditorFocus(), shownError().has_value(), this);
}

QRectF ElegantTextField::boxRect() const
{
    return QRectF(box_->geometry());
}

void ElegantTextField::adjustEditorHeight()
{
    const ElegantTextFieldLook l = look();
    int editorHeight = 0;
    if (line_) {
        editorHeight = int(std::ceil(std::max(l.textStyle.lineHeight(), QFontMetricsF(line_->font()).height())));
        line_->setFixedHeight(editorHeight);
    } else if (multi_) {
        const qreal lineHeight = QFontMetricsF(multi_->font()).lineSpacing();
        int lines = 0;
        for (QTextBlock block = multi_->document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        lines = std::max(lines, l.minLines);
        if (l.maxLines > 0)
            lines = std::min(lines, l.maxLines);
        editorHeight = int(std::ceil(lines * lineHeight)) + 2;
        multi_->setFixedHeight(editorHeight);
        multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // A tall suffix (a 44 touch area) may use the vertical padding; the box grows only beyond that.
    int rowHeight = editorHeight;
    if (suffix_ && !params_.inlineMode)
        rowHeight = std::max(rowHeight, suffix_->sizeHint().height() - l.padding.top() - l.padding.bottom());
    if (prefixIcon_ && !params_.inlineMode)
        rowHeight = std::max(rowHeight, prefixIcon_->sizeHint().height() - l.padding.top() - l.padding.bottom());
    box_->setFixedHeight(rowHeight + l.padding.top() + l.padding.bottom());
}

void ElegantTextField::refresh()
{
    QWidget* e = editor();
    if (!e)
        return;
    const ElegantTextFieldLook l = look();
    const bool boxed = !params_.inlineMode;
    const bool hasLabel = boxed && params_.label && !params_.label->isEmpty();
    const bool floating = isLabelFloating();
    // The label moves with the focus; text that arrives without it (set by the program) is drawn at once,
    // so the label is out of its way at once too.
    if (isVisible() && (hasEditorFocus() || text().isEmpty()))
        float_->animateTo(!hasLabel || floating ? 1 : 0);
    else
        float_->jumpTo(!hasLabel || floating ? 1 : 0);

    const QFont font = l.textStyle.font();
    if (e->font() != font)
        e->setFont(font);
    QPalette palette = e->palette();
    const QColor textColor = *l.textStyle.color;
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Text, textColor);
        palette.setColor(group, QPalette::PlaceholderText, l.hintColor);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Highlight, AppTheme::textSelection(this));
        palette.setColor(group, QPalette::HighlightedText, AppTheme::txtPrimary(this));
    }
    e->setPalette(palette);
    if (multi_)
        multi_->viewport()->setPalette(palette);

    // The hint shows only where it cannot collide with a resting label.
    const QString hint = (!hasLabel || floating) ? params_.hint.value_or(QString()) : QString();
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (params_.textCapitalization == ElegantCapitalization::none)
        hints |= Qt::ImhNoAutoUppercase;
    if (!boxed || params_.autocorrect || params_.enableSuggestions) {
        // the platform's defaults hold
    } else {
        hints |= Qt::ImhNoPredictiveText;
    }
    if (l.masked)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    if (params_.keyboardType) {
        switch (*params_.keyboardType) {
        case ElegantKeyboardType::number: hints |= Qt::ImhDigitsOnly; break;
        case ElegantKeyboardType::signedNumber:
        case ElegantKeyboardType::decimalNumber:
        case ElegantKeyboardType::signedDecimalNumber: hints |= Qt::ImhFormattedNumbersOnly; break;
        case ElegantKeyboardType::phone: hints |= Qt::ImhDialableCharactersOnly; break;
        case ElegantKeyboardType::emailAddress: hints |= Qt::ImhEmailCharactersOnly; break;
        case ElegantKeyboardType::url: hints |= Qt::ImhUrlCharactersOnly; break;
        case ElegantKeyboardType::text:
        case ElegantKeyboardType::multiline: break;
        }
    }
    e->setInputMethodHints(hints);
    e->setEnabled(params_.enabled);
    if (line_) {
        line_->setAlignment(l.alignment | Qt::AlignVCenter);
        line_->setPlaceholderText(hint);
        line_->setReadOnly(params_.readOnly);
        line_->setEchoMode(l.masked ? QLineEdit::Password : QLineEdit::Normal);
    } else {
        multi_->setPlaceholderText(hint);
        multi_->setReadOnly(params_.readOnly);
    }
    e->setAccessibleName(params_.accessibleName.value_or(params_.label.value_or(params_.hint.value_or(QString()))));

    // Box, label room, affixes, help line and counter.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    const int floatRoom = hasLabel ? int(std::ceil(l.labelSize * kFieldsFloatScale * 1.4 / 2)) : 0;
    outer->setContentsMargins(0, floatRoom, 0, 0);
    row_->setContentsMargins(l.padding.left(), 0, l.padding.right(), 0);
    const bool affixesShown = boxed && (!hasLabel || floating);
    prefixLabel_->setText(params_.prefixText.value_or(QString()));
    suffixLabel_->setText(params_.suffixText.value_or(QString()));
    prefixLabel_->setContentsMargins(0, 0, kFieldsAffixGap, 0);
    suffixLabel_->setContentsMargins(kFieldsAffixGap, 0, 0, 0);
    prefixLabel_->setVisible(affixesShown && params_.prefixText);
    suffixLabel_->setVisible(affixesShown && params_.suffixText);
    if (prefixIcon_)
        prefixIcon_->setVisible(boxed);
    if (suffix_)
        suffix_->setVisible(boxed);

    const std::optional<QString> error = shownError();
    if (error) {
        subLine_->setText(*error);
        subLine_->setColorToken(&AppTheme::errorTextClr);
    } else {
        subLine_->setText(boxed ? params_.helperText.value_or(QString()) : QString());
        subLine_->setColorToken(&AppTheme::txtTertiary);
    }
    const bool lineShown = !subLine_->text().isEmpty();
    const bool counterShown = boxed && l.showsCounter;
    subLine_->setVisible(lineShown);
    counter_->setText(counterText());
    counter_->setVisible(counterShown);
    sub_->setVisible(lineShown || counterShown);
    sub_->layout()->setContentsMargins(l.padding.left(), kFieldsSubGap, l.padding.right(), 0);

    adjustEditorHeight();
    setToolTip({});
    update();
}

void ElegantTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ElegantTextFieldLook l = look();
    const QRectF box = boxRect();
    const bool hasLabel = !params_.inlineMode && params_.label && !params_.label->isEmpty();
    const qreal t = float_->value();

    // The label: resting in the text's place, or floated into a gap of the top border.
    const QFont labelFont = labelFontAt(l, t);
    const QRectF labelRect = this->labelRect();
    const QString labelText = hasLabel ? *params_.label : QString();

    if (l.fill) {
        QPainterPath shape;
        shape.addRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        painter.fillPath(shape, *l.fill);
        if (l.borderWidth > 0 && l.borderColor.alpha() > 0) {
            painter.save();
            if (hasLabel && t > 0.01) {
                QRegion clip(rect());
                const QRectF gap = labelRect.adjusted(-kFieldsLabelGapPad, 0, kFieldsLabelGapPad, 0);
                clip -= QRegion(gap.toAlignedRect().adjusted(0, 0, 0, 0)).intersected(
                    QRect(0, int(box.top() - l.borderWidth - 1), width(), int(std::ceil(l.borderWidth * 2 + 2))));
                painter.setClipRegion(clip);
            }
            const qreal half = l.borderWidth / 2;
            QPen pen(l.borderColor, l.borderWidth);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(half, half, -half, -half), 8 - half, 8 - half);
            painter.restore();
        }
    } else if (l.underline && l.borderColor.alpha() > 0) {
        painter.fillRect(QRectF(box.left(), box.bottom() - l.borderWidth, box.width(), l.borderWidth), l.borderColor);
    }

    if (hasLabel) {
        painter.setFont(labelFont);
        painter.setPen(ColorMath::lerp(l.labelColor, l.floatedLabelColor, t));
        const QString shown = QFontMetricsF(labelFont).elidedText(labelText, Qt::ElideRight, labelRect.width() + 1);
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

QFont ElegantTextField::labelFontAt(const ElegantTextFieldLook& look, qreal t)
{
    QFont font = AppTheme::labelMedium().font();
    const qreal size = look.labelSize * (1 - t) + look.labelSize * kFieldsFloatScale * t;
    font.setPixelSize(std::max(1, qRound(size)));
    return font;
}

QRectF ElegantTextField::labelRect() const
{
    if (params_.inlineMode || !params_.label || params_.label->isEmpty())
        return {};
    const ElegantTextFieldLook l = look();
    const QRectF box = boxRect();
    const qreal t = float_->value();
    const QFontMetricsF metrics(labelFontAt(l, t));
    QWidget* e = editor();
    const QRectF editorRect = e ? QRectF(e->geometry()).translated(box.topLeft()) : box;
    const qreal restX = editorRect.left();
    const qreal restCentre = line_ ? editorRect.center().y() : editorRect.top() + QFontMetricsF(e->font()).lineSpacing() / 2;
    const qreal floatX = box.left() + l.padding.left();
    const qreal x = restX * (1 - t) + floatX * t;
    const qreal centre = restCentre * (1 - t) + box.top() * t;
    const qreal width = std::min(metrics.horizontalAdvance(*params_.label), box.right() - l.padding.right() - x);
    return QRectF(x, centre - metrics.height() / 2, std::max<qreal>(0, width), metrics.height());
}

bool ElegantTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (boundFocusNode_)
                boundFocusNode_->setHasFocus(event->type() == QEvent::FocusIn);
            refresh();
            break;
        case QEvent::MouseButtonPress:
            if (params_.enabled && params_.onTap)
                params_.onTap();
            break;
        case QEvent::KeyPress:
            if (multi_ && params_.textInputAction) {
                auto* key = static_cast<QKeyEvent*>(event);
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
                    submit();
                    return true;
                }
            }
            break;
        case QEvent::Resize:
            if (multi_)
                QMetaObject::invokeMethod(this, &ElegantTextField::adjustEditorHeight, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ElegantTextField::mousePressEvent(QMouseEvent* event)
{
    // A press anywhere on the box goes to the input.
    QWidget* e = editor();
    if (e && params_.enabled && boxRect().contains(event->position())) {
        e->setFocus(Qt::MouseFocusReason);
        if (params_.onTap)
            params_.onTap();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ElegantTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    float_->jumpTo(float_->target());
    if (params_.autofocus && !autofocused_) {
        autofocused_ = true;
        if (QWidget* e = editor())
            e->setFocus(Qt::OtherFocusReason);
    }
}

void ElegantTextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        refresh();
    QWidget::changeEvent(event);
}
