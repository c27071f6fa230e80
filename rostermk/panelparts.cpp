/*
 * Small builders for labels, buttons and panels that the window and its panels share, plus the
 * list and combo filling that shows a shortened text while keeping the whole line as item data.
 * ShowLines stores each full line under Qt::UserRole, and WholeLine reads it back, so a caller
 * reads an item's data rather than its shown text. OverlayPanel and SetUpSidePanel prepare frames
 * that a caller then sizes with FitPanel once their contents are laid out.
 */
#include "panelparts.h"

#include "common/formparts.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rostermk {

QLabel* MakeLabel(const QString& text, QWidget* parent, const char* style)
{
    auto* l = new QLabel(text, parent);
    if (style)
        l->setStyleSheet(QLatin1String(style));
    return l;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent, const char* style)
{
    QLabel* l = MakeLabel(text, parent, style);
    l->setWordWrap(true);
    return l;
}

QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    return MakeLabel(text, parent, "QLabel { font-weight: bold; }");
}

void AddFileFormat(QVBoxLayout* v, QWidget* panel, const QString& format, const QStringList& examples)
{
    v->addWidget(MakeLabel(QStringLiteral("データ形式：　") + format, panel));
    v->addWidget(MakeLabel(QStringLiteral("データ例：　") + examples.join(QStringLiteral("\n　　　　　　")), panel));
}

QFrame* OverlayPanel(QFrame* panel, const char* name)
{
    // The panel starts hidden and fills its own background, so once shown it paints over whatever
    // lies beneath it.
    tavor::Named(panel, name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

QVBoxLayout* SetUpSidePanel(QFrame* panel, const char* name)
{
    tavor::Named(panel, name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(panel);
    v->setSpacing(3);
    return v;
}

void FitPanel(QFrame* panel, int x, int y, int width)
{
    // The width is fixed before adjustSize, so adjustSize only settles the height, which wrapped
    // labels take from that width.
    panel->setFixedWidth(width);
    panel->adjustSize();
    panel->move(x, y);
}

namespace {
constexpr qsizetype kShownLength = 200;
} // namespace

QString ShownText(const QString& line)
{
    // A line of exactly 200 characters is shown whole; a 250-character line shows its first 200
    // characters and U+2026, which makes 201.
    if (line.size() <= kShownLength)
        return line;
    return line.left(kShownLength) + QChar(0x2026);
}

void ShowLines(QListWidget* list, const QStringList& lines)
{
    list->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(ShownText(line), list);
        // The shortened text is only what is displayed; the full line stays under Qt::UserRole for
        // WholeLine.
        item->setData(Qt::UserRole, line);
    }
}

QString WholeLine(const QVariant& data) { return data.toString(); }

void ShowLines(QComboBox* combo, const QStringList& lines)
{
    combo->clear();
    for (const QString& line : lines)
        combo->addItem(ShownText(line), line);
    // Adding the first item to an empty combo selects it, so the index is set back to -1 to leave
    // no teacher chosen.
    combo->setCurrentIndex(-1);
}

QPushButton* NamedButton(const QString& caption, QWidget* parent, const char* name, const QString& hint, bool enabled)
{
    auto* button = tavor::Named(new QPushButton(caption, parent), name, hint);
    button->setEnabled(enabled);
    return button;
}

} // namespace rostermk
