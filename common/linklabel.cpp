/*
 * Shows its caption as a one-link rich text while enabled and as plain text while disabled,
 * rebuilding the text on each enabled change, and turns a left-button release inside the label, or
 * Return, Enter or Space, into clicked().
 */
#include "linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tavor {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(parent), caption_(text)
{
    showText();
    setTextInteractionFlags(Qt::NoTextInteraction);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::showText()
{
    // The caption is HTML-escaped, so a caption holding < or & shows as typed.
    if (isEnabled())
        setText(QStringLiteral("<a href=\"#\">%1</a>").arg(caption_.toHtmlEscaped()));
    else
        setText(caption_);
}

void LinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        showText();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside it emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        emit clicked();
    else
        QLabel::keyPressEvent(event);
}

} // namespace tavor
