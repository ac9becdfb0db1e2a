#pragma once
// The rules of the product register (TfrmCadastroProduto): opening a new or
// an existing product, the field rights, the key and exit rules of every
// field, the checks before the save and the save itself. The form only
// shows the texts kept here and forwards its keys and focus changes.
//
// Field values are kept as the texts the boxes show; numbers are read with
// the user-interface separators (core/Money.h). Every message goes through
// prompts::, so tests answer them.

#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include "backoffice/stock/PriceFormation.h"

#include <QString>

#include <functional>

class TNucleo;
class TdtmProduto;

class ProductRegister {
public:
    // What the back office's start-up read from config.ini and the login.
    struct Options {
        int codebarKind = 0;           // Marlune/tpCodebar
        bool stockEditable = false;    // Marlune/EnbEstoq = SIM
        bool registerAllCodes = true;  // Marlune/CADASTRATODOSCODIGOS
        // the grain dealers' register (parameter GeralProdutoTipoCadastro 2):
        // weights, its own routines, no price or tax rights, no price
        // recomputed from the cost, cost and price of 0 accepted
        bool grainDealer = false;
        int productSetting = 0;        // Marlune/Produto: 1 resolves a typed product code
        int segment = 0;               // Marlune/Segmento: the business segment
        QString system = QStringLiteral("WJX");
        QString user, profile;
    };

    enum class Field {
        None,
        Description, Reference, Unit, Brand, Department, Section, Barcode, PackQuantity, Stock, Minimum, Maximum,
        DaysToExpiry,
        Ncm, Cest, Origin, CstIcms, Icms, BaseReduction, Ii, CstIpi, Ipi, CstPis, Pis, CstCofins, Cofins, Csosn, Simples,
        Iss,
        Cost, Margin, Price, Commission, DiscountPercent, DiscountValue,
        Margin2, Price2, Commission2, Margin3, Price3, Commission3, Margin4, Price4, Commission4,
        GrossWeight, NetWeight,
    };

    // The texts and ticks of the form.
    struct Fields {
        QString code = QStringLiteral("000000");
        QString description, reference, unit, brand, department, section;   // pick lists keep codes
        QString ncm, cest, origin, cstIcms, icms, baseReduction, ii, cstIpi, ipi, cstPis, pis, cstCofins, cofins, csosn,
            simples, iss;
        QString cost, margin, price, commission, discountPercent, discountValue;
        QString margin2, price2, commission2, margin3, price3, commission3, margin4, price4, commission4;
        QString packQuantity = QStringLiteral("1"), stock = QStringLiteral("0"), minimum = QStringLiteral("0"),
                maximum = QStringLiteral("0"), barcode, location, daysToExpiry = QStringLiteral("0");
        QString observation, equivalent, application, photoPath;
        QString grossWeight = QStringLiteral("0,0000"), netWeight = QStringLiteral("0,0000");
        bool fractioned = false, scale = false, variablePrice = false, kit = false, grade = false, promotion = false;
        bool formula = false, continuousUse = false, controlled = false, askCrm = false, decomposeOnSale = false;
        bool updateAllStores = true;
        QString lastUpdate;   // "ÚLTIMA ATUALIZAÇÃO: ..."
    };

    struct Choice {
        QString code, text;
        Money margin;   // sections: the default retail margin
    };

    ProductRegister(TNucleo& nucleo, TdtmProduto& produto, Options options);

    // store (or "%%"), the product's bar code (empty for a new one), mode 0
    // new, 1 edit.
    void SetOpenMode(const QString& store, const QString& barcode, int mode);
    // The pick lists and the values of the mode (as when the form is shown).
    void Show();
    void GetValoresCadastroProduto();

    // Key rules: the character the box takes for a typed one (a null QChar:
    // dropped). Backspace, Enter and Escape always pass.
    QChar filterKey(Field f, QChar typed);
    // Enter in a number box: rewritten with its mask; false (with the box
    // shown) when its text is not a number.
    bool enter(Field f);
    // Leaving a box: its check and the boxes it recomputes. False: the focus
    // goes back, to focus().
    bool leave(Field f);
    Field focus() const { return m_focus; }

    // "..." beside the bar code.
    void GenerateBarcode();
    static QString InternalBarcode(const QString& code);
    // The price-formation button: false when the cost does not allow it;
    // else the values are primed and the dialog may be shown, after which
    // TakePriceFormation copies the confirmed ones back.
    bool PreparePriceFormation();
    void TakePriceFormation();

    // The kit tab: its components in the workstation's store and their
    // totals (which set cost, retail price and margin); a component added or
    // deleted is written at once.
    void RefreshKitTab();
    void ShowKitTotals();
    bool AddKitComponent(const QString& code);
    bool DeleteKitComponent(int row);
    // A quantity typed in the kit grid's row: written at once, the list
    // reopened with its totals; what is no quantity above zero is refused
    // with its message and the row shows what is stored.
    bool SetKitQuantity(int row, const QString& text);
    const QList<QSqlRecord>& kitComponents() const;
    QString kitCostLabel, kitPriceLabel;

    // Changing to "Especificações Tecnicas": the line's especifica row, when
    // there is one, gives the application text and the photo path.
    // The picture of the technical-specification tab: the file of the
    // photo path when it exists, else the parameter GeralImagemPrevenda's.
    QString photoToShow() const;
    bool LoadSpecification();

    bool ValidateBeforeSave();
    // "&SALVAR": the checks, then the product and everything it writes in
    // one transaction. True when saved (the form then closes).
    bool Save();

    // Highest numeric line code plus one (1 on an empty catalogue).
    int NextLineCode();

    Fields f;
    const QList<Choice>& brands() const { return m_brands; }
    const QList<Choice>& departments() const { return m_departments; }
    const QList<Choice>& sections() const { return m_sections; }
    const QStringList& units() const { return m_units; }
    void ReopenBrands();
    void ReopenDepartments();
    // Sections of the department picked (its code as a number then "%").
    void ReopenSections();

    TNucleo& nucleo() const { return m_nucleo; }
    int mode() const { return m_mode; }
    bool saved() const { return m_saved; }
    bool shown() const { return m_shown; }
    bool priceFieldsEnabled() const { return m_priceEnabled; }
    bool taxFieldsEnabled() const { return m_taxEnabled; }
    bool stockEnabled() const { return m_options.stockEditable; }
    bool grainDealer() const { return m_options.grainDealer; }
    const Options& options() const { return m_options; }
    bool pricesPerStoreEnabled() const { return m_mode == 1 || m_saved; }
    QString barcodeAtOpening() const { return m_openingBarcode; }

    // Opens the register of brands, departments or sections (the form's
    // "..." buttons and the empty-choice exits); set by the form.
    std::function<void(Field)> openRegister;

    // Boxes the rules show.
    static QString requiredMessage();

private:
    bool leavePrice(Field f);
    bool leaveTax(Field f);
    QString& text(Field f);
    void audit(const QString& text);
    void fillFiscalDefaultsFromNcm();
    void loadExisting();
    void clearNew();
    QString sectionPattern(const QString& department) const;
    QString barcodeOwnerLine(const QString& barcode, QString* description);

    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    Options m_options;
    QString m_store, m_barcode;
    int m_mode = 0;
    bool m_shown = false, m_saved = false, m_priceEnabled = true, m_taxEnabled = true;
    QString m_openingBarcode, m_loadedStock;
    Money m_loadedPrice, m_loadedInitialPrice;
    bool m_loaded = false;
    Field m_focus = Field::None;
    QList<Choice> m_brands, m_departments, m_sections;
    QStringList m_units;
};
