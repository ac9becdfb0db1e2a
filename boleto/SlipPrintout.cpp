/*
 * Lays the titles of a TFscBoleto out as report pages and sends them to a file, a preview or a
 * printer. BuildDocument turns each title into a SlipTexts through textsOf, and the drawing
 * helpers place those finished texts in millimetres without asking the bank or the title again.
 * Print always builds the whole document first and then lets Filtro and MostrarPreview choose
 * where it goes. The save methods go through saveAs, which switches those same public settings for
 * the length of one Print and puts them back. FscBoleto must be set and hold at least one title
 * before anything can be built.
 */
#include "boleto/SlipPrintout.h"

#include "boleto/BoletoError.h"
#include "boleto/TFscBoleto.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "report/PageOutput.h"
#include "report/Renderer.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace boleto {

namespace {

// 96 units an inch, the unit of the layouts' stated sizes.
constexpr double kUnit = 25.4 / 96.0;

// An invalid date gives an empty string, so its box prints with the caption alone.
QString date(QDate d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// Label put before a tax number. A person type other than the two named ones falls back to the
// neutral "DOC.: ".
QString personPrefix(TFscPessoa p)
{
    switch (p) {
    case TFscPessoa::pFisica: return u"CPF: "_s;
    case TFscPessoa::pJuridica: return u"CNPJ: "_s;
    default: return u"DOC.: "_s;
    }
}

// Everything a band prints of one title, computed once.
struct SlipTexts {
    // Null when the bank has no logo; the drawing helpers test for that and leave the space empty.
    QImage logo;
    // All texts are ready to print, and an empty one leaves its box blank. The barcode field holds
    // the digits that are drawn as bars, while line is the form people read and type, derived from
    // those digits.
    QString bank, place, due, beneficiary, beneficiaryAddress, account, documentDate, documentNumber, kind,
        acceptance, processingDate, ourNumber, wallet, currency, amount, payer, payerAddress, payerTaxId, guarantor,
        guarantorAddress, barcode, line, instalment;
    // Kept apart because the layouts place them differently: the standard receipt prints guidance
    // below its grid, the carnê appends it to the instructions, and the compensation slip and the
    // delivery receipt leave it out.
    QStringList instructions, guidance;
};

// Gathers every text of one title from three sources: the bank's formatting rules, the beneficiary
// of the component and the title itself. All layouts draw from this result, so a change of format
// here reaches each part of the slip that shows the value.
SlipTexts textsOf(const TFscBoletoFCFortes& printout, TFscBoleto& b, TFscTitulo& t)
{
    SlipTexts s;
    TFscBanco& bank = b.Banco();
    const TFscCedente& c = b.Cedente();
    s.logo = printout.LoadLogo(bank.Numero());
    s.bank = TFscBoletoFCFortes::BankNumberText(bank.Numero(), bank.Digito());
    s.place = t.PaymentPlace;
    s.due = date(t.DueDate());
    s.beneficiary = c.Nome + u" - "_s + personPrefix(c.TipoInscricao) + c.CNPJCPF();
    // Joining with blanks and then simplifying closes the gaps that empty address parts would
    // leave, so a missing complement does not show as a double space.
    s.beneficiaryAddress =
        QStringList{c.Logradouro, c.NumeroRes, c.Complemento, c.Bairro, c.Cidade, c.UF, c.CEP}.join(u' ').simplified();
    s.account = bank.SlipAccountText(t);
    s.documentDate = date(t.DocumentDate);
    s.documentNumber = t.DocumentNumber;
    s.kind = t.DocumentKind;
    // Acceptance is coded 0 for yes, as in the slip settings; any other value prints "N".
    s.acceptance = t.Acceptance == 0 ? u"S"_s : u"N"_s;
    // A title without a processing date takes today's date, so reprinting it on another day prints
    // another date.
    s.processingDate = date(t.ProcessingDate.isValid() ? t.ProcessingDate.date() : QDate::currentDate());
    s.ourNumber = bank.SlipNossoNumeroText(t);
    s.wallet = bank.SlipCarteiraText(t);
    s.currency = t.CurrencyText.trimmed().isEmpty() ? u"R$"_s : t.CurrencyText;
    // A zero or negative amount prints as an empty box, not as "0,00".
    s.amount = t.DocumentAmount() > Money() ? t.DocumentAmount().format(u"#,##0.00") : QString();
    const TFscSacado& p = t.Payer;
    s.payer = p.Name;
    s.payerAddress = p.Street + u' ' + p.Number + u' ' + p.Complement + u" - "_s + p.District + u", "_s + p.City
                     + u" / "_s + p.State + u" - "_s + p.PostalCode;
    s.payerTaxId = p.TaxId;
    // Without a guarantor name both guarantor texts stay empty, even if other guarantor data is
    // filled in.
    if (!p.Guarantor.Name.isEmpty()) {
        const TFscSacadoAvalista& g = p.Guarantor;
        s.guarantor = g.Name + u" - "_s + personPrefix(g.PersonKind) + g.TaxId;
        s.guarantorAddress = g.Street + u' ' + g.Number + u' ' + g.Complement + u" - "_s + g.District + u", "_s
                             + g.City + u" / "_s + g.State + u" - "_s + g.PostalCode;
    }
    // The title's own messages come first, and the default ones are then added to this copy of the
    // list.
    s.instructions = t.Messages;
    b.AddDefaultMessages(t, s.instructions);
    s.guidance = bank.OrientacoesBanco();
    // The bar code must be built before the digitable line, which is computed from its digits.
    // Taking both from one string keeps the printed bars and the typed line in agreement.
    s.barcode = bank.BuildBarcode(t);
    s.line = bank.DigitableLine(s.barcode);
    // Both numbers are padded to three digits: instalment 2 of 12 prints as "002 /012".
    s.instalment = QString::number(t.InstalmentNumber).rightJustified(3, u'0') + u" /"_s
                   + QString::number(t.InstalmentCount).rightJustified(3, u'0');
    return s;
}

const report::TextStyle kLabel = report::textStyle(5.5);
// The default style of field, so it has to be declared before that function.
const report::TextStyle kValue = report::textStyle(8);
const report::TextStyle kValueRight = report::textStyle(8, false, report::Align::Right);
const report::TextStyle kValueBold = report::textStyle(8, true);

// A box of the slip's grid: its caption in small letters over its value.
void field(report::Page& page, double x, double y, double w, double h, const QString& caption, const QString& value,
           const report::TextStyle& style = kValue)
{
    // The caption takes a strip of 2.6 mm at the top and the value starts 2.9 mm down. A box 8 mm
    // high therefore leaves 4.9 mm for the value, and one 7 mm high leaves 3.9 mm, which limits
    // font size and line count.
    page.frame(QRectF(x, y, w, h), 0.2);
    page.text(QRectF(x + 0.8, y + 0.3, w - 1.6, 2.6), caption, kLabel);
    page.text(QRectF(x + 0.8, y + 2.9, w - 1.6, h - 3.1), value, style);
}

// The top line of a slip: logo, bank number and a text on the right.
void heading(report::Page& page, double x, double y, double w, const SlipTexts& s, const QString& right,
             const report::TextStyle& rightStyle)
{
    // The columns are fixed whatever the logo does: 38 mm for the picture, the bank number between
    // the rules at 40 and 60 mm, and the rest of the width for the text on the right. The closing
    // rule lies 8 mm below y, so callers start their grid at y + 9.
    if (!s.logo.isNull())
        page.picture(QRectF(x, y, 38, 8), s.logo);
    page.line(QPointF(x + 40, y), QPointF(x + 40, y + 8), 0.5);
    page.text(QRectF(x + 40.5, y + 1, 19, 7), s.bank, report::textStyle(14, true, report::Align::Center));
    page.line(QPointF(x + 60, y), QPointF(x + 60, y + 8), 0.5);
    page.text(QRectF(x + 61, y + 2.5, w - 61, 5.5), right, rightStyle);
    page.line(QPointF(x, y + 8), QPointF(x + w, y + 8), 0.5);
}

// The grid the payer's receipt and the compensation slip share; returns the
// bottom of the payer block.
double slipGrid(report::Page& page, double x, double y, double w, const SlipTexts& s)
{
    // The grid has a fixed height of 81 mm: four rows of 8, the instruction block of 35 and the
    // payer block of 14. Texts do not stretch it. BuildDocument spaces the parts by constants, so
    // a taller row here also needs those distances changed.
    const double right = 50;           // the column of due date, amounts
    const double left = w - right;
    double r = y;
    field(page, x, r, left, 8, u"Local de Pagamento"_s, s.place);
    field(page, x + left, r, right, 8, u"Vencimento"_s, s.due, report::textStyle(8, true, report::Align::Right));
    r += 8;
    field(page, x, r, left, 8, u"Beneficiário"_s, s.beneficiary + u'\n' + s.beneficiaryAddress,
          report::textStyle(7));
    field(page, x + left, r, right, 8, u"Agencia / Codigo Beneficiário"_s, s.account, kValueRight);
    r += 8;
    // The left column is split into six units, and the boxes of a row must add up to six: 1 + 2 +
    // 1 + 0.6 + 1.4 in this row, 1 + 1 + 1 + 1.5 + 1.5 in the next. With a slip 202 mm wide, left
    // is 152 and a unit is about 25.3 mm.
    const double c = left / 6.0;
    field(page, x, r, c, 8, u"Data do Documento"_s, s.documentDate);
    field(page, x + c, r, 2 * c, 8, u"Número do Documento"_s, s.documentNumber);
    field(page, x + 3 * c, r, c, 8, u"Espécie Doc."_s, s.kind);
    field(page, x + 4 * c, r, c * 0.6, 8, u"Aceite"_s, s.acceptance);
    field(page, x + 4.6 * c, r, c * 1.4, 8, u"Data do Processamento"_s, s.processingDate);
    field(page, x + left, r, right, 8, u"Nosso Número"_s, s.ourNumber, kValueRight);
    r += 8;
    field(page, x, r, c, 8, u"Uso do Banco"_s, QString());
    field(page, x + c, r, c, 8, u"Carteira"_s, s.wallet);
    field(page, x + 2 * c, r, c, 8, u"Espécie"_s, s.currency);
    field(page, x + 3 * c, r, 1.5 * c, 8, u"Quantidade"_s, QString());
    field(page, x + 4.5 * c, r, 1.5 * c, 8, u"Valor"_s, QString());
    field(page, x + left, r, right, 8, u"( = ) Valor do Documento"_s, s.amount, report::textStyle(8, true, report::Align::Right));
    r += 8;
    // Height of one adjustment box. The instructions frame is five of these high, 35 mm, so that
    // it ends level with the five boxes on its right; adding a caption to the list means changing
    // that factor too.
    const double boxes = 7;
    page.frame(QRectF(x, r, left, 5 * boxes), 0.2);
    page.text(QRectF(x + 0.8, r + 0.3, left - 1.6, 2.6), u"Instruções (texto de responsabilidade do beneficiário)"_s, kLabel);
    page.text(QRectF(x + 0.8, r + 3, left - 1.6, 5 * boxes - 3.3), s.instructions.join(u'\n'),
              report::textStyle(7, false, report::Align::Left, 5));
    const QStringList captions{u"( - ) Desconto / Abatimento"_s, u"( - ) Outras Deducoes"_s,
                               u"( + ) Mora / Multa / Juros"_s, u"( + ) Outros Acrescimos"_s,
                               u"( = ) Valor Cobrado"_s};
    for (int i = 0; i < captions.size(); ++i)
        field(page, x + left, r + i * boxes, right, boxes, captions.at(i), QString());
    r += 5 * boxes;
    page.frame(QRectF(x, r, w, 14), 0.2);
    page.text(QRectF(x + 0.8, r + 0.3, 12, 2.6), u"Pagador:"_s, kLabel);
    // The name ends 57 mm before the right edge and the tax number starts 56 mm before it, so the
    // two stay 1 mm apart at any slip width.
    page.text(QRectF(x + 13, r + 0.5, w - 70, 3.8), s.payer, kValueBold);
    page.text(QRectF(x + w - 56, r + 0.5, 55, 3.8), u"CPF / CNPJ: "_s + s.payerTaxId, kValue);
    page.text(QRectF(x + 13, r + 4.3, w - 14, 3.8), s.payerAddress, kValue);
    page.text(QRectF(x + 0.8, r + 8.6, 20, 2.6), u"Sacador/Avalista:"_s, kLabel);
    // Trimming removes the line break that remains when there is no guarantor.
    page.text(QRectF(x + 21, r + 8.3, w - 22, 5.5), (s.guarantor + u'\n' + s.guarantorAddress).trimmed(),
              report::textStyle(7));
    return r + 14;
}

void payersReceipt(report::Page& page, double x, double y, double w, const SlipTexts& s)
{
    heading(page, x, y, w, s, u"Recibo do Pagador"_s, report::textStyle(10, true, report::Align::Right));
    double r = slipGrid(page, x, y + 9, w, s);
    page.text(QRectF(x, r + 0.5, w * 0.6, 3), u"Autenticação Mecânica"_s, kLabel);
    // The separating rule belongs to the guidance, so neither is drawn when the bank supplies
    // none.
    if (!s.guidance.isEmpty()) {
        page.line(QPointF(x, r + 4), QPointF(x + w, r + 4), 0.2);
        page.text(QRectF(x, r + 4.5, w, 9), s.guidance.join(u'\n'), report::textStyle(6.5));
    }
    page.text(QRectF(x + w - 50, r + 0.5, 50, 3), u"Código de Baixa"_s, kLabel);
}

// Draws the part the bank reads: the digitable line in the heading and the bar code 2 mm under the
// shared grid. The caller gives the size of the bars, and the digits come unchanged from textsOf.
void compensationSlip(report::Page& page, double x, double y, double w, const SlipTexts& s, double barcodeW,
                      double barcodeH)
{
    heading(page, x, y, w, s, s.line, report::textStyle(10.5, true, report::Align::Right));
    const double r = slipGrid(page, x, y + 9, w, s);
    // 1 unit of margin on each side of the bars
    page.itf(QRectF(x + kUnit, r + 2, barcodeW, barcodeH), s.barcode);
    // On a slip 202 mm wide this starts at 132 mm of the sheet, clear of the bars, which end near
    // 114.8 mm with the width BuildDocument passes.
    page.text(QRectF(x + w - 75, r + 0.5, 75, 3), u"Autenticação - Ficha de Compensação"_s,
              report::textStyle(6, true, report::Align::Right));
}

// Draws dashes of 1.5 mm every 3 mm, cutting the last one at the right end. From 5 mm over a width
// of 202, the last dash starts at 206 and stops at 207 instead of 207.5.
void cutLine(report::Page& page, double x, double y, double w)
{
    for (double d = x; d < x + w; d += 3)
        page.line(QPointF(d, y), QPointF(std::min(d + 1.5, x + w), y), 0.15);
}

// Draws the tear-off part the recipient signs. It has its own grid with rows of 7 mm, split at 62
// % of the width, and carries no bar code.
void deliveryReceipt(report::Page& page, double x, double y, double w, const SlipTexts& s)
{
    heading(page, x, y, w, s, u"Comprovante de Entrega"_s, report::textStyle(10, true, report::Align::Right));
    double r = y + 9;
    const double half = w * 0.62;
    field(page, x, r, half, 7, u"Local de Pagamento"_s, s.place);
    field(page, x + half, r, w - half, 7, u"Vencimento"_s, s.due, kValueRight);
    r += 7;
    field(page, x, r, half, 7, u"Beneficiário"_s, s.beneficiary);
    field(page, x + half, r, w - half, 7, u"Agencia / Codigo Beneficiário"_s, s.account, kValueRight);
    r += 7;
    const double q = half / 4;
    field(page, x, r, q * 2, 7, u"Número do Documento"_s, s.documentNumber);
    field(page, x + 2 * q, r, q, 7, u"Data do Processamento"_s, s.processingDate);
    field(page, x + 3 * q, r, q, 7, u"Espécie"_s, u"R$"_s);
    field(page, x + half, r, (w - half) / 2, 7, u"Nosso Número"_s, s.ourNumber);
    field(page, x + half + (w - half) / 2, r, (w - half) / 2, 7, u"Valor do Documento"_s, s.amount, kValueRight);
    r += 7;
    field(page, x, r, half, 7, u"Pagador"_s, s.payer);
    page.frame(QRectF(x + half, r, w - half, 7), 0.2);
    page.text(QRectF(x + half + 1, r + 0.3, w - half - 2, 2.6), u"Data / Assinatura do Recebedor"_s, kLabel);
    r += 7.5;
    page.text(QRectF(x, r, half, 3.5), u"Recebemos o Titulo "_s + u"com as características acima"_s, kValue);
    page.text(QRectF(x + half, r, w - half, 3), u"Motivo de nao entrega. (Para uso da empresa entregadora)"_s, kLabel);
    const QStringList reasons{u"[   ] Mudou-se"_s, u"[   ] Recusado"_s, u"[   ] Desconhecido"_s,
                              u"[   ] Ausente"_s, u"[   ] Não procurado"_s, u"[   ] Falecido"_s,
                              u"[   ] Não existe nº. indicado"_s, u"[   ] Endereço insuficiente"_s,
                              u"[   ] Outros (anotar no verso)"_s};
    const double colW = (w - half) / 3;
    // Fills three columns row by row: the remainder of i gives the column and the quotient the
    // row. Index 4, "Não procurado", lands in the middle column of the second row, 3.2 mm below
    // the first.
    for (int i = 0; i < reasons.size(); ++i)
        page.text(QRectF(x + half + (i % 3) * colW, r + 3 + (i / 3) * 3.2, colW, 3), reasons.at(i),
                  report::textStyle(6));
}

// One carnê slip: the stub on the left, the compensation part beside it.
void carneSlip(report::Page& page, double x, double y, double w, double h, const SlipTexts& s)
{
    // Of a width of 202 mm the stub takes 48 and the gap 3, which leaves 151 for the compensation
    // part, starting at x + 51.
    const double stub = 48;
    const double part = w - stub - 3;
    const double px = x + stub + 3;
    // stub
    if (!s.logo.isNull())
        page.picture(QRectF(x, y, 24, 7), s.logo);
    page.text(QRectF(x + 25, y + 1, stub - 25, 6), s.bank, report::textStyle(11, true, report::Align::Center));
    double r = y + 8;
    field(page, x, r, stub, 8, u"Parcela"_s, s.instalment);
    r += 8;
    field(page, x, r, stub, 8, u"Vencimento"_s, s.due, kValueRight);
    r += 8;
    field(page, x, r, stub, 8, u"Agencia / Codigo Beneficiário"_s, s.account, kValueRight);
    r += 8;
    field(page, x, r, stub, 8, u"( = ) Valor do Documento"_s, s.amount, kValueRight);
    r += 8;
    field(page, x, r, stub, 8, u"Nosso Número"_s, s.ourNumber, kValueRight);
    r += 8;
    field(page, x, r, stub, 8, u"Número do Documento"_s, s.documentNumber);
    r += 8;
    page.text(QRectF(x, r + 1, stub, 12), u"Pagador: "_s + s.payer, report::textStyle(6.5));
    // Vertical dashes in the middle of the 3 mm gap mark where the stub is torn off. They stop 4
    // mm before the slip's end, short of the horizontal cut line.
    for (double d = y; d < y + h - 4; d += 3)
        page.line(QPointF(x + stub + 1.5, d), QPointF(x + stub + 1.5, std::min(d + 1.5, y + h - 4)), 0.15);
    // compensation part
    if (!s.logo.isNull())
        page.picture(QRectF(px, y, 24, 7), s.logo);
    page.text(QRectF(px + 25, y + 1, 18, 6), s.bank, report::textStyle(11, true, report::Align::Center));
    page.text(QRectF(px + 44, y + 2, part - 44, 5), s.line, report::textStyle(9, true, report::Align::Right));
    page.line(QPointF(px, y + 7.5), QPointF(px + part, y + 7.5), 0.5);
    const double right = 40;
    const double left = part - right;
    // Back to the top, because the compensation part is drawn beside the stub and not below it.
    r = y + 8;
    field(page, px, r, left, 7, u"Local de Pagamento"_s, s.place);
    field(page, px + left, r, right, 7, u"Vencimento"_s, s.due, kValueRight);
    r += 7;
    field(page, px, r, left, 7, u"Beneficiário"_s,
          u"Beneficiário: "_s + s.beneficiary + u" - "_s + s.beneficiaryAddress, report::textStyle(6.5));
    field(page, px + left, r, right, 7, u"Agencia / Codigo Beneficiário"_s, s.account, kValueRight);
    r += 7;
    // Five units here instead of the six of slipGrid: 1 + 1 + 0.6 + 0.4 + 2 in this row and 1 + 1
    // + 1 + 2 in the next. With a left column of 111 mm a unit is 22.2 mm.
    const double c = left / 5;
    field(page, px, r, c, 7, u"Data do Documento"_s, s.documentDate);
    field(page, px + c, r, c, 7, u"Número do Documento"_s, s.documentNumber);
    field(page, px + 2 * c, r, c * 0.6, 7, u"Espécie Doc."_s, s.kind);
    field(page, px + 2.6 * c, r, c * 0.4, 7, u"Aceite"_s, s.acceptance);
    field(page, px + 3 * c, r, 2 * c, 7, u"Data do Processamento"_s, s.processingDate);
    field(page, px + left, r, right, 7, u"Nosso Número"_s, s.ourNumber, kValueRight);
    r += 7;
    field(page, px, r, c, 7, u"Carteira"_s, s.wallet);
    field(page, px + c, r, c, 7, u"Espécie"_s, s.currency);
    field(page, px + 2 * c, r, c, 7, u"Parcela"_s, s.instalment);
    field(page, px + 3 * c, r, 2 * c, 7, u"Quantidade / Valor"_s, QString());
    field(page, px + left, r, right, 7, u"( = ) Valor do Documento"_s, s.amount, kValueRight);
    r += 7;
    page.frame(QRectF(px, r, part, 20), 0.2);
    page.text(QRectF(px + 0.8, r + 0.3, part - 2, 2.6), u"Instruções"_s, kLabel);
    // Instructions and bank guidance share one box of fixed height, with the instructions first.
    page.text(QRectF(px + 0.8, r + 3, part - 2, 16.5), (s.instructions + s.guidance).join(u'\n'),
              report::textStyle(6.5, false, report::Align::Left, 4.5));
    r += 20;
    page.frame(QRectF(px, r, part, 12), 0.2);
    page.text(QRectF(px + 0.8, r + 0.5, part * 0.7, 3.5), u"Pagador: "_s + s.payer, kValueBold);
    page.text(QRectF(px + part * 0.7, r + 0.5, part * 0.3 - 1, 3.5), u"CPF/CNPJ: "_s + s.payerTaxId, report::textStyle(7));
    page.text(QRectF(px + 0.8, r + 4.2, part - 2, 3.5), s.payerAddress, report::textStyle(7));
    page.text(QRectF(px + 0.8, r + 8, part - 2, 3.5), u"Sacador/Avalista: "_s + s.guarantor, report::textStyle(6.5));
    r += 12.5;
    page.itf(QRectF(px + kUnit, r, 465 * kUnit, 66 * kUnit), s.barcode);
    page.text(QRectF(px + part - 45, r, 45, 3), u"Autenticação Mecânica"_s, report::textStyle(6, false, report::Align::Right));
    cutLine(page, x, y + h - 1.5, w);
}

} // namespace

// Has the component that linked this printout drop the link before the object goes away. The call
// goes through m_linkedBy, so that component must still exist at this point or have cleared the
// pointer.
TFscBoletoFCFortes::~TFscBoletoFCFortes()
{
    if (m_linkedBy)
        m_linkedBy->SetFscBoletoFC(nullptr);
}

QString TFscBoletoFCFortes::DirLogo() const
{
    return m_dirLogo.isEmpty() ? QDir(apppaths::programFolder()).filePath(u"Logos"_s) : m_dirLogo;
}

// Trims blanks first so that separators before them are found: "logos// " becomes "logos".
// LogoFileName adds its own separator. A text made of separators alone ends up empty and so
// selects the default folder.
void TFscBoletoFCFortes::SetDirLogo(const QString& folder)
{
    QString f = folder.trimmed();
    while (f.endsWith(u'/') || f.endsWith(u'\\'))
        f.chop(1);
    m_dirLogo = f;
}

// Resolves the stored name to a full target without changing it. A name without "/" goes to the
// data folder, one with "/" keeps its own folder, and a missing file part becomes "boleto". The
// result is never empty, so a test for an unset name has to look at m_fileName.
QString TFscBoletoFCFortes::NomeArquivo() const
{
    const QFileInfo info(m_fileName);
    const QString folder = m_fileName.contains(u'/') ? info.path() : apppaths::dataFolder();
    const QString name = info.fileName().isEmpty() ? u"boleto"_s : info.fileName();
    return QDir(folder).filePath(name);
}

void TFscBoletoFCFortes::SetNomeArquivo(const QString& name)
{
    m_fileName = name.trimmed();
}

// Pads the bank number to three digits, so bank 1 is looked up as "001.bmp".
QString TFscBoletoFCFortes::LogoFileName(int bankNumber) const
{
    return DirLogo() + u'/' + QString::number(bankNumber).rightJustified(3, u'0') + u".bmp"_s;
}

QImage TFscBoletoFCFortes::LoadLogo(int bankNumber) const
{
    // Once a supplier is set its answer is final: a null image from it does not fall back to the
    // file.
    if (OnObterLogo)
        return OnObterLogo(bankNumber);
    const QString file = LogoFileName(bankNumber);
    // A missing file gives a null image, which prints as an empty space and raises no error.
    return QFileInfo::exists(file) ? QImage(file) : QImage();
}

// Becomes the document's title. Without a component it returns an empty string, unlike
// BuildDocument, which raises.
QString TFscBoletoFCFortes::SlipCaption() const
{
    if (!FscBoleto)
        return {};
    const TFscCedente& c = FscBoleto->Cedente();
    return u"Boleto - "_s + FscBoleto->Banco().Nome() + u" Ag:"_s + c.Agencia() + u'-' + c.AgenciaDigito
           + u" Conta:"_s + c.Conta() + u'-' + c.ContaDigito;
}

// Pads the bank number to three digits: number 1 with digit 9 gives "001-9", and number 1 with
// digit 10 gives "001-X".
QString TFscBoletoFCFortes::BankNumberText(int number, int digit)
{
    return QString::number(number).rightJustified(3, u'0') + u'-' + (digit > 9 ? u"X"_s : QString::number(digit));
}

// Both conditions are checked before any page is made, so a failure yields no partial document.
// The carnê has its own branch; the other layouts, lFatura included, share the loop below it,
// where lPadraoEntrega adds the delivery receipt.
report::Document TFscBoletoFCFortes::BuildDocument() const
{
    if (!FscBoleto)
        throw Error(u"Componente não está associado a FscBoleto"_s);
    if (FscBoleto->Titles().empty())
        throw Error(u"Lista de Boletos está vazia"_s);
    report::Document doc = report::Document::a4Portrait();
    doc.title = SlipCaption();
    doc.creator = u"Cobrix"_s;
    const double left = 5, top = 5, width = 210 - 5 - 3;
    if (LayOut == TFscBolLayOut::lCarne) {
        // 376 units a slip, stacked down the sheet within 2 mm and 0 mm margins
        const double h = 376 * kUnit;
        // Rounded down, so that no slip runs over the sheet's end. A slip is 376 × 25.4 / 96 =
        // 99.48 mm high, and 295 / 99.48 = 2.97 gives 2 slips a sheet.
        const int perPage = int((297 - 2) / h);
        int n = 0;
        for (const auto& t : FscBoleto->Titles()) {
            // With 2 slips a sheet, titles 0 and 1 start at 2 mm and 101.48 mm, and title 2 opens
            // the next page at 2 mm again.
            if (n % perPage == 0)
                doc.pages.append(report::Page());
            const SlipTexts s = textsOf(*this, *FscBoleto, *t);
            carneSlip(doc.pages.last(), left, 2 + (n % perPage) * h, width, h, s);
            ++n;
        }
        return doc;
    }
    for (const auto& t : FscBoleto->Titles()) {
        const SlipTexts s = textsOf(*this, *FscBoleto, *t);
        // The reference serves this title alone; adding the next page may move the stored pages,
        // so it must not be kept beyond the iteration.
        report::Page& page = doc.pages.emplace_back();
        double y = top;
        if (LayOut == TFscBolLayOut::lPadraoEntrega) {
            deliveryReceipt(page, left, y, width, s);
            y += 203 * kUnit * 0.9;
            cutLine(page, left, y - 2, width);
        }
        payersReceipt(page, left, y, width, s);
        // 419 units are 110.86 mm, so the compensation slip starts at 115.86 mm in the standard
        // layout. Below a delivery receipt the step shrinks to 85 %, 94.23 mm, which puts it at
        // 147.57 mm.
        y += LayOut == TFscBolLayOut::lPadraoEntrega ? 419 * kUnit * 0.85 : 419 * kUnit;
        cutLine(page, left, y - 3, width);
        compensationSlip(page, left, y, width, s, 414 * kUnit, 58 * kUnit);
        // the side label: the software house, up the right margin beside
        // the compensation slip
        if (!SoftwareHouse.trimmed().isEmpty()) {
            // The box is described unrotated, 100 mm long and 2.4 mm high around its centre, and
            // turned afterwards. The centre lies at 5 + 202 + 1.5 = 208.5 mm, the middle of the 3
            // mm right margin.
            const double length = 100, across = 2.4, centreX = left + width + 1.5, centreY = y + 472 * kUnit / 2;
            page.text(QRectF(centreX - length / 2, centreY - across / 2, length, across), SoftwareHouse.trimmed(),
                      report::textStyle(5, false, report::Align::Center))
                .rotation = -90;
        }
    }
    return doc;
}

// The document is built before the target is looked at, so a missing component or an empty title
// list raises in every mode, including fiJPG. Writing a file needs no installed page output;
// preview and printing do.
void TFscBoletoFCFortes::Print()
{
    const report::Document doc = BuildDocument();
    if (Filtro == TFscBoletoFCFiltro::fiPDF || Filtro == TFscBoletoFCFiltro::fiHTML) {
        const bool pdf = Filtro == TFscBoletoFCFiltro::fiPDF;
        // Failures of the writers are reported as this module's Error, with the kind of file named
        // and the writer's own message kept.
        try {
            if (pdf)
                report::writePdf(doc, NomeArquivo(), 600);
            else
                report::writeHtml(doc, NomeArquivo());
        } catch (const std::runtime_error& e) {
            throw Error(u"Não foi possível gravar o %1 dos boletos: %2"_s.arg(pdf ? u"PDF"_s : u"HTML"_s,
                                                                               QString::fromStdString(e.what())));
        }
        return;
    }
    if (Filtro == TFscBoletoFCFiltro::fiJPG)
        return;   // laid out, nothing written
    report::PageOutput* out = report::installedPageOutput();
    if (!out)
        throw Error(u"Nenhuma impressora disponível para imprimir os boletos"_s);
    // MostrarSetup counts only together with the preview. When the choice returns an empty name,
    // the preview still opens, with PrinterName as its printer.
    if (MostrarPreview) {
        const QString printer = MostrarSetup ? out->choosePrinter() : PrinterName;
        out->preview(doc, printer.isEmpty() ? PrinterName : printer, m_copies);
    } else {
        out->print(doc, PrinterName, m_copies);
    }
}

QString TFscBoletoFCFortes::SavePdf() { return saveAs(u".pdf"_s, TFscBoletoFCFiltro::fiPDF); }
QString TFscBoletoFCFortes::SaveHtml() { return saveAs(u".html"_s, TFscBoletoFCFiltro::fiHTML); }
QString TFscBoletoFCFortes::SaveJpg() { return saveAs(u".jpg"_s, TFscBoletoFCFiltro::fiJPG); }

// Runs Print as a plain file export under temporary settings and returns the resolved path. For
// fiJPG that path names a file that Print has not written.
QString TFscBoletoFCFortes::saveAs(const QString& extension, TFscBoletoFCFiltro filter)
{
    // Tests the stored name, since NomeArquivo would already have replaced an empty one by
    // "boleto".
    if (m_fileName.isEmpty())
        throw Error(u"NomeArquivo não especificado"_s);
    QString name = m_fileName;
    if (!name.endsWith(extension, Qt::CaseInsensitive)) {
        // Whatever follows the last dot counts as the old extension and is replaced: "slips.pdf"
        // becomes "slips.html" and "lote.12" becomes "lote.pdf", while "slips" just gains the
        // extension. A name that already ends in it, in any letter case, is left alone.
        const QFileInfo info(name);
        name = (info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1)) + extension;
    }
    // Must be stored before Print, which takes its target from NomeArquivo. It is not among the
    // restored settings, so the new extension stays even if writing fails.
    m_fileName = name;
    const TFscBoletoFCFiltro filtro = Filtro;
    const bool preview = MostrarPreview, setup = MostrarSetup;
    const QString printer = PrinterName;
    Filtro = filter;
    MostrarPreview = MostrarSetup = false;
    PrinterName.clear();
    // Puts back the four settings changed above. It has to run on both ways out, or a failed
    // export would leave the object with the file filter on and the preview off.
    auto restore = [&] {
        Filtro = filtro;
        MostrarPreview = preview;
        MostrarSetup = setup;
        PrinterName = printer;
    };
    try {
        // Any exception, from building the pages or from writing them, restores the settings first
        // and then goes on to the caller unchanged.
        Print();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return NomeArquivo();
}

} // namespace boleto
