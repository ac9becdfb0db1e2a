// The text-mode transfer and caution documents.

#include "backoffice/sales/printouts/TextDocuments.h"

#include "backoffice/general/Pickers.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "backoffice/sales/printouts/DocumentRows.h"

namespace textdocs {

using namespace cols;
using detail::HeaderText;
using detail::Num;
using detail::Str;

// Only a number of zero or more gets a label. It is padded to four digits, so "7" and " 7 " both
// give "0007 - ..."; a longer code such as "12345" keeps all its digits, since the padding never
// cuts.
QString CompanyLabel(const QString& code, const TradeName& tradeName)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    // An empty result is the signal LabelOr relies on to choose its fallback text. A negative
    // number would parse, but the sign would end up inside the padding, so it counts as no code.
    if (!ok || n < 0)
        return QString();
    const QString company = QString::number(n).rightJustified(4, QLatin1Char('0'));
    // An unset tradeName leaves the name part blank, as calling an empty std::function would throw
    // std::bad_function_call.
    return company + QStringLiteral(" - ") + (tradeName ? tradeName(company) : QString());
}

namespace {

// Has the shape of TradeName, so LabelOr can pass it straight to CompanyLabel. With no data access
// instance the name is empty and the label still shows the code.
QString TradeNameOf(const QString& company)
{
    TdmDataAccess* access = TdmDataAccess::instance();
    return access ? access->GetCompanyName(1, company) : QString();
}

// The fallback appears only when the code itself is unusable. A valid number whose name comes back
// empty still gives "0007 - ", which is not empty, so the fallback text is not printed for it.
QString LabelOr(const QString& code, const QString& fallback)
{
    const QString label = CompanyLabel(code, TradeNameOf);
    return label.isEmpty() ? fallback : label;
}

// Read afresh from the shared PrintChoice at every call, so a print uses the value held once its
// file is finished, not the one at the start of the routine.
int Copies() { return PrintChoice::instance().copies; }

} // namespace

// ---------------------------------------------------------------- transfer

void TextDocuments::PrintTransferDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                                          const QString& dateText, const QString& statusText)
{
    // The work runs in a fixed order: read the document, write the whole file in one of two
    // layouts, close it, then send it. Both layouts share the record, the item count and the
    // quantity sum declared before the branch.
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    const QString qtyMask = QuantityMask(p.GetCasaDecimal());
    // A statusText that is not a number reaches OpenDocument as 0, because toInt returns 0 on
    // failure. The references h and items point into this object, so it has to stay alive until
    // the last line is written.
    const detail::Document document = detail::OpenDocument(m_pedidos, number, dateText, store, party, statusText.toInt());
    const QSqlRecord& h = document.header;
    const QList<QSqlRecord>& items = document.items;
    const QString origin = LabelOr(Str(h, QStringLiteral("CODLOJ")), QStringLiteral("ORIGEM NÃO LOCALIZADA"));
    // In a transfer the party code, CODCLI, is read as a company code like the origin's CODLOJ, so
    // the destination gets the same "0002 - trade name" form.
    const QString destination = LabelOr(Str(h, QStringLiteral("CODCLI")), QStringLiteral("DETINO NÃO LOCALIZADO"));
    const QString terminal = Str(h, QStringLiteral("TERMINAL"));

    detail::Writer w(TransferFile);
    // The text printer is one shared instance, and PageNumber and LineCount live in it between
    // documents. Each layout therefore sets LineCount itself, and the paged one also sets
    // PageNumber, before depending on them.
    textprint::TextPrinter& tp = textprint::TextPrinter::instance();
    int count = 0;
    Money quantity;
    // Any nonzero setting takes the wide, paged layout. Only the 40-column branch looks at mode,
    // so a reprint is not marked in the wide one.
    if (p.GetCheckoutColuna()) {
        // The heading texts do not change from page to page, so they are built once here and
        // reused by pageHeader. Only the page number is added at the time of writing.
        const QString t1 = HeaderText(QStringLiteral("NATUREZA DA OP. : ") + Str(h, QStringLiteral("NATUREZA")));
        const QString t2 = HeaderText(QStringLiteral("ORIGEM  : ") + origin, QStringLiteral("TRANSF.  : ") + number + QLatin1Char('/') + terminal);
        const QString t3 = HeaderText(QStringLiteral("DESTINO : ") + destination, QStringLiteral("EMISSAO  : ") + dateText);
        const QString t4 = HeaderText(QStringLiteral(" "), QStringLiteral("HORA     : ") + Str(h, QStringLiteral("HORVEN")));
        const QString t5 = HeaderText(QStringLiteral("ENDERECO  : ") + Str(h, QStringLiteral("End1")),
                                      QStringLiteral("BAIRRO   : ") + Str(h, QStringLiteral("Baidados")));
        const QString t6 = HeaderText(QStringLiteral("REFERENCIA: ") + Str(h, QStringLiteral("Ref1")),
                                      QStringLiteral("RESPONS. : ") + Str(h, QStringLiteral("NomFun")));
        const QString t7 = Sp(110);
        const int pageLength = detail::PageLength(p);
        // Captures by reference, so each call prints the PageNumber of that moment. It has to be
        // called inside this block, while the heading texts exist.
        auto pageHeader = [&] {
            w.line();
            w.line(SI + t1 + QStringLiteral("PAGINA   : ") + FmtInt(tp.PageNumber, u"000"));
            for (const QString& t : {t2, t3, t4, t5, t6, t7})
                w.line(SI + t);
            w.line(EscSO + QStringLiteral("NAO E DOCUMENTO FISCAL") + EscDC2);
            w.line(Rule137());
            w.line(SI + L(QStringLiteral("CODIGO"), 11) + L(QStringLiteral("PRODUTO"), 80) + Sp(1) + R(QStringLiteral("QTD."), 8)
                   + R(QStringLiteral("PRECO"), 8) + R(QStringLiteral("DESC.%"), 8) + R(QStringLiteral("TOTAL"), 12) + R(QStringLiteral("ALIQ.%"), 8));
            w.line(Rule137());
            // Matches the lines just written: one blank, t1, the six texts t2 to t7, the notice, a
            // rule, the column titles and a rule make 12. Adding or removing a heading line means
            // changing this number too.
            tp.LineCount = 12;
        };
        // Must come before the first pageHeader, which prints the number; otherwise the first page
        // would show what an earlier document left behind.
        tp.PageNumber = 1;
        pageHeader();
        for (const QSqlRecord& r : items) {
            // The check stands before the row, so a new page starts only when there is another
            // item to put on it. A page filled exactly by the last item gets no further heading
            // here.
            w.pageBreakIfFull(pageLength, [&] { pageHeader(); });
            // The widths are those of the column titles: 11 + 80 + 1 + 8 + 8 + 8 + 12 + 8 = 136.
            // Change a width in both places and in the totals below, or the columns no longer line
            // up.
            w.line(SI + L(Str(r, QStringLiteral("codigopadrao")), 11) + L(First(Str(r, QStringLiteral("DESPRD")), 80), 80) + Sp(1)
                   + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask) + QLatin1Char(' ') + First(Str(r, QStringLiteral("Undped")), 4), 8)
                   + R(Fmt(Num(r, QStringLiteral("PRCVEN")), u"#,##0.00"), 8) + R(Fmt(Num(r, QStringLiteral("DescItem")), u"#,##0.00"), 8)
                   + R(Fmt(Num(r, QStringLiteral("PRECOTOTAL")), u"#,##0.00"), 12) + R(Fmt(Num(r, QStringLiteral("Icms")), u"##0.00"), 8));
            ++count;
            // Quantities are added whatever their unit: 2 of one unit and 3 of another print as
            // QTD 5.
            quantity += Num(r, QStringLiteral("Qtdped"));
            // Each item takes one line and is counted by hand on top of the heading's 12, so ten
            // items on a page bring the count to 22.
            ++tp.LineCount;
        }
        w.line(EscSO + QStringLiteral("NAO E DOCUMENTO FISCAL") + EscDC2);
        w.line(Rule137());
        // SUBTOT, like DESC. and TOTAL below, prints the amount stored in the document header and
        // not a sum of the rows. Only the item count and the quantity are worked out here, and a
        // document without items prints 0 for the count.
        w.line(SI + L(QStringLiteral("ITENS: ") + FmtInt(count, u"0"), 11) + L(QStringLiteral("QTD: ") + Fmt(quantity, qtyMask), 80) + Sp(1) + Sp(8)
               + R(QStringLiteral("SUBTOT:"), 8) + Sp(8) + R(Fmt(Num(h, QStringLiteral("VLRTAB")), u"#,##0.00"), 12) + Sp(8));
        // The 100 blanks span the code, product, gap and quantity columns (11 + 80 + 1 + 8), which
        // puts the label under PRECO and the amount under TOTAL. The minus sign is fixed text and
        // prints for a zero discount as well.
        w.line(SI + Sp(100) + R(QStringLiteral("DESC.:"), 8) + R(QStringLiteral("-"), 8) + R(Fmt(Num(h, QStringLiteral("DESCON")), u"#,##0.00"), 12)
               + Sp(8));
        w.line(SI + Sp(100) + R(QStringLiteral("TOTAL:"), 8) + R(QStringLiteral("="), 8) + R(Fmt(Num(h, QStringLiteral("VLRNFI")), u"#,##0.00"), 12)
               + Sp(8));
        w.siBlanks(1);
        w.line(SI
               + QStringLiteral("______________________ ____/____/____  ______________________ ____/____/____  ______________________ ____/____/____")
               + Sp(81));
        w.line(SI
               + QStringLiteral("       SEPARADOR            DATA              CONFERENTE           DATA              GERENTE              DATA       ")
               + Sp(81));
        w.line(Rule137());
        w.siBlanks(2);
        // The page is ejected only when the setting asks for it; otherwise the paper stops after
        // the two blank lines.
        if (p.GetGeralImpressoraEnviaEject())
            w.formFeed();
    } else {
        // This layout runs as one continuous strip: it has no page check and does not advance the
        // count per item. The value just replaces what an earlier document left in the shared
        // printer.
        tp.LineCount = 13;
        w.line();
        w.line(SiRule40());
        w.line(EscSO + QStringLiteral("  TRANSFERENCIA DE PRODUTOS  "));
        if (mode == QLatin1String("2"))
            w.line(EscSO + QStringLiteral("    REIMPRESSAO    "));
        w.line(SiRule40());
        w.line(SI + QStringLiteral("RESP.: ") + Str(h, QStringLiteral("NomFun")));
        w.line(SI + QStringLiteral("DOC.:  ") + number + QLatin1Char('/') + terminal);
        w.line(SI + QStringLiteral("EMISSAO: ") + dateText + QLatin1Char(' ') + Str(h, QStringLiteral("HORVEN")));
        w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL"));
        w.line(SiRule40());
        w.line(SI + QStringLiteral(" ORIGEM: ") + origin);
        w.line(SI + QStringLiteral("DESTINO: ") + destination);
        w.line(SiRule40());
        w.line(SI + L(QStringLiteral("CODIGO"), 7) + L(QStringLiteral("DESCRICAO"), 26));
        w.line(SI + R(QStringLiteral("QTD."), 6) + R(QStringLiteral("PRECO"), 11) + R(QStringLiteral("DESC.%"), 7) + R(QStringLiteral("TOTAL"), 8)
               + R(QStringLiteral("ALIQ.%"), 7));
        w.line(SiRule40());
        for (const QSqlRecord& r : items) {
            w.line(SI + L(Str(r, QStringLiteral("codigopadrao")), 7) + L(First(Str(r, QStringLiteral("DESPRD")), 33), 26));
            // The second line of each item; its widths 6 + 11 + 7 + 8 + 8 fill the 40 columns
            // exactly, so widening one number means narrowing another.
            w.line(SI + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask), 6) + R(Fmt(Num(r, QStringLiteral("Prcped")), u"#,##0.00"), 11)
                   + R(Fmt(Num(r, QStringLiteral("DescItem")), u"#,##0.00"), 7) + R(Fmt(Num(r, QStringLiteral("PRECOTOTAL")), u"#,##0.00"), 8)
                   + R(Fmt(Num(r, QStringLiteral("Icms")), u"##0.00"), 8));
            ++count;
            quantity += Num(r, QStringLiteral("Qtdped"));
        }
        w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL"));
        w.line(SiRule40());
        w.line(SI + QStringLiteral("ITENS: ") + FmtInt(count, u"0") + QStringLiteral("   ") + QStringLiteral(" QTD: ") + Fmt(quantity, qtyMask));
        w.siBlanks(1);
        w.line(EscSO + QStringLiteral("SUB-TOT.: ") + QLatin1Char(' ') + Fmt(Num(h, QStringLiteral("VLRTAB")), u"#,##0.00"));
        w.line(EscSO + QStringLiteral("   DESC.: ") + Fmt(Num(h, QStringLiteral("DESCON")), u"#,##0.00") + QLatin1Char('-'));
        w.line(EscSO + QStringLiteral("  TOTAL.: ") + Fmt(Num(h, QStringLiteral("VLRNFI")), u"#,##0.00") + QLatin1Char('='));
        w.line(SiRule40());
        w.line(EscSO + QStringLiteral("ENTRADA DE PRODUTOS") + EscDC2);
        w.line(SiRule40());
        w.siBlanks(3);
        w.line(SI + Underscores40());
        w.line(SI + QStringLiteral("RESPONSAVEL: ") + Str(h, QStringLiteral("NomFun")));
        w.siBlanks(8);
    }
    // The file has to be closed before it is sent, and the name that close returns is the one
    // handed to Send.
    const QString file = w.close();
    wait.close();
    // With zero copies the file is still written in Temp but nothing is sent. Refuse is what keeps
    // a transfer from overwriting an existing file, unlike the Replace used for the caution
    // document.
    if (Copies() > 0)
        tp.Send(file, textprint::Settings::instance().printerPath, report::ExistingFile::Refuse, Copies());
}

// ---------------------------------------------------------------- caution

void TextDocuments::PrintConsignmentDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                                             const QString& dateText, const QString& statusText)
{
    // Follows the same order as the transfer: read, write, close, send. It prints quantities only,
    // without prices or money totals, and its wording depends on the party.
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    const QString qtyMask = QuantityMask(p.GetCasaDecimal());
    const detail::Document document = detail::OpenDocument(m_pedidos, number, dateText, store, party, statusText.toInt());
    const QSqlRecord& h = document.header;
    const QList<QSqlRecord>& items = document.items;
    // Exactly "S" counts as a customer; a lowercase "s" or an empty text gives the supplier
    // wording. This one flag picks the titles, the number label and the party block in both
    // layouts.
    const bool customer = party == QLatin1String("S");
    const QString terminal = Str(h, QStringLiteral("TERMINAL"));

    detail::Writer w(CautionFile);
    textprint::TextPrinter& tp = textprint::TextPrinter::instance();
    int count = 0;
    Money quantity;
    if (p.GetCheckoutColuna()) {
        const QString label = customer ? QStringLiteral("CAUT.SAID: ") : QStringLiteral("CAUT.ENTR: ");
        // The three company lines are the same on every page and for both parties, so they are
        // prepared once. The party lines differ and are put together inside pageHeader.
        const QString c1 = HeaderText(p.GetCompanyRazsoc() + QStringLiteral(" (") + store + QLatin1Char(')'));
        const QString c2 = HeaderText(QStringLiteral("END. COM. : ") + p.GetCompanyEndcom() + QStringLiteral("  Fone(s): ") + p.GetCompanyFone01(),
                                      label + number + QLatin1Char('/') + terminal);
        const QString c3 = HeaderText(QStringLiteral("CNPJ: ") + p.GetCompanyCodcgc() + QStringLiteral("  INSC.EST.: ") + p.GetCompanyInsEst()
                                          + QStringLiteral("  INSC.MUN.: ") + p.GetCompanyIM(),
                                      QStringLiteral("EMISSAO  : ") + dateText);
        const int pageLength = detail::PageLength(p);
        auto pageHeader = [&] {
            w.line();
            w.line(SI + c1 + QStringLiteral("PAGINA   : ") + FmtInt(tp.PageNumber, u"000"));
            w.line(SI + c2);
            w.line(SI + c3);
            if (customer) {
                w.line(SI + HeaderText(QStringLiteral("CLIENTE   : ") + Str(h, QStringLiteral("Nomcli")),
                                       QStringLiteral("HORA     : ") + Str(h, QStringLiteral("HORVEN"))));
                w.line(SI + HeaderText(QStringLiteral("ENDERECO  : ") + Str(h, QStringLiteral("End1")),
                                       QStringLiteral("BAIRRO   : ") + Str(h, QStringLiteral("Baidados"))));
                w.line(SI + HeaderText(QStringLiteral("REFERENCIA: ") + Str(h, QStringLiteral("Ref1")),
                                       QStringLiteral("VENDEDOR : ") + Str(h, QStringLiteral("NomFun"))));
                w.line(SI + HeaderText(QStringLiteral("FONES(S) PARA CONTATO: ") + Str(h, QStringLiteral("Fon1")) + QStringLiteral(" / ")
                                       + Str(h, QStringLiteral("Fon2")) + QStringLiteral(" / ") + Str(h, QStringLiteral("Fax"))));
            } else {
                // The supplier lines are composed without HeaderText. Cutting the left text at 100
                // characters and adding 8 blanks means the right-hand text starts at column 109 at
                // the latest, however long the name is.
                w.line(SI + First(QStringLiteral("FORNECEDOR: ") + Str(h, QStringLiteral("Nomcli")), 100) + Sp(8) + QStringLiteral("HORA    : ")
                       + Str(h, QStringLiteral("HORVEN")) + Sp(8));
                w.line(SI + First(QStringLiteral("ENDERECO  : ") + Str(h, QStringLiteral("End1")), 100) + Sp(8) + QStringLiteral("BAIRRO  : ")
                       + Str(h, QStringLiteral("Baidados")) + Sp(8));
                w.line(SI + First(QStringLiteral("REFERENCIA: ") + Str(h, QStringLiteral("Ref1")), 100) + Sp(8) + QStringLiteral("FUNCIONARIO: ")
                       + Str(h, QStringLiteral("NomFun")) + Sp(8));
            }
            w.line(EscSO + (customer ? QStringLiteral("CAUTELA DE VENDA  - ") : QStringLiteral("CAUTELA DE COMPRA - ")) + number + QLatin1Char('/')
                   + terminal + EscDC2);
            w.line(Rule137());
            w.line(SI + L(QStringLiteral("CODIGO"), 11) + L(QStringLiteral("PRODUTO"), 61) + L(QStringLiteral("MARCA"), 20) + R(QStringLiteral("QTD."), 8)
                   + Sp(36));
            w.line(Rule137());
            // For a customer this is the number of lines written above: one blank, three company
            // lines, four customer lines, the title, a rule, the column titles and a rule. Keep it
            // in step with the heading, as the rows count on from it.
            tp.LineCount = 12;
        };
        tp.PageNumber = 1;
        pageHeader();
        for (const QSqlRecord& r : items) {
            w.pageBreakIfFull(pageLength, [&] { pageHeader(); });
            // Again 136 wide: 11 + 61 + 20 + 8 + 36, where the last 36 blanks stand where the
            // transfer has its price, discount, total and rate columns. Cutting the product at 60
            // in a column of 61 keeps a blank before the brand.
            w.line(SI + L(Str(r, QStringLiteral("CodigoPadrao")), 11) + L(First(Str(r, QStringLiteral("Desprd")), 60), 61)
                   + L(First(Str(r, QStringLiteral("NomMarca")), 20), 20)
                   + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask) + QLatin1Char(' ') + First(Str(r, QStringLiteral("Undped")), 4), 8) + Sp(36));
            ++count;
            quantity += Num(r, QStringLiteral("Qtdped"));
            // Needed for each row so that the page check at the top of the loop sees how full the
            // page is.
            ++tp.LineCount;
        }
        w.line(Rule137());
        // The 11 blanks skip the code column, so the item count stands under PRODUTO and the
        // quantity sum under MARCA.
        w.line(SI + Sp(11) + L(QStringLiteral("ITENS: ") + FmtInt(count, u"0"), 61) + L(QStringLiteral("QTD: ") + Fmt(quantity, qtyMask), 20));
        w.line(Rule137());
        w.siBlanks(3);
        w.line(SI + Sp(11) + L(QStringLiteral("______________________    ____/____/____"), 61) + Sp(20));
        w.line(SI + Sp(11) + L(QStringLiteral("    ASSINATURA                 DATA       "), 61) + Sp(20));
        w.line(Rule137());
        w.siBlanks(2);
        if (p.GetGeralImpressoraEnviaEject())
            w.formFeed();
    } else {
        // As in the narrow transfer, there are no page breaks, and this only overwrites the count
        // left in the shared printer.
        tp.LineCount = 13;
        w.line();
        w.line(SiRule40());
        // The narrow heading names a different side in each case: a purchase caution shows the
        // supplier from the document, a sale caution shows the company itself with its store code.
        // The customer's name is printed only in the wide layout.
        if (!customer) {
            w.line(EscSO + QStringLiteral("CAUTELA DE COMPRA"));
            // Cut at 40 so that a long supplier name does not run past the strip's width.
            w.line(SI + First(Str(h, QStringLiteral("Nomcli")), 40));
            w.line(SI + First(Str(h, QStringLiteral("End1")), 40));
            w.line(SI + QStringLiteral("Fone(s):") + Str(h, QStringLiteral("Fon1")));
        } else {
            w.line(EscSO + QStringLiteral("  CAUTELA DE VENDA "));
            w.line(SI + p.GetCompanyNomfan() + QStringLiteral(" (") + store + QLatin1Char(')'));
            w.line(SI + p.GetCompanyEndcom());
            w.line(SI + QStringLiteral("Fone(s):") + p.GetCompanyFone01());
        }
        w.line(SiRule40());
        if (mode == QLatin1String("2"))
            w.line(EscSO + QStringLiteral("    REIMPRESSAO    "));
        w.line(EscSO + QStringLiteral("REQ.: ") + number + QLatin1Char('/') + terminal);
        w.line(SI + QStringLiteral("EMISSAO: ") + dateText + QLatin1Char(' ') + Str(h, QStringLiteral("HORVEN")));
        w.line(SiRule40());
        w.line(SI + L(QStringLiteral("CODIGO"), 7) + L(QStringLiteral("DESCRICAO"), 26));
        w.line(SI + R(QStringLiteral("QTD."), 6) + Sp(18));
        w.line(SiRule40());
        for (const QSqlRecord& r : items) {
            w.line(SI + L(Str(r, QStringLiteral("CodigoPadrao")), 7) + L(First(Str(r, QStringLiteral("Desprd")), 70), 26));
            // Shows the quantity without its unit, which only the wide layout prints.
            w.line(SI + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask), 6) + Sp(18));
            ++count;
            quantity += Num(r, QStringLiteral("Qtdped"));
        }
        w.line(SI + QStringLiteral("CONTROLE INTERNO"));
        w.line(SiRule40());
        w.line(SI + QStringLiteral("ITENS: ") + FmtInt(count, u"0") + QStringLiteral("   ") + QStringLiteral(" QTD: ") + Fmt(quantity, qtyMask));
        w.line(SiRule40());
        w.siBlanks(4);
        w.line(SI + Underscores40());
        w.line(SI + QStringLiteral("            ASS. RESPONSAVEL           "));
        w.siBlanks(8);
    }
    const QString file = w.close();
    wait.close();
    // Replace lets a new caution document take the place of an existing file, where the transfer
    // refuses. Zero copies again leave the file in Temp unsent.
    if (Copies() > 0)
        tp.Send(file, textprint::Settings::instance().printerPath, report::ExistingFile::Replace, Copies());
}

}  // namespace textdocs
