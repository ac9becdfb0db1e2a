/*
 * Numbers, lays out and writes the requisition as a text file of printer codes and fixed-width
 * columns. The number is reserved first and shown as "RQ" plus digits; storing it strips the
 * prefix and keeps the digits on the counter row. The layout is built as a plain list of lines,
 * without touching a file, and the writer sends that list to the shared text printer.
 */
#include "attendance/PurchaseRequisition.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/TextRoutines.h"
#include "textprint/TextPrinter.h"

using namespace Qt::Literals::StringLiterals;
using textroutines::AlignThreeColumns;
using textroutines::PadRight;

namespace attendance {

namespace {

const QString kSI = QString(QChar(textprint::CondensedOn));
const QString kDoubleWidth = QString(QChar(textprint::Escape)) + QChar(textprint::ShiftOut);
const QString kNormalWidth = QString(QChar(textprint::Escape)) + QChar(18);

QString hyphens(int n) { return QString(n, u'-'); }

} // namespace

QString NextRequisitionNumber(QSqlDatabase db)
{
    // shown (and printed) before it is stored: reserved on the counter
    // ("ContaNotas", "CodRequisicao"), so a second workstation gets the next
    const qint64 next = counters::reserveNext(db, u"ContaNotas"_s, u"CodRequisicao"_s, [&] {
        const QString stored = db::scalar(db, u"SELECT MAX(CodRequisicao) FROM ContaNotas"_s).toString().trimmed();
        bool ok = false;
        const int last = stored.toInt(&ok);
        return ok && last >= 0 ? qint64(last) : qint64(0);
    });
    return u"RQ"_s + QString::number(next).rightJustified(6, u'0');
}

// Takes the number in its shown form: "RQ000042" gives "000042", leading zeros kept. The UPDATE
// has no WHERE because the table is used as a single counter row; when it touches no row, the row
// is inserted.
QString StoreRequisitionNumber(QSqlDatabase db, const QString& shownNumber)
{
    const QString digits = shownNumber.mid(2, 6);
    if (db::execAffected(db, u"UPDATE ContaNotas SET CodRequisicao = ?"_s, {digits}) == 0)
        db::exec(db, u"INSERT INTO ContaNotas (CodRequisicao) VALUES (?)"_s, {digits});
    return digits;
}

// Builds the page top to bottom. Lines start with a printer code of their own, so a double-width
// heading does not set the width of the text after it.
QStringList RequisitionLines(const RequisitionCompany& company, const QString& number, const QString& supplierStore,
                             const QDateTime& now, const QList<RequisitionLine>& lines)
{
    QStringList out;
    out << QString();
    out << kSI + hyphens(137);
    out << kDoubleWidth + u"REQUISICAO: "_s + number + kNormalWidth;
    // Double width takes two columns a character, so 40 characters fill 80 normal ones.
    out << kDoubleWidth + company.name.left(40);
    // Address and phone together are cut to 50 characters, then padded to 110, so that EMISSAO
    // here and HORA on the next line start in the same column. A long address pushes the phone
    // out.
    out << kSI + PadRight((u"END. COM. : "_s + company.address + u"  Fone(s): "_s + company.phone).left(50), 110) + u"EMISSAO  : "_s
               + now.date().toString(u"dd/MM/yyyy"_s);
    out << kSI
               + PadRight((u"CNPJ: "_s + company.cnpj + u"  INSC.EST.: "_s + company.stateRegistration + u"  INSC.MUN.: "_s
                           + company.municipalRegistration)
                              .left(100),
                          110)
               + u"HORA     : "_s + now.time().toString(u"hh:mm:ss"_s);
    out << kDoubleWidth + (u"FORNECEDOR : "_s + supplierStore + u" "_s).left(40);
    out << kSI;
    out << kSI + u"SOLICITAMOS O FORNECIMENTOS DA(S) MERCADORIA(S) ABAIXO DESCRIMINADA(S)"_s;
    out << kSI + hyphens(100);
    // The three columns take 11 + 81 + 7 = 99 characters, which fits under the rule of 100
    // hyphens.
    out << kSI + AlignThreeColumns({u"CODIGO"_s, 11, u"E"_s}, {u"DESCRICAO"_s, 81, u"E"_s}, {u"QUANT."_s, 7, u"D"_s});
    out << kSI + hyphens(100);
    // The description is cut to 80 in a column of 81, which leaves a blank before the quantity.
    // Quantities print as whole numbers, 2.5 as 3. An empty list still gives a complete page with
    // headings and signature.
    for (const RequisitionLine& l : lines)
        out << kSI
                   + AlignThreeColumns({l.code, 11, u"E"_s}, {l.description.left(80), 81, u"E"_s},
                                       {l.quantity.rounded(0, Money::Rounding::HalfAwayFromZero).format(u"#####0"), 7, u"D"_s});
    out << kSI + u" "_s;
    out << kSI + hyphens(100);
    out << kSI + u"ESTA REQUISICAO DEVERA SER ANEXA AO DOCUMENTO DE COBRANCA, SEM RASURA E COM OS PREÇOS INDICADOS."_s;
    out << kSI + u"ESTA REQUISICAO SO E VALIDA SE CONSTAR O CARIMBO E ASSINATURA DO RESPONSAVEL DA FIRMA."_s;
    out << kSI + hyphens(100);
    // Blank lines that leave room for the stamp and signature.
    for (int i = 0; i < 3; ++i)
        out << kSI + u" "_s;
    out << kSI + u"_________________________               ____/____/______ "_s;
    out << kSI + u"     RESPONSAVEL                             DATA"_s;
    out << QString(QChar(textprint::FormFeed));
    return out;
}

// The file name is fixed, so each requisition replaces the one before. The printer is a shared
// instance and must be closed before the path is handed back, so that the file is complete when it
// is opened.
QString WriteRequisitionFile(const RequisitionCompany& company, const QString& number, const QString& supplierStore,
                             const QDateTime& now, const QList<RequisitionLine>& lines)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Temp, u"REQUI.Txt"_s);
    textprint::TextPrinter& printer = textprint::TextPrinter::instance();
    printer.Create(path);
    for (const QString& line : RequisitionLines(company, number, supplierStore, now, lines))
        printer.WriteLine(line);
    printer.Close();
    return path;
}

} // namespace attendance
