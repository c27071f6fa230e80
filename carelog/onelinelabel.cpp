/*
 * Gives a QLabel that holds one line of plain text its size hints from a single measurement,
 * cached and reused. sizeHint and minimumSizeHint both go to measured() when oneLineOfText()
 * holds, and otherwise defer to QLabel. measured() keeps every input the size depends on in the
 * mutable measure_. It returns the stored size while all of them compare equal, and measures again
 * as soon as any differs.
 */
#include "onelinelabel.h"

#include <QStyle>

namespace carelog {

OneLineLabel::OneLineLabel(QWidget* parent) : QLabel(parent) {}

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool OneLineLabel::Measure::sameAs(const Measure& other) const
{
    // The stored size is left out of the comparison, so a Measure built only from the current
    // inputs can be compared against the cached one.
    return text == other.text && font == other.font && contents == other.contents && margin == other.margin
           && indent == other.indent && frame == other.frame && alignment == other.alignment
           && minimum == other.minimum;
}

bool OneLineLabel::oneLineOfText() const
{
    const QString shown = text();
    // Auto text counts as rich whenever Qt::mightBeRichText says it might be.
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown));
    const bool interactive = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return !shown.isEmpty() && !shown.contains(u'\n') && !rich && !wordWrap() && !interactive && pixmap().isNull()
           && !buddy();
}

QSize OneLineLabel::sizeHint() const
{
    return oneLineOfText() ? measured() : QLabel::sizeHint();
}

QSize OneLineLabel::minimumSizeHint() const
{
    return oneLineOfText() ? measured() : QLabel::minimumSizeHint();
}

QSize OneLineLabel::measured() const
{
    // Polishing first lets a style sheet settle the font and margins before they are read into the
    // Measure.
    ensurePolished();
    Measure now{text(), font(), contentsMargins(), margin(), indent(), frameWidth(), alignment(), minimumSize(), {}};
    if (measure_ && measure_->sameAs(now))
        return measure_->size;
    // As QLabel measures a line of plain text: its bounding box, the margin
    // on every side, the indent (or, with a frame and no indent, the width of
    // an "x") on the sides the alignment names, the contents margins; no
    // smaller than the minimum size.
    const QFontMetrics metrics = fontMetrics();
    const Qt::Alignment align =
        QStyle::visualAlignment(now.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, now.alignment);
    int across = 2 * now.margin;
    int down = across;
    // A negative indent means none was set. With a frame, the indent becomes the advance of "x"
    // less both margins; for example, an "x" 7 wide with margin 1 gives 5.
    const int indent = now.indent < 0 && now.frame ? metrics.horizontalAdvance(u'x') - 2 * now.margin : now.indent;
    if (indent > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            across += indent;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            down += indent;
    }
    const int contentsWidth = now.contents.left() + now.contents.right();
    // The centring bits are dropped from the layout flags, so only left, right, top or bottom
    // reach boundingRect.
    const int flags = int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    const QRect box = metrics.boundingRect(0, 0, 2000 - across - contentsWidth, 2000, flags, now.text);
    now.size = QSize(box.width() + across + contentsWidth, box.height() + down + now.contents.top() + now.contents.bottom())
                   .expandedTo(now.minimum);
    // Kept with its size, so the next call with the same inputs returns at once.
    measure_ = now;
    return measure_->size;
}

} // namespace carelog
