// The text-mode sale document and the parts-sale pre-sale.

#include "backoffice/sales/printouts/TextDocuments.h"

#include "backoffice/general/Pickers.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "backoffice/sales/printouts/DocumentRows.h"
#include "backoffice/general/TillShifts.h"

#include <optional>

namespace textdocs {

using namespace cols;
using detail::HeaderText;
using detail::Num;
using detail::Str;

namespace {

// The two captions below are spaced to stand under the blanks of this line, the signature on the
// left and the date on the right. All three strings share that spacing, so a change to one has to
// be carried to the others.
const QString kSignatureLine = QStringLiteral("______________________    ____/____/____");
const QString kCautionCaption = QStringLiteral("    ASSINATURA                 DATA         PAGAMENTO: FATURA");
const QString kSignatureCaption = QStringLiteral("    ASSINATURA                 DATA       ");

// The company lines of the 80-column headers.
struct Company {
    // ReadCompany fills these fields by position, so their order is part of the contract: a field
    // moved here without moving its getter there would print, say, the tax number as the name, and
    // it would still compile.
    QString razsoc, nomfan, codcgc, insEst, im, endcom, fone01;
};

// Read once per document, before the page headers are built, so pages of one document repeat the
// same company data without asking the parameters again.
Company ReadCompany(Tparametro& p)
{
    return {p.GetCompanyRazsoc(), p.GetCompanyNomfan(), p.GetCompanyCodcgc(), p.GetCompanyInsEst(), p.GetCompanyIM(),
            p.GetCompanyEndcom(), p.GetCompanyFone01()};
}

QString TaxLine(const Company& c)
{
    return QStringLiteral("CNPJ: ") + c.codcgc + QStringLiteral("  INSC.EST.: ") + c.insEst + QStringLiteral("  INSC.MUN.: ") + c.im;
}

QString AddressLine(const Company& c) { return QStringLiteral("END. COM. : ") + c.endcom + QStringLiteral("  Fone(s): ") + c.fone01; }

// B of the sale headers: the address, then the kind, number and terminal in
// double width, centred by the shift given.
QString KindLine(const Company& c, const QSqlRecord& h, const QString& number, int shift)
{
    // The cut at 100 also keeps the padding below positive: (110 - 100) / 2 leaves at least 5
    // blanks before the shift is added.
    const QString left = First(AddressLine(c), 100);
    // With an address line of 80 characters and shift 10 the gap is (110 - 80) / 2 + 10 = 25
    // blanks; with shift 4 it is 19. The division drops a half, so 81 characters give 14 plus the
    // shift. The sale document passes 10 and the pre-sale 4.
    return left + Sp((110 - int(left.size())) / 2 + shift) + SO + detail::KindLabel(Str(h, QStringLiteral("TipNatureza"))) + number
           + QLatin1Char('/') + Str(h, QStringLiteral("TERMINAL")) + SI;
}

// The supplier's three lines of the 80-column headers.
void SupplierLines(detail::Writer& w, const QSqlRecord& h, int gap)
{
    // The caller's gap stands between the cut left-hand text and the right-hand caption, the same
    // on the three lines. The right-hand captions differ from the customer's: the employee is
    // FUNCIONARIO here and VENDEDOR there.
    w.line(SI + First(QStringLiteral("FORNECEDOR: ") + Str(h, QStringLiteral("Nomcli")), 100) + Sp(gap) + QStringLiteral("HORA    : ")
           + Str(h, QStringLiteral("HORVEN")) + Sp(8));
    w.line(SI + First(QStringLiteral("ENDERECO  : ") + Str(h, QStringLiteral("End1")), 100) + Sp(gap) + QStringLiteral("BAIRRO  : ")
           + Str(h, QStringLiteral("Baidados")) + Sp(8));
    w.line(SI + First(QStringLiteral("REFERENCIA: ") + Str(h, QStringLiteral("Ref1")), 100) + Sp(gap) + QStringLiteral("FUNCIONARIO: ")
           + Str(h, QStringLiteral("NomFun")) + Sp(8));
}

// The additional-information lines (the non-empty ones), then a rule.
void NotesLines(detail::Writer& w, const QSqlRecord& h)
{
    // Remembers whether a line was written, so that a note with three blank texts adds no second
    // rule under the one already printed above.
    bool any = false;
    for (const char* name : {"InfAdicional1", "InfAdicional2", "InfAdicional3"}) {
        const QString t = Str(h, QString::fromLatin1(name));
        if (t.trimmed().isEmpty())
            continue;
        // The blank test works on a trimmed copy, while the text printed keeps its own leading
        // blanks. At most 60 characters of it are written.
        w.line(SI + First(t, 60));
        any = true;
    }
    if (any)
        w.line(Rule137());
}

// A text comparison, not a numeric one: "000123" is greater than "000000" and counts as a
// customer, while "000000" and an empty code do not. It relies on codes filled with zeros on the
// left.
bool CustomerCode(const QSqlRecord& h) { return Str(h, QStringLiteral("CODCLI")).trimmed() > QStringLiteral("000000"); }

QString PhonesLine(const QSqlRecord& h)
{
    // The slashes are written even when a number is empty, so the position of a number still tells
    // whether it is the first, the second or the fax.
    return QStringLiteral("FONES(S) PARA CONTATO: ") + Str(h, QStringLiteral("Fon1")) + QStringLiteral(" / ") + Str(h, QStringLiteral("Fon2"))
           + QStringLiteral(" / ") + Str(h, QStringLiteral("Fax"));
}

// The party's lines of the 80-column headers: the customer's four (the
// customer text and the reference caption as the document has them), or the
// supplier's three.
void PartyLines(detail::Writer& w, const QSqlRecord& h, bool customer, const QString& client, const QString& referenceCaption)
{
    // For a supplier the client text and the reference caption passed in are not used;
    // SupplierLines brings its own captions. It also writes three lines instead of four, which
    // matters to whoever counts the header's lines.
    if (!customer) {
        SupplierLines(w, h, 11);
        return;
    }
    // The left-hand text differs by document: the sale passes the name with the trade name in
    // brackets, the pre-sale the PLACA followed by the name.
    w.line(SI + HeaderText(QStringLiteral("CLIENTE   : ") + client, QStringLiteral("HORA     : ") + Str(h, QStringLiteral("HORVEN"))));
    w.line(SI + HeaderText(QStringLiteral("ENDERECO  : ") + Str(h, QStringLiteral("End1")), QStringLiteral("BAIRRO   : ") + Str(h, QStringLiteral("Baidados"))));
    w.line(SI + HeaderText(referenceCaption + Str(h, QStringLiteral("Ref1")), QStringLiteral("VENDEDOR : ") + Str(h, QStringLiteral("NomFun"))));
    w.line(SI + HeaderText(PhonesLine(h)));
}

// The delivery block of the 80-column documents (the sale names who
// receives it), else the non-empty additional-information lines.
void DeliveryOrNotes80(detail::Writer& w, TNucleo& nucleo, Tparametro& p, const QSqlRecord& h, bool withName)
{
    // The delivery block needs both a delivery address on the note and the parameter that allows
    // it. If either is missing, the additional-information lines take its place, so the two are
    // alternatives and do not print together in full.
    if (Str(h, QStringLiteral("EndEntrega")).trimmed().isEmpty() || !p.GetPrevendaComDadosEntrega()) {
        NotesLines(w, h);
        return;
    }
    // The sale document has just drawn a rule when it calls this, after its totals or after its
    // payments, so only the call without a name draws an opening rule here.
    if (!withName)
        w.line(Rule137());
    w.line(EscSO + QStringLiteral(" DADOS PARA ENTREGA ") + EscDC2);
    w.line(Rule137());
    // A sale without a real customer code has no name worth printing in Nomcli, so the first
    // additional-information line stands in as the receiver's name. With code "000000" and
    // InfAdicional1 "MARIA" the line reads NOME: MARIA.
    if (withName)
        w.line(SI + QStringLiteral("      NOME: ") + (CustomerCode(h) ? Str(h, QStringLiteral("Nomcli")) : Str(h, QStringLiteral("InfAdicional1"))));
    w.line(SI + QStringLiteral("  ENDERECO: ") + Str(h, QStringLiteral("EndEntrega")));
    w.line(SI + QStringLiteral("REFERENCIA: ") + Str(h, QStringLiteral("RefEntrega")));
    w.line(SI + QStringLiteral("    BAIRRO: ") + Str(h, QStringLiteral("BaiEntrega")));
    w.line(SI + QStringLiteral("      FONE: ") + Str(h, QStringLiteral("Fon1")) + QStringLiteral(" / ") + Str(h, QStringLiteral("Fon2")));
    // The note holds just the code of the deliverer; the short name after the dash is looked up
    // when the line is written.
    w.line(EscDC2 + QStringLiteral(" ENTREGADOR: ") + Str(h, QStringLiteral("IDEntregador")) + QLatin1Char('-')
           + detail::EmployeeShortName(nucleo, Str(h, QStringLiteral("IDEntregador"))));
    w.line(Rule137());
}

// The payment lines of a document: the form and its amount; a document paid
// on one form shows its total there (the change follows on its own line),
// one paid on several the amount of each.
void PaymentLines(detail::Writer& w, const RowSet& forms, const Money& documentTotal)
{
    // A note of 80.00 with a single payment row of 100.00 prints 80.00 here, and the 20.00 are
    // left to the change line. With two rows of 50.00 and 40.00 the note's total plays no part and
    // both amounts print as stored.
    for (const QSqlRecord& r : forms.rows)
        w.line(EscSO + First(Str(r, QStringLiteral("CODOPE")) + QStringLiteral(" - ") + Str(r, QStringLiteral("DESCRI")), 20) + QLatin1Char(' ')
               + Fmt(forms.count() == 1 ? documentTotal : Num(r, QStringLiteral("VLRPAG")), u"R$ #,##0.00") + EscDC2);
}

// The footer messages, each standing alone, and the recovery remark.
void FooterMessages(detail::Writer& w, Tparametro& p, const QSqlRecord& h)
{
    // An empty message is skipped without affecting the others. The test does not trim, so a
    // message made of blanks still takes a line. Each is cut to 40 characters before it is centred
    // in 40.
    for (const QString& m : {p.GetCheckoutImprimirMensagemRodape1(), p.GetCheckoutImprimirMensagemRodape2(),
                             p.GetCheckoutImprimirMensagemRodape3()})
        if (!m.isEmpty())
            w.line(EscSO + C(First(m, 40), 40) + EscDC2);
    // Unlike the messages above, the remark is tested after trimming and is written at its full
    // length, neither cut nor centred.
    const QString obs = Str(h, QStringLiteral("ObsRecupe"));
    if (!obs.trimmed().isEmpty())
        w.line(EscSO + obs + EscDC2);
}

// The cashier's declaration lines under a signature.
void Declaration(detail::Writer& w, const QStringList& lines)
{
    // No wrapping happens here: every string becomes one printed line, so callers must break the
    // text to the width of their own layout. That is why the same wording is split differently in
    // the narrow sale and in the wide pre-sale.
    for (const QString& l : lines)
        w.line(EscDC2 + l);
}

} // namespace

// The query objects share the one nucleo. They hold the rows of the query opened last, so the
// printing methods open their queries for the current note before reading any row.
TextDocuments::TextDocuments(TNucleo& nucleo) : m_nucleo(nucleo), m_pedidos(nucleo), m_venda(nucleo), m_produto(nucleo) {}

// ---------------------------------------------------------------- sale document

void TextDocuments::PrintSaleDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                                      const QString& dateText, const QString& statusText, int copies)
{
    // Writes the sale to SaleFile in one of two layouts, chosen by GetCheckoutColuna: 137 columns
    // in condensed type with page headers, or a continuous strip of 40 columns. Both read the same
    // header and items, take the totals from the header rather than adding up the lines, and meet
    // again at the closing and sending of the file.
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    // A status text that is no number becomes 0 through toInt, without an error.
    const detail::Document document = detail::OpenDocument(m_pedidos, number, dateText, store, party, statusText.toInt());
    const QDate day = document.day;
    // The header and the items are references into document, which therefore has to stay alive
    // until the last line is written. The page-header lambda reads them as well.
    const QSqlRecord& h = document.header;
    const QList<QSqlRecord>& items = document.items;
    // Only "S" means a customer here; any other party value takes the supplier's lines and
    // captions.
    const bool customer = party == QLatin1String("S");
    // This changes captions and a column width only. The item's DescItem is printed as stored in
    // either case; it is not converted between amount and percentage.
    const bool percent = textprint::Settings::instance().itemDiscountKind == QLatin1String("P");
    const QString tip = Str(h, QStringLiteral("TipNatureza"));

    // The pre-sale writes to the same SaleFile, so one document has to be closed and sent before
    // the next one is started.
    detail::Writer w(SaleFile);
    int count = 0;
    Money quantity;
    if (p.GetCheckoutColuna()) {
        const Company c = ReadCompany(p);
        // The header texts that do not change between pages are built once. The page number is
        // left out of this one and added by the lambda, since it differs on each page.
        const QString a = HeaderText(c.nomfan + QStringLiteral(" (") + store + QLatin1Char(')'));
        const QString b = KindLine(c, h, number, 10);
        const QString cc = HeaderText(TaxLine(c), QStringLiteral("EMISSAO  : ") + dateText);
        const int pageLength = detail::PageLength(p);
        textprint::TextPrinter& tp = textprint::TextPrinter::instance();
        // Works by reference and reads the page number at the moment it runs, so the number must
        // be set before the call. The first page and the later ones differ only in the column
        // captions.
        auto pageHeader = [&](bool first) {
            w.line();
            w.line(SI + a + QStringLiteral("PAGINA   : ") + FmtInt(tp.PageNumber, u"000"));
            w.line(SI + b);
            w.line(SI + cc);
            PartyLines(w, h, customer, Str(h, QStringLiteral("Nomcli")) + QLatin1Char('(') + Str(h, QStringLiteral("Nomfan")) + QLatin1Char(')'),
                       QStringLiteral("REFERENCIA: "));
            w.line(EscSO + QStringLiteral("NAO E DOCUMENTO FISCAL - EXIJA O CUPOM FISCAL") + EscDC2);
            w.line(Rule137());
            // On the first page the price and discount captions carry leading blanks, which makes
            // them longer than their width of 8; later pages use the bare words. The item lines
            // use the same widths on every page.
            const QString price = first ? QStringLiteral("     PRECO") : QStringLiteral("PRECO");
            const QString discount = (first ? QStringLiteral("    ") : QString()) + (percent ? QStringLiteral("DESC.%") : QStringLiteral("DESC."));
            w.line(SI + L(QStringLiteral("CODIGO"), 11) + L(QStringLiteral("PRODUTO"), 61) + L(QStringLiteral("MARCA"), 17)
                   + R(QStringLiteral("QTD."), 6) + R(price, 8) + R(discount, 8) + R(QStringLiteral("TOTAL"), 12)
                   + R(QStringLiteral("ALIQ.%"), first && percent ? 6 : 8));
            w.line(Rule137());
            // The lines written above with a customer: the blank one, page, kind, tax, four party
            // lines, the notice, a rule, the captions and a rule make 12. A supplier's header is
            // one line shorter and is counted as 12 too. A line added to this header must be added
            // here, or pages break too late.
            tp.LineCount = 12;
        };
        // Must come before the first header, which prints it; otherwise the number left by an
        // earlier document would appear on page one.
        tp.PageNumber = 1;
        pageHeader(true);
        for (const QSqlRecord& r : items) {
            // The test stands before the item, so a new page is opened only when there is still an
            // item to print on it, and no page ends up with a header and nothing below.
            w.pageBreakIfFull(pageLength, [&] { pageHeader(false); });
            // The quantity and its unit share one column, the unit cut to four characters: "CAIXA"
            // prints as "CAIX".
            const QString qty = Fmt(Num(r, QStringLiteral("Qtdped")), u"###,##0.00") + QLatin1Char(' ') + First(Str(r, QStringLiteral("Undped")), 4);
            w.line(SI + L(Str(r, QStringLiteral("CodigoPadrao")), 11) + L(First(Str(r, QStringLiteral("Desprd")), 60), 61)
                   + L(First(Str(r, QStringLiteral("NomMarca")), 17), 17) + R(qty, 6) + R(Fmt(Num(r, QStringLiteral("Prcped")), u"0.00"), 8)
                   + R(Fmt(Num(r, QStringLiteral("DescItem")), u"0.00"), 8) + R(Fmt(Num(r, QStringLiteral("PrecoTotal")), u"#,##0.00"), 12)
                   + R(Fmt(Num(r, QStringLiteral("Icms")), u"0%"), 8));
            ++count;
            // Quantities are added whatever their unit: 2 UN and 1.5 KG give a total of 3.5. The
            // figure is a control sum, not an amount of any one product.
            quantity += Num(r, QStringLiteral("Qtdped"));
            // The page test depends on this count being kept by hand. An item that came to take
            // two lines would have to add two.
            ++tp.LineCount;
        }
        w.line(Rule137());
        // The count and the quantity come from the loop, but the subtotal, discount and total come
        // from the note's header. The left part is 11 + 61 + 17 + 11 = 100 columns, which is why
        // the rows without it start with 100 blanks.
        w.line(SI + Sp(11) + L(QStringLiteral("ITENS: ") + FmtInt(count, u"0"), 61) + L(QStringLiteral("QTD: ") + Fmt(quantity, u"###,##0.00"), 17)
               + Sp(11) + R(QStringLiteral("SUBTOT:"), 8) + Sp(8) + R(Fmt(Num(h, QStringLiteral("VLRTAB")), u"#,##0.00"), 12) + Sp(8));
        w.line(SI + Sp(100) + R(QStringLiteral("DESC.:"), 8) + R(QStringLiteral("-"), 8) + R(Fmt(Num(h, QStringLiteral("DESCON")), u"#,##0.00"), 12)
               + Sp(8));
        // Built apart because it is used in two places: behind the signature line for kinds that
        // are signed, or alone on its row. In both cases 100 columns stand before it.
        const QString total = R(QStringLiteral("TOTAL:"), 8) + R(QStringLiteral("="), 8) + R(Fmt(Num(h, QStringLiteral("VLRNFI")), u"#,##0.00"), 12) + Sp(8);
        if (detail::SignedKind(tip)) {
            w.line(SI + Sp(11) + L(kSignatureLine, 61) + Sp(17) + Sp(11) + total);
            // Of the signed kinds, only "CAUTE" gets the caption that also names the payment by
            // invoice.
            w.line(SI + Sp(11) + L(detail::KindOf(tip) == QLatin1String("CAUTE") ? kCautionCaption : kSignatureCaption, 61) + Sp(17));
        } else {
            w.line(SI + Sp(100) + total);
        }
        w.line(Rule137());
        // payments: what was paid on each form, then the change
        m_pedidos.OpenPaymentSums(number, store, day.startOfDay());
        m_pedidos.OpenPaymentLinesWithForms(number, store, day.startOfDay());
        m_pedidos.OpenNotePayments(number, store, day.startOfDay());
        // The three payment queries above must have run for this note first, since the sums per
        // form, the total change and the payment details are read from them. Without a payment row
        // the whole block is left out, its closing rule included.
        if (m_pedidos.qrSomaPags().count() > 0) {
            PaymentLines(w, m_pedidos.qrSomaPags(), Num(h, QStringLiteral("VLRNFI")));
            const Money change = Num(detail::Header(m_pedidos.qrSomaPag()), QStringLiteral("Tottroco"));
            // The change is shown only when it is above zero, and not at all in till mode 2.
            if (p.GetModoCaixa() != 2 && change.isPositive())
                w.line(SI + Sp(100) + R(QStringLiteral("TROCO:"), 8) + R(QStringLiteral("="), 8) + R(Fmt(change, u"#,##0.00"), 12) + Sp(8));
            w.line(Rule137());
        }
        DeliveryOrNotes80(w, m_nucleo, p, h, true);
        FooterMessages(w, p, h);
        w.siBlanks(1);
        // The page is ejected by setting only. The narrow layout has no form feed and ends with
        // blank lines instead.
        if (p.GetGeralImpressoraEnviaEject())
            w.formFeed();
    } else {
        const QString qtyMask = QStringLiteral("####0.###");
        textprint::TextPrinter::instance().LineCount = 13;
        w.line();
        w.line(Rule40());
        w.line(EscSO + QStringLiteral("  CONTROLE INTERNO  ") + EscDC2);
        // The mode is looked at only here, so a reprint is marked on the narrow layout and not on
        // the wide one.
        if (mode == QLatin1String("2"))
            w.line(EscSO + QStringLiteral("    REIMPRESSAO    ") + EscDC2);
        if (p.GetCheckoutDadosEmpresa()) {
            w.line(EscDC2 + p.GetCompanyRazsoc() + QStringLiteral(" (") + store + QLatin1Char(')'));
            w.line(EscDC2 + p.GetCompanyEndcom());
            w.line(EscDC2 + QStringLiteral("Fone(s):") + p.GetCompanyFone01());
            w.line(EscDC2 + QStringLiteral("CNPJ: ") + p.GetCompanyCodcgc());
            w.line(EscDC2 + QStringLiteral("INSC.EST.: ") + p.GetCompanyInsEst() + QLatin1Char(' ') + QStringLiteral("INSC.MUN.: ") + p.GetCompanyIM());
        }
        w.line(Rule40());
        w.line(EscSO + QStringLiteral("DOC.: ") + number + QLatin1Char('/') + Str(h, QStringLiteral("TERMINAL")) + EscDC2);
        w.line(Rule40());
        // Till mode 1 names the seller stored on the note. Other modes name the operator of the
        // till's shift at the time of printing, which on a reprint may be someone other than at
        // the sale.
        if (p.GetModoCaixa() == 1) {
            w.line(EscDC2 + QStringLiteral("VENDEDOR: ") + Str(h, QStringLiteral("CODVEN")) + QStringLiteral(" - ") + Str(h, QStringLiteral("NomFun")));
        } else {
            QString cashier, name;
            // The shift is looked up under the store code with two zeros in front: store "01" is
            // asked for as "0001".
            const QString company = QStringLiteral("00") + store;
            // The result comes back through the last argument. Field 1 is printed as the
            // operator's code and field 10 as the name; texts that are not filled stay empty and
            // leave just the caption and the dash.
            tillshifts::OpenShiftField(m_nucleo, 1, company, p.GetCaixa(), cashier);
            tillshifts::OpenShiftField(m_nucleo, 10, company, p.GetCaixa(), name);
            w.line(EscDC2 + QStringLiteral("OPERADOR: ") + cashier + QStringLiteral(" - ") + First(name, 20));
        }
        w.line(EscDC2 + QStringLiteral("EMISSAO: ") + dateText + QLatin1Char(' ') + Str(h, QStringLiteral("HORVEN")));
        w.line(Rule40());
        w.line(L(QStringLiteral("CODIGO"), 7) + L(QStringLiteral("  DESCRICAO"), 26));
        w.line(R(QStringLiteral("QTD."), 6) + QStringLiteral("       PRECO") + (percent ? QStringLiteral("     DESC.%") : QStringLiteral("     DESC."))
               + QStringLiteral("   TOTAL") + QStringLiteral("   ALIQ.%"));
        w.line(Rule40());
        // Each item takes two lines here, because the columns of the wide layout do not fit in 40:
        // code, unit and description first, the figures below. There is no page test, the strip
        // simply grows with the items.
        for (const QSqlRecord& r : items) {
            // The unit moves in front of the description, so "UN" and "PARAFUSO" give "UN
            // PARAFUSO". The figures line below therefore carries the bare quantity.
            w.line(EscDC2 + L(Str(r, QStringLiteral("CodigoPadrao")), 7)
                   + L(First(Str(r, QStringLiteral("Undped")), 4) + QStringLiteral("  ") + First(Str(r, QStringLiteral("Desprd")), 66), 26));
            // The blanks added behind each figure are inside the right-aligned field and use up
            // its width. A price of 12.50 takes 5 characters plus 2 blanks, which leaves 4 blanks
            // in front in the field of 11.
            w.line(EscDC2 + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask) + QStringLiteral("    "), 6)
                   + R(Fmt(Num(r, QStringLiteral("Prcped")), u"#,##0.00") + QStringLiteral("  "), 11)
                   + R(Fmt(Num(r, QStringLiteral("DescItem")), u"##0.00") + QStringLiteral("   "), 7) + EscDC2
                   + R(Fmt(Num(r, QStringLiteral("PrecoTotal")), u"#,##0.00") + QStringLiteral("  "), 8)
                   + R(Fmt(Num(r, QStringLiteral("Icms")), u"##0%"), 8));
            ++count;
            quantity += Num(r, QStringLiteral("Qtdped"));
        }
        w.line(EscDC2 + QStringLiteral("NAO E DOCUMENTO FISCAL"));
        w.line(EscRule40());
        w.line(EscDC2 + QStringLiteral("ITENS: ") + FmtInt(count, u"0") + QStringLiteral("   ") + QStringLiteral(" QTD: ") + Fmt(quantity, qtyMask));
        w.blanks(1);
        w.line(EscSO + QStringLiteral("SUB-TOT.: ") + Fmt(Num(h, QStringLiteral("VLRTAB")), u"#,##0.00") + EscDC2);
        w.line(EscSO + QStringLiteral("   DESC.: ") + Fmt(Num(h, QStringLiteral("DESCON")), u"#,##0.00") + QLatin1Char('-') + EscDC2);
        w.line(EscSO + QStringLiteral("  TOTAL.: ") + Fmt(Num(h, QStringLiteral("VLRNFI")), u"#,##0.00") + QLatin1Char('=') + EscDC2);
        w.line(EscRule40());
        // An entry from a supplier ends with the name and a line for the person responsible.
        // Payments, delivery data, remarks and footer messages belong to the customer's branch and
        // are not read for it.
        if (!customer) {
            w.line(EscRule40());
            w.line(EscSO + QStringLiteral("ENTRADA DE PRODUTOS") + EscDC2);
            w.line(EscRule40());
            w.line(EscDC2 + QStringLiteral("FORNECEDOR: ") + Str(h, QStringLiteral("Nomcli")));
            w.blanks(3);
            w.line(EscDC2 + Underscores40());
            w.line(EscDC2 + QStringLiteral("RESPONSAVEL: ") + Str(h, QStringLiteral("NomFun")));
        } else {
            // The queries take a date with a time, and the note's day is passed as its midnight.
            const QDateTime at = day.startOfDay();
            m_pedidos.OpenPaymentSums(number, store, at);
            m_pedidos.OpenPaymentLinesWithForms(number, store, at);
            m_pedidos.OpenNotePayments(number, store, at);
            m_venda.OpenDocumentInstallments(store, number, at);
            // Unlike the wide layout, a single form is not replaced by the note's total: the
            // amount paid is printed as it stands, with the number of instalments, as in
            // "CARTAO(3x): 90.00".
            for (const QSqlRecord& r : m_pedidos.qrSomaPags().rows)
                w.line(EscSO + First(Str(r, QStringLiteral("DESCRI")), 10) + QLatin1Char('(') + Str(r, QStringLiteral("QTDPRC")).trimmed()
                       + QStringLiteral("x)") + QStringLiteral(": ") + Fmt(Num(r, QStringLiteral("VLRPAG")), u"#,##0.00") + EscDC2);
            // Printed even when there is no change, so a zero shows here where the wide layout
            // leaves the line out.
            w.line(EscSO + QStringLiteral("TROCO: ") + Fmt(Num(detail::Header(m_pedidos.qrSomaPag()), QStringLiteral("Tottroco")), u"#,##0.00")
                   + EscDC2);
            // The three blocks below, agreement, bonus and store credit, all read this one payment
            // record. The pre-sale instead searches the payments for a record of each kind.
            const QSqlRecord pay = detail::Header(m_pedidos.qrPagNota());
            // What the customer owes is the amount handed over less the change: 100.00 paid with
            // 20.00 back prints 80.00.
            const QString amount = Fmt(Num(pay, QStringLiteral("Vlrpag")) - Num(pay, QStringLiteral("Troco")), u"#,##0.00");
            const QString payer = First(Str(pay, QStringLiteral("Nomcli")), 38);
            // The flag is read as a number: "1" is set, while "0", an empty text or a word such as
            // "true" counts as not set, because toInt gives 0 for them.
            auto flag = [&](const char* name) { return Str(pay, QString::fromLatin1(name)).toInt() != 0; };
            // The blocks are independent tests, not alternatives, so a record with two flags set
            // prints two declarations to sign.
            if (flag("tipconv")) {
                w.line(EscRule40());
                w.line(EscSO + QStringLiteral(" DADOS DO CONVENIO ") + EscDC2);
                w.line(EscRule40());
                w.line(EscDC2 + QStringLiteral("Empresa  : ") + First(Str(pay, QStringLiteral("NomAss")), 28));
                w.line(EscDC2 + QStringLiteral("VALOR: R$ ") + amount);
                // Lists the instalments opened for the document without looking at the form they
                // belong to; the pre-sale filters them by payment form.
                for (const QSqlRecord& v : m_venda.qryDocVct().rows)
                    w.line(EscDC2 + DateText(db::toDate(v.value(QStringLiteral("Dtavct")))) + QStringLiteral(" - ")
                           + Fmt(Num(v, QStringLiteral("ValParc")), u"R$ ###,###,##0.00"));
                w.blanks(4);
                w.line(EscDC2 + Underscores40());
                w.line(EscDC2 + payer);
                w.line(EscDC2 + QStringLiteral("Matricula: ") + Str(pay, QStringLiteral("Codmat")));
                w.blanks(1);
                Declaration(w, {QStringLiteral("RECONHECO O DEBITO COMO CERTO LIQUIDO E "), QStringLiteral("EXIGIVEL. AUTORIZO O SEU DESCONTO EM FO-"),
                                QStringLiteral("LHA DE PAGAMENTO, ATE MESMO EM CASO DE"), QStringLiteral("DESLIGAMENTO DA EMPRESA.")});
            }
            if (flag("Tipbonus")) {
                w.line(EscRule40());
                w.line(EscSO + QStringLiteral("  COMPRA EM BONUS  ") + EscDC2);
                w.line(EscRule40());
                w.line(EscDC2 + QStringLiteral("VALOR: R$ ") + amount);
                w.blanks(2);
                w.line(EscDC2 + Underscores40());
                w.line(EscDC2 + payer);
                w.blanks(1);
                Declaration(w, {QStringLiteral("RECONHECO O DEBITO COMO CERTO LIQUIDO E "), QStringLiteral("EXIGIVEL. AUTORIZO O SEU DESCONTO DO MEU"),
                                QStringLiteral("LIMITE ATUALMENTE DISPONIVEL PARA COMPRA"), QStringLiteral("EM BONUS.")});
            }
            if (flag("TipCred")) {
                w.line(EscRule40());
                w.line(EscSO + QStringLiteral(" COMPRA EM CREDIARIO ") + EscDC2);
                w.line(EscRule40());
                w.line(EscSO + QStringLiteral("VALOR     : R$ ") + amount + EscDC2);
                // The due date is taken from the payment record itself. Only one date is shown,
                // whatever the number of instalments.
                w.line(EscSO + QStringLiteral("VENCIMENTO: ") + DateText(db::toDate(pay.value(QStringLiteral("Dtavct")))) + EscDC2);
                w.blanks(2);
                w.line(EscDC2 + Underscores40());
                w.line(EscDC2 + payer);
                w.blanks(1);
                Declaration(w, {QStringLiteral("RECONHECO O DEBITO COMO CERTO LIQUIDO E "), QStringLiteral("EXIGIVEL. AUTORIZO A SUA COBRANCA POR"),
                                QStringLiteral("PARTE DO EMITENTE DESTE DOCUMENTO NA"), QStringLiteral("DATA ESTABELECIDA PARA VENCIMENTO.")});
            }
            // Here the block depends on a customer code and the parameter, not on a delivery
            // address as in the wide layout. A customer without an address still gets the captions
            // and the receipt to sign.
            if (CustomerCode(h) && p.GetPrevendaComDadosEntrega()) {
                w.line(Rule40());
                w.line(EscSO + QStringLiteral(" DADOS PARA ENTREGA ") + EscDC2);
                w.line(Rule40());
                w.line(EscDC2 + QStringLiteral("NOME ") + Str(h, QStringLiteral("Nomcli")));
                w.line(EscDC2 + QStringLiteral("END: ") + Str(h, QStringLiteral("EndEntrega")));
                w.line(EscDC2 + QStringLiteral("REF: ") + Str(h, QStringLiteral("RefEntrega")));
                w.line(EscDC2 + QStringLiteral("BAI: ") + Str(h, QStringLiteral("BaiEntrega")));
                w.line(EscDC2 + QStringLiteral("FON: ") + Str(h, QStringLiteral("Fon1")) + QStringLiteral(" / ") + Str(h, QStringLiteral("Fon2")));
                w.blanks(1);
                w.line(EscDC2 + QStringLiteral("DATA: ") + DateText(db::toDate(h.value(QStringLiteral("DataEntrega")))) + QStringLiteral("  ")
                       + QStringLiteral("Hora: ") + Str(h, QStringLiteral("HoraEntrega")));
                w.line(EscDC2 + QStringLiteral("ENTR: ") + Str(h, QStringLiteral("IDEntregador")) + QLatin1Char('-')
                       + detail::EmployeeShortName(m_nucleo, Str(h, QStringLiteral("IDEntregador"))));
                w.blanks(3);
                w.line(EscDC2 + Underscores40());
                w.line(EscDC2 + Str(h, QStringLiteral("Nomcli")));
            }
            w.line(EscRule40());
            w.line(EscSO + QStringLiteral(" OBSERVACOES ") + EscDC2);
            w.line(EscRule40());
            // The three lines are written whether filled or not, so the remarks area keeps the
            // same height on every customer's strip.
            for (const char* name : {"InfAdicional1", "InfAdicional2", "InfAdicional3"})
                w.line(EscSO + First(Str(h, QString::fromLatin1(name)), 40));
            // The first message decides for all three: if it is empty, the second and third are
            // not printed even when filled. Once it is filled, an empty second or third still
            // takes a line. FooterMessages, used by the wide layouts, treats each on its own.
            const QString footer1 = p.GetCheckoutImprimirMensagemRodape1();
            if (!footer1.isEmpty()) {
                w.line(EscRule40());
                for (const QString& m : {footer1, p.GetCheckoutImprimirMensagemRodape2(), p.GetCheckoutImprimirMensagemRodape3()})
                    w.line(EscDC2 + C(First(m, 40), 40));
            }
        }
        w.blanks(8);
    }
    // The file must be closed before it is sent, so that the printer gets the last lines too. The
    // notice is closed before sending as well, and does not stay up while the printer is at work.
    const QString file = w.close();
    wait.close();
    // With zero copies the document is still written to SaleFile and nothing is sent. The number
    // of copies is handed to a single call of Send.
    if (copies > 0)
        textprint::TextPrinter::instance().Send(file, p.GetPortaImpressora(), report::ExistingFile::Replace, copies);
}

// ---------------------------------------------------------------- parts-sale pre-sale

void TextDocuments::PrintPartsSaleDocument(const QString& party, const QString&, const QString& number, const QString& store,
                                           const QString& dateText, const QString& statusText, int)
{
    // Mode and copies are accepted but left unnamed and unused: this document has no reprint mark
    // and takes its copies from PrintChoice. The totals print for any status; payments, delivery
    // data, messages and the signature blocks follow only for status "1".
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    const detail::Document document = detail::OpenDocument(m_pedidos, number, dateText, store, party, statusText.toInt());
    const QDateTime at = document.day.startOfDay();
    // The message does not end the run. After it the header and the totals are printed as usual,
    // with no item lines between them if the list is empty.
    if (document.rows == 0)
        m_nucleo.ShowDebugText(QStringLiteral("Não encontrou informações nos itens, tipo:   ") + party + QStringLiteral(" numnfi:   ") + number
                                   + QStringLiteral(" status:   ") + statusText + QStringLiteral(" loja:   ") + store + QStringLiteral(" Data:   ")
                                   + dateText,
                               QStringLiteral("Venda de peças"));
    const QSqlRecord& h = document.header;
    const QList<QSqlRecord>& items = document.items;
    const bool customer = party == QLatin1String("S");
    const QString tip = Str(h, QStringLiteral("TipNatureza"));
    // Quantities follow the configured number of decimals here, on the item lines and in the sum
    // alike, while the sale document uses fixed masks.
    const QString qtyMask = QuantityMask(p.GetCasaDecimal());
    const Company c = ReadCompany(p);
    // the document has only its 80-column layout: it prints whatever checkoutColuna says
    const QString a = HeaderText(c.razsoc + QStringLiteral(" (") + store + QLatin1Char(')'));
    // The smaller shift moves the kind and number six columns to the left of where the sale
    // document puts them.
    const QString b = KindLine(c, h, number, 4);
    const QString cc = HeaderText(TaxLine(c), QStringLiteral("EMISSAO  : ") + dateText);
    const int pageLength = detail::PageLength(p);

    detail::Writer w(SaleFile);
    textprint::TextPrinter& tp = textprint::TextPrinter::instance();
    // The same header for each page, with no special case for the first. The trade name gets a
    // line of its own in double width, as the line with the page number carries the registered
    // name.
    auto pageHeader = [&] {
        w.line(EscSO + c.nomfan + EscDC2);
        w.line(SI + a + QStringLiteral("PAGINA   : ") + FmtInt(tp.PageNumber, u"000"));
        w.line(SI + b);
        w.line(SI + cc);
        PartyLines(w, h, customer, Str(h, QStringLiteral("PLACA")) + QLatin1Char(' ') + Str(h, QStringLiteral("Nomcli")),
                   QStringLiteral("COMPLEMENTO: "));
        w.line(EscSO + QStringLiteral("DOCUMENTO AUXILIAR DE VENDA - (PRE-VENDA) - NAO E DOCUMENTO FISCAL") + EscDC2);
        w.line(Rule137());
        // These widths are repeated by the item lines and the totals. The first four make 10 + 14
        // + 58 + 11 = 93, the blanks in front of DESC. and TOTAL, so the captions there fall in
        // the price column and the amounts in the total column. Changing one width means changing
        // all of these lines.
        w.line(SI + L(QStringLiteral("CODIGO"), 10) + L(QStringLiteral("PRODUTO"), 14) + L(QStringLiteral("LOCAL"), 58) + R(QStringLiteral("QTD."), 11)
               + R(QStringLiteral("PRECO"), 11) + R(QStringLiteral("DESC."), 8) + R(QStringLiteral("TOTAL"), 8) + R(QStringLiteral("ALIQ.%"), 12));
        w.line(Rule137());
        // Trade name, page, kind and tax lines, four party lines, the notice, a rule, the captions
        // and a rule: 12 with a customer, and the same figure is used for a supplier.
        tp.LineCount = 12;
    };
    // Set before the header is written, because the header prints it.
    tp.PageNumber = 1;
    pageHeader();
    int count = 0;
    Money quantity;
    for (const QSqlRecord& r : items) {
        w.pageBreakIfFull(pageLength, [&] { pageHeader(); });
        // Looked up once per item, with the store of the item's own row and not the store the
        // document was asked for.
        const QString location = m_produto.GetStockLocation(Str(r, QStringLiteral("CODLOJ")), Str(r, QStringLiteral("Codprd")));
        // the executor stays on the line however long the description is
        const QString executor = Str(r, QStringLiteral("idExecutor")).trimmed();
        // Empty when no executor is set, which leaves the full 60 characters to the description.
        const QString suffix = executor.isEmpty() ? QString() : QStringLiteral(" EXEC.: ") + executor;
        // The suffix takes its room from the description: executor "12" makes " EXEC.: 12", 10
        // characters, so the description is cut at 50 and both together reach 60. The max keeps
        // the length from going negative when the executor text alone is longer than that.
        const QString description = First(Str(r, QStringLiteral("Desprd")), std::max(0, 60 - int(suffix.size()))) + suffix;
        const QString qty = Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask) + QLatin1Char(' ') + First(Str(r, QStringLiteral("Undped")), 4);
        w.line(SI + L(Str(r, QStringLiteral("Codprd")), 10) + L(First(description, 60), 14) + L(First(location, 17), 58) + R(qty, 11)
               + R(Fmt(Num(r, QStringLiteral("Prcped")), u"0.00"), 11) + R(Fmt(Num(r, QStringLiteral("DescItem")), u"0.00"), 8)
               + R(Fmt(Num(r, QStringLiteral("PrecoTotal")), u"#,##0.00"), 8) + R(Fmt(Num(r, QStringLiteral("Icms")), u"0%"), 12));
        ++count;
        quantity += Num(r, QStringLiteral("Qtdped"));
        // Counts the one line the item has just taken; the page test at the top of the loop reads
        // it for the next item.
        ++tp.LineCount;
    }
    w.line(Rule137());
    w.line(SI + Sp(10) + L(QStringLiteral("ITENS: ") + FmtInt(count, u"0"), 14) + L(QStringLiteral("QTD: ") + Fmt(quantity, qtyMask), 58) + Sp(11)
           + R(QStringLiteral("SUBTOT:"), 11) + Sp(8) + R(Fmt(Num(h, QStringLiteral("VLRTAB")), u"#,##0.00"), 8) + Sp(12));
    w.line(SI + Sp(93) + R(QStringLiteral("DESC.:"), 11) + R(QStringLiteral("-"), 8) + R(Fmt(Num(h, QStringLiteral("DESCON")), u"#,##0.00"), 8) + Sp(12));
    const QString total = R(QStringLiteral("TOTAL:"), 11) + R(QStringLiteral("="), 8) + R(Fmt(Num(h, QStringLiteral("VLRNFI")), u"#,##0.00"), 8) + Sp(12);
    if (detail::SignedKind(tip)) {
        w.line(SI + Sp(10) + kSignatureLine + Sp(58) + Sp(11) + total);
        w.line(SI + Sp(10) + (detail::KindOf(tip) == QLatin1String("CAUTE") ? kCautionCaption : kSignatureCaption) + Sp(58));
    } else {
        w.line(SI + Sp(93) + total);
    }
    w.line(Rule137());
    // Any other status ends the document after the totals, with no payments, delivery data or
    // signature blocks.
    if (statusText.trimmed() == QLatin1String("1")) {
        m_pedidos.OpenPaymentLinesWithForms(number, store, at);
        m_pedidos.OpenPaymentSums(number, store, at);
        m_pedidos.OpenNotePayments(number, store, at);
        if (m_pedidos.qrSomaPags().count() > 0) {
            PaymentLines(w, m_pedidos.qrSomaPags(), Num(h, QStringLiteral("VLRNFI")));
            // In checkout mode 2 both the change and the rule after the payments are left out. In
            // other modes the rule is drawn even when there is no change to show.
            if (p.GetModoCheckOut() != 2) {
                const Money change = Num(detail::Header(m_pedidos.qrSomaPag()), QStringLiteral("Tottroco"));
                if (change.isPositive())
                    w.line(SI + Sp(93) + R(QStringLiteral("TROCO:"), 11) + R(QStringLiteral("="), 8) + R(Fmt(change, u"#,##0.00"), 8) + Sp(12));
                w.line(Rule137());
            }
        }
        DeliveryOrNotes80(w, m_nucleo, p, h, false);
        FooterMessages(w, p, h);
        // the first payment of each kind gives its block, with its form's instalments
        auto firstOfKind = [&](const char* flag) -> std::optional<QSqlRecord> {
            // Returns a copy of the first payment whose flag is exactly 1, or nothing, in which
            // case the caller leaves the block out. Being a copy, it stays valid when another
            // query is opened afterwards. Later payments of the same kind add no second block.
            for (const QSqlRecord& r : m_pedidos.qrPagNota().rows)
                if (Str(r, QString::fromLatin1(flag)).toInt() == 1)
                    return r;
            return std::nullopt;
        };
        auto instalmentsOf = [&](const QSqlRecord& pay) {
            // Opens the document's instalments again for each block and keeps those of the given
            // payment form. The codes are compared as text, so "01" and "1" would not match. The
            // rows are returned as copies and do not depend on the query staying open.
            m_venda.OpenDocumentInstallments(store, number, at);
            QList<QSqlRecord> out;
            for (const QSqlRecord& v : m_venda.qryDocVct().rows)
                if (Str(v, QStringLiteral("idPag")) == Str(pay, QStringLiteral("Codope")))
                    out << v;
            return out;
        };
        // The same rule as on the sale document: paid 100.00 with change of 20.00 gives 80.00. It
        // works on the record passed, so each block shows the amount of its own payment.
        auto amountOf = [](const QSqlRecord& pay) { return Fmt(Num(pay, QStringLiteral("Vlrpag")) - Num(pay, QStringLiteral("Troco")), u"#,##0.00"); };
        if (const auto pay = firstOfKind("tipconv")) {
            w.line(Rule137());
            w.line(EscSO + QStringLiteral(" DADOS DO CONVENIO ") + EscDC2);
            w.line(Rule137());
            w.line(EscDC2 + QStringLiteral("Empresa  : ") + First(Str(*pay, QStringLiteral("NomAss")), 28));
            w.line(EscDC2 + QStringLiteral("VALOR: R$ ") + amountOf(*pay));
            // Only the instalments of the agreement's own form are listed, so a note paid partly
            // on another form does not mix the two sets of dates.
            for (const QSqlRecord& v : instalmentsOf(*pay))
                w.line(EscDC2 + DateText(db::toDate(v.value(QStringLiteral("Dtavct")))) + QStringLiteral(" - ")
                       + Fmt(Num(v, QStringLiteral("ValParc")), u"R$ ###,###,##0.00"));
            w.blanks(4);
            w.line(EscDC2 + Underscores40());
            w.line(EscDC2 + First(Str(*pay, QStringLiteral("Nomcli")), 38));
            w.line(EscDC2 + QStringLiteral("Matricula: ") + Str(*pay, QStringLiteral("Codmat")));
            w.blanks(1);
            Declaration(w, {QStringLiteral("RECONHECO O DEBITO COMO CERTO LIQUIDO E EXIGIVEL. AUTORIZO A SUA COBRANCA POR"),
                            QStringLiteral("PARTE DO EMITENTE DESTE DOCUMENTO NA DATA ESTABELECIDA PARA VENCIMENTO."),
                            QStringLiteral("SENDO POSSÍVEL TAMBÉM AUTORIZO O SEU DESCONTO EM FOLHA DE PAGAMENTO, "),
                            QStringLiteral("ATE MESMO EM CASO DE DESLIGAMENTO DA EMPRESA.")});
        }
        if (const auto pay = firstOfKind("Tipbonus")) {
            w.line(Rule137());
            w.line(EscSO + QStringLiteral("  VENDA EM BONUS  ") + EscDC2);
            w.line(Rule137());
            w.line(EscDC2 + QStringLiteral("VALOR: R$ ") + amountOf(*pay));
            w.blanks(2);
            w.line(EscDC2 + Underscores40());
            w.line(EscDC2 + First(Str(*pay, QStringLiteral("Nomcli")), 38));
            w.line(EscDC2 + QStringLiteral("CPF: ") + Str(*pay, QStringLiteral("CPF")));
            w.blanks(1);
            Declaration(w, {QStringLiteral("RECONHECO O DEBITO COMO CERTO LIQUIDO E EXIGIVEL. AUTORIZO O SEU DESCONTO DO MEU"),
                            QStringLiteral("LIMITE ATUALMENTE DISPONIVEL PARA COMPRA EM BONUS.")});
        }
        if (const auto pay = firstOfKind("TipCred")) {
            w.line(Rule137());
            w.line(EscSO + QStringLiteral(" VENDA EM CREDIARIO ") + EscDC2);
            w.line(Rule137());
            // A line with number, amount and due date for each instalment, closed by a rule.
            // Unlike the two blocks above, there is no line with the amount as a whole.
            for (const QSqlRecord& v : instalmentsOf(*pay)) {
                // The number is padded to two digits: "3" prints as "03". A text that is no number
                // gives 0 and prints as "00".
                w.line(EscSO + QStringLiteral("PARCELA: ") + FmtInt(Str(v, QStringLiteral("Numparc")).trimmed().toLongLong(), u"#,#00")
                       + QStringLiteral("  VALOR : R$ ") + Fmt(Num(v, QStringLiteral("ValParc")), u"#,##0.00") + QStringLiteral("  VENCIMENTO: ")
                       + DateText(db::toDate(v.value(QStringLiteral("Dtavct")))) + EscDC2);
                w.line(Rule137());
            }
            w.blanks(2);
            w.line(EscDC2 + Underscores40());
            w.line(EscDC2 + First(Str(*pay, QStringLiteral("Nomcli")), 38));
            w.line(EscDC2 + QStringLiteral("CPF: ") + Str(*pay, QStringLiteral("CPF")));
            w.blanks(1);
            Declaration(w, {QStringLiteral("RECONHECO O DEBITO COMO CERTO LIQUIDO E EXIGIVEL. AUTORIZO A SUA COBRANCA POR"),
                            QStringLiteral("PARTE DO EMITENTE DESTE DOCUMENTO NA DATA ESTABELECIDA PARA VENCIMENTO.")});
        }
    }
    w.siBlanks(1);
    // Written after the status block, so the eject setting applies to a document of any status.
    if (p.GetGeralImpressoraEnviaEject())
        w.formFeed();
    // Closing completes the file before the loop below sends it. The same file serves all the
    // copies, so it is written once.
    const QString file = w.close();
    wait.close();
    textprint::TextPrinter& printer = textprint::TextPrinter::instance();
    const bool cut = p.GetCheckoutAtivarGuilhotinaBematech();
    // The copies are sent one at a time, so that the paper can be cut after each; a single call
    // for several copies would leave no place for the cut. With zero copies the file is written
    // and not sent.
    for (int i = 0; i < PrintChoice::instance().copies; ++i) {
        // A failed sending ends the loop: the remaining copies are not tried and the paper is not
        // cut for the failed one.
        if (!printer.Send(file, p.GetPortaImpressora(), report::ExistingFile::Replace))
            break;
        if (cut)
            printer.CutPaperBematech();
    }
}

}  // namespace textdocs
