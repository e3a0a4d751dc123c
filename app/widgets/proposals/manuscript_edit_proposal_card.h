// The card of proposed chapter changes to a manuscript: the heading names the manuscript, the quote shows
// the assistant's summary, and one field lists the changes ("1 change", "<n> changes"), a faint divider
// between rows. The card is read-only and keeps nothing; confirming sends no edited payload.
//
// A row shows the operation's badge and the change's summary. A change whose body is not blank has a
// preview: its row is a button with a chevron that opens and closes the body rendered as markdown in a
// shaded box lined up with the summary; the row keeps that flag, closed at first. A row without a preview
// does not react.
//
// Object names: "manuscriptChangeRow" per row, "manuscriptChangePreview" for an open body.
//
// Tests: tests/proposals/writing_proposal_cards_test.cpp; gallery: tests/screens/writing_proposal_gallery.cpp.
#pragma once

#include "models/proposals/manuscript_edit_proposal_payload_v1.h"
#include "theme/pressable_widget.h"

#include <QList>
#include <QWidget>

class ThemedLabel;

// One change: the header (a button when there is a preview) and, while open, the preview under it.
class ManuscriptChangeRow : public PressableWidget {
    Q_OBJECT
public:
    explicit ManuscriptChangeRow(ManuscriptChangeV1 change, QWidget* parent = nullptr);

    const ManuscriptChangeV1& change() const { return change_; }
    bool hasPreview() const { return change_.hasPreview(); }
    bool isOpen() const { return open_; }
    // The preview box while open, else null.
    QWidget* preview() const { return preview_; }

    static constexpr int kBadgeSize = 22;
    static constexpr int kBadgeGlyph = 12;
    static constexpr int kChevronSize = 16;
    // The glyph of an operation's badge.
    static QChar glyphOf(ManuscriptChangeOperation operation);

protected:
    bool acceptsPress() const override { return hasPreview(); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    QRectF focusRingRect() const override;

private:
    QRectF badgeRect() const;
    QRectF chevronRect() const;

    ManuscriptChangeV1 change_;
    bool open_ = false;
    ThemedLabel* summary_;
    QWidget* preview_ = nullptr;
};

class ManuscriptEditProposalCard : public QWidget {
    Q_OBJECT
public:
    explicit ManuscriptEditProposalCard(ManuscriptEditProposalPayloadV1 payload, QWidget* parent = nullptr);

    const ManuscriptEditProposalPayloadV1& payload() const { return payload_; }
    QList<ManuscriptChangeRow*> rows() const;

    // Update chapters in "<title>"?
    static QString headingFor(const QString& documentTitle);
    // "1 change", else "<n> changes".
    static QString changesLabel(qsizetype count);

private:
    ManuscriptEditProposalPayloadV1 payload_;
};
