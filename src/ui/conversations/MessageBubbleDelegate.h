// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QHash>
#include <QStyledItemDelegate>

class QTextLayout;

// Draws the messages of a conversation as bubbles: received ones on the left, the user's own on
// the right, each with its time and what became of it below the text, and a centred row for
// each day. The colours come from the view's palette (the theme's or the desktop's, dark ones
// too), the text in the view's font, wrapped. Editing a message opens its text read-only, for
// selecting and copying.
class MessageBubbleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MessageBubbleDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The message's text may have changed: it is measured again.
    void Forget(RecordId id) { m_sizes.remove(id); }
    // Every message is measured again (a new font, a new conversation).
    void ForgetAll() { m_sizes.clear(); }

private:
    struct Geometry {
        QRect bubble;
        QRect text;
        QRect meta;
    };
    Geometry Layout(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The wrapped text's size at most width wide, kept per message and width.
    QSize TextSize(const QModelIndex& index, const QFont& font, int width) const;
    static int TextWidth(const QStyleOptionViewItem& option);
    void PaintDay(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const;

    mutable QHash<RecordId, QSize> m_sizes;
    mutable int m_sizesWidth = -1;
    mutable QFont m_sizesFont;
};
