#pragma once
// The SPED generator's feeding of each block from the shared database: the
// establishment (company "00" + store code), its accountant, participants,
// units, items and operation codes (block 0), the period's goods documents,
// the fiscal printers' days with their coupon sales and the CF-e of the
// MF-e (block C), the CT-e received (block D), the ICMS assessment (block E), the
// February inventory (block H), the empty production block (K) and block 1.
// Every value reaches SQL as a bound parameter, and dates are compared as
// half-open ranges of the period. The feeding reads the shared tables and
// never rewrites them: the clean-ups of tax ids, units and codes are applied
// to the values read.

#include "core/Money.h"
#include "sped/efd/FscSPEDFiscal.h"
#include "sped/sintegra/CouponDay.h"
#include "sped/sintegra/PrinterDays.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <optional>

namespace spedapp {

// Card-operator participants: reported only for the establishments whose tax
// ids are listed, with the customers whose tax ids are the operators'.
struct CardOperators {
    QStringList establishmentTaxIds;
    QStringList operatorTaxIds;
};

class SpedFeeding {
public:
    SpedFeeding(QSqlDatabase db, sped::TFscSPEDFiscal& sped);

    void SetPeriod(const QDate& start, const QDate& end);
    void SetStore(const QString& storeCode)
    {
        if (storeCode != m_store)
            m_printerDays.reset();
        m_store = storeCode;
    }
    void SetCardOperators(const CardOperators& c) { m_cards = c; }
    QString Store() const { return m_store; }
    // Tax id of the establishment (digits only); empty when there is none.
    QString EstablishmentTaxId();

    // Refuses (sintegra::LayoutError naming the till and the day) a period
    // with a fiscal printer's day whose coupons do not agree with its Z
    // reduction, and (naming the CF-e) one with a CF-e whose stored key,
    // number or total the file cannot take; the window asks it before
    // anything is written.
    void CheckFiscalPrinterDays();

    // The period's purchase notes of the store that block C books (C100,
    // C170 and their ICMS as the period's credit) whose authorisation by
    // SEFAZ the import could not verify ("AUTORIZAÇÃO NÃO VERIFICADA"), one
    // text each: number, series, date, supplier and the reason.
    QStringList UnverifiedPurchaseNotes();

    void FillBlock0();
    // afterDocument runs after each document's records are filled (the
    // write-as-fed mode writes them there).
    void FillBlockC(const std::function<void()>& afterDocument = {});
    void FillBlockD();
    void FillBlockE();
    void FillBlockH();
    void FillBlockK();
    void FillBlock1();

    // ICMS of the period's entries (purchases and transport) and of its sales.
    Money EntriesIcms() const { return m_entriesIcms; }
    Money SalesIcms() const { return m_salesIcms; }
    void SetTotals(Money entries, Money sales)
    {
        m_entriesIcms = entries;
        m_salesIcms = sales;
    }

private:
    QVariant from() const;
    QVariant until() const;
    void fillParticipants(const QString& taxId);
    void fillUnitsAndItems(const QString& taxId);
    // The C400 group: each fiscal printer of the store with the days its Z
    // reductions kept (C405, with the printer's gross sale and its partial
    // totalisers in C420) and their coupons' sales by CST, CFOP and rate
    // (C490, ICMS on each one's base); the ICMS of those sales is added to
    // the sales' total. False when the period has no printer day.
    bool fillFiscalPrinters();
    // The period's printer days with their coupons (CouponDay.h), each
    // checked against its Z.
    struct PrinterDay {
        sintegra::StoredPrinterDay z;
        sintegra::CouponDay rows;
    };
    QList<PrinterDay> printerDays();
    // The printer days the check read, kept for the next block C of the
    // same store and period (the window checks at block 0 and writes them
    // at block C: the month's coupons are read once for both); block C uses
    // them once, and another store or period drops them.
    std::optional<QList<PrinterDay>> m_printerDays;
    // The C800 group: one C800 per CF-e the store's MF-e issued in the
    // period (a cancelled one with its situation alone), with its sale's
    // lines by CST, CFOP and rate in C850, whose ICMS is added to the
    // sales' total. False when the period has no CF-e.
    bool fillCFes();
    // The period's CF-e as stored (tbFiscalMFe) with the lines of the sale
    // each one documents, each checked: a key of model 59 of the
    // establishment with its check digit and the CF-e's number, its total
    // that of its sale's lines.
    struct CFe {
        QString number, key, satSerial, recipient;
        QDate day;
        bool cancelled = false;
        Money total, goods, discounts, increases;
        QList<sintegra::CouponLine> lines;
    };
    QList<CFe> cfes();

    QSqlDatabase m_db;
    sped::TFscSPEDFiscal& m_sped;
    QDate m_start, m_end;
    QString m_store;
    CardOperators m_cards;
    QString m_municipality;   // the establishment's IBGE municipality code
    Money m_entriesIcms, m_salesIcms;
};

// Digits and letters of a tax id or state registration without the
// separators "." "/" "-" and blanks; the word "ISENTO" dropped from an IE.
QString CleanTaxId(const QString& text);
QString CleanIE(const QString& text);
// The receiver's entry CFOP of a carrier's exit CFOP ("6353" gives "2353",
// "5353" gives "1353"); empty for any other first digit.
QString EntryCfopOf(const QString& carrierCfop);

} // namespace spedapp
