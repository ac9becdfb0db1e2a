/*
 * Turns decimals into printed text by a mask, and keeps the PDF folder and file name of a
 * printout. FormatQuantity and FormatUnitValue build a mask from the decimal-places settings and
 * leave the work to FormatByMask, so both share its rounding and separators. setPathPDF and
 * setNomeDocumento feed each other: a path with a file name sets the name, and a name with a
 * folder sets the path. Both leave m_pathPDF empty or ending in "/", and PathPDF relies on that.
 */
#include "dfe/danfe/FscDFeReport.h"

#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace fscDANFE {

namespace {

// An empty folder stays empty, since adding "/" would turn an unset folder into the root.
QString withSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

}  // namespace

void TCasasDecimais::setqCom(int places) { m_qCom = std::clamp(places, 0, 4); }
void TCasasDecimais::setvUnCom(int places) { m_vUnCom = std::clamp(places, 0, 10); }

// Cuts the mask into prefix, number part and suffix, then rebuilds the number from the digits of
// toFixed. With ",0.00", 1234.5 becomes "1234.50", is split at the point, grouped to "1.234" and
// joined to "1.234,50". A mask without placeholders is all prefix, so the rounded whole number
// follows it.
QString FormatByMask(const dfe::Decimal& value, const QString& maskIn) {
    const QString mask = maskIn.isEmpty() ? QStringLiteral(",0.00") : maskIn;
    int first = 0;
    while (first < mask.size() && !isPlaceholder(mask[first]))
        ++first;
    // The scan from the end stops at the last placeholder, so a "." or "," inside the suffix text
    // would be taken as part of the number.
    int last = int(mask.size());
    while (last > first && !isPlaceholder(mask[last - 1]))
        --last;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last);
    const QString body = mask.mid(first, last - first);
    const int dot = int(body.indexOf(QLatin1Char('.')));
    const QString whole = dot < 0 ? body : body.left(dot);
    const QString decimals = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = whole.contains(QLatin1Char(','));
    // Only the zeros set the least number of whole digits: "000" prints 7 as "007", while "#"
    // before the point adds nothing.
    const int minWhole = int(whole.count(QLatin1Char('0')));
    const int required = int(decimals.count(QLatin1Char('0')));
    const int places = required + int(decimals.count(QLatin1Char('#')));

    std::string fixed = value.toFixed(places, '.');
    bool negative = false;
    if (!fixed.empty() && fixed[0] == '-') {
        negative = true;
        fixed.erase(0, 1);
    }
    const size_t point = fixed.find('.');
    std::string intPart = point == std::string::npos ? fixed : fixed.substr(0, point);
    std::string decPart = point == std::string::npos ? std::string() : fixed.substr(point + 1);
    // Drops only the zeros that stand under "#": with "0.0##", 1.25 is fixed to "1.250" and prints
    // as "1,25", while 1 keeps its required zero as "1,0".
    while (int(decPart.size()) > required && decPart.back() == '0')
        decPart.pop_back();
    while (intPart.size() > 1 && intPart[0] == '0')
        intPart.erase(0, 1);
    // A mask such as "#.00" prints 0.5 as ",50". The test on decPart keeps the "0" when no
    // decimals are left, so that zero never prints as nothing.
    if (intPart == "0" && minWhole == 0 && !decPart.empty())
        intPart.clear();
    while (int(intPart.size()) < minWhole)
        intPart.insert(0, 1, '0');
    QString out;
    for (size_t i = 0; i < intPart.size(); ++i) {
        // A point goes in wherever the digits still to come are a multiple of three: in "1234"
        // that is before the 2.
        if (grouping && i > 0 && (intPart.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += QLatin1Char(intPart[i]);
    }
    if (!decPart.empty())
        out += QLatin1Char(',') + QString::fromLatin1(decPart.data(), qsizetype(decPart.size()));
    // A small negative value that rounds to zeros only must not print as "-0,00". The sign goes in
    // after the prefix, next to the digits.
    const bool zero = std::all_of(fixed.begin(), fixed.end(), [](char c) { return c == '0' || c == '.'; });
    if (negative && !zero)
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

void TFscDFeReport::setNumCopias(int copies) {
    if (copies >= 0)
        m_numCopias = copies;
}

QString TFscDFeReport::PathPDF() const {
    QString path = m_pathPDF.trimmed();
    if (path.isEmpty())
        path = withSeparator(apppaths::dataFolder()) + QStringLiteral("pdf/");
    // The per-document folder is built on top of the stored or default one, so that one has to be
    // settled first.
    if (UsaSeparadorPathPDF)
        path = withSeparator(GetDocumentPathPDF(path));
    return path;
}

void TFscDFeReport::setPathPDF(const QString& value) {
    if (value == m_pathPDF)
        return;
    QString path = value.trimmed();
    QString fileName;
    const QFileInfo info(path);
    // "/docs/nota1.pdf" is split into "/docs/" and "nota1.pdf". A folder whose last part has a
    // dot, such as "/docs/v1.2", must be given with a closing "/" or that part is taken as the
    // file name.
    if (!info.suffix().isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        fileName = info.fileName();
        path = path.left(path.size() - fileName.size());
    }
    m_pathPDF = withSeparator(path);
    if (!fileName.isEmpty())
        setNomeDocumento(fileName);
}

void TFscDFeReport::setNomeDocumento(const QString& value) {
    if (value == m_nomeDocumento)
        return;
    QString name = value.trimmed();
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0) {
        // The folder is moved before the name is tested, so "/docs/" changes the folder and keeps
        // the stored name.
        m_pathPDF = name.left(slash + 1);
        name = name.mid(slash + 1);
    }
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    m_nomeDocumento = name;
}

QString TFscDFeReport::FormatQuantity(const dfe::Decimal& value, bool forceMask) const {
    // Tested ahead of the format, so without forceMask a whole quantity skips even a custom mask.
    if (value.isWhole() && !forceMask)
        return QString::fromStdString(value.toString());
    if (CasasDecimais.Formato == fscConversao::tdetMascara)
        return FormatByMask(value, CasasDecimais.MaskqCom);
    const int places = CasasDecimais.qCom();
    // With no places the mask has no ",", so 1234 prints as "1234"; with three places 1234.5
    // prints as "1.234,500".
    return FormatByMask(value, places == 0 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(places, QLatin1Char('0')));
}

QString TFscDFeReport::FormatUnitValue(const dfe::Decimal& value) const {
    if (CasasDecimais.Formato == fscConversao::tdetMascara)
        return FormatByMask(value, CasasDecimais.MaskvUnCom);
    const int places = CasasDecimais.vUnCom();
    // Unlike quantities, a unit value without places is still grouped: 1234 prints as "1.234".
    return FormatByMask(value, places == 0 ? QStringLiteral(",0") : QStringLiteral(",0.") + QString(places, QLatin1Char('0')));
}

}  // namespace fscDANFE
