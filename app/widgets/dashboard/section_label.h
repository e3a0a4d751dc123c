// A band's label on the catalogue drawer's band heading, editable in place. At rest it shows the label in
// upper case (serif, 14 px, weight 600, letter spacing 1.1) in a box that a hovering pointer tints
// (subtle overlay at 6 %, over 120 ms); the tooltip says "Rename". A click (or Enter/Space with the focus)
// turns it into a one-line field on the card colour with a thin accent border, holding the label as it is
// (not upper-cased), all selected, at most 40 characters, hinted with the standard label. Enter or losing
// the focus commits, Escape cancels.
//
// A commit reports through `onRename`: the trimmed text when it differs from the label and from the
// standard label; none (back to the standard label) when the text is empty or the standard label and the
// label had an override; nothing otherwise. The owner stores it.
//
// Tests: tests/home_drill/section_controls_test.cpp.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QLineEdit;

// The label at rest: a button showing the upper-case text.
class SectionLabelFace : public PressableWidget {
    Q_OBJECT
public:
    explicit SectionLabelFace(QString text, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void activated();

protected:
    void trigger() override { emit activated(); }
    void pointerStateChanged() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return 4; }

private:
    QString text_;
    AnimatedValue* hover_ = nullptr;
};

class EditableSectionLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 40;
    static constexpr int kMinEditWidth = 96;

    EditableSectionLabel(QString label, QString standardLabel,
                         std::function<void(std::optional<QString>)> onRename, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QString& standardLabel() const { return standardLabel_; }
    bool isEditing() const { return editing_; }
    // The upper-case text shown at rest.
    QString restText() const;
    QLineEdit* field() const { return field_; }
    SectionLabelFace* face() const { return face_; }

    void startEditing();
    void commit();
    void cancel();

    // What a commit of `text` reports: nothing (outer none), back to the standard label (inner none) or
    // the new label.
    static std::optional<std::optional<QString>> commitResult(const QString& text, const QString& label,
                                                              const QString& standardLabel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditing(bool editing);
    void fitField();

    QString label_;
    QString standardLabel_;
    std::function<void(std::optional<QString>)> onRename_;
    bool editing_ = false;
    SectionLabelFace* face_ = nullptr;
    QWidget* fieldBox_ = nullptr;
    QLineEdit* field_ = nullptr;
};
