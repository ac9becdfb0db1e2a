#pragma once
// The attendance in progress, held by the attendance screen for the whole
// run and cleared by its reset: the session's keys, the price table and
// its margin, the salesperson, customer and reseller, the sale figures and
// the flags the item entry, the line rules and the totals read and write.

#include "core/Money.h"

#include <QDate>
#include <QString>

namespace attendance {

struct CustomerFigures {
    QString code, name, state, address, district, reference, phones, company, memberCode;
    QString cards[3], cardValidity[3];
    QDate registered;
    int birthDay = 0, birthMonth = 0, birthYear = 0;
    bool autoDiscount = false, fortnightlyClosing = false, needsAuthorisation = false;
    Money discountPercent;
    int creditDays = 0, creditInstalments = 0;
    QDate agreementDue;
    Money bonusBalance, agreementBalance, storeCreditBalance;
};

struct SaleFigures {
    Money gross, saleDiscount, itemDiscounts, saleSurcharge, itemSurcharges, extraSurcharge, paid;
    Money netTotal() const { return gross + saleSurcharge + itemSurcharges + extraSurcharge - saleDiscount - itemDiscounts; }
    Money shownDiscount() const { return saleDiscount + itemDiscounts; }
    Money shownSurcharge() const { return saleSurcharge + itemSurcharges + extraSurcharge; }
    Money change() const
    {
        const Money c = paid - netTotal();
        return c.isPositive() ? c : Money();
    }
};

struct AttendanceState {
    // the keys of the session's work tables
    QString terminal, session, store;
    // the program keying the lines: its session prefix ("ATD" the
    // attendance, "RVX" the touch attendance) and whether its screens speak
    // English (the touch attendance); both kept by the reset
    QString sessionPrefix = QStringLiteral("ATD");
    bool touch = false;
    // where a product search was opened from (2 the sale screen)
    int searchOrigin = 0;

    QString documentNumber;
    int status = 1;
    QString operation = QStringLiteral("VENDA");   // lblOperacao
    QString currentPriceTable = QStringLiteral("VAREJO");
    Money priceTableMargin;                         // percent
    QString salespersonCode, salespersonName, resellerCode;
    CustomerFigures customer;
    bool customerIdentified = false;
    SaleFigures figures;
    Money documentDiscount;                         // the discount field of the screen
    // the document's ICMS rate (its header's ICMS): zero from every reset,
    // and nothing of the attendance gives it another value; a retrieved
    // line whose product has no rate takes it
    Money documentIcmsRate;
    // the nature of the operation work record
    QString natureCode, natureName, natureType = QStringLiteral("S");
    bool natureMovesStock = true, entryNature = false;

    // item entry
    QString codeBoxText;   // the code box's text while a code is entered
    QString lastCode;      // the code of the last product entered
    QString lastProductCode;
    Money lastWeight;
    bool priceChoiceActive = false, fromSearchList = false;
    bool deliveryFlag = false;
    int deliveryStatus = 0;
    bool exchangeMode = false, saved = false, paymentRegistered = false;
    bool retrievingDocument = false, editingRetrievedDocument = false;
    QString executorCode;
    QString doctorCrm;

    // recording: a confirmation running, the payment entry opened once
    bool confirming = false, paymentDialogShown = false, addedItems = false;
    // the header texts: additional information 1 to 3, the pre-sale card
    // number (InfAdicional5) and the table id (InfAdicional6)
    QString additionalInfo[3];
    QString presaleId, tableId;
    // a document brought back into the attendance
    bool reopened = false;
    QString reopenedNumber;
    QDate reopenedDate;
    int reopenedStatus = 0;
    // its header as it was brought back (issued, cancelled, value, lines,
    // time; empty when it had none), to find it changed elsewhere when it
    // is replaced
    QString reopenedHead;
    // the order a return gives goods back to
    QString returnedNumber, returnedStore, returnedCustomer;
    QDate returnedDate;
    // the customer's vehicle the sale is for: plate, plate state, the
    // current mileage and its owner (kept on the document as Placa,
    // UF_Placa and KmVeiculo)
    QString vehiclePlate, vehicleState, vehicleOwner;
    Money vehicleKm;
    // the fiscal coupon number keyed for the sale, stored with the document
    // once it is recorded
    QString couponNumber;
};

} // namespace attendance
