// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/ConversationRowDelegate.h"

#include "conversations/ConversationListModel.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kPadX = 8;
constexpr int kPadY = 5;
constexpr int kLineGap = 2;

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QFont Smaller(const QFont& font) {
    QFont small = font;
    if (font.pointSizeF() > 0) {
        small.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.9));
    }
    return small;
}

} // namespace

QSize ConversationRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    QFont bold = option.font;
    bold.setBold(true);
    return QSize(option.rect.width(), kPadY + QFontMetrics(bold).height() + kLineGap +
                                          QFontMetrics(option.font).height() + kPadY);
}

void ConversationRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    // The style draws the row's background, selection and focus as for any list.
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor dim = selected ? text : Mix(text, pal.color(QPalette::Base), 0.4);
    const int unread = index.data(ConversationListModel::UnreadRole).toInt();
    const QRect r = option.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);

    QFont title = option.font;
    title.setBold(unread > 0);
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics titleFm(title);
    const QFont small = Smaller(option.font);
    const QFontMetrics smallFm(small);
    const int firstHeight = QFontMetrics(bold).height();

    p->save();
    const QString time = index.data(ConversationListModel::TimeRole).toString();
    const int timeWidth = smallFm.horizontalAdvance(time);
    p->setFont(small);
    p->setPen(dim);
    p->drawText(QRect(r.right() - timeWidth + 1, r.top(), timeWidth, firstHeight),
                Qt::AlignRight | Qt::AlignVCenter, time);
    p->setFont(title);
    p->setPen(text);
    const QRect titleRect(r.left(), r.top(), r.width() - timeWidth - 8, firstHeight);
    p->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                titleFm.elidedText(index.data().toString(), Qt::ElideRight, titleRect.width()));

    const QFontMetrics fm(option.font);
    const QRect second(r.left(), r.top() + firstHeight + kLineGap, r.width(), fm.height());
    int textWidth = second.width();
    if (unread > 0) {
        // The count in bold on a pill of the highlight colour.
        const QString count = QString::number(unread);
        const QFontMetrics boldFm(bold);
        const int w = qMax(boldFm.horizontalAdvance(count) + 10, fm.height());
        const QRect pill(second.right() - w + 1, second.top(), w, second.height());
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(selected ? pal.color(QPalette::HighlightedText)
                             : pal.color(QPalette::Highlight));
        p->drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
        p->setFont(bold);
        p->setPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::HighlightedText));
        p->drawText(pill, Qt::AlignCenter, count);
        textWidth -= w + 8;
    }
    p->setFont(option.font);
    p->setPen(selected ? text : pal.color(QPalette::Text));
    const QString last = index.data(ConversationListModel::LastTextRole).toString();
    p->drawText(QRect(second.left(), second.top(), textWidth, second.height()),
                Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(last, Qt::ElideRight, textWidth));
    p->restore();
}
