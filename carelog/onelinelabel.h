#pragma once
// A label that shows one line of plain text: a caption, or a value the form
// fills in. QLabel measures its text three times for its two size hints (for
// no width, for one line and for the narrowest width), which for one line of
// text without word wrap are the same size; this label measures it once, and
// again only when the text, the font or a margin has changed. Any other
// content (no text, rich text, several lines, word wrap, selectable text, a
// picture, a buddy) is measured by QLabel itself.
#include <QLabel>
#include <optional>

namespace carelog {

class OneLineLabel : public QLabel {
public:
    explicit OneLineLabel(QWidget* parent = nullptr);
    OneLineLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // What the size depends on, and the size measured for it.
    struct Measure {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        Qt::Alignment alignment;
        QSize minimum;
        QSize size;
        bool sameAs(const Measure& other) const;
    };
    bool oneLineOfText() const;
    QSize measured() const;

    mutable std::optional<Measure> measure_;
};

} // namespace carelog
