/*
 * Runs pdftoppm, zbarimg and pdftotext as child processes and turns their output into strings and
 * lists that a test can compare. The three readers share one helper, run, which turns a failed
 * start or a failing exit code into std::runtime_error.
 */
#include "PdfTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace reporttest {

namespace {

// allowNoResult lets exit code 4 through, which is how zbarimg says that it found no symbol;
// readCodes then returns an empty list instead of throwing.
QByteArray run(const QString& program, const QStringList& args, bool allowNoResult = false) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
    p.waitForFinished(60000);
    if (p.exitCode() != 0 && !(allowNoResult && p.exitCode() == 4))
        throw std::runtime_error(program.toStdString() + " failed: " + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

}  // namespace

QStringList renderPdf(const QString& pdf, const QString& prefix, int dpi) {
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    const QFileInfo info(prefix);
    QDir dir(info.absolutePath());
    QStringList files = dir.entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    // Shorter names go first, so that page 2 comes before page 10 when the numbers are not padded;
    // plain name order would put "-10.png" before "-2.png".
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (QString& f : files)
        f = dir.filePath(f);
    return files;
}

QStringList readCodes(const QString& png) {
    const QByteArray out = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}, true);
    QStringList codes;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            codes << withoutBom(QString::fromUtf8(line));
    return codes;
}

QString pdfText(const QString& pdf) {
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// The mark can also follow the type that zbarimg puts before the data, so the place after the
// first colon is looked at too: "QR-Code:", mark, "AB" becomes "QR-Code:AB".
QString withoutBom(QString text) {
    const int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon >= 0 && text.mid(colon + 1).startsWith(QChar(0xFEFF)))
        text.remove(colon + 1, 1);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace reporttest
