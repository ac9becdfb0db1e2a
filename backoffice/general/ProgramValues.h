#pragma once
// The back office's program-wide values: set by the start-up, the general
// settings and the login, read by the screens for the rest of the run.

#include "core/Money.h"

#include <QString>

struct ProgramValues {
    // start-up
    QString systemName;          // "WJX"
    QString runId;               // "KVB" + seconds and milliseconds
    QString serverName;
    int openingMode = 0;         // 1 after the data modules; the menu sets it before some screens
    int stockReportKind = 0;     // 1 balance, 2 value, 3 check list
    QString loginPurpose;        // "Abertura do Sistema"
    QString companyName;         // Razsoc
    QString tradeName;           // Nomfan
    QString printerPort;         // portaImpressora
    int textColumns = 40;        // 40, or 80 when checkoutColuna

    // login
    bool accessGranted = false;
    QString userName;
    QString profileCode;
    QString profileName;

    // the purchase suggestion list: its period in days, kept at Enter in
    // "Data Final" and read by every later listing
    int suggestionPeriod = 0;

    static ProgramValues& instance();
};

// The back office's general settings: config.ini beside the executable
// and the store's rows, loaded once at start-up.
struct GeneralSettings {
    // Conexao
    QString server, database, ado, odbc;
    QString iniPath;
    // Abertura
    QString establishment = QStringLiteral("MATRIZ");
    // company and workstation values
    QString storeCode, companyName, cashRegister, companyTaxNumber, stateRegistration, municipalRegistration,
        address, number, complement, district, postalCode, responsible, phone, cityName, stateName;
    int documentCopies = 0;
    // Orcamento
    QString printPath = QStringLiteral("Lpt1:");
    QString codebarPrintPath = QStringLiteral("Lpt1:");
    int labelColumns = 2;
    int labelPrintKind = 0;
    int labelPrinterModel = 0;
    int printKind = 1;
    int deliveryPlaceRequired = 0;
    int showItemMessages = 0;
    // Prevenda
    QString footer1, footer2, footer3;
    bool printReturnNotices = true;
    // Marlune
    int product = 0;             // edition marker
    int productEdition = 0;      // the same marker, kept twice as the program reads it
    int productScreen = 0, agreementExport = 0, printVariant = 0, segment = 0, receivablesScreen = 0, noteList = 0,
        stockCount = 0, boletoLayout = 0, agreementInvoice = 1, codebarKind = 0, reportProductCode = 0,
        laserLabel = 0;
    Money boletoInterest;
    QString centralStore = QStringLiteral("01");   // DATAMOVCONFIG
    bool issueAgreementNote = true;
    bool stockEditable = false;
    bool severalPrices = false;
    bool transfersAtDestination = false;
    bool computeSalePrice = false;
    bool receivablePaymentDateEditable = true;
    bool additionalFields = false;
    bool registerAllCodes = true;
    bool lotControl = false;
    bool productCodeEditable = false;
    bool notesCancellable = false;
    bool useSubstitutionBase = false;

    static GeneralSettings& instance();
};
