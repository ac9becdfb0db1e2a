#pragma once
// The sale in progress at the till: the values the sale screen holds and
// every routine taking part in a sale reads and writes (the line creation,
// the cart totals, the document registration). One instance for the run;
// the screen's reset empties it.

#include "core/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <map>
#include <optional>

// The workstation's values the sale's lines are built with, read when the
// sale's first line is keyed and kept until the sale ends.
struct TillLineSettings {
    bool brandInDescription = false;   // GeralIncluirMarcaDescVenda
    bool wholesale = false;            // ativaAtacado
    bool choosePerItem = false;        // verificaCadaItem
    bool truncate = false;             // GeralBalancaTruncarValor 1
    QString store;                     // idEstoqueAcabado (trimmed)
    QString storeText;                 // idEstoqueAcabado as it stands
    QString till;                      // caixa
    Money loyaltyRate;                 // the store company's AliqFidelidade
    // what item entry reads
    int mode = 0;                      // modoCaixa (0 checkout, 1 pre-sale, 2 automatic, 3 cashier)
    bool issueAtEnd = false;           // ECFemitirCupomFiscalnoFinal
    Money maxItemValue;                // ECFValorMaximoporItem
    bool negativeStock = false;        // permiteEstoqueNegativo
    int searchKind = 0;                // tipoPesquisaProduto
    // the scale and its labels (GeralBalanca...)
    int scaleModel = 0, scalePort = 0, scaleSpeed = 0, scaleData = 0, scaleParity = 0, scaleStop = 0, scaleFlow = 0;
    int scaleTimeout = 2000;           // GeralBalancaTimeOut (2000 when it cannot be read)
    int labelCodeLength = 0;           // GeralBalancaCodigoComprimento
    int labelValueKind = 0;            // GeralBalancaCodigoDado: 0 price, 1 weight, 99 none
    bool rateSurcharge = false;        // CalcularAcrescimoAutomatico
    // what the registration reads
    bool dailyTicket = false;          // ECFImprimeIdentificadorSeq
    // a pre-sale brought into a checkout till: this one sale runs as the
    // pre-sale mode runs it (mode 1), and the till is in checkout again
    // once the screen is reset
    bool presaleAtCheckout = false;
};

struct TillSale {
    // the next item
    Money nextItemQuantity = Money::fromUnits(1);
    // totals of the cart (Calcula_TotalItens) and of the last item
    Money lastItemTotal;
    Money itemsGrossTotal;
    Money itemDiscountsTotal, itemSurchargesTotal;
    Money couponDiscount, couponSurcharge;
    // the item discounts the fiscal printer took on the open coupon, by
    // item: the subtotal's discount at its closing leaves them out
    std::map<int, Money> printerItemDiscounts;
    Money printerItemDiscountsTotal() const
    {
        Money t;
        for (const auto& [item, discount] : printerItemDiscounts)
            t += discount;
        return t;
    }
    Money exchangeTotal;
    bool exchangeSale = false;
    // never computed at the till: the header's ICMS values are 0
    Money icmsBaseTotal;
    // the number of live sale lines, as the screen's item count shows it
    int itemCount = 0;

    // state of the screen
    bool couponOpen = false;             // "CUPOM FISCAL ABERTO"
    bool couponOpenedByCommand = false;  // function 3
    bool couponClosed = false;           // the coupon was ended with its footer
    bool fiscalPrinterInUse = false;
    bool fiscalMode = false;             // the sale is documented on the fiscal printer
    bool wholesaleMode = false;          // [Marlune] ATACADO, copied at show
    bool paymentStepStarted = false;
    bool automaticModePaused = false;    // a dialog is open
    bool finalising = false;
    bool nfceContingency = false;
    int dialogMode = 1;                  // the permission dialog's mode
    bool searchScreenOpen = false;       // a product search took over the keyboard
    QString foundProductCode;            // the code text that found the last product
    Money currentItemDiscount;
    int selectedItem = 0;
    // the fiscal functions' item cancellation and item discount may be used
    bool itemFunctionsEnabled = false;
    // the scale: the last weight read (kilograms, or the reading's code)
    // and whether the cashier confirmed it
    double lastWeight = 0;
    bool weightConfirmed = false;

    // the open shift's operator (an empty name: no shift is open)
    QString operatorCode, operatorName;

    // payments
    Money amountPaid, saleChange;
    bool bonusPaid = false, agreementPaid = false, storeCreditPaid = false;

    // the document
    QString saleNumber;
    int documentStatus = 1;
    int deliveryStatus = 0;
    QString saleType = QStringLiteral("VAREJO");   // the price list of the items
    QString customerCode, customerName, customerAssociationCode;
    QString paymentCustomerCode;         // the customer chosen in the payment form
    QString customerRegistration;        // Codmat
    bool fortnightlyAgreement = false;   // FecConvQuinz
    bool delivery = false;               // the sale came from a pre-sale with a delivery status
    bool deliveryPlaceSet = false;       // the delivery place of the sale was defined
    QString salespersonCode, salespersonName;
    QString resellerCode;
    // the earlier sale a return refers to (the note-items dialog): its
    // customer, number, date and store
    QString returnCustomerCode, returnDocumentNumber, returnStoreCode;
    QDate returnDocumentDate;
    QString deliveryAddress, deliveryDistrict, deliveryReference;
    // the delivery day and time and the deliverer a pre-sale brought in was
    // planned with (none for a sale keyed at the till)
    QDate deliveryDate;
    QString deliveryTime, delivererCode, delivererName;
    std::array<QString, 3> additionalInfo;
    QString storeName;                   // the report headers' store name

    // the pre-sale line being shown while the coupon is not open (a
    // recovered pre-sale): its DESPRD, UND, Undped and PRCVEN
    std::optional<QSqlRecord> presaleLine;

    // read at the first line (TillCart::AppendSaleLine)
    std::optional<TillLineSettings> lineSettings;

    // the colour of the coupon line about to be shown
    enum class LineColour { Normal, Campaign, Returned };
    LineColour lineColour = LineColour::Normal;

    // items gross total + coupon surcharge + item surcharges total - coupon
    // discount - item discounts total
    Money documentTotal() const
    {
        return itemsGrossTotal + couponSurcharge + itemSurchargesTotal - couponDiscount - itemDiscountsTotal;
    }

    static TillSale& instance()
    {
        static TillSale s;
        return s;
    }
};
