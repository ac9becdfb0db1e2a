/*
 * Draws the receipt page in millimetres from a GeneralReceipt, the company's record and the
 * parameters. GeneralReceiptDocument first opens the company, then picks a logo through
 * LoadReceiptLogo, and last places the texts from top to bottom at fixed positions. A missing
 * company ends the work with an exception, while a picture that fails to load only shows a
 * message.
 */
#include "backoffice/registers/GeneralReceipt.h"
#include "core/SystemTexts.h"

#include "backoffice/registers/TdtmEmpresa.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"

#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The report designer's pixels (96 a inch) in millimetres.
double pixelsMm(int px) { return px * 25.4 / 96.0; }

} // namespace

QImage LoadReceiptLogo(const QString& file)
{
    // The reader is kept apart from the image because it holds the reason for a failed read, which
    // the message shows.
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        prompts::error(u"Ocorreu algum Tipo de Erro ao Tentar Carregar Wallpaper: \r\n"_s + systemtexts::failureText(reader.errorString()) + u"\r\n"_s
                       + u"Tente Novamente!!!"_s);
    return image;
}

QString ReceiptDateLine(const QString& city, const QDate& date)
{
    return textroutines::PlaceAndDateLine(city, date, true);
}

report::Document GeneralReceiptDocument(TNucleo& nucleo, const GeneralReceipt& receipt)
{
    TdtmEmpresa companies(nucleo);
    // This call has to come before qrEmpresaLogo is read, since it loads the company's row; 0
    // means that no company matched the code.
    if (companies.OpenCompanies(receipt.company) == 0)
        throw std::runtime_error(("Empresa não cadastrada: " + receipt.company).toStdString());
    const RowSet& c = companies.qrEmpresaLogo();
    // Reads a column of the opened company as trimmed text; a null column prints as nothing.
    const auto field = [&](const char* name) { return c.value(QString::fromLatin1(name)).toString().trimmed(); };
    const QString cnpj = TNucleo::FormatCnpj(field("CODCGC"));
    const QString phone1 = TNucleo::FormatPhone11(field("FONE01"));
    const QString phone2 = TNucleo::FormatPhone11(field("FONE02"));
    const QString amount = u'*' + receipt.amount.format(u"###,###,##0.00") + u'*';

    report::Document doc = report::Document::a4Portrait();
    doc.title = u"RECIBO"_s;
    report::Page& page = doc.pages.emplace_back();
    // Margins of 15 mm on both sides of 180 mm fill the 210 mm width of an A4 sheet. The frame
    // reaches 3 mm further out on each side and ends at 150 mm, just above the company's foot at
    // 152.
    const double left = 15, width = 180;
    page.frame(QRectF(left - 3, 10, width + 6, 140), 0.4);

    // the logo: the receipts' picture, or the company's own in its place
    QImage logo;
    double logoWidth = 0;
    const QString receiptPicture = nucleo.parametro().GetGeralImagemRecibo().trimmed();
    // A configured file that does not exist is passed over silently; only one that exists and
    // cannot be read brings up the message.
    if (!receiptPicture.isEmpty() && QFileInfo::exists(receiptPicture)) {
        logo = LoadReceiptLogo(receiptPicture);
        // 573 pixels are 573 * 25.4 / 96, about 151.6 mm.
        logoWidth = pixelsMm(573);
    }
    const QString own = companies.GetCompanyPhotoPath(receipt.company).trimmed();
    if (!own.isEmpty() && QFileInfo::exists(own)) {
        // Runs after the receipts' picture so that it replaces both the image and its width, here
        // about 52.9 mm.
        logo = LoadReceiptLogo(own);
        logoWidth = pixelsMm(200);
    }
    if (!logo.isNull()) {
        // The height follows the picture's proportions up to 25 mm, which keeps the logo above the
        // title at 40 mm. A company picture of 400 x 200 pixels would come to 26.5 mm and is held
        // at 25. The lower bound of 1 rules out a division by zero.
        const double height = std::min(25.0, logoWidth * logo.height() / std::max(1, logo.width()));
        page.picture(QRectF(left, 13, std::min(logoWidth, width), height), logo);
    }

    const report::TextStyle heading = report::textStyle(11, true);
    const report::TextStyle body = report::textStyle(10);
    page.text(QRectF(left, 40, width, 10), u"RECIBO"_s, report::textStyle(18, true, report::Align::Center));
    page.text(QRectF(left, 52, 60, 6), u"Nº "_s + receipt.number, heading);
    page.text(QRectF(left + 90, 52, width - 90, 6), amount, report::textStyle(12, true, report::Align::Right));
    page.text(QRectF(left, 62, width, 6), receipt.creditor, heading);
    page.text(QRectF(left, 70, width, 6), field("RAZSOC") + u"   CNPJ: "_s + cnpj, body);
    page.text(QRectF(left, 78, width, 6), u"A IMPORTÂNCIA DE"_s, heading);
    page.text(QRectF(left, 85, width, 12), u"***"_s + textroutines::AmountInWords(receipt.amount) + u"***"_s, body);
    page.text(QRectF(left, 99, width, 14), receipt.text, body);
    page.text(QRectF(left, 115, width, 6), ReceiptDateLine(nucleo.parametro().GetCompanyNomeMunic(), receipt.date),
              report::textStyle(10, false, report::Align::Right));
    page.line(QPointF(left + 100, 133), QPointF(left + width, 133));
    page.text(QRectF(left + 100, 134, width - 100, 5), field("RAZSOC"), report::textStyle(8, false, report::Align::Center));
    // the company's foot
    const QStringList phones = QStringList{phone1, phone2}.filter(QRegularExpression(u"\\S"_s));
    // Blank phones were filtered out above, so the slash appears only when both numbers exist.
    page.text(QRectF(left, 152, width, 5), field("RAZSOC") + u"   "_s + phones.join(u'/'), report::textStyle(8, true));
    page.text(QRectF(left, 157, width, 5), u"CNPJ:"_s + cnpj + u" IE:"_s + field("INSEST") + u" IM:"_s + field("IM"),
              report::textStyle(8));
    page.text(QRectF(left, 162, width, 5), field("ENDCOM") + u' ' + field("Numero") + u' ' + field("BAIRRO"), report::textStyle(8));
    page.text(QRectF(left, 167, width, 5), phone1 + u" Email:"_s + field("EMAIL"), report::textStyle(8));
    page.text(QRectF(left, 172, width, 5), field("CODEMP") + u"  "_s + receipt.date.toString(u"dd/MM/yyyy"_s), report::textStyle(7));
    return doc;
}
