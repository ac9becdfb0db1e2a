#pragma once
// Base of the bank layouts. A TFscBanco owns exactly one layout object: this
// base while no bank is selected, else the subclass of the selected bank. The
// layout knows the bank's identity and field sizes, builds the bar code, the
// digitable line and the slip texts, names the remittance file and writes the
// remittance records.
//
// The remittance operations follow the driver's contract: the 400 family
// appends its records to the list of lines it is given (sequence numbers
// count those lines), the 240 family returns one text per call holding one
// or more records separated by CR LF. Records carry no terminator; the
// driver ends each with CR LF.

#include "boleto/CheckDigitCalculator.h"
#include "boleto/TFscBoleto.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace boleto {

class TFscBancoClass {
public:
    explicit TFscBancoClass(TFscBanco& owner);
    virtual ~TFscBancoClass() = default;

    TFscBanco& Owner() const { return *m_owner; }
    TFscBoleto& Boleto() const { return m_owner->Owner(); }
    TFscCedente& Cedente() const { return Boleto().Cedente(); }

    int Numero = 0;
    int Digito = 0;
    QString Nome = QStringLiteral("Não definido");
    int AgencyLength = 4;
    int WalletLength = 0;
    int AccountLength = 10;
    int TamanhoMaximoNossoNum = 10;
    QStringList OrientacoesBanco;
    QString AllowedInterestCodes = QStringLiteral("12");
    int NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0;
    int LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;

    // "Pagar preferencialmente nas agencias do " + Nome.
    virtual QString PaymentPlaceText();
    // Four-digit FEBRABAN due-date factor: days since 07/10/1997 up to 9999
    // on 21/02/2025, then 1000 again from 22/02/2025 and every 9000 days on;
    // "0000" for no date. A date before 07/10/1997 has no factor and raises.
    virtual QString DueDateFactor(QDate d);
    // The document amount in cents as the ten digits of the bar code; a
    // negative amount or one above 99.999.999,99 raises.
    QString BarcodeAmount(const TFscTitulo& t) const;
    // Raises, naming the title, when an amount is negative, the document
    // amount exceeds what the bar code holds or the due date precedes the
    // factor base. The remittance checks every title before writing.
    // It also refuses, naming the bank, a payer or guarantor tax id with
    // letters (every layout here holds the number as digits) and an
    // occurrence the layout cannot send.
    virtual void CheckTitle(const TFscTitulo& t) const;
    // True when the layout's remittance writes the occurrence kind with a
    // code of its own; the base knows registration (kind 0) alone.
    virtual bool CarriesOccurrence(int kind) const { return kind == 0; }
    // General check digit of the bar code (position 5) over the other 43.
    virtual QString BarcodeCheckDigit(const QString& code43);
    // The title's InterestAmount as digits with CasasDecimaisMoraJuros
    // decimals, exactly `width` characters.
    virtual QString FormatAmountDigits(int width, const TFscTitulo& t);
    virtual QString NossoNumeroCheckDigit(TFscTitulo& t);
    virtual int NossoNumeroMaxLength(const QString& wallet, const QString& digits, const QString& convenio);
    // "0" to "7"; any other type "0".
    virtual QString DiscountTypeCode(int discountType);
    virtual QString KindToRemittanceCode(int kind);
    virtual QString BuildBarcode(TFscTitulo& t);
    virtual QString SlipNossoNumeroText(TFscTitulo& t);
    // 47 digits in five fields, 54 characters with dots and blanks.
    virtual QString DigitableLine(const QString& barcode);
    virtual QString SlipAccountText(TFscTitulo& t);
    virtual QString SlipCarteiraText(TFscTitulo& t);
    virtual void GerarRemessa400(int number, QStringList& lines);
    virtual QString GerarRemessa240(int number);
    virtual void WriteDetail400(TFscTitulo& t, QStringList& lines);
    virtual QString WriteDetail240(TFscTitulo& t);
    virtual void WriteTrailer400(QStringList& lines);
    virtual QString WriteTrailer240(const QStringList& lines);
    // DirArqRemessa/NomeArqRemessa, or DirArqRemessa/cbDDMMnn.rem with the
    // first nn from 01 to 99 that names no existing file.
    virtual QString RemittanceFileName();

protected:
    // Raises "Função <name> não implementada  para o banco <Nome>".
    [[noreturn]] void NotImplemented(const QString& operation) const;
    // The bank's code of a document kind ("DM", "NP", ...) from its table; a
    // kind the bank does not know raises, naming it and the bank: written as
    // it stands (or as "00") the bank would register the title as some other
    // kind, or refuse the whole file.
    QString MappedDocumentKind(const QMap<QString, QString>& codes, const QString& kind) const;
    // The 43 characters with the general check digit inserted as the fifth.
    QString WithCheckDigit(const QString& code43);
    // Today, from the component's clock.
    QDate Today() const;
    QDateTime NowTime() const;

    CheckDigitCalculator m_calc;

private:
    TFscBanco* m_owner;
};

} // namespace boleto
