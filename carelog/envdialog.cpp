#include "envdialog.h"

#include "formkit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace carelog {

TEnvDialog::TEnvDialog(ZigenTable& zigen, const QString& zigenKousei, QWidget* parent)
    : QDialog(parent), zigen_(zigen), zigenKousei_(zigenKousei)
{
    setObjectName(QStringLiteral("TEnvDialog"));
    setWindowTitle(QStringLiteral("設定"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("◇時限の設定："), this));
    Lzigeninfo = Named(new QLabel(this), "Lzigeninfo");
    layout->addWidget(Lzigeninfo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    plat::guarded([this] { FormCreate(); });
}

void TEnvDialog::FormCreate()
{
    LoadZigenTable(zigen_);
    Lzigeninfo->setText(zigenKousei_);
}

} // namespace carelog
