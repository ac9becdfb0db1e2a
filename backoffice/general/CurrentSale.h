#pragma once
// The program-wide values of the sale being keyed: the sale's customer, its
// credit left, the first agreement due date and the agreement terms, as the
// customer selection writes them and the payment form, the sale note and
// the sale screen read them. One instance for the whole run.
#include "core/Money.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

struct SaleWorkRecord {
    // The sale's work record as the attendance programs keep it.
    QString natureza;        // CFOP of the sale's nature; "ORC" for a quotation
    bool seTransferencia = false;
    QString idCliente;
    bool escolheuCliente = false;
    QString nomNatureza;
    QString tipoNatureza;
    bool emitirNF = false;
    bool baixaEstoq = false;
    bool seIcmFonte = false;
    QString aprazo;          // "S": sold on credit terms

    // The notice of a workstation whose sale CFOP (checkoutCFOP) names no
    // registered nature: it names the page where natures are registered and
    // the place of the configuration program where the workstation's CFOP
    // is chosen.
    static QString InvalidSaleCfopText(const QString& cfop);
};

struct PayerCustomerData {
    QString code, name;
    QDateTime since;
    QString address, district, reference, phones, company, registration;
};

struct CurrentSale {
    QString SaleCustomerCode, SaleCustomerName, SaleCustomerState, SaleCustomerCity;
    QDateTime SaleCustomerSince;
    QString SaleCustomerAddress, SaleCustomerDistrict, SaleCustomerReference, SaleCustomerPhones;
    QString SaleCustomerCompany, SaleCustomerRegistration;
    std::array<QString, 3> SaleCustomerCardNumbers, SaleCustomerCardValidities;
    std::array<int, 3> SaleCustomerBirthday{0, 0, 0}; // day, month, year
    bool AgreementAutoDiscount = false, AgreementFortnightlyClosing = false, AgreementNeedsAuthorisation = false;
    Money AgreementDiscount;
    int StoreCreditTerm = 0, StoreCreditInstalments = 0;
    Money CustomerBonusValue, CustomerBonusBalance;
    Money AgreementLimit, AgreementAvailable, StoreCreditLimit, StoreCreditAvailable;
    QString FirstDueDate; // dd/mm/yyyy
    Money CustomerSaleRate;
    std::array<int, 3> TodayParts{0, 0, 0}; // day, month, year
    bool CustomerLookedUp = false, CustomerChosen = false;

    // The payment form asks who pays: the chosen customer also becomes the payer.
    bool IdentifyingPayer = false;
    PayerCustomerData PayerCustomer;
    // The identification opens the quick register on the chosen customer
    // first, so the operator can correct it.
    bool CorrectCustomerAtIdentification = false;

    // The program's option of showing the customer data display after a
    // customer has been identified; off unless the program sets it (the
    // attendance programs from their config.ini, EXIBEHISTORICOCLIENTE).
    bool ShowCustomerDataAfterIdentification = false;

    SaleWorkRecord WorkRecord;

    // The identification window: its mode (0 phones, 1 agreement, 2 vehicles),
    // the first, name and third boxes as they were when it last closed, the
    // reseller code it refuses and whether the operator left it with Esc.
    int IdentificationMode = 0;
    std::array<QString, 3> IdentificationSearchTexts;
    QString SaleResellerCode;
    bool CustomerSelectionCancelled = false;

    // The CRM of the prescribing doctor chosen in the doctors search; empty
    // when none.
    QString ChosenDoctorCrm;
};

CurrentSale& currentSale();

// The customer's rate for an operation ("VENDA"): 18.00 for every customer,
// unless the program installed its own routine (the clothing edition looks
// the rate up by the party's state).
Money GetCustomerSaleRate(const QString& customer, const QString& operation);
using CustomerSaleRateRoutine = std::function<Money(const QString& customer, const QString& operation)>;
CustomerSaleRateRoutine& customerSaleRateRoutine();
