/*
 * Reads PDFs back for tests by running the poppler tools pdftotext, pdfinfo and pdffonts through
 * QProcess and parsing what they print. Each run waits at most a minute; a timeout or a non-zero
 * exit gives an empty result. PageWords reads each word's position, PageLines groups words into
 * lines, and PrintedTableRows takes the heading line's word positions as column starts to sort
 * each later word into a cell.
 */
#include "pdftext.h"

#include <QProcess>
#include <QRegularExpression>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

std::vector<QString> PdfPages(const QString& file)
{
    QProcess process;
    // "-layout" keeps columns spaced as printed; "-" sends the text to standard output.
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

namespace {

// What a poppler tool writes for `file`; empty when it fails.
QString PopplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of `field` in pdfinfo's output ("Title:", "Page size:").
QString PdfInfoField(const QString& file, const QString& field)
{
    const QString info =
        PopplerOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // The first line beginning with the field wins; no such line, or a failed run, gives an
        // empty string.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed();
    }
    return {};
}

} // namespace

QString PdfTitle(const QString& file) { return PdfInfoField(file, QStringLiteral("Title:")); }

QSizeF PdfPageSize(const QString& file)
{
    // "595.276 x 841.89 pts (A4)"
    const QStringList parts = PdfInfoField(file, QStringLiteral("Page size:")).split(QLatin1Char(' '));
    if (parts.size() < 3)
        return {};
    // Parts 0 and 2 are width and height around the "x"; a part that is not a number reads as 0.
    return QSizeF(parts[0].toDouble(), parts[2].toDouble());
}

QString PdfFonts(const QString& file) { return PopplerOutput(QStringLiteral("pdffonts"), {file}); }

namespace {

struct PlacedWord {
    double x = 0;
    double y = 0;
    QString text;
};

// The words of a page (`pdftotext -bbox`) with where each begins, top to bottom, left to right.
std::vector<PlacedWord> PageWords(const QString& file, int page)
{
    const QString number = QString::number(page);
    const QString html =
        PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                                    QStringLiteral("-l"), number, file, QStringLiteral("-")});
    // Made once for all calls. Only xMin and yMin are captured, and the pattern expects them first
    // and in that order.
    static const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<PlacedWord> words;
    for (QRegularExpressionMatchIterator it = wordTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString text = match.captured(3);
        // "&amp;" goes last, so an escaped "&amp;lt;" becomes "&lt;", not "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back(PlacedWord{match.captured(1).toDouble(), match.captured(2).toDouble(), text});
    }
    // Sorted by rounded top, then left, so words with tops 99.6 and 100.4 (both 100) stay in
    // reading order.
    std::sort(words.begin(), words.end(), [](const PlacedWord& a, const PlacedWord& b) {
        return std::make_pair(std::round(a.y), a.x) < std::make_pair(std::round(b.y), b.x);
    });
    return words;
}

// The page's words in lines (words whose tops lie within a point of each other).
std::vector<std::vector<PlacedWord>> PageLines(const QString& file, int page)
{
    std::vector<std::vector<PlacedWord>> lines;
    for (const PlacedWord& word : PageWords(file, page)) {
        // A new line starts when a top lies more than a point from the line's first word: tops
        // 100.0 and 100.8 share a line, 100.0 and 101.2 do not.
        if (lines.empty() || std::abs(lines.back().front().y - word.y) > 1)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    return lines;
}

} // namespace

std::vector<QStringList> PrintedTableRows(const QString& file, int page, const QStringList& headings)
{
    std::vector<std::vector<PlacedWord>> lines = PageLines(file, page);
    if (!lines.empty())
        lines.pop_back(); // the footer
    const auto joined = [](const std::vector<PlacedWord>& line) {
        QStringList texts;
        for (const PlacedWord& word : line)
            texts << word.text;
        return texts.join(QLatin1Char(' '));
    };
    // The line must equal the headings joined by single blanks, so a two-word heading takes two
    // words of that line.
    const auto headingLine = std::find_if(lines.begin(), lines.end(), [&](const std::vector<PlacedWord>& line) {
        return joined(line) == headings.join(QLatin1Char(' '));
    });
    if (headingLine == lines.end())
        return {};
    std::vector<double> starts; // where each column's heading, and so the column, begins
    size_t w = 0;
    // `w` skips as many words as the heading has: for "Name", "Last seen", "Size" the columns
    // begin at words 0, 1 and 3.
    for (const QString& heading : headings) {
        starts.push_back((*headingLine)[w].x);
        w += static_cast<size_t>(heading.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    // A word may begin up to half a point left of a column's start and still fall in it.
    constexpr double kSlack = 0.5; // points
    std::vector<QStringList> rows;
    for (auto line = headingLine + 1; line != lines.end(); ++line) {
        std::vector<bool> continued(starts.size(), false); // the cell has a word on this line
        for (const PlacedWord& word : *line) {
            size_t column = 0;
            // The word goes to the last column starting at or left of it; anything left of the
            // second column's start falls in the first.
            while (column + 1 < starts.size() && starts[column + 1] <= word.x + kSlack)
                ++column;
            // A row starts when a line's first word is in the first column, or when there is no
            // row yet; any other line adds to the row above.
            if (rows.empty() || (&word == &line->front() && column == 0))
                rows.emplace_back(static_cast<qsizetype>(headings.size()), QString());
            QString& cell = rows.back()[static_cast<qsizetype>(column)];
            // A line broken after the hyphen of a word ("TP-" and "Link") joins without a blank.
            const bool brokenWord = !continued[column] && cell.endsWith(QLatin1Char('-')) && cell.size() > 1 &&
                                    cell[cell.size() - 2] != QLatin1Char(' ');
            // "TP-" then "Link" gives "TP-Link"; "Router" then "Name" gives "Router Name".
            cell += (cell.isEmpty() || brokenWord ? QString() : QStringLiteral(" ")) + word.text;
            continued[column] = true;
        }
    }
    return rows;
}
