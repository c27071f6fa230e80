/*
 * Shows a hint cut on the right to the label's width and fits it again whenever the hint changes
 * or the label is resized. The whole hint stays in hint_, so a wider label shows more of it again.
 */
#include "hintline.h"

#include <QFontMetrics>

#include <algorithm>

namespace carelog {

HintLine::HintLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void HintLine::showHint(const QString& hint)
{
    hint_ = hint;
    fit();
}

QSize HintLine::sizeHint() const
{
    // Width 0 means the hint never asks the status line for room; it takes the width it is given.
    return minimumSizeHint();
}

QSize HintLine::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {0, fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
}

void HintLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void HintLine::fit()
{
    const int room = contentsRect().width() - 2 * margin();
    // The room is clamped at zero, so a label narrower than its margins shows only the ellipsis or
    // nothing.
    const QString shown = fontMetrics().elidedText(hint_, Qt::ElideRight, std::max(room, 0));
    if (text() != shown)
        setText(shown);
}

} // namespace carelog
