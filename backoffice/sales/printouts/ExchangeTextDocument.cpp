// The text-mode exchange document.

#include "backoffice/sales/printouts/TextDocuments.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "backoffice/sales/printouts/DocumentRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace textdocs {

using namespace cols;
using detail::HeaderText;
using detail::Num;
using detail::Str;

namespace {

// One side of the exchange: the items the customer brings back (entries,
// "E") or takes (exits, "S"), their value and the subtotal of quantity
// times price, fractions of a unit kept.
struct Side {
    // Rows in the order the query gave them, copied out of the document, so a Side does not depend
    // on the list it was built from.
    QList<QSqlRecord> items;
    // The two sums differ when a row's stored total is not quantity times price: 2 units at 10,00
    // stored with a total of 18,00 add 18,00 to value and 20,00 to subtotal. The closing figures
    // use value, the line under the items subtotal.
    Money value, subtotal;
};

// Picks one direction from the mixed list. The row's mark is trimmed and upper-cased but the
// argument is not, so direction must be passed in capitals. A row marked neither E nor S lands on
// neither side and is left out of the print and the sums.
Side SideOf(const QList<QSqlRecord>& items, const QString& direction)
{
    Side s;
    for (const QSqlRecord& r : items) {
        if (Str(r, QStringLiteral("entsai")).trimmed().toUpper() != direction)
            continue;
        s.items << r;
        s.value += Num(r, QStringLiteral("PRECOTOTAL"));
        s.subtotal += Num(r, QStringLiteral("Qtdped")).mul(Num(r, QStringLiteral("Prcped")));
    }
    return s;
}

} // namespace

// Reads the document, works out the figures once and then prints them in one of two layouts, so
// both show the same amounts. The file is closed before the user is asked about printing.
void TextDocuments::PrintExchangeDocument(const QString& number, const QString& dateText, const QString& store,
                                          const QString& customerText, const QString& sellerText)
{
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    const QString qtyMask = QuantityMask(p.GetCasaDecimal());
    const detail::Document document = detail::OpenDocument(m_pedidos, number, dateText, store, QStringLiteral("S"), 1);
    // h and items only refer into document, which therefore has to live as long as they are used.
    const QSqlRecord& h = document.header;
    const QList<QSqlRecord>& items = document.items;
    const Side entries = SideOf(items, QStringLiteral("E"));
    const Side exits = SideOf(items, QStringLiteral("S"));

    // the document's own names; the date and time of this printing, also on a reprint
    const QString today = QDate::currentDate().toString(nucleo::ShortDateFormat());
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    // A typed name wins over the stored one; blanks alone count as nothing typed.
    const QString customer = customerText.trimmed().isEmpty() ? Str(h, QStringLiteral("Nomcli")) : customerText;
    const QString seller = sellerText.trimmed().isEmpty() ? Str(h, QStringLiteral("NomFun")) : sellerText;
    // One test on the delivery address switches street, district and reference together, so the
    // print cannot mix a delivery street with the district of the other address.
    const bool delivery = !Str(h, QStringLiteral("EndEntrega")).trimmed().isEmpty();
    const QString address = Str(h, delivery ? QStringLiteral("EndEntrega") : QStringLiteral("End1"));
    const QString district = Str(h, delivery ? QStringLiteral("BaiEntrega") : QStringLiteral("Baidados"));
    const QString reference = Str(h, delivery ? QStringLiteral("RefEntrega") : QStringLiteral("Ref1"));
    // The stored terminal wins; the current one fills in only when the document has none.
    QString terminal = Str(h, QStringLiteral("TERMINAL")).trimmed();
    if (terminal.isEmpty())
        terminal = p.GetTerminal();

    // one formula: what the customer pays (0 or more) or gets back; the
    // discount line shows the document's discount itself, the figure the
    // total subtracts (never entries taken from it, which would print a
    // "discount" the total does not take, often below zero)
    const Money e = entries.value, s = exits.value, d = Num(h, QStringLiteral("DESCON"));
    // Exits of 100,00 against entries of 30,00 with a discount of 5,00 give a difference of 70,00,
    // a total of 65,00 and a percentage of about 7,14. With the two sides swapped the difference
    // is -70,00 and the total -75,00, an amount to give back.
    const Money difference = s - e;
    const Money total = difference - d;
    // The guard avoids a division by zero on an even exchange and a negative percentage when the
    // entries are worth more.
    const Money percent = difference.isPositive() ? (d * 100).div(difference) : Money();
    const bool refund = textprint::Settings::instance().exchangeRefundNotice;
    // An empty due marks a negative total, and both layouts below test it instead of the sign. A
    // total of exactly zero still prints as an amount to receive.
    const QString due = total.isNegative() ? QString() : QStringLiteral("VALOR A RECEBER DO CLIENTE E ") + Fmt(total, u"###,###,##0.00");
    // The wording already says which way the money goes, so the minus sign is dropped.
    const QString back = QStringLiteral("VALOR A DEVOLVER PARA O CLIENTE E ") + Fmt(total.abs(), u"###,###,##0.00");

    detail::Writer w(ExchangeFile);
    // The first branch fills a wide sheet with one line per item, the second a narrow strip with
    // two lines per item. A change to the figures or their wording has to be made in both.
    if (p.GetCheckoutColuna()) {
        w.line();
        w.line(SI + HeaderText(p.GetCompanyRazsoc() + QStringLiteral(" (") + store + QLatin1Char(')')) + QStringLiteral("PAGINA   : ")
               + FmtInt(1, u"000"));
        w.line(SI + HeaderText(QStringLiteral("END. COM. : ") + p.GetCompanyEndcom() + QStringLiteral("  Fone(s): ") + p.GetCompanyFone01(),
                               QStringLiteral("TROCA....: ") + number + QLatin1Char('/') + terminal));
        w.line(SI + HeaderText(QStringLiteral("CNPJ: ") + p.GetCompanyCodcgc() + QStringLiteral("  INSC.EST.: ") + p.GetCompanyInsEst()
                                   + QStringLiteral("  INSC.MUN.: ") + p.GetCompanyIM(),
                               QStringLiteral("EMISSAO  : ") + today));
        w.line(SI + HeaderText(QStringLiteral("CLIENTE   : ") + customer, QStringLiteral("HORA     : ") + time));
        w.line(SI + HeaderText(QStringLiteral("ENDERECO  : ") + address, QStringLiteral("BAIRRO   : ") + district));
        w.line(SI + HeaderText(QStringLiteral("REFERENCIA: ") + reference, QStringLiteral("VENDEDOR : ") + seller));
        w.line(SI + Sp(11));
        w.line(EscSO + QStringLiteral("NAO E DOCUMENTO FISCAL - TROCA") + EscDC2);
        w.line(Rule137());
        // These widths (11, 61, 17, 11, 8, 8, 12 and 8, together 136) are repeated by the item
        // lines below; change both or the headings leave their columns.
        w.line(SI + L(QStringLiteral("CODIGO"), 11) + L(QStringLiteral("PRODUTO"), 61) + L(QStringLiteral("MARCA"), 17) + R(QStringLiteral("QTD."), 11)
               + R(QStringLiteral("PRECO"), 8) + R(QStringLiteral("DESC.%"), 8) + R(QStringLiteral("TOTAL"), 12) + R(QStringLiteral("ALIQ.%"), 8));
        w.line(Rule137());
        // Walking over pointers lets the address tell which title to print. A side without items
        // still gets its title and a zero subtotal.
        for (const Side* side : {&entries, &exits}) {
            w.line(SI + (side == &entries ? QStringLiteral("----- ENTRADA -----") : QStringLiteral("------ SAIDA ------")));
            for (const QSqlRecord& r : side->items)
                w.line(SI + L(Str(r, QStringLiteral("codigopadrao")) + QLatin1Char(' '), 11) + L(First(Str(r, QStringLiteral("DESPRD")), 60), 61)
                       + L(First(Str(r, QStringLiteral("NomMarca")), 17), 17)
                       + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask) + QLatin1Char(' ') + First(Str(r, QStringLiteral("Undped")), 4), 11)
                       + R(Fmt(Num(r, QStringLiteral("Prcped")), u"#,##0.00"), 8) + R(Fmt(Num(r, QStringLiteral("DescItem")), u"#,##0.00"), 8)
                       + R(Fmt(Num(r, QStringLiteral("PRECOTOTAL")), u"#,##0.00"), 12) + R(Fmt(Num(r, QStringLiteral("ICMS")), u"##0.00"), 8));
            // 96 blanks and 12 dashes end at column 108, the width the subtotal is right-aligned
            // to, so the rule sits directly above the figure.
            w.line(SI + Sp(96) + QString(12, QLatin1Char('-')));
            w.line(SI + R(Fmt(side->subtotal, u"R$ #,##0.00"), 108));
            w.line();
            w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL."));
        }
        w.line(SI + QStringLiteral("VALOR DAS ENTRADAS :") + Fmt(e, u"###,###,##0.00"));
        w.line(SI + QStringLiteral("VALOR DAS SAIDAS ..:") + Fmt(s, u"###,###,##0.00"));
        w.line(SI + QStringLiteral("DIFERENCA..........:") + Fmt(difference, u"###,###,##0.00"));
        w.line(SI + QStringLiteral("DESCONTO...........:") + Fmt(d, u"###,###,##0.00") + QStringLiteral(" (") + Fmt(percent, u"###,###,##0.00")
               + QStringLiteral("% )"));
        w.line(EscSO + QStringLiteral("TOTAL .............:") + Fmt(total, u"#,##0.00") + EscDC2);
        w.line();
        // Three outcomes: the amount to receive, the amount to return if the setting allows it, or
        // no line at all. The total above prints in each case.
        if (!due.isEmpty())
            w.line(SI + due);
        else if (refund)
            w.line(SI + back);
        w.line();
        w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL."));
        w.formFeed();
    } else {
        w.line();
        w.line(SI + p.GetCompanyNomfan());
        w.line(SI + p.GetCompanyEndcom());
        w.line(SI + p.GetCompanyFone01());
        w.line(SI + QStringLiteral("CNPJ: ") + p.GetCompanyCodcgc());
        w.line(SI + QStringLiteral("INSC.EST.: ") + p.GetCompanyInsEst());
        w.line(SI + QStringLiteral("INSC.MUN.: ") + p.GetCompanyIM());
        w.line(SiRule40());
        w.line(EscSO + QStringLiteral("TROCA : ") + number + QLatin1Char('/') + terminal + EscDC2);
        w.line(SiRule40());
        w.line(SI + QStringLiteral("VENDEDOR: ") + seller);
        w.line(SiRule40());
        w.line(SI + QStringLiteral("CLIENTE   : ") + customer);
        w.line(SI + QStringLiteral("END: ") + address);
        w.line(SI + QStringLiteral("BAIRRO: ") + district);
        w.line(SI + QStringLiteral("REF: ") + reference);
        w.line(SI + today + QLatin1Char(' ') + time);
        w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL"));
        w.line(SiRule40());
        // Two heading lines, since an item needs two lines here: code, unit and description first,
        // the figures below them.
        w.line(L(QStringLiteral("CODIGO"), 7) + L(QStringLiteral("DESCRICAO"), 26));
        w.line(R(QStringLiteral("QTD."), 6) + R(QStringLiteral("PRECO"), 11) + R(QStringLiteral("DESC.%"), 7) + R(QStringLiteral("TOTAL"), 8)
               + R(QStringLiteral("ALIQ.%"), 7));
        w.line(SiRule40());
        for (const Side* side : {&entries, &exits}) {
            w.line(EscSO + (side == &entries ? QStringLiteral("----- ENTRADA -----") : QStringLiteral("------ SAIDA ------")) + EscDC2);
            for (const QSqlRecord& r : side->items) {
                w.line(EscDC2 + L(Str(r, QStringLiteral("codigopadrao")), 7)
                       + L(First(Str(r, QStringLiteral("Undped")), 4) + QLatin1Char(' ') + First(Str(r, QStringLiteral("DESPRD")), 66), 26));
                w.line(EscDC2 + R(Fmt(Num(r, QStringLiteral("Qtdped")), qtyMask), 6) + R(Fmt(Num(r, QStringLiteral("Prcped")), u"#,##0.00"), 11)
                       + R(Fmt(Num(r, QStringLiteral("DescItem")), u"##0.00"), 7) + EscDC2
                       + R(Fmt(Num(r, QStringLiteral("PRECOTOTAL")), u"#,##0.00"), 8) + R(Fmt(Num(r, QStringLiteral("ICMS")), u"##0%"), 8));
            }
            w.line(SI + Sp(18) + QStringLiteral("--------"));
            w.line(SI + Sp(18) + R(Fmt(side->subtotal, u"#,##0.00"), 8));
        }
        w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL"));
        w.line(EscSO + QStringLiteral("VALOR DAS ENTRADAS :") + Fmt(e, u"#,##0.00") + EscDC2);
        w.line(EscSO + QStringLiteral("VALOR DAS SAIDAS ..:") + Fmt(s, u"#,##0.00") + EscDC2);
        w.line(EscSO + QStringLiteral("DIFERENCA..........:") + Fmt(difference, u"#,##0.00") + EscDC2);
        w.line(EscSO + QStringLiteral("DESCONTO...........:") + Fmt(d, u"#,##0.00") + QStringLiteral("( ") + Fmt(percent, u"#,##0.00%")
               + QStringLiteral(" )") + EscDC2);
        w.line(EscSO + QStringLiteral("TOTAL .............:") + Fmt(total, u"#,##0.00") + EscDC2);
        w.line();
        if (!due.isEmpty())
            w.line(EscSO + due + EscDC2);
        else if (refund)
            w.line(EscSO + back + EscDC2);
        w.line();
        w.line(SI + QStringLiteral("NAO E DOCUMENTO FISCAL."));
        w.siBlanks(8);
    }
    // Closing the writer yields the path to send and has to come before the question; the wait
    // notice goes too, so it does not stand over the dialog.
    const QString file = w.close();
    wait.close();
    textprint::TextPrinter::instance().AskAndSend(QStringLiteral("Deseja Imprimir esta Troca Agora !!!"), QCoreApplication::applicationName(),
                                                  file, textprint::Settings::instance().printerPath, report::ExistingFile::Refuse, 1);
}

}  // namespace textdocs
