#include "kitirandialog.h"

#include "platform/app.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace carelog {

TKitiranDialog::TKitiranDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TKitiranDialog"));
    setWindowTitle(QStringLiteral("利用記録の一覧"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    plat::guarded([this] { FormCreate(); });
}

void TKitiranDialog::FormCreate() {}

} // namespace carelog
