/*
 * Builds the print preview window around a QPrintPreviewWidget, which repaints the hand-over
 * through PaintHandOver whenever asked. A button bar offers zoom, fit-page, close and print, plus
 * a page-count label. Printing opens PrintDialog on the same printer the preview draws on, prints
 * with PrintHandOver, and keeps the result for the caller.
 */
#include "previewdialog.h"

#include "printdialog.h"
#include "printout.h"

#include "platform/app.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kirokuprint {

namespace {

QPushButton* namedButton(const QString& caption, const char* name, QWidget* parent)
{
    // Auto-default is turned off so that Enter does not press whichever bar button has focus.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

PreviewDialog::PreviewDialog(const HandOver& handOver, QPrinter& printer, QWidget* parent)
    : QDialog(parent), handOver_(handOver), printer_(printer)
{
    setWindowTitle(kPrintCaption);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* print = namedButton(QStringLiteral("印刷…"), "Bprint", this);
    QPushButton* zoomIn = namedButton(QStringLiteral("拡大"), "BzoomIn", this);
    QPushButton* zoomOut = namedButton(QStringLiteral("縮小"), "BzoomOut", this);
    QPushButton* fit = namedButton(QStringLiteral("ページ全体"), "BfitPage", this);
    QPushButton* close = namedButton(QStringLiteral("閉じる"), "Bclose", this);
    pages_ = new QLabel(this);
    pages_->setObjectName(QStringLiteral("Lpages"));
    for (QWidget* w : std::initializer_list<QWidget*>{print, zoomIn, zoomOut, fit, pages_})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(close);
    layout->addLayout(bar);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("preview"));
    layout->addWidget(preview_, 1);

    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { plat::guarded([&] { PaintHandOver(handOver_, *p); }); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this,
            [this] { pages_->setText(QStringLiteral("全 %1 ページ").arg(preview_->pageCount())); });
    connect(print, &QPushButton::clicked, this, plat::guardedSlot([this] { printClicked(); }));
    connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(fit, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitInView);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 680);
}

void PreviewDialog::printClicked()
{
    // The dialog works on the same printer the preview uses, so the settings chosen there are the
    // ones the print uses.
    PrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(kPrintCaption);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A cancelled dialog leaves printed_ as it was, while each print replaces it. Any message is
    // shown whether or not the print was done, and only a print that was done closes the preview.
    printed_ = PrintHandOver(handOver_, printer_);
    if (!printed_->message.isEmpty())
        plat::showMessage(printed_->message);
    if (printed_->done)
        accept();
}

} // namespace kirokuprint
