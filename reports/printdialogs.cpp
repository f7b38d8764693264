#include "printdialogs.h"

#include "gprintjob.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPaintEngine>
#include <QPrinter>
#include <QPushButton>

CPrintChoiceDialog::CPrintChoiceDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    auto* buttons = findChild<QDialogButtonBox*>();
    if (!buttons)
        return; // a platform dialog without Qt's button box: printing only
    QPushButton* preview = buttons->addButton(QStringLiteral("Pre&view"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("preview"));
    connect(preview, &QPushButton::clicked, this, &CPrintChoiceDialog::ChoosePreview);
}

void CPrintChoiceDialog::ChoosePreview()
{
    previewChosen_ = true;
    accept(); // takes the dialog's settings over into the printer, or stays open when they are refused
    if (result() != QDialog::Accepted)
        previewChosen_ = false;
}

CDocumentPreview::CDocumentPreview(GPrintJob& job, QPrinter& printer, QWidget* parent) : dialog_(&printer, parent)
{
    QObject::connect(&dialog_, &QPrintPreviewDialog::paintRequested, &dialog_, [this, &job](QPrinter* target) {
        // While the preview draws its pages it puts a picture-recording engine into the printer;
        // any other engine (PDF, a print queue, whichever printer the user switched to) prints.
        const bool toPrinter = target->paintEngine()->type() != QPaintEngine::Picture;
        if (job.RenderDocument(*target) && toPrinter)
            printed_ = true;
    });
}

QString AskSaveFileName(QWidget* parent, const QString& proposed)
{
    QFileDialog dialog(parent, QStringLiteral("Print to File"), proposed, QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
