#include "pdftext.h"

#include <QProcess>

std::vector<QString> PdfPages(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<QString> pages;
    for (const QString& page : text.split(QLatin1Char('\f')))
        pages.push_back(page);
    if (!pages.empty() && pages.back().trimmed().isEmpty())
        pages.pop_back(); // pdftotext ends every page, the last one too, with a form feed
    return pages;
}

std::vector<QString> NonEmptyLines(const QString& page)
{
    std::vector<QString> lines;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.push_back(line.trimmed());
    }
    return lines;
}
