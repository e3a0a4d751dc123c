// A band's label on the catalogue drawer's band heading, editable in place. At rest it shows the label in
// upper case (serif, 14 px, weight 600) in a box that a hovering pointer tints; a click (or Enter/Space with
// the focus) turns it into a one-line field holding the label as is, all selected, at most 40 characters,
// hinted with the standard label. Enter or losing the focus commits, Escape cancels.
//
// A commit reports through `onRename`: the trimmed text when it differs from the label and from the
// standard label; none (back to the standard label) when the text is empty or the standard label and the
// label had an override; nothing otherwise. The owner stores it.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class SectionLabelFace;

class EditableSectionLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 40;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditing(bool editing);

    QString label_;
    QString standardLabel_;
    std::function<void(std::optional<QString>)> onRename_;
    bool editing_ = false;
    SectionLabelFace* face_ = nullptr;
    QWidget* fieldBox_ = nullptr;
    QLineEdit* field_ = nullptr;
};
