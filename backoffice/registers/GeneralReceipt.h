#pragma once
// The general receipt ("RECIBO"): one A4 page drawn on the report layer with
// the issuing company's data, the amount in figures and in words, the
// reference text and the place and date.

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QImage>
#include <QString>

class TNucleo;

struct GeneralReceipt {
    QString number;
    QString creditor;
    QString text;      // what the amount refers to
    QDate date;
    Money amount;
    QString company;   // the issuing company's code (or its store's two digits)
};

// The picture of a receipt's logo file, or a null one after the box that
// says why it could not be loaded.
QImage LoadReceiptLogo(const QString& file);

// "Cidade, 05 de Março de 2027."
QString ReceiptDateLine(const QString& city, const QDate& date);

// The page of the receipt; its date line names the city of the
// workstation's store. The logo is the file of the parameter
// GeralImagemRecibo, replaced by the company's own picture when it has one;
// a picture that cannot be loaded is reported through the message service
// and the receipt is drawn without it. A company that does not exist is
// refused (std::runtime_error) before anything is drawn.
report::Document GeneralReceiptDocument(TNucleo& nucleo, const GeneralReceipt& receipt);
