/*
 * Builds the settings dialog: an enlarged bold heading, the user panel beside the period-table
 * panel, a close button on the right and a status bar at the bottom. The constructor ends by
 * running FormCreate, which hands the stored period structure to the period panel. Each later
 * showing runs FormActivate, which refreshes the user panel. Both run inside plat::guarded, so an
 * error there is handled by it and does not leave the constructor or the show event.
 */
#include "envdialog.h"

#include "envparts.h"
#include "formkit.h"
#include "hokenuserpanel.h"
#include "zigenpanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace carelog {

TEnvDialog::TEnvDialog(tavor::LineList& users, ZigenTable& zigen, const QString& zigenKousei, QWidget* parent)
    : QDialog(parent), zigenKousei_(zigenKousei)
{
    setObjectName(QStringLiteral("TEnvDialog"));
    setWindowTitle(QStringLiteral("Medora・設定"));
    auto* layout = new QVBoxLayout(this);
    // A zero bottom margin lets the status bar sit on the dialog's lower edge.
    layout->setContentsMargins(10, 8, 10, 0);
    auto* title = boldLabel(QStringLiteral("◆◆Medoraの設定◆◆"), this);
    QFont titleFont = title->font();
    // The heading is 1.3 times the dialog's font: a 9-point font becomes 11.7 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* panels = new QHBoxLayout;
    userPanel_ = new HokenUserPanel(users, this);
    zigenPanel_ = new ZigenPanel(zigen, this);
    panels->addWidget(userPanel_);
    // Only the period panel has a stretch factor, so a wider dialog widens it while the user panel
    // keeps its own width.
    panels->addWidget(zigenPanel_, 1);
    layout->addLayout(panels, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = plainButton(QStringLiteral("閉じる"), "BBclose", {}, this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    plat::guarded([this] { FormCreate(); });
}

void TEnvDialog::FormCreate()
{
    zigenPanel_->FormCreate(zigenKousei_);
}

void TEnvDialog::FormActivate()
{
    userPanel_->FormActivate();
}

bool TEnvDialog::event(QEvent* event)
{
    // The hint of the control under the mouse goes to the status bar.
    if (event->type() == QEvent::StatusTip) {
        // Returning true marks the tip as handled; every other event goes on to QDialog::event.
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TEnvDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormActivate runs after the base class has shown the dialog, on every showing and not only
    // the first.
    plat::guarded([this] { FormActivate(); });
}

} // namespace carelog
