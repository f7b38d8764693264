/*
 * Builds the PDF writer a PdfFileJob prints through: 600 dpi, A4 portrait, 10 mm margins, and an
 * empty document title.
 */
#include "pdffilejob.h"

#include <QPageLayout>
#include <QPageSize>

std::unique_ptr<QPdfWriter> MakePdfWriter(const QString& file)
{
    auto writer = std::make_unique<QPdfWriter>(file);
    writer->setResolution(600);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    writer->setTitle(QString());
    return writer;
}
