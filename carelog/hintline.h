#pragma once
// The status line's hint of the control under the mouse: one line, cut with
// "…" where the status line leaves it less room than it needs, so that a long
// hint never runs into the labels beside it.
#include <QLabel>

namespace carelog {

class HintLine : public QLabel {
public:
    explicit HintLine(QWidget* parent = nullptr);

    // Shows `hint` (whole, or cut to the room there is); empty clears it.
    void showHint(const QString& hint);
    const QString& hint() const { return hint_; }

    // As wide as the status line gives it, one line high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString hint_;
};

} // namespace carelog
