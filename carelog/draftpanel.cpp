/*
 * Shows the lines of the draft list in a panel that is built at once and kept hidden. Choosing a
 * line sends its text out through draftChosen; the close label only hides the panel.
 */
#include "draftpanel.h"

#include "formkit.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace carelog {

DraftPanel::DraftPanel(QWidget* parent) : QFrame(parent)
{
    Named(this, "Pkakikake");
    QVBoxLayout* box = overlayBox(this, QStringLiteral("書きかけの書類一覧"));
    LBkakikake = Named(new QListWidget(this), "LBkakikake");
    box->addWidget(LBkakikake, 1);
    LclosePkakikake = Named(new LinkLabel(QStringLiteral("このパネルを閉じる"), this), "LclosePkakikake");
    box->addWidget(LclosePkakikake, 0, Qt::AlignRight);
    resize(420, 300);
    hide();

    connect(LclosePkakikake, &LinkLabel::clicked, this, guardedSlot([this] { LclosePkakikakeClick(); }));
    onItemChosen(LBkakikake, [this](QListWidgetItem* item) {
        // A choice without an item sends nothing.
        if (item)
            emit draftChosen(item->text());
    });
}

void DraftPanel::showLines(const QStringList& lines)
{
    LBkakikake->clear();
    // The earlier lines are cleared first, so each call replaces the whole list.
    LBkakikake->addItems(lines);
}

void DraftPanel::LclosePkakikakeClick()
{
    hide();
}

} // namespace carelog
