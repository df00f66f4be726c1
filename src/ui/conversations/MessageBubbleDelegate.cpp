// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/MessageBubbleDelegate.h"

#include "conversations/ConversationThreadModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

namespace {

// Paints, measures and opens for selection the rows of a conversation's list, where a row is
// either a day separator or a message. Painting and placing the editor both take their rectangles
// from Layout, while sizeHint adds up the same heights itself. LayOut wraps the text both when it
// is measured and when it is drawn, so both must pass the same font and the width from TextWidth,
// or the text would not fit its bubble. Measured sizes are kept by message id for one width and
// font at a time, so a changed text needs Forget before it is measured again.
constexpr int kOuter = 10; // between a bubble and the side of the view
constexpr int kGap = 3;    // above and below a bubble
constexpr int kPadX = 9;   // inside a bubble
constexpr int kPadY = 5;
constexpr int kRadius = 9;
constexpr int kIcon = 12;
constexpr double kShare = 0.72; // of the view's width a bubble may take

using Mark = ConversationThreadModel::Mark;

// A t of 0 gives a and 1 gives b: black towards white at 0.18 gives a dark grey of 0.18 in each
// channel. Alpha is not carried over; the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

bool IsDark(const QColor& c) {
    return c.lightnessF() < 0.45;
}

// A font is sized either in points or in pixels, and pointSizeF() is not positive for the latter,
// so each kind is scaled in its own unit. 10 pt gives 8.5 pt, 6 pt stays at the floor of 6, and 12
// px gives 10.
QFont MetaFont(const QFont& font) {
    QFont small = font;
    if (font.pointSizeF() > 0) {
        small.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.85));
    } else {
        small.setPixelSize(qMax(8, int(font.pixelSize() * 0.85)));
    }
    return small;
}

// The text as one laid-out paragraph; a line break of the message is a line break here.
void LayOut(QTextLayout& layout, const QString& text, const QFont& font, int width) {
    QString shown = text;
    // QTextLayout holds a single paragraph and breaks at a line separator, not at a newline. One
    // character replaces one, so positions in the text stay the same.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read, since setting it decides what fits on
        // the line.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QString MetaText(const QModelIndex& index) {
    const QString state = index.data(ConversationThreadModel::StateRole).toString();
    const QString time = index.data(ConversationThreadModel::TimeRole).toString();
    return state.isEmpty() ? time : time + QStringLiteral("  ") + state;
}

// A null icon means that the mark has none; Layout and paint test for that before they reserve
// room for it.
QIcon MarkIcon(Mark mark) {
    switch (mark) {
    case Mark::Delivered:
        return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    case Mark::Failed:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return QIcon();
    }
}

QColor FailureColour(const QColor& base) {
    return IsDark(base) ? QColor(0xFF, 0x78, 0x6E) : QColor(0xC0, 0x25, 0x1B);
}

} // namespace

MessageBubbleDelegate::MessageBubbleDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// The share covers the whole bubble, so the padding comes off: a view 510 wide gives 367 - 18 =
// 349. The floor of 60 wins in a very narrow view, where the bubble may then exceed its share.
int MessageBubbleDelegate::TextWidth(const QStyleOptionViewItem& option) {
    return qMax(60, int(option.rect.width() * kShare) - 2 * kPadX);
}

QSize MessageBubbleDelegate::TextSize(const QModelIndex& index, const QFont& font,
                                      int width) const {
    // Sizes hold for one width and font only, so a resized view or a new font empties the cache
    // here without anyone calling ForgetAll.
    if (width != m_sizesWidth || font != m_sizesFont) {
        m_sizes.clear();
        m_sizesWidth = width;
        m_sizesFont = font;
    }
    const RecordId id = index.data(ConversationThreadModel::IdRole).toUInt();
    if (const auto it = m_sizes.constFind(id); it != m_sizes.constEnd()) {
        return *it;
    }
    QTextLayout layout;
    LayOut(layout, index.data().toString(), font, width);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        // The natural width is what the line really uses, not the width offered, so a short
        // message gets a narrow bubble.
        widest = qMax(widest, layout.lineAt(i).naturalTextWidth());
    }
    // Rounded up, so that the whole-pixel size is never smaller than the text.
    const QSize size(int(std::ceil(widest)), int(std::ceil(layout.boundingRect().height())));
    m_sizes.insert(id, size);
    return size;
}

MessageBubbleDelegate::Geometry MessageBubbleDelegate::Layout(const QStyleOptionViewItem& option,
                                                              const QModelIndex& index) const {
    const int width = TextWidth(option);
    const QSize text = TextSize(index, option.font, width);
    const QFontMetrics meta(MetaFont(option.font));
    const bool icon =
        !MarkIcon(Mark(index.data(ConversationThreadModel::MarkRole).toInt())).isNull();
    // The icon takes 12 pixels and a gap of 4. A longer line is capped at the text width and
    // elided in paint, so it cannot widen the bubble beyond its limit.
    const int metaWidth =
        qMin(width, meta.horizontalAdvance(MetaText(index)) + (icon ? kIcon + 4 : 0));
    const int inner = qMax(text.width(), metaWidth);
    // sizeHint repeats this sum with kGap above and below; change both together, or bubbles
    // overlap or drift apart.
    const int height = kPadY + text.height() + 2 + meta.height() + kPadY;
    const bool received = index.data(ConversationThreadModel::ReceivedRole).toBool();
    const int bubbleWidth = inner + 2 * kPadX;
    // QRect::right() is the last pixel inside, hence the + 1: with right at 399 and a bubble 100
    // wide, x is 290, and the bubble ends at 389 with 10 pixels free.
    const int x =
        received ? option.rect.left() + kOuter : option.rect.right() - kOuter - bubbleWidth + 1;
    Geometry g;
    g.bubble = QRect(x, option.rect.top() + kGap, bubbleWidth, height);
    g.text = QRect(x + kPadX, g.bubble.top() + kPadY, inner, text.height());
    // bottom() is the last row of the text, so + 3 leaves the two free rows that the height above
    // counts: text ending at row 27 puts this at row 30.
    g.meta = QRect(x + kPadX, g.text.bottom() + 3, inner, meta.height());
    return g;
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const QFontMetrics fm(option.font);
    if (index.data(ConversationThreadModel::SeparatorRole).toBool()) {
        return QSize(option.rect.width(), fm.height() + 14);
    }
    const QSize text = TextSize(index, option.font, TextWidth(option));
    const QFontMetrics meta(MetaFont(option.font));
    return QSize(option.rect.width(),
                 kGap + kPadY + text.height() + 2 + meta.height() + kPadY + kGap);
}

void MessageBubbleDelegate::PaintDay(QPainter* p, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QPalette& pal = option.palette;
    const QColor base = pal.color(QPalette::Base);
    const QString day = index.data().toString();
    QFont font = MetaFont(option.font);
    font.setBold(true);
    const QFontMetrics fm(font);
    // Ten pixels on either side of the text; the lines at left and right stop six pixels short of
    // the pill.
    const int w = fm.horizontalAdvance(day) + 20;
    const QRect pill(option.rect.center().x() - w / 2,
                     option.rect.center().y() - fm.height() / 2 - 2, w, fm.height() + 4);
    const QColor line = Mix(base, pal.color(QPalette::Text), 0.18);
    p->setPen(line);
    const int y = option.rect.center().y();
    p->drawLine(option.rect.left() + kOuter, y, pill.left() - 6, y);
    p->drawLine(pill.right() + 6, y, option.rect.right() - kOuter, y);
    p->setPen(Qt::NoPen);
    p->setBrush(Mix(base, pal.color(QPalette::Text), 0.08));
    p->drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    p->setFont(font);
    p->setPen(Mix(pal.color(QPalette::Text), base, 0.3));
    p->drawText(pill, Qt::AlignCenter, day);
}

void MessageBubbleDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The view's painter is shared with the other rows, so each way out of this method must
    // restore it.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (index.data(ConversationThreadModel::SeparatorRole).toBool()) {
        PaintDay(p, option, index);
        p->restore();
        return;
    }
    const QPalette& pal = option.palette;
    const QColor base = pal.color(QPalette::Base);
    const QColor text = pal.color(QPalette::Text);
    const bool received = index.data(ConversationThreadModel::ReceivedRole).toBool();
    const Mark mark = Mark(index.data(ConversationThreadModel::MarkRole).toInt());
    const Geometry g = Layout(option, index);

    // The user's own in the highlight's hue, received ones in a shade of the text colour.
    const QColor fill = received
                            ? Mix(base, text, IsDark(base) ? 0.16 : 0.08)
                            : Mix(base, pal.color(QPalette::Highlight), IsDark(base) ? 0.45 : 0.22);
    QPen border(Qt::NoPen);
    if (mark == Mark::Failed) {
        border = QPen(FailureColour(base), 1.5);
    } else if (mark == Mark::Queued || mark == Mark::Draft) {
        border = QPen(Mix(fill, text, 0.45), 1.2, mark == Mark::Draft ? Qt::DotLine : Qt::DashLine);
    }
    // Selection comes last and replaces the border for a failed, queued or draft message; a failed
    // one still shows its icon and the coloured line below the text.
    if (option.state & QStyle::State_Selected) {
        border = QPen(pal.color(QPalette::Highlight), 2);
    }
    p->setPen(border);
    p->setBrush(fill);
    // A stroke is centred on its outline, so the inset of half a pixel keeps it about within the
    // bubble's rectangle.
    p->drawRoundedRect(QRectF(g.bubble).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    QTextLayout layout;
    // Only the size is cached, so the lines are made again, at the width TextSize measured with;
    // another width would break them elsewhere.
    LayOut(layout, index.data().toString(), option.font, TextWidth(option));
    p->setPen(text);
    layout.draw(p, g.text.topLeft());

    const QFont metaFont = MetaFont(option.font);
    p->setFont(metaFont);
    const QColor metaColour = mark == Mark::Failed ? FailureColour(base) : Mix(text, fill, 0.35);
    p->setPen(metaColour);
    QRect metaRect = g.meta;
    const QIcon icon = MarkIcon(mark);
    const QString meta = QFontMetrics(metaFont).elidedText(
        MetaText(index), Qt::ElideRight, metaRect.width() - (icon.isNull() ? 0 : kIcon + 4));
    if (!received) {
        // The user's own: the time and state at the bubble's right edge, like the text's end.
        const int used =
            QFontMetrics(metaFont).horizontalAdvance(meta) + (icon.isNull() ? 0 : kIcon + 4);
        // Moves the left edge so that exactly the used width remains: right at 389 and 60 used
        // gives 330. A received message keeps the left edge from Layout.
        metaRect.setLeft(metaRect.right() - used + 1);
    }
    if (!icon.isNull()) {
        icon.paint(p, QRect(metaRect.left(), metaRect.center().y() - kIcon / 2, kIcon, kIcon));
        metaRect.setLeft(metaRect.left() + kIcon + 4);
    }
    p->drawText(metaRect, Qt::AlignLeft | Qt::AlignVCenter, meta);
    p->restore();
}

QWidget* MessageBubbleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
    // Without an editor the view opens nothing, so a day row cannot be edited, and Layout is not
    // asked for one.
    if (index.data(ConversationThreadModel::SeparatorRole).toBool()) {
        return nullptr;
    }
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QStringLiteral("edtMessageText"));
    e->setAccessibleName(tr("Message text"));
    e->setReadOnly(true);
    e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    e->setFrameShape(QFrame::NoFrame);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // No margin, so that the text starts at the same pixel as the painted text, and a transparent
    // background, so that the bubble shows behind it.
    e->document()->setDocumentMargin(0);
    e->viewport()->setAutoFillBackground(false);
    e->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    return e;
}

void MessageBubbleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QPlainTextEdit*>(editor);
    // The view may call this again when the model's data changes; setting the same text would lose
    // the user's selection. A new editor is empty, so its first call fills it and selects
    // everything.
    if (e->toPlainText() != index.data().toString()) {
        e->setPlainText(index.data().toString());
        e->selectAll();
    }
}

void MessageBubbleDelegate::updateEditorGeometry(QWidget* editor,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    editor->setFont(option.font);
    // A little wider than the text, so that the box wraps where the bubble did.
    editor->setGeometry(Layout(option, index).text.adjusted(0, 0, 4, 2));
}
