#pragma once
// The sale screen's small dialogs, each asking one thing: the coupon
// discount and surcharge (DESCONTO), the item to cancel, a returned item,
// the exchange reason, the pre-sale card's number, the price list of an
// item, the consumer's CPF/CNPJ, the salesperson, the customer's rating of
// the service and the help screen with the main keys. Their rules are
// pos/SaleDialogRules and the sale screen's rules (SaleScreenRules).

#include "core/Money.h"
#include "pos/SaleDialogRules.h"

#include <QDate>
#include <QDialog>
#include <QSqlRecord>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QPushButton;
class QTextEdit;
class SaleScreenRules;
class TNucleo;
struct TillSale;

// A dialog whose one edit takes only digits, Backspace, Enter and Esc.
class SingleEntryDialog : public QDialog {
    Q_OBJECT
public:
    SingleEntryDialog(const QString& title, const QString& label, int maxLength, QWidget* parent);
    QLineEdit* edit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Enter with the edit's text; Esc.
    virtual void enter(const QString& text) = 0;
    virtual void escape() { reject(); }
    // Another key of the edit (F5 in the returned-item dialog); true when taken.
    virtual bool otherKey(int) { return false; }
};

// "DESCONTO": the coupon's discount or surcharge over the items' gross
// total. accepted() with the values; cancelling zeroes them.
class TfrmDesconto2016 : public QDialog {
    Q_OBJECT
public:
    TfrmDesconto2016(saledialogs::CouponDiscount rules, Money itemDiscounts, QWidget* parent = nullptr);
    QLabel *lblSubTotal = nullptr, *lblDescontoNota = nullptr, *lblDescontoItens = nullptr, *lblAcrescimo = nullptr,
           *lblAcrescimoItens = nullptr, *lblTotal = nullptr, *lblPercDesc = nullptr;
    QLineEdit* VlrDesc = nullptr;
    QLineEdit* vlrAcrescimo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;
    QStatusBar* statusBar = nullptr;
    const saledialogs::CouponDiscount& rules() const { return m_rules; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool leaveDiscount();
    bool leaveSurcharge();
    void showValues();
    void cancel();
    saledialogs::CouponDiscount m_rules;
    Money m_itemDiscounts;
    // the values already taken (and authorised): OK does not ask again
    QString m_takenDiscount, m_takenSurcharge;
};

// "CANCELAR ITEM": the number of the item; item() is 0 when none.
class TfrmCancelaItem : public SingleEntryDialog {
    Q_OBJECT
public:
    TfrmCancelaItem(SaleScreenRules& rules, QWidget* parent = nullptr);
    int item() const { return m_item; }

protected:
    void enter(const QString& text) override;
    void escape() override;

private:
    SaleScreenRules& m_rules;
    int m_item = 0;
};

// "INFORME O ITEM A SER DEVOLVIDO": each code goes into the cart as a
// returned line; F5 searches the product. The till's cart, or any sale
// screen's entry of a returned line (the attendance programs).
class TfrmInformarItemDevolvido : public SingleEntryDialog {
    Q_OBJECT
public:
    TfrmInformarItemDevolvido(SaleScreenRules& rules, std::function<QString()> search, QWidget* parent = nullptr);
    // enterReturned: the code (trimmed, upper case) keyed as one returned
    // unit; search: the product search's chosen code (empty after Esc).
    TfrmInformarItemDevolvido(std::function<void(const QString& code)> enterReturned, std::function<QString()> search,
                              QWidget* parent = nullptr);

protected:
    void enter(const QString& text) override;
    bool otherKey(int key) override;

private:
    std::function<void(const QString&)> m_enter;
    std::function<QString()> m_search;
};

// "MOTIVO DA TROCA": the reason of an exchange; nullopt when cancelled.
class TfrmMotivoTroca : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMotivoTroca(QWidget* parent = nullptr);
    QComboBox* cmgTipoTroca = nullptr;
    QTextEdit* memMotivoTroca = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    std::optional<QString> reason() const { return m_reason; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::optional<QString> m_reason;
};

// "Pré-Venda": the number of a pre-sale card. At the till the card's
// document number goes into number(); in the attendance programs a free
// card's number.
class TfrmPedeIDPrevenda : public SingleEntryDialog {
    Q_OBJECT
public:
    TfrmPedeIDPrevenda(TNucleo& nucleo, const QString& systemName, QWidget* parent = nullptr);
    QString number() const { return m_number; }

protected:
    void enter(const QString& text) override;

private:
    TNucleo& m_nucleo;
    QString m_system;
    QString m_number;
};

// "SELEÇÃO DE PREÇO": F5 retail, F6 wholesale, F7 special price (or a touch
// on the price's button); the sale type is left in the sale, or in the
// price table the caller gives (the attendance programs').
class TfrmSelecaoPreco : public QDialog {
    Q_OBJECT
public:
    TfrmSelecaoPreco(const QSqlRecord& product, const QString& description, TillSale& sale, bool askWholesaleRight,
                     saledialogs::AccessRequest requestAccess, QWidget* parent = nullptr);
    TfrmSelecaoPreco(const QSqlRecord& product, const QString& description, QString& priceTable, bool askWholesaleRight,
                     saledialogs::AccessRequest requestAccess, QWidget* parent = nullptr);
    QLabel *lblProduto = nullptr, *lblPVarejo = nullptr, *lblPAtacado = nullptr, *lblPEspecial = nullptr;
    QPushButton *btnVarejo = nullptr, *btnAtacado = nullptr, *btnEspecial = nullptr;
    // The key's choice (F5, F6, F7); any other key chooses nothing.
    void choose(int key);
    // The prices shown with the sale's price-table margin (percent) on
    // them, as the attendance programs price their lines.
    void SetPriceMargin(Money percent);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool authorised(const QString& priceName);
    QSqlRecord m_product;
    QString& m_saleType;
    bool m_askRight;
    saledialogs::AccessRequest m_requestAccess;
};

// "CPF/CNPJ CONSUMIDOR": the consumer's document, left in the core object.
class TfrmSolicitaDocCliente : public SingleEntryDialog {
    Q_OBJECT
public:
    TfrmSolicitaDocCliente(TNucleo& nucleo, QWidget* parent = nullptr);

protected:
    void enter(const QString& text) override;
    void escape() override;

private:
    TNucleo& m_nucleo;
};

// "INFORME O VENDEDOR": the salesperson's code and short name.
class TfrmSolicitaIdVendedor : public SingleEntryDialog {
    Q_OBJECT
public:
    TfrmSolicitaIdVendedor(TNucleo& nucleo, TillSale& sale, QWidget* parent = nullptr);

protected:
    void enter(const QString& text) override;
    void escape() override;

private:
    TNucleo& m_nucleo;
    TillSale& m_sale;
};

// "AVALIAÇÃO DO ATENDIMENTO": the customer's rating 1..10 of a document.
class TfrmAvaliacaoVendedor : public SingleEntryDialog {
    Q_OBJECT
public:
    TfrmAvaliacaoVendedor(TNucleo& nucleo, const QString& store, const QString& number, int status, const QDate& date,
                          QWidget* parent = nullptr);

protected:
    void enter(const QString& text) override;

private:
    TNucleo& m_nucleo;
    QString m_store, m_number;
    int m_status;
    QDate m_date;
};

// "TECLAS DE AJUDA": every key the till's code box takes, each once: the
// function keys as this workstation maps them ("F1 - AJUDA", ...; a key
// without a function is left out), then the keys of the box. A caller that
// gives no map gets the fixed main keys first.
class TFrmAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAjuda(QWidget* parent = nullptr, const QStringList& functionKeys = {});
    // The keys of the code box itself: key and what it does.
    static QList<std::pair<QString, QString>> CodeBoxKeys();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
