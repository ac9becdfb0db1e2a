#pragma once
// Reading every list a program's menu opens as the user sees it: the shop's
// records saved through their registers' own rules (a customer, a
// supplier, a store, a manufacturer and its product, an amount in the cash
// book: dates, amounts, a CPF, a CNPJ, a CEP and phones), each menu entry
// opened as the menu opens it, every page of its window with its searches
// run, and every visible cell of every grid read; the cells still raw
// (ISO dates, decimal points, bare documents, amounts in their stored
// units) named, and the forms seen counted.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/catalogue/ProductRegister.h"
#include "backoffice/finance/cashbook/CashBookList.h"
#include "backoffice/finance/cashbook/ui/ChartWindows.h"
#include "backoffice/finance/payables/PayableEntry.h"
#include "backoffice/finance/receivables/ReceivableEntry.h"
#include "backoffice/purchasing/PurchaseOrders.h"
#include "backoffice/stock/TdtmInventario.h"
#include "backoffice/stock/ProductionOrders.h"
#include "backoffice/stock/ProductLots.h"
#include "backoffice/stock/StockTools.h"
#include "backoffice/catalogue/ProductList.h"
#include "backoffice/catalogue/SaleUnits.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/transfers/TransferNotes.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/registers/TdtmTransportadora.h"
#include "backoffice/registers/TfrmEmpresaRules.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/SaleNote.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/SaleNotesList.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/registers/TdtmBancos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/registers/TdtmCargo.h"
#include "backoffice/registers/TfrmFabricantesRules.h"
#include "backoffice/registers/TfrmcadfuncionariosRules.h"
#include "backoffice/registers/TfrmcadauxiliaresRules.h"
#include "backoffice/registers/TfrmfornecedoresRules.h"
#include "backoffice/shell/testing/MenuWalk.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "core/ItemNumber.h"
#include "core/access/TdtmSenhas.h"
#include "core/access/UserRules.h"
#include "core/Money.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ListCells.h"
#include "core/ui/Screens.h"
#include "schema/procedures/Procedures.h"
#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/TfrmLancCreditoFidelidadeRules.h"
#include "backoffice/registers/TfrmVeiculoClienteRules.h"
#include "backoffice/reports/campaigns/ui/CampaignWindows.h"
#include "core/Tparametro.h"
#include "pos/CashMovements.h"
#include "attendance/AttendanceDocuments.h"
#include "attendance/AttendanceScreenRules.h"
#include "backoffice/finance/salesettlement/SalesSettlement.h"
#include "attendance/OperationChoice.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "core/access/LoginSession.h"
#include "core/Tparametro.h"
#include "backoffice/finance/ui/SalesSettlementWindows.h"
#include "backoffice/stock/ui/StockDocumentWindows.h"
#include "pos/CashMovements.h"
#include "core/TWinini.h"
#include "nfce/NFCeSale.h"
#include "nfce/NFCeSettings.h"
#include "nfe/NFeConsole.h"
#include "nfe/NFeEntry.h"
#include "nfe/TdmNFe.h"
#include "nfe/ui/TfrmListaNFe.h"
#include "nfe/ui/TfrmNFe.h"
#include "TestPki.h"
#include <QCheckBox>
#include <QLabel>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <filesystem>
#include <iostream>

using namespace Qt::StringLiterals;

namespace everylist {

// What the shop's records hold, stored bare; and what a list shows of them.
inline const QString kCpf = u"52998224725"_s, kCnpj = u"11222333000181"_s, kCep = u"30160011"_s;
inline const QString kPhone = u"3133334444"_s, kMobile = u"31999887766"_s;
inline const Money kLimit = Money::fromCents(123456);

// The forms a cell is seen in.
enum class Form { Date, Amount, Cpf, Cnpj, Cep, Phone };

inline const struct {
    Form form;
    const char* name;
    QRegularExpression shape;
} kForms[] = {
    {Form::Date, "date", QRegularExpression(u"^\\d{2}/\\d{2}/\\d{4}( \\d{2}:\\d{2}(:\\d{2})?)?$"_s)},
    {Form::Amount, "amount", QRegularExpression(u"^1\\.234,56$"_s)},
    {Form::Cpf, "CPF", QRegularExpression(u"^529\\.982\\.247-25$"_s)},
    {Form::Cnpj, "CNPJ", QRegularExpression(u"^11\\.222\\.333/0001-81$"_s)},
    {Form::Cep, "CEP", QRegularExpression(u"^30160-011$"_s)},
    {Form::Phone, "phone", QRegularExpression(u"^\\(31\\) (3333-4444|99988-7766)$"_s)},
};

// What a cell shows raw: an ISO date or moment, Qt's own date text, a
// number with a decimal point, a document, postal code or phone bare, an
// amount as its stored units. Empty when the cell is in its form.
inline QString rawness(const QString& text)
{
    // (a year not the tail of a longer number: "000001-01-31" is a document's key)
    static const QRegularExpression iso(u"(?<!\\d)\\d{4}-\\d{2}-\\d{2}"_s);
    static const QRegularExpression english(u"\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b|\\b(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\\b"_s);
    static const QRegularExpression pointDecimal(u"^-?\\d+\\.\\d+$"_s);
    // (a whole number with its thousands grouped, "1.080", is in its form)
    static const QRegularExpression grouped(u"^-?\\d{1,3}(\\.\\d{3})+$"_s);
    static const QRegularExpression bare(u"^(\\d{11}|[0-9A-Z]{12}\\d{2})$"_s);
    const QString t = text.trimmed();
    if (iso.match(t).hasMatch())
        return u"ISO date"_s;
    if (english.match(t).hasMatch())
        return u"English date"_s;
    if (pointDecimal.match(t).hasMatch() && !grouped.match(t).hasMatch())
        return u"point decimal"_s;
    static const QRegularExpression ungrouped(u"^-?\\d{4,},\\d+$"_s);
    if (ungrouped.match(t).hasMatch())
        return u"amount without its thousands point"_s;
    if (bare.match(t).hasMatch())
        return u"bare document"_s;
    // (an amount with the four decimals its grid shows is in its form)
    QString digits = t;
    digits.remove(u'.');
    // a stored document, postal code or phone anywhere in the cell, bare
    for (const QString& stored : {kCpf, kCnpj, kCep, kPhone, kMobile})
        if (QRegularExpression(u"(^|\\D)"_s + stored + u"(\\D|$)"_s).match(digits).hasMatch())
            return u"bare"_s;
    if (digits == QString::number(kLimit.raw()))
        return u"amount in its stored units"_s;
    return QString();
}

// The columns whose values look raw to the reading above but are what
// they hold, with the reason.
inline const struct {
    const char* window;
    const char* heading;
    const char* reason;
} kNotRaw[] = {
    {"Plano de Contas", "Conta", "the account's number: its levels parted by points (1.01), a code, not an amount"},
};

inline bool notRaw(const QString& window, const QString& heading)
{
    for (const auto& n : kNotRaw)
        if (window == QLatin1String(n.window) && heading == QLatin1String(n.heading))
            return true;
    return false;
}

// The windows whose grids stay empty on the shop's records, each with its
// reason; every other window read shows rows.
inline const struct {
    const char* window;
    const char* reason;
} kEmptyWithReason[] = {
    {"Cadastros > Clientes / Preços",
     "the customer's own prices are read from a table no screen of the system writes (the customer's deletion only clears it)"},
    {"Nota de Compra", "the editor of a new purchase note: its items are what the user keys next"},
    {"Cadastros > Produtos Ins", "the register of a new product: its sizes and colours are keyed next"},
    {"Cadastros > Produtos Ins / Grade", "the register of a new product: its sizes and colours are keyed next"},
};

inline bool emptyWithReason(const QString& window)
{
    return std::any_of(std::begin(kEmptyWithReason), std::end(kEmptyWithReason),
                       [&](const auto& e) { return window == QString::fromUtf8(e.window); });
}

// The period dialogs without a grid of their own whose OK opens their list
// (the others print).
inline const char* const kListedByOk[] = {"Produtos Vendidos"};

inline bool listedByOk(const QString& window)
{
    for (const char* w : kListedByOk)
        if (window == QLatin1String(w))
            return true;
    return false;
}

inline const QComboBox* listBoxOf(const QWidget* w)
{
    for (const QObject* p = w->parent(); p; p = p->parent())
        if (auto* box = qobject_cast<const QComboBox*>(p))
            return box;
    return nullptr;
}

inline bool insideListBox(const QWidget* w) { return listBoxOf(w) != nullptr; }

// A grid the user sees: one shown, or the grid a shown list box opens (a
// list box's plain list shows its items' names).
inline bool seen(const QAbstractItemView* view)
{
    if (const QComboBox* box = listBoxOf(view))
        return qobject_cast<const QTableView*>(view) && box->isVisible();
    return view->isVisible();
}

inline bool columnHidden(const QAbstractItemView* view, int column)
{
    if (const auto* t = qobject_cast<const QTableView*>(view))
        return t->isColumnHidden(column);
    if (const auto* t = qobject_cast<const QTreeView*>(view))
        return t->isColumnHidden(column);
    return column > 0;
}

} // namespace everylist

class EveryListTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        coreui::installLook();
        registerScreens();
        ScreenDispatcher& d = m_menu->dispatcher();
        d.startProgram = [](const QString&, const QStringList&) { return true; };
        d.openDocument = [](const QString&) { return true; };
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        m_menu->refreshAvailability();
        logIn(u"000"_s, u"ANA"_s);
        nucleo().SetUserName(u"ANA"_s);
        m_menu->ShowMaximised();
        QCoreApplication::processEvents();
    }

    // The program's menu and screens (m_menu replaced by an edition's).
    virtual void registerScreens() = 0;

    // A new record of a register keyed and confirmed.
    template <class Rules>
    void keyNew(Rules& rules, const QVariantMap& fields)
    {
        rules.FormShow();
        rules.Novo();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            rules.record().set(it.key(), it.value());
        ASSERT_TRUE(rules.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
    }

    // The shop's records, saved as their registers save them.
    void saveRecords()
    {
        Tdmclientes customers(nucleo());
        TfrmClienteVAREJORules c(nucleo(), customers, u"WJX"_s, u"ANA"_s, u"000"_s);
        c.cmdnovoClick();
        const QVariantMap customer{{u"Nomcli"_s, u"JOSE DA SILVA"_s}, {u"End1"_s, u"RUA A"_s}, {u"Numero"_s, u"10"_s},
                                   {u"BaiDados"_s, u"CENTRO"_s}, {u"Cep1"_s, everylist::kCep}, {u"idPais"_s, 1058},
                                   {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}, {u"Cpf"_s, everylist::kCpf},
                                   {u"fon1"_s, everylist::kPhone}, {u"fon2"_s, everylist::kMobile}, {u"Limite"_s, everylist::kLimit.toDb()}};
        for (auto it = customer.begin(); it != customer.end(); ++it)
            c.setField(it.key(), it.value());
        ASSERT_TRUE(c.cmdSalvarClick()) << responder->texts().join(u" | "_s).toStdString();

        TfrmfornecedoresRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmfornecedoresRules s(nucleo());
        keyNew(s, {{u"Razsoc"_s, u"ACME LTDA"_s}, {u"Nomfan"_s, u"ACME"_s}, {u"TipForn"_s, u"1"_s}, {u"Cgc"_s, everylist::kCnpj},
                   {u"InscEst"_s, u"ISENTO"_s}, {u"idEstado"_s, u"35"_s}, {u"Cep"_s, everylist::kCep}, {u"Fone"_s, everylist::kPhone}});
        if (HasFatalFailure())
            return;

        TfrmEmpresaRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmEmpresaRules store(nucleo());
        // (with a short name: the stores' search lists, as its rule says,
        // the stores whose four searched names are all filled)
        keyNew(store, {{u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"Nomfan"_s, u"LOJA CENTRO"_s}, {u"Apelido"_s, u"CENTRO"_s}, {u"idPais"_s, u"1058"_s},
                       {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}});
        if (HasFatalFailure())
            return;

        // a product of a manufacturer's brand, in a department and section,
        // priced at the amount
        TfrmFabricantesRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmFabricantesRules maker(nucleo());
        keyNew(maker, {{u"Razsoc"_s, u"ACME INDUSTRIA LTDA"_s}, {u"Nomfan"_s, u"ACME"_s}, {u"idEstado"_s, u"35"_s},
                       {u"idCidade"_s, u"50308"_s}, {u"Cgc"_s, everylist::kCnpj}, {u"Fone"_s, everylist::kPhone}});
        if (HasFatalFailure())
            return;
        TfrmcadauxiliaresRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmcadauxiliaresRules aux(nucleo());
        aux.FormShow();
        aux.departments.Novo();
        aux.departments.record().set(u"Nomseg"_s, u"MERCEARIA"_s);
        ASSERT_TRUE(aux.departments.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        aux.sections.Novo();
        aux.sections.record().set(u"Desgrp"_s, u"BEBIDAS"_s);
        ASSERT_TRUE(aux.sections.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        ProductRegister::Options options;
        options.stockEditable = true;
        options.user = u"ANA"_s;
        options.profile = u"000"_s;
        ProductRegister product(nucleo(), *m_produto, options);
        product.SetOpenMode(u"01"_s, QString(), 0);
        product.Show();
        ProductRegister::Fields& f = product.f;
        f.description = u"REFRIGERANTE COLA"_s;
        f.reference = u"LATA 350ML"_s;
        f.unit = u"UN"_s;
        f.brand = value(u"select Codmar from Marcas where Codforn = ?"_s, {maker.record().key()}).toString();
        f.department = aux.departments.record().key();
        f.section = aux.sections.record().key();
        f.ncm = u"22021000"_s;
        f.origin = u"0"_s;
        f.cstIcms = u"00"_s;
        f.icms = u"18,00"_s;
        f.cstIpi = u"99"_s;
        f.cstPis = u"01"_s;
        f.cstCofins = u"01"_s;
        f.cost = u"617,2800"_s;
        f.margin = u"100,0000"_s;
        f.price = inputboxes::formatAmount(everylist::kLimit, 4);
        f.stock = u"5"_s;
        ASSERT_TRUE(product.Save()) << responder->texts().join(u" | "_s).toStdString();

        paymentTerms();
        if (HasFatalFailure())
            return;

        // the store's seller, in a role
        TfrmcCargoRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmcCargoRules role(nucleo());
        role.FormShow();
        role.Novo();
        role.txtCODCAR = u"001"_s;
        role.txtDESCAR = u"VENDEDOR"_s;
        ASSERT_TRUE(role.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        TfrmcadfuncionariosRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmcadfuncionariosRules seller(nucleo());
        keyNew(seller, {{u"Nomfun"_s, u"MARIA SOUZA"_s}, {u"Nomabv"_s, u"MARIA"_s}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s},
                        {u"Codcep"_s, everylist::kCep}, {u"Codcpf"_s, everylist::kCpf}, {u"Fone"_s, everylist::kPhone},
                        {u"Codcar"_s, u"001"_s}, {u"Codloj"_s, store.company().right(2)}, {u"Codemp"_s, store.company()}});
        if (HasFatalFailure())
            return;

        // a sale note of the customer with the product on it
        {
            TdtmVenda sales(nucleo());
            SaleNote note(nucleo(), sales, u"WJX"_s);
            note.Preenche_Campos_Notas(0);
            note.header().customer = c.customerCode();
            note.header().nature = u"5102"_s;
            note.header().seller = seller.record().key();
            ASSERT_EQ(note.Salvar(), salenote::SaveResult::Saved) << responder->texts().join(u" | "_s).toStdString();
            ItemPicker pick(nucleo(), picker::DocumentKind::SaleNote, {note.CurrentNumber(), note.CurrentDate(), note.CurrentStore(), 1});
            ASSERT_GE(pick.Ativa_Consulta({.code = product.f.code}), 1);
            responder->yes();
            ASSERT_EQ(pick.AddCurrent(), picker::Outcome::Added) << responder->texts().join(u" | "_s).toStdString();
            note.Ativa_Consulta_ItensNotas();
            // four of it, paid in cash, by a cheque, by card and on store
            // credit, the amount each
            ASSERT_EQ(note.Items().size(), 1);
            const QSqlRecord& line = note.Items().first();
            ASSERT_TRUE(note.PostLine({itemnumber::fromDb(line.value(u"ITENS"_s)), line.value(u"CODPRD"_s).toString(), Money::fromUnits(4),
                                       Money::fromDb(line.value(u"PRCPED"_s)), Money::fromDb(line.value(u"ICMS"_s)),
                                       Money::fromDb(line.value(u"IPI"_s))},
                                      {}));
            ASSERT_EQ(note.Salvar(), salenote::SaveResult::Saved);
            ASSERT_EQ(note.PaymentGross(), everylist::kLimit.mul(Money::fromUnits(4)));
            payNote(sales, note);
            if (HasFatalFailure())
                return;
            // confirmed from the sale notes' list (F4): its stock leaves
            salenotes::SaleNotesList list(nucleo());
            list.Open(note.CurrentDate().date());
            ASSERT_EQ(list.rows().size(), 1);
            list.setCurrent(0);
            salenotes::NoteOperations ops(nucleo(), list, u"WJX"_s, u"ANA"_s, u"000"_s);
            responder->yes();
            ops.Confirm();
            list.Ativa_Consulta_NotasdeVenda();
            ASSERT_TRUE(list.CurrentIsClosed()) << responder->texts().join(u" | "_s).toStdString();

            // two more notes of the customer with the product: one left
            // pending, one cancelled from the list with its reason
            QString cancelled;
            for (int n = 0; n < 2; ++n) {
                SaleNote other(nucleo(), sales, u"WJX"_s);
                other.Preenche_Campos_Notas(0);
                other.header().customer = c.customerCode();
                other.header().nature = u"5102"_s;
                other.header().seller = seller.record().key();
                ASSERT_EQ(other.Salvar(), salenote::SaveResult::Saved) << responder->texts().join(u" | "_s).toStdString();
                ItemPicker more(nucleo(), picker::DocumentKind::SaleNote,
                                {other.CurrentNumber(), other.CurrentDate(), other.CurrentStore(), 1});
                ASSERT_GE(more.Ativa_Consulta({.code = product.f.code}), 1);
                responder->yes();
                ASSERT_EQ(more.AddCurrent(), picker::Outcome::Added) << responder->texts().join(u" | "_s).toStdString();
                other.Ativa_Consulta_ItensNotas();
                ASSERT_EQ(other.Salvar(), salenote::SaveResult::Saved);
                cancelled = other.CurrentNumber();
            }
            list.Ativa_Consulta_NotasdeVenda();
            for (int r = 0; r < list.rows().size(); ++r)
                if (salenotes::NumberOf(list.rows().at(r)) == cancelled)
                    list.setCurrent(r);
            ASSERT_EQ(salenotes::NumberOf(*list.currentRow()), cancelled);
            // the supervisor's permission and the reason, as their dialogs give them
            ops.hooks().askPermission = [](const QString&) { return true; };
            ops.hooks().askReason = [] { return std::optional<QString>(u"CLIENTE DESISTIU"_s); };
            responder->yes();
            ops.Cancel(note.CurrentDate().date());
            list.Ativa_Consulta_NotasdeVenda();
            ASSERT_TRUE(salenotes::IsCancelled(*list.currentRow())) << responder->texts().join(u" | "_s).toStdString();
        }

        // a purchase note of the supplier, brought by a carrier, with the
        // product on it
        TfrmTransportadoraRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmTransportadoraRules carrier(nucleo());
        carrier.FormShow();
        carrier.Novo();
        const QVariantMap carrierBoxes{{u"Razsoc"_s, u"RAPIDO TRANSPORTES LTDA"_s}, {u"Nomfan"_s, u"RAPIDO"_s}, {u"Numero"_s, u"12"_s},
                                       {u"idPais"_s, u"1058"_s}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s},
                                       {u"TipTransp"_s, u"1"_s}, {u"Documento"_s, everylist::kCnpj}};
        for (auto it = carrierBoxes.begin(); it != carrierBoxes.end(); ++it)
            carrier.boxes[it.key()] = it.value();
        ASSERT_TRUE(carrier.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        buyOnANote(s.record().key(), carrier.boxes.value(u"Codtrans"_s).toString(), u"4455"_s, product.f.code, Money::fromUnits(2), f.ncm);
        if (HasFatalFailure())
            return;

        // an amount in the store's cash book
        const cashbook::Session session{u"WJX"_s, u"ANA"_s, u"000"_s};
        const QString account = cashbook::SaveCashAccount(nucleo(), *m_financeiro, session, {store.company(), u"CAIXA CENTRO"_s, QDate::currentDate(), true});
        cashbook::ListState state;
        cashbook::CashBookEntry entry(nucleo(), *m_financeiro, session, cashbook::CashBookEntry::Mode::Insert);
        cashbook::EntryFields fields = entry.Initial(state);
        fields.company = store.company();
        fields.account = account;
        fields.date = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        fields.description = u"SUPRIMENTO"_s;
        // an account of the chart a new database comes with
        fields.chartAccount = value(u"select min(Codigo) from tbPlanoContas where Grau = (select max(Grau) from tbPlanoContas)"_s).toString();
        fields.credit = inputboxes::formatAmount(everylist::kLimit, 2);
        const auto refused = entry.Save(fields, state);
        ASSERT_FALSE(refused.has_value()) << refused->text.toStdString();
        responder->clear();

        saveMovements(store.company(), s.record().key(), c.customerCode(), product.f.code, fields.chartAccount);
        responder->clear();
        // (the stock's records first: the production order takes the
        // product's stock, which the sales after it sell out)
        saveStockRecords(store.company(), product.f);
        saveCustomerAndMoneyRecords(c.customerCode(), store.company(), seller.record().key(), product.f.code, account);
        saveIssuedDocuments(store.company(), c.customerCode(), product.f, seller.record().key(), s.record().key(), carrier.boxes.value(u"Codtrans"_s).toString());
        saveRequisition(u"ACME"_s, product.f.code, seller.record().key());
    }

    // The payment terms a sale is paid by besides cash (a kind of each and
    // its term, as the auxiliary registers save them) and the bank of the
    // cheques.
    void paymentTerms()
    {
        savePaymentTerm(u"CREDIARIO"_s, u"TipCred"_s, 30, m_creditTerm);
        savePaymentTerm(u"CHEQUE"_s, u"TipCheq"_s, 0, m_chequeTerm);
        savePaymentTerm(u"CARTAO"_s, u"TipCart"_s, 30, m_cardTerm);
        if (HasFatalFailure())
            return;
        TfrmBancosRules::SetModuleAndUser(u"WJX"_s, u"ANA"_s);
        TfrmBancosRules banks(nucleo());
        banks.FormShow();
        banks.Novo();
        banks.edtCodBan = u"341"_s;
        banks.edtDesBan = u"BANCO ITAU"_s;
        ASSERT_TRUE(banks.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        m_bank = u"341"_s;
    }

    // The note's payment form, as its window keys it: the amount in cash,
    // by a cheque, by card and on store credit, then OK.
    void payNote(TdtmVenda& sales, SaleNote& note)
    {
        payment::SaleContext sale = notedialogs::NoteSaleContext(note.CurrentStore(), note.CurrentNumber(), note.RecipientData());
        payment::PaymentRules pay(nucleo(), sales, sale, u"WJX"_s);
        pay.SetPermission([](const QString&) { return true; });
        pay.SetDocument(true, note.CurrentNumber(), note.CurrentStore(), note.CurrentDate());
        pay.SetDocumentAmounts(note.PaymentGross(), Money(), note.PaymentDiscount(), Money());
        pay.Open();
        const auto code = [](const QString& c) { return payment::PaymentRules::PadCode(c); };
        // cash
        ASSERT_EQ(pay.Checa_Codope(u"001"_s), payment::PaymentRules::Accepted) << responder->texts().join(u" | "_s).toStdString();
        payment::PaymentEntry cash;
        cash.code = code(u"001"_s);
        cash.value = everylist::kLimit;
        ASSERT_TRUE(pay.Registra_Pagamento_Temporario(cash)) << responder->texts().join(u" | "_s).toStdString();
        // a cheque
        ASSERT_EQ(pay.Checa_Codope(m_chequeTerm), payment::PaymentRules::Accepted) << responder->texts().join(u" | "_s).toStdString();
        payment::PaymentEntry cheque;
        cheque.code = code(m_chequeTerm);
        cheque.value = everylist::kLimit;
        cheque.bank = m_bank;
        cheque.agency = u"1234"_s;
        cheque.account = u"56789"_s;
        cheque.document = u"850001"_s;
        payment::TitleEntry c;
        c.bank = cheque.bank;
        c.agency = cheque.agency;
        c.account = cheque.account;
        c.document = cheque.document;
        c.due = pay.Today();
        c.value = everylist::kLimit;
        const payment::SplitStep chequeStep = pay.AddCheque(cheque, c);
        ASSERT_TRUE(chequeStep.done && chequeStep.registered) << responder->texts().join(u" | "_s).toStdString();
        // a card, its instalment registered before the payment line
        ASSERT_EQ(pay.Checa_Codope(m_cardTerm), payment::PaymentRules::Accepted) << responder->texts().join(u" | "_s).toStdString();
        payment::PaymentEntry card;
        card.code = code(m_cardTerm);
        card.value = everylist::kLimit;
        card.interval = 30;
        pay.RegisterCardInstalments(card.instalments, card.interval, card.value, u"4111111111111111"_s, u"123456"_s,
                                    pay.Today().toString(u"dd/MM/yyyy"_s));
        ASSERT_TRUE(pay.Registra_Pagamento_Temporario(card)) << responder->texts().join(u" | "_s).toStdString();
        // store credit, its instalment as proposed
        ASSERT_EQ(pay.Checa_Codope(m_creditTerm), payment::PaymentRules::Accepted) << responder->texts().join(u" | "_s).toStdString();
        payment::PaymentEntry credit;
        credit.code = code(m_creditTerm);
        credit.value = everylist::kLimit;
        credit.days = 30;
        ASSERT_TRUE(pay.AddProposedInstalments(credit, pay.FirstInstalmentDue(credit.days)).registered)
            << responder->texts().join(u" | "_s).toStdString();
        ASSERT_EQ(pay.Ok(), payment::PaymentRules::Finish::Done) << responder->texts().join(u" | "_s).toStdString();
    }

    // The stock's and the money's movements of the store: an inventory
    // counted, a transfer to a second store, a purchase order, a payable and
    // a receivable title; each as its screen saves it.
    void saveMovements(const QString& company, const QString& supplier, const QString& customer, const QString& productCode,
                       const QString& chartAccount)
    {
        const QDate today = nucleo().GetServerDate();
        const QString storeCode = company.right(2);

        // an inventory of the store with the product counted (its code
        // read as its bar code, as the counting screen reads it)
        {
            const QString barcode = m_produto->GetCodprdByProductId(productCode);
            TdtmInventario inv(nucleo());
            const QString number = inv.NextInventoryNumber(company);
            inv.SetCurrentInventory(company, number, today);
            ASSERT_TRUE(inv.AddCountedQuantity(company, number, QString(), barcode, today, Money::fromUnits(7)))
                << responder->texts().join(u" | "_s).toStdString();
            inv.SaveHeader(company, number, u"WJX"_s, u"ANA"_s);
        }

        // a second store, and a transfer of the product to it under a
        // transfer nature
        TfrmEmpresaRules other(nucleo());
        keyNew(other, {{u"Razsoc"_s, u"LOJA BAIRRO LTDA"_s}, {u"Nomfan"_s, u"LOJA BAIRRO"_s}, {u"Apelido"_s, u"BAIRRO"_s}, {u"idPais"_s, u"1058"_s},
                       {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}});
        if (HasFatalFailure())
            return;
        saveNature(u"5152"_s, u"TRANSFERENCIA DE MERCADORIA"_s, u"S"_s, u"TRANSFERENCIA"_s);
        if (HasFatalFailure())
            return;
        {
            transfers::TransferNote note(nucleo(), *m_produto, u"WJX"_s, u"ANA"_s);
            note.OpenNew(storeCode, today);
            const QList<QSqlRecord> natures = note.Natures();
            ASSERT_FALSE(natures.isEmpty());
            note.header().nature = natures.first().value(0).toString();
            note.header().destination = other.company();
            ASSERT_EQ(note.Save(today, QTime(10, 30), QString()), transfers::TransferNote::SaveResult::Saved)
                << responder->texts().join(u" | "_s).toStdString();
            ItemPicker pick(nucleo(), picker::DocumentKind::Transfer,
                            {note.key().number, note.key().date.startOfDay(), note.key().store, 2, QString(),
                             note.NatureKind(note.header().nature)});
            ASSERT_GE(pick.Ativa_Consulta({.code = productCode}), 1);
            responder->yes();
            ASSERT_EQ(pick.AddCurrent(), picker::Outcome::Added) << responder->texts().join(u" | "_s).toStdString();
            ASSERT_EQ(note.Save(today, QTime(10, 31), QString()), transfers::TransferNote::SaveResult::Saved);
        }

        // a purchase order of the supplier with the product on it
        {
            purchaseorders::PurchaseOrders orders(nucleo());
            purchaseorders::Header h;
            h.number = orders.NewNumber(today);
            h.date = today;
            h.expected = today.addDays(10);
            h.company = company;
            h.supplier = supplier;
            orders.Save(h, QString(), u"ANA"_s);
            ItemPicker pick(nucleo(), picker::DocumentKind::PurchaseOrder, {h.number, h.date.startOfDay(), storeCode, 0, company});
            ASSERT_GE(pick.Ativa_Consulta({.code = productCode}), 1);
            responder->yes();
            ASSERT_EQ(pick.AddCurrent(), picker::Outcome::Added) << responder->texts().join(u" | "_s).toStdString();
            orders.Save(h, h.number, u"ANA"_s);
        }

        // a price table of the auxiliary registers, and a history of the
        // cash book's entries saved by its window
        {
            TfrmcadauxiliaresRules aux(nucleo());
            aux.FormShow();
            ASSERT_GT(aux.SavePriceTable(0, u"ATACADO"_s, u"10,00"_s), 0);
        }
        {
            TfrmMovHistorico history(db(), historyentries::ListState::instance(), false, QSqlRecord());
            history.edHistorico->setText(u"SUPRIMENTO DE CAIXA"_s);
            history.rbCredito->setChecked(true);
            history.rbObrigatorio->setChecked(true);
            history.Save();
            ASSERT_EQ(history.result(), QDialog::Accepted) << responder->texts().join(u" | "_s).toStdString();
        }

        // a user of the first profile, with a discount
        {
            TdtmSenhas passwords(db());
            ASSERT_GT(passwords.RefreshProfiles(), 0);
            UserEditor user(passwords, UserEditor::Insert);
            user.SetModuleAndUser(u"WJX"_s, u"ANA"_s);
            user.FormShow();
            user.name = u"CARLOS"_s;
            user.profileCode = passwords.qryPerfil().record(0).value(u"CodPerfil"_s).toString();
            user.discountText = u"10,00"_s;
            ASSERT_EQ(user.Confirm(), UserEditor::Field::None) << responder->texts().join(u" | "_s).toStdString();
        }

        const finance::Session session{u"WJX"_s, u"ANA"_s, u"000"_s};
        // a payable title of the supplier
        {
            payables::PayableEntry e(nucleo(), *m_financeiro, session, payables::PayableEntry::Mode::New);
            e.OpenLists();
            payables::PayableEntry::Fields f = e.Initial();
            f.company = company;
            f.supplier = supplier;
            f.account = chartAccount;
            f.titleNumber = u"4455"_s;
            f.invoice = u"4455"_s;
            f.issue = today.toString(u"dd/MM/yyyy"_s);
            // due within the month the list opens on
            f.due = today.toString(u"dd/MM/yyyy"_s);
            f.value = inputboxes::formatAmount(everylist::kLimit, 2);
            ASSERT_TRUE(e.Save(f, false, {}, 1).saved) << responder->texts().join(u" | "_s).toStdString();
        }

        // a receivable title of the customer, on the store-credit term
        {
            receivables::ReceivableEntry e(nucleo(), *m_financeiro, session, 0);
            e.OpenLists();
            receivables::ReceivableEntry::Title t = e.Prepare();
            t.company = company;
            t.customer = customer;
            t.account = chartAccount;
            t.emission = today.toString(u"dd/MM/yyyy"_s);
            t.value = inputboxes::formatAmount(everylist::kLimit, 2);
            t.paymentForm = m_creditTerm;
            ASSERT_TRUE(e.ChoosePaymentForm(t)) << responder->texts().join(u" | "_s).toStdString();
            t.count = u"1"_s;
            // due within the month the list opens on
            t.firstDue = today.toString(u"dd/MM/yyyy"_s);
            e.LeaveValueOrPercent(t);
            t.commission = u"0,00"_s;
            ASSERT_TRUE(e.Confirm(t).stored) << responder->texts().join(u" | "_s).toStdString();
        }
    }

    // Every visible cell of every grid of the window: the raw ones named,
    // the forms seen counted.
    void readGrids(QWidget* window, const QString& caption)
    {
        QCoreApplication::processEvents();
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (!everylist::seen(view) || !view->model() || qobject_cast<QHeaderView*>(view))
                continue;
            const QAbstractItemModel* model = view->model();
            const int rows = std::min(model->rowCount(view->rootIndex()), 100);
            // a window's own grids (not a list box's) tell whether it had rows to read
            if (!everylist::insideListBox(view))
                m_rowsOf[caption] += rows;
            for (int col = 0; col < model->columnCount(view->rootIndex()); ++col) {
                if (everylist::columnHidden(view, col))
                    continue;
                const QString heading = model->headerData(col, Qt::Horizontal).toString();
                const listcells::Kind byHeading = listcells::kindOfHeading(heading);
                // a column of a kind its heading tells, with a value in it
                bool filled = false;
                for (int row = 0; row < rows; ++row) {
                    const QString text = listcells::shownText(view, model->index(row, col, view->rootIndex()));
                    ++m_cells;
                    filled = filled || !text.trimmed().isEmpty();
                    if (const QString raw = everylist::rawness(text); !raw.isEmpty() && !everylist::notRaw(caption, heading))
                        m_problems << caption + u" \""_s + heading + u"\": "_s + text + u" ("_s + raw + u')';
                    for (const auto& f : everylist::kForms)
                        if (f.shape.match(text.trimmed()).hasMatch())
                            m_seen[int(f.form)] << caption + u" \""_s + heading + u'"';
                }
                if (byHeading != listcells::Kind::Auto && filled)
                    m_headings[int(byHeading)] << caption + u" \""_s + heading + u'"';
            }
        }
    }

    // Each page of the window's tabs, its searches run as the user runs
    // them (Enter in a search box beside a grid, nothing typed), and the
    // grids then shown read.
    void readPages(QWidget* window, const QString& caption)
    {
        const QPointer<QWidget> open(window);
        readGrids(window, caption);
        keyIn(window, caption);
        // a list that opens empty lists its period as the user lists it:
        // an empty list box (the company) given its first entry, then each
        // date box of the window (outside its pages) left by Enter
        if (open && m_rowsOf.contains(caption) && m_rowsOf.value(caption) == 0) {
            const auto ownBox = [&](const QWidget* w) {
                for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
                    if (qobject_cast<const QTabWidget*>(p))
                        return false;
                return w->isVisible() && w->isEnabled() && !everylist::insideListBox(w);
            };
            for (QComboBox* box : window->findChildren<QComboBox*>()) {
                if (!ownBox(box) || !box->currentText().trimmed().isEmpty())
                    continue;
                for (int i = 0; i < box->count(); ++i)
                    if (!box->itemText(i).trimmed().isEmpty()) {
                        box->setCurrentIndex(i);
                        break;
                    }
            }
            static const QRegularExpression date(u"^\\d{2}/\\d{2}/\\d{4}$"_s);
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                if (!open)
                    break;
                if (!ownBox(box) || box->isReadOnly() || !date.match(box->text()).hasMatch())
                    continue;
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Return);
            }
            // then its list boxes and date boxes walked by Enter in their
            // order, as the user walks them to the one that lists: a list of
            // the months put on this month by typing its number, an empty
            // date box given today's date
            static const QRegularExpression digit(u"\\d"_s);
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!open)
                    break;
                auto* list = qobject_cast<QComboBox*>(w);
                auto* line = qobject_cast<QLineEdit*>(w);
                const bool dateBox = line && !line->isReadOnly() && line->inputMask().startsWith(u"00/00/0000"_s);
                if ((!list && !dateBox) || !ownBox(w))
                    continue;
                w->setFocus(Qt::TabFocusReason);
                if (list && list->count() == 12 && list->itemText(0).startsWith(u"01"_s) && list->itemText(11).startsWith(u"12"_s))
                    QTest::keyClicks(list, QDate::currentDate().toString(u"MM"_s));
                if (dateBox && !line->text().contains(digit)) {
                    QTest::keyClick(line, Qt::Key_Home);
                    QTest::keyClicks(line, QDate::currentDate().toString(u"ddMMyyyy"_s));
                }
                QTest::keyClick(w, Qt::Key_Return);
            }
            if (open)
                readGrids(window, caption);
        }
        // a list that stays empty lists by its OK, and so does a ranking's
        // period dialog (two date boxes): the windows the OK opens are read
        // under the list's name
        if (open && !m_pressing && m_rowsOf.value(caption) == 0 && (m_rowsOf.contains(caption) || everylist::listedByOk(caption))) {
            static const QRegularExpression date(u"^\\d{2}/\\d{2}/\\d{4}$"_s);
            int dates = 0;
            for (const QLineEdit* box : window->findChildren<QLineEdit*>())
                dates += box->isVisible() && date.match(box->text()).hasMatch() ? 1 : 0;
            QPushButton* ok = nullptr;
            for (QPushButton* b : window->findChildren<QPushButton*>())
                if (b->isVisible() && b->isEnabled() && b->text().remove(u'&').compare(u"OK"_s, Qt::CaseInsensitive) == 0)
                    ok = b;
            if (ok && (m_rowsOf.contains(caption) || dates >= 2)) {
                // (the driver of this window is busy in it: a driver of its own
                // reads the windows the OK opens)
                m_pressing = true;
                m_opened.start([&](QWidget* w) { readPages(w, caption); });
                ok->click();
                m_opened.stop();
                m_pressing = false;
                QCoreApplication::processEvents();
                if (open)
                    readGrids(window, caption);
            }
        }
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!open)
                return;
            if (!tabs->isVisible())
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count() && open; ++i) {
                if (!tabs->isTabEnabled(i) || i == first)
                    continue;
                tabs->setCurrentIndex(i);
                QWidget* page = tabs->widget(i);
                QCoreApplication::processEvents();
                if (page->findChildren<QAbstractItemView*>().isEmpty())
                    continue;
                // a search by a criterion none of whose options is chosen
                // searches by the first, as the user picks one
                QHash<QWidget*, QList<QRadioButton*>> criteria;
                for (QRadioButton* option : page->findChildren<QRadioButton*>())
                    if (option->isVisible() && option->isEnabled())
                        criteria[option->parentWidget()] << option;
                for (const QList<QRadioButton*>& options : std::as_const(criteria))
                    if (std::none_of(options.begin(), options.end(), [](const QRadioButton* o) { return o->isChecked(); }))
                        options.first()->click();
                for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
                    if (!open || !box->isVisible() || !box->isEnabled() || box->isReadOnly() || everylist::insideListBox(box))
                        continue;
                    box->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(box, Qt::Key_Return);
                }
                if (open)
                    readGrids(window, caption + u" / "_s + tabs->tabText(i).remove(u'&'));
            }
            if (open)
                tabs->setCurrentIndex(first);
        }
    }

    // Saves the customer's ledgers and vehicle, a campaign, a till shift, an expense, a return and agreement purchases.
    void saveCustomerAndMoneyRecords(const QString& customer, const QString& company, const QString& seller, const QString& productCode,
                                     const QString& cashAccount)
    {
        const QDate today = nucleo().GetServerDate();
        // a loyalty credit keyed in the customer register (Ins on its page)
        {
            TfrmLancCreditoFidelidadeRules entry(nucleo(), u"WJX"_s, u"ANA"_s);
            entry.CustomerCode = customer;
            entry.FormShow();
            entry.document = u"4455"_s;
            entry.description = u"CREDITO DE ANIVERSARIO"_s;
            entry.credit = inputboxes::formatAmount(everylist::kLimit, 2);
            ASSERT_TRUE(entry.Salvar()) << responder->texts().join(u" | "_s).toStdString();
        }
        // a vehicle created from the customer register
        {
            TdmVeiculo vehicles(nucleo());
            vehicles.InsertMode = true;
            TfrmVeiculoClienteRules vehicle(nucleo(), vehicles, customer);
            vehicle.FormShow();
            vehicle.values = {u"ABC1234"_s, u"SP"_s, u"FIAT"_s, u"UNO"_s, u"75 CV"_s, u"PRATA"_s, u"GASOLINA"_s, u"2020"_s, u"2019"_s, u"13"_s};
            ASSERT_TRUE(vehicle.StateExit()) << responder->texts().join(u" | "_s).toStdString();
            ASSERT_TRUE(vehicle.Salvar()) << responder->texts().join(u" | "_s).toStdString();
        }
        // a campaign of the store with the product, keyed in its window
        // from the campaigns list's Ins: the description, the item by its
        // bar code (F8), the stores as proposed, saved
        {
            const QString barcode = m_produto->GetCodprdByProductId(productCode);
            campaignsui::TfrmListaCampanhas list(nucleo(), u"WJX"_s, u"000"_s);
            bool saved = false;
            list.runModal = [&](QDialog& d) {
                auto& s = dynamic_cast<campaignsui::TfrmControleDeCampanhas&>(d);
                d.show();
                QTest::keyClicks(s.edtDescricaoCampanha, u"NATAL"_s);
                s.gridKey(Qt::Key_F8);
                QTest::keyClicks(s.pnlEdit, barcode);
                QTest::keyClick(s.pnlEdit, Qt::Key_Return);
                EXPECT_EQ(s.grListaProdutosCampanha->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
                EXPECT_TRUE(s.chkEmpresas->count() > 0);
                s.cmdsalvar->click();
                saved = true;
                return int(QDialog::Accepted);
            };
            list.keyAction(Qt::Key_Insert);
            ASSERT_TRUE(saved) << responder->texts().join(u" | "_s).toStdString();
        }
        // the seller's shift opened at the store's till with its float (the
        // till's float typed where the shop has the balance zeroed at closing)
        {
            setParameter(u"Caixa"_s, u"01"_s);
            setParameter(u"ECFZerarSaldoCaixaaoEncerrarTurno"_s, 1);
            ShiftMovementRules shift(nucleo(), *m_financeiro);
            shift.SetMovementKind(ShiftMovementRules::Opening);
            const ShiftMovementRules::OperatorLookup who = shift.LeaveOperatorCode(seller);
            ASSERT_TRUE(who.valid) << responder->texts().join(u" | "_s).toStdString();
            ASSERT_TRUE(shift.amountEditable());
            ASSERT_EQ(shift.Confirm(who.code, who.name, today, QTime::currentTime().toString(u"hh:mm:ss"_s), everylist::kLimit),
                      ShiftMovementRules::Outcome::Opened)
                << responder->texts().join(u" | "_s).toStdString();
        }
        // an expense paid from the store's cash book
        {
            const cashbook::Session session{u"WJX"_s, u"ANA"_s, u"000"_s};
            cashbook::ListState state;
            cashbook::CashBookEntry entry(nucleo(), *m_financeiro, session, cashbook::CashBookEntry::Mode::Insert);
            cashbook::EntryFields fields = entry.Initial(state);
            fields.company = company;
            fields.account = cashAccount;
            fields.date = today.toString(u"dd/MM/yyyy"_s);
            fields.description = u"MATERIAL DE LIMPEZA"_s;
            fields.chartAccount =
                value(u"select min(Codigo) from tbPlanoContas where CD = 'D' and Grau = (select max(Grau) from tbPlanoContas)"_s).toString();
            fields.debit = inputboxes::formatAmount(everylist::kLimit, 2);
            const auto refused = entry.Save(fields, state);
            ASSERT_FALSE(refused.has_value()) << refused->text.toStdString();
        }
        responder->clear();
        // a product the customer brings back at the checkout, credited to
        // the customer's bonus (the shop credits exchanges and returns)
        setParameter(u"GeralCreditarAutomaticoTrocaDevolucao"_s, 1);
        checkoutSale(customer, seller, m_produto->GetCodprdByProductId(productCode), true, {});
        if (HasFatalFailure())
            return;
        saveAgreementSales(productCode, seller);
    }

    // An agreement partner and its member, as the customer register saves
    // them, and two purchases of the member on the agreement at the
    // attendance's checkout, the first confirmed from the agreements'
    // settlement.
    void saveAgreementSales(const QString& productCode, const QString& seller)
    {
        // the agreement's payment kind and term
        QString agreementTerm;
        savePaymentTerm(u"CONVENIO"_s, u"TipConv"_s, 30, agreementTerm);
        if (HasFatalFailure())
            return;
        Tdmclientes customers(nucleo());
        const auto customer = [&](const QVariantMap& fields, const QString& partner) {
            TfrmClienteVAREJORules r(nucleo(), customers, u"WJX"_s, u"ANA"_s, u"000"_s);
            r.cmdnovoClick();
            const QVariantMap place{{u"End1"_s, u"RUA B"_s}, {u"Numero"_s, u"20"_s}, {u"BaiDados"_s, u"CENTRO"_s}, {u"Cep1"_s, everylist::kCep},
                                    {u"idPais"_s, 1058}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}, {u"fon1"_s, everylist::kPhone},
                                    {u"Tipass"_s, 1}};
            for (const QVariantMap& m : {place, fields})
                for (auto it = m.begin(); it != m.end(); ++it)
                    r.setField(it.key(), it.value());
            QString typed = partner;
            if (!partner.isEmpty()) {
                EXPECT_TRUE(r.dbedtCodassExit(typed));
            }
            EXPECT_TRUE(r.cmdSalvarClick()) << responder->texts().join(u" | "_s).toStdString();
            return r.customerCode();
        };
        // (named after the first customer: the register's search shows that
        // one first; closing at the month's end, its purchases due on this
        // day of the month, so the closed list proposes the day they are due;
        // the billing's closing day in February is the 28th at the latest,
        // so on the 29th the sale's closing is the 28th too and both fall due
        // in March)
        const QDate serverDay = nucleo().GetServerDate();
        const QString partner = customer({{u"Nomcli"_s, u"SINDICATO DOS COMERCIARIOS"_s}, {u"Tipcli"_s, 1},
                                          {u"Dtafec"_s, serverDay.month() == 2 ? 28 : 31}, {u"Dtaven"_s, serverDay.day()}},
                                         QString());
        const QString member =
            customer({{u"Nomcli"_s, u"PAULO ALVES"_s}, {u"Tipcli"_s, 0}, {u"Codmat"_s, u"4455"_s}, {u"Limite"_s, Money::fromUnits(5000).toDb()}},
                     partner);
        if (HasFatalFailure())
            return;

        // two purchases at the checkout, each paid on the agreement
        const QString barcode = m_produto->GetCodprdByProductId(productCode);
        for (int n = 0; n < 2 && !HasFatalFailure(); ++n) {
            checkoutSale(member, seller, barcode, false, [&](payment::PaymentRules& pay) {
                ASSERT_EQ(pay.Checa_Codope(agreementTerm), payment::PaymentRules::Accepted) << responder->texts().join(u" | "_s).toStdString();
                payment::PaymentEntry entry;
                entry.code = payment::PaymentRules::PadCode(agreementTerm);
                entry.value = everylist::kLimit;
                entry.days = 30;
                ASSERT_TRUE(pay.AddProposedInstalments(entry, pay.FirstInstalmentDue(entry.days)).registered)
                    << responder->texts().join(u" | "_s).toStdString();
                ASSERT_EQ(pay.Ok(), payment::PaymentRules::Finish::Done) << responder->texts().join(u" | "_s).toStdString();
            });
            if (n == 0 && !HasFatalFailure()) {
                // confirmed from the agreements' settlement of the day
                salesettlement::SalesSettlement settlement(nucleo(), *m_financeiro, {u"WJX"_s, u"ANA"_s, u"000"_s},
                                                           salesettlement::Kind::Agreement);
                const QDate today = nucleo().GetServerDate();
                ASSERT_TRUE(settlement.List(u"00"_s + nucleo().parametro().GetIdEstoqueAcabado(), today, today))
                    << responder->texts().join(u" | "_s).toStdString();
                responder->yes();
                ASSERT_TRUE(settlement.Confirm()) << responder->texts().join(u" | "_s).toStdString();
            }
        }
        responder->clear();
    }

    // One attendance at the checkout, confirmed as its screen confirms it:
    // the customer identified, the seller's number and the product's bar
    // code typed in the code box (the line then marked returned when
    // `returned`), and `pay` keying the payment form.
    void checkoutSale(const QString& customer, const QString& seller, const QString& barcode, bool returned,
                      const std::function<void(payment::PaymentRules&)>& pay)
    {
        setParameter(u"terminal"_s, u"01"_s);
        setParameter(u"modoCheckOut"_s, 0);
        // (the store's stock is sold out by then: the shop sells below it, as a new shop's settings have it)
        setParameter(u"permiteEstoqueNegativo"_s, 1);
        const QString system = login::session().systemName;
        login::session().systemName = u"ATENDIMENTO"_s;
        [&] {
            AttendanceDesk desk(*this, u"01"_s);
            auto& [session, sales, carts, companies, fiscal, customers, rules] = desk;
            rules.lines().requestAccess = [](int, int, const QString&) { return true; };
            rules.ResetSale();
            ASSERT_TRUE(rules.totals().LoadCustomer(customer));
            rules.entry().CodeBoxEnter(seller);
            rules.entry().CodeBoxEnter(barcode);
            if (returned) {
                // the line's exchange column typed "E" in the grid
                rules.lines().OpenCartLines();
                ASSERT_EQ(rules.lines().count(), 1);
                rules.lines().setCurrentIndex(0);
                rules.lines().Edit().troca = u"E"_s;
                ASSERT_TRUE(rules.lines().PostCartLine());
            }
            rules.totals().RecalculateSaleTotals();
            ASSERT_EQ(rules.state().figures.netTotal().abs(), everylist::kLimit) << responder->texts().join(u" | "_s).toStdString();
            attendance::AttendanceConfirmation confirmation(nucleo(), sales, rules.lines(), rules.totals(), rules.state());
            confirmation.hooks.requestAccess = [](int, int, const QString&) { return true; };
            confirmation.hooks.paymentEntry = [&] {
                if (!pay)
                    return false;
                payment::SaleContext sale = attendance::PaymentContextOf(rules.state());
                payment::PaymentRules form(nucleo(), sales, sale, u"ATENDIMENTO"_s);
                attendance::ConfigurePaymentRules(form);
                form.SetPermission([](const QString&) { return true; });
                form.SetDocument(false, QString(), QString(), QDateTime());
                form.Open();
                pay(form);
                return !HasFatalFailure();
            };
            QString number;
            // the first press opens the payment form of a sale, the second records it
            for (int press = 0; press < 2 && number.isEmpty() && !HasFatalFailure(); ++press) {
                const auto outcome = confirmation.cmdconfirmarClick(&number);
                ASSERT_NE(outcome, attendance::AttendanceConfirmation::Outcome::Refused) << responder->texts().join(u" | "_s).toStdString();
            }
            ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        }();
        login::session().systemName = system;
        responder->clear();
    }
    // The issued documents: the attendance's, the sale's NFC-e and NF-e, a cargo manifest, an ICMS notification.
    void saveIssuedDocuments(const QString& company, const QString& customer, const ProductRegister::Fields& product, const QString& seller,
                             const QString& supplier, const QString& carrier)
    {
        // the attendance and the till work at till 01 (the back office's
        // workstation has a till of its own)
        const QString system = std::exchange(login::session().systemName, u"ATENDIMENTO"_s);
        const QString till = nucleo().parametro().GetCaixa();
        setParameter(u"caixa"_s, u"01"_s);
        attendanceDocuments(customer, product.code, seller);
        if (!HasFatalFailure())
            fiscalNotes(company);
        setParameter(u"caixa"_s, till);
        login::session().systemName = system;
        responder->clear();
        if (HasFatalFailure())
            return;
        manifestAndNotification(company, product, seller, supplier, carrier);
        responder->clear();
    }

    // A return, a quote and a gift of the customer keyed at the
    // attendance, its till's shift opened by the seller.
    void attendanceDocuments(const QString& customer, const QString& productCode, const QString& seller)
    {
        const QString barcode = m_produto->GetCodprdByProductId(productCode);
        // the nature of a gift, as the auxiliary registers save it (a new
        // database has the return's)
        saveNature(u"5910"_s, u"BRINDE"_s, u"S"_s, u"BAIXAESTOQ"_s);
        if (HasFatalFailure())
            return;

        // the attendance's workstation: the sale's nature, its session and
        // its till's shift
        setParameter(u"checkoutCFOP"_s, u"5102"_s);
        openSellersShift(seller);
        if (HasFatalFailure())
            return;
        AttendanceDesk desk(*this, nucleo().parametro().GetTerminal());
        auto& [session, sales, carts, companies, fiscal, customers, rules] = desk;
        rules.ResetSale();
        attendance::AttendanceConfirmation confirm(nucleo(), sales, rules.lines(), rules.totals(), rules.state());
        confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
        const auto keyProduct = [&](const QString& kind) {
            ASSERT_TRUE(rules.totals().LoadCustomer(customer)) << responder->texts().join(u" | "_s).toStdString();
            rules.state().salespersonCode = seller;
            rules.entry().EnterItemCode(barcode, kind, Money::fromUnits(1));
            rules.totals().RecalculateSaleTotals();
            ASSERT_EQ(rules.lines().count(), 1) << responder->texts().join(u" | "_s).toStdString();
        };

        // the product brought back by the customer (the one unit the
        // quote and the gift then find in stock)
        keyProduct(u"E"_s);
        if (HasFatalFailure())
            return;
        attendance::DocumentRecovery recovery(nucleo(), sales, rules.lines(), rules.totals(), rules.state());
        ASSERT_TRUE(recovery.ValidateReturn()) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_FALSE(recovery.RegisterReturn(attendance::WriterContext::of(nucleo(), rules.state())).isEmpty())
            << responder->texts().join(u" | "_s).toStdString();
        rules.ResetSale();
        // a quote of the customer
        keyProduct(u"S"_s);
        if (HasFatalFailure())
            return;
        responder->yes();
        ASSERT_FALSE(confirm.SaveQuote(QString()).isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        rules.ResetSale();

        // a gift to the customer, its operation chosen in the operation dialog
        {
            attendance::OperationChoice choice(nucleo(), customers, rules.state());
            choice.requestAccess = [](int, int, const QString&) { return true; };
            attendance::OperationNature gift;
            for (const attendance::OperationNature& n : choice.Natures())
                if (n.cfop == u"5910"_s)
                    gift = n;
            const QList<attendance::Counterpart> found = choice.Search(gift, u"SILVA"_s);
            ASSERT_EQ(found.size(), 1);
            ASSERT_TRUE(choice.Confirm(gift, found.first())) << responder->texts().join(u" | "_s).toStdString();
        }
        keyProduct(u"S"_s);
        if (HasFatalFailure())
            return;
        responder->yes();
        ASSERT_EQ(confirm.cmdconfirmarClick(), attendance::AttendanceConfirmation::Outcome::Recorded)
            << responder->texts().join(u" | "_s).toStdString();
        rules.ResetSale();
    }

    // The confirmed sale note issued as an NFC-e at the till and as an NF-e
    // at the NF-e issuer, each stored signed ("VALIDADA") in production, not
    // sent: the store's fiscal data and certificate (an A1 file made here)
    // as its register keeps them, the consoles' configurations as their
    // panels save them.
    void fiscalNotes(const QString& company)
    {
        const std::string pki = (folder() + u"/pki"_s).toStdString();
        std::filesystem::create_directories(pki);
        const testpki::Certificate certificate = testpki::Make(pki, "loja", "senha123", "LOJA CENTRO LTDA", everylist::kCnpj.toStdString());
        {
            TfrmEmpresaRules shop(nucleo());
            shop.FormShow();
            ASSERT_GE(shop.Search(company, QString(), QString(), QString()), 1);
            shop.ChooseSearchResult(0);
            shop.Editar();
            const QVariantMap fiscal{{u"CODCGC"_s, everylist::kCnpj}, {u"INSEST"_s, u"110042490114"_s}, {u"CNAE"_s, u"4711302"_s},
                                     {u"CRT"_s, u"3"_s}, {u"ENDCOM"_s, u"RUA DAS FLORES"_s}, {u"Numero"_s, u"7"_s},
                                     {u"BAIRRO"_s, u"CENTRO"_s}, {u"CODCEP"_s, everylist::kCep}, {u"FONE01"_s, everylist::kPhone}};
            for (auto it = fiscal.begin(); it != fiscal.end(); ++it)
                shop.record().set(it.key(), it.value());
            ASSERT_TRUE(shop.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
            shop.SaveCertificate(0, QString(), u"senha123"_s, u"000001"_s, u"0123456789ABCDEF0123456789ABCDEF"_s,
                                 QString::fromStdString(certificate.pfxPath));
        }
        setParameter(u"IdEmitenteNFCE"_s, company);
        setParameter(u"VersaoQrCodeNFCe"_s, 2);
        {
            const QString ini = TWinini::ResolveIniPath(u"config.ini"_s);
            nfce::NFCeSettings settings = nfce::ReadSettings(ini, nucleo().secrets(), company);
            // (the password and the CSC are the store register's)
            settings.certificate.path = QString::fromStdString(certificate.pfxPath);
            settings.certificate.cscId = u"000001"_s;
            settings.general.barCode = 0;
            settings.web.state = u"SP"_s;
            settings.web.environment = 0;
            nfce::WriteSettings(ini, nucleo().secrets(), settings);
        }
        const auto confirmed = db::fetchOne(db(), u"select Numnfi, Dtanfi from Notven where Status = 1 and Cupom = 1 and coalesce(Cancelado, 0) = 0"_s);
        ASSERT_TRUE(confirmed);
        const QString number = confirmed->value(0).toString();
        // the NFC-e as the till issues a sale's: its screen hidden, the
        // series of its settings, no service status asked
        {
            nfce::TdmNFCe dm(nucleo());
            nfce::NFCeConsole console(nucleo(), dm);
            console.LoadConfiguration();
            dm.CreateTempItemTable();
            nfce::NFCeSale sale(console);
            sale.shown = false;
            sale.checkServiceFirst = false;
            sale.series = console.settings.emitter.series;
            const QDate day = db::toDate(confirmed->value(1));
            ASSERT_TRUE(sale.ConfirmIssueAgain(number, day));
            ASSERT_TRUE(sale.LoadSale(number, day)) << sale.notice.toStdString() << responder->texts().join(u" | "_s).toStdString();
            ASSERT_TRUE(sale.Generate(false)) << responder->texts().join(u" | "_s).toStdString();
        }

        // the NF-e keyed in the issuer's entry form, totalled and generated,
        // its nature one that issues a note (as the auxiliary registers keep
        // it)
        {
            TfrmcadauxiliaresRules natures(nucleo());
            natures.FormShow();
            ASSERT_TRUE(natures.natures.record().locate(u"5102"_s));
            natures.natures.record().beginEdit();
            natures.natures.record().set(u"EMITIRNF"_s, true);
            ASSERT_TRUE(natures.natures.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        }
        {
            const QString previous = std::exchange(login::session().systemName, u"NFe"_s);
            nfe::TdmNFe dm;
            nfe::NFeConsole console(nucleo(), dm, *m_log);
            console.accessDialog = [](int, const QString&) { return true; };
            nfe::NFeEntry entry(console);
            TfrmListaNFe list(console);
            TfrmNFe form(entry, &list);
            list.setEntryForm(&form);
            ASSERT_TRUE(list.FormShow()) << responder->texts().join(u" | "_s).toStdString();
            form.FormShow();
            form.cbMov->setCurrentIndex(0);
            ASSERT_TRUE(form.cbMov->currentText().startsWith(u'V'));
            form.edtPedido->setText(number);
            QTest::keyClick(form.edtPedido, Qt::Key_Return);
            ASSERT_EQ(form.lblAviso->text(), u"DOCUMENTO ENCONTRADO."_s) << responder->texts().join(u" | "_s).toStdString();
            form.cmbNatureza->setCurrentIndex(form.cmbNatureza->findData(u"5102"_s));
            form.btnTotalizar->click();
            ASSERT_TRUE(form.btnGerar->isEnabled()) << responder->texts().join(u" | "_s).toStdString();
            responder->clear();
            form.btnGerar->click();
            login::session().systemName = previous;
            ASSERT_TRUE(responder->lastText().startsWith(u"Arquivo gerado em: "_s)) << responder->texts().join(u" | "_s).toStdString();
        }
    }

    // The confirmed sale note on a cargo manifest; a second product, of a
    // lower ICMS, bought on a second purchase note, which owes an ICMS
    // notification.
    void manifestAndNotification(const QString& company, const ProductRegister::Fields& product, const QString& seller,
                                 const QString& supplier, const QString& carrier)
    {
        // the manifest of the store, by the carrier, its notes chosen among
        // those its dialog offers
        {
            TfrmManifestoCarga manifest(nucleo(), nullptr, false);
            const auto choose = [](QComboBox* box, const QString& key) {
                box->setCurrentIndex(box->findData(key));
                ASSERT_GE(box->currentIndex(), 0) << key.toStdString();
            };
            choose(manifest.cbemp, company);
            choose(manifest.cbTransportador, carrier);
            choose(manifest.cbResponsavel, seller);
            if (HasFatalFailure())
                return;
            manifest.addNotes([](const QList<QSqlRecord>& available) { return available; });
            ASSERT_GE(manifest.notes().size(), 1) << responder->texts().join(u" | "_s).toStdString();
        }

        ProductRegister::Options options;
        options.stockEditable = true;
        options.user = u"ANA"_s;
        options.profile = u"000"_s;
        ProductRegister juice(nucleo(), *m_produto, options);
        juice.SetOpenMode(u"01"_s, QString(), 0);
        juice.Show();
        // (its code and bar code the new one's)
        const ProductRegister::Fields fresh = juice.f;
        juice.f = product;
        juice.f.code = fresh.code;
        juice.f.barcode = fresh.barcode;
        juice.f.description = u"SUCO DE UVA"_s;
        juice.f.reference = u"GARRAFA 1L"_s;
        juice.f.icms = u"12,00"_s;
        ASSERT_TRUE(juice.Save()) << responder->texts().join(u" | "_s).toStdString();
        m_labelCode = m_produto->GetCodprdByProductId(juice.f.code);
        buyOnANote(supplier, carrier, u"4456"_s, juice.f.code, Money::fromUnits(1), product.ncm);
    }

    QString m_labelCode;   // the bar code the labels' window is given

    // The stock's records (a kit and its production order, a readjusted price, a sale unit, a lot, an inactive product) and a logged error.
    void saveStockRecords(const QString& company, const ProductRegister::Fields& product)
    {
        const QDate today = nucleo().GetServerDate();
        m_stockProduct = product.code;
        ProductRegister::Options options;
        options.stockEditable = true;
        options.user = u"ANA"_s;
        options.profile = u"000"_s;
        // a kit of the product, saved, then its component added in the
        // register's kit page: its cost and price are the component's
        QString kitCode;
        {
            ProductRegister kit(nucleo(), *m_produto, options);
            kit.SetOpenMode(u"01"_s, QString(), 0);
            kit.Show();
            const QString code = kit.f.code, barcode = kit.f.barcode;
            kit.f = product;
            kit.f.code = code;
            kit.f.barcode = barcode;
            kit.f.description = u"CESTA REFRIGERANTE"_s;
            kit.f.reference = u"KIT"_s;
            kit.f.stock = u"0"_s;
            kit.f.kit = true;
            ASSERT_TRUE(kit.Save()) << responder->texts().join(u" | "_s).toStdString();
            ProductRegister edit(nucleo(), *m_produto, options);
            edit.SetOpenMode(u"01"_s, barcode, 1);
            edit.Show();
            ASSERT_TRUE(edit.AddKitComponent(product.code)) << responder->texts().join(u" | "_s).toStdString();
            ASSERT_TRUE(edit.Save()) << responder->texts().join(u" | "_s).toStdString();
            kitCode = edit.f.code;
        }

        // a production order of one kit, exploded into its component and
        // saved as its editor saves it
        {
            // (the store its components are taken from, set as the shop sets
            // its finished goods' store)
            setParameter(u"idEstoqueProcesso"_s, u"01"_s);
            production::ProductionOrders orders(nucleo(), 0);
            const QString number = orders.NextNumber();
            const auto made = orders.FindProduct(kitCode);
            ASSERT_TRUE(made.has_value());
            const production::ExplosionResult exploded = orders.ExplodeKit(number, kitCode, Money::fromUnits(1));
            ASSERT_TRUE(exploded.ok) << exploded.shortageText.toStdString();
            ASSERT_EQ(exploded.items, 1);
            orders.Save({number, today, orders.PadCode(kitCode), made->description, made->unit, Money::fromUnits(1)}, true, u"ANA"_s);
        }

        // the kit's price raised by 10 %, as the readjustment window raises it
        {
            PriceReadjustment readjustment(nucleo(), 0);
            ASSERT_EQ(readjustment.Preview({u"CESTA"_s, QString(), QString(), QString(), QString()}, PriceReadjustment::Form::Percent,
                                           PriceReadjustment::Direction::Up, Money::fromUnits(10)),
                      1);
            ASSERT_EQ(readjustment.Apply(u"ANA"_s), 1);
        }

        // the kit, without stock, made inactive from the products' list (Del)
        {
            ProductList list(nucleo(), *m_produto, u"WJX"_s, u"ANA"_s, u"000"_s);
            list.Show();
            list.setCurrent(list.findLine(kitCode));
            ASSERT_GE(list.current(), 0);
            responder->yes();
            ASSERT_TRUE(list.InactivateCurrent()) << responder->texts().join(u" | "_s).toStdString();
        }

        // a box of six of the product as a sale unit, priced at the amount
        {
            SaleUnits units(nucleo(), *m_produto, product.code, u"WJX"_s, u"ANA"_s);
            units.Ativa_Lista_Unds();
            units.Prepare(0);
            units.entry.unit = u"CX"_s;
            units.entry.multiple = u"6"_s;
            units.entry.cost = u"617,28"_s;
            units.entry.retail = inputboxes::formatAmount(everylist::kLimit, 2);
            for (SaleUnits::Box b : {SaleUnits::Box::Multiple, SaleUnits::Box::Cost, SaleUnits::Box::Retail, SaleUnits::Box::Commission})
                ASSERT_TRUE(units.leave(b)) << responder->texts().join(u" | "_s).toStdString();
            ASSERT_TRUE(units.Grava_Unidade()) << responder->texts().join(u" | "_s).toStdString();
        }

        // a lot of one of the product, valid until next year
        {
            ProductLotList lots(nucleo());
            lots.SetupLotList(product.description, product.code, company, u"WJX"_s, u"ANA"_s);
            ProductLotForm lot(nucleo());
            lots.SetupForm(lot);
            lot.setLotId(u"L001"_s);
            ASSERT_TRUE(lot.leaveMonth(ProductLotForm::Field::ValidityMonth, QString::number(today.month())));
            ASSERT_TRUE(lot.leaveYear(ProductLotForm::Field::ValidityYear, QString::number(today.year() + 1)));
            ASSERT_TRUE(lot.leaveYear(ProductLotForm::Field::ManufactureYear, QString::number(today.year())));
            ASSERT_TRUE(lot.leaveQuantity(u"1"_s));
            ASSERT_TRUE(lot.Save(today)) << responder->texts().join(u" | "_s).toStdString();
        }

        // a statement the database refuses, escaped from a screen's handler
        // and logged by the program's error handler
        {
            errors::ErrorHandler handler(nucleo(), *m_log);
            try {
                db::exec(db(), u"select Codigo from tbTabelaInexistente"_s);
            } catch (const db::Error& e) {
                handler.Register_Log_Error({e.message(), 0});
            }
            ASSERT_EQ(value(u"select count(*) from tbLogError"_s).toInt(), 1);
        }
        responder->clear();
    }

    // A requisition of the product to the supplier, keyed in the attendance
    // program under a requisition nature and recorded by its "&Efetivar",
    // the seller's shift open on the till.
    void saveRequisition(const QString& supplierName, const QString& productCode, const QString& seller)
    {
        saveNature(u"1949"_s, u"REQUISICAO DE MATERIAL"_s, u"E"_s, QString());
        if (HasFatalFailure())
            return;
        // the attendance program's login, for the while it keys
        const QString program = login::session().systemName;
        const auto restore = qScopeGuard([program] { login::session().systemName = program; });
        login::session().systemName = u"ATENDIMENTO"_s;
        AttendanceDesk desk(*this, nucleo().parametro().GetTerminal());
        auto& [session, sales, carts, companies, fiscal, customers, rules] = desk;
        ASSERT_TRUE(rules.OpenWorkTables());
        rules.ResetSale();
        attendance::OperationChoice choice(nucleo(), customers, rules.state());
        const QList<attendance::OperationNature> natures = choice.Natures();
        const auto nature = std::find_if(natures.begin(), natures.end(), [](const auto& n) { return n.cfop == u"1949"_s; });
        ASSERT_NE(nature, natures.end());
        const QList<attendance::Counterpart> found = choice.Search(*nature, supplierName);
        ASSERT_FALSE(found.isEmpty());
        ASSERT_TRUE(choice.Confirm(*nature, found.first())) << responder->texts().join(u" | "_s).toStdString();
        rules.entry().CodeBoxEnter(productCode);
        rules.totals().RecalculateSaleTotals();
        openSellersShift(seller);
        if (HasFatalFailure())
            return;
        attendance::AttendanceConfirmation confirm(nucleo(), sales, rules.lines(), rules.totals(), rules.state());
        // the supervisor's permission, as its dialog gives it
        confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
        responder->yes();
        QString number;
        ASSERT_EQ(confirm.cmdconfirmarClick(&number), attendance::AttendanceConfirmation::Outcome::Recorded)
            << responder->texts().join(u" | "_s).toStdString();
        ASSERT_FALSE(number.isEmpty());
        responder->clear();
    }

    // The windows that list only once keyed: the product's code or bar code
    // typed where the window puts the focus or in the box the user goes to
    // first (or nothing typed), then, in the windows
    // that search on Enter, Enter pressed box after box, as the user walks
    // them, until a grid shows rows; the others list by their OK.
    void keyIn(QWidget* window, const QString& caption)
    {
        enum class Typed { Nothing, ProductCode, BarCode };
        static const struct {
            const char* window;
            Typed typed;       // typed where the window puts the focus
            bool enter;        // then Enter from box to box until it lists
            const char* box;   // the box the user goes to first, if another
        } keyed[] = {{"Estoque de Produtos", Typed::ProductCode, true, nullptr},
                     {"Histórico de Movimentação por item", Typed::ProductCode, false, nullptr},
                     {"Reajuste de Preços", Typed::Nothing, true, nullptr},
                     {"Produtos F4", Typed::Nothing, true, nullptr},
                     {"Cadastros > Produtos F4", Typed::Nothing, true, nullptr},
                     {"Etiquetas", Typed::BarCode, true, "txtcod"},
                     {"Cadastros > Produtos F5", Typed::BarCode, true, nullptr},
                     {"Notificações de ICMS", Typed::Nothing, true, nullptr},
                     {"Notificações ICMS", Typed::Nothing, true, nullptr}};
        const auto* k = std::find_if(std::begin(keyed), std::end(keyed), [&](const auto& e) { return caption == QString::fromUtf8(e.window); });
        if (k == std::end(keyed) || m_rowsOf.value(caption) != 0)
            return;
        const QPointer<QWidget> open(window);
        const auto listed = [&] {
            for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
                if (everylist::seen(view) && !everylist::insideListBox(view) && view->model() && view->model()->rowCount(view->rootIndex()) > 0)
                    return true;
            return false;
        };
        if (k->box)
            if (auto* first = window->findChild<QWidget*>(QString::fromLatin1(k->box)))
                first->setFocus(Qt::TabFocusReason);
        QWidget* box = window->focusWidget();
        if (k->typed != Typed::Nothing) {
            ASSERT_TRUE(qobject_cast<QLineEdit*>(box)) << caption.toStdString();
            QTest::keyClicks(box, k->typed == Typed::ProductCode ? m_stockProduct : m_labelCode);
        }
        for (int presses = 0; k->enter && presses < 20 && open && !listed(); ++presses) {
            box = window->focusWidget();
            if (!box)
                break;
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        if (open)
            readGrids(window, caption);
    }
    QString m_stockProduct;   // the product's code, as the user types it

    // The seller's shift at the till, opened as the till's shift dialog
    // opens it, unless it is open already (with its float).
    void openSellersShift(const QString& seller)
    {
        ShiftMovementRules shift(nucleo(), *m_financeiro);
        shift.SetMovementKind(ShiftMovementRules::Opening);
        const ShiftMovementRules::OperatorLookup who = shift.LeaveOperatorCode(seller);
        ASSERT_TRUE(who.valid) << responder->texts().join(u" | "_s).toStdString();
        const ShiftMovementRules::Outcome opened =
            shift.Confirm(who.code, who.name, nucleo().GetServerDate(), QTime::currentTime().toString(u"hh:mm:ss"_s), Money());
        ASSERT_TRUE(opened == ShiftMovementRules::Outcome::Opened || opened == ShiftMovementRules::Outcome::AlreadyOpen)
            << responder->texts().join(u" | "_s).toStdString();
    }

    // A purchase note of the supplier by the carrier, saved, and the
    // product bought on it at 617,28 with a margin of 100 %, as the note's
    // item entry registers it.
    void buyOnANote(const QString& supplier, const QString& carrier, const QString& invoice, const QString& productCode, Money quantity,
                    const QString& ncm)
    {
        PurchaseNote note(nucleo(), u"WJX"_s, false);
        ASSERT_TRUE(note.LoadByMode(0));
        note.header().supplier = supplier;
        note.header().cfop = value(u"select min(CFOP) from Natureza where TIPO = 'E'"_s).toString();
        note.header().carrier = carrier;
        note.header().invoiceNumber = invoice;
        ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved) << responder->texts().join(u" | "_s).toStdString();
        PurchaseItemEntry entry(nucleo(), note.Key());
        ASSERT_EQ(entry.ReadCode(productCode), purchaseentry::Lookup::Found) << responder->texts().join(u" | "_s).toStdString();
        responder->yes();
        const Money cost = Money::fromCents(61728), margin = Money::fromUnits(100);
        ASSERT_EQ(entry.Register(quantity, cost, margin, purchaseentry::PriceOf(cost, margin), ncm), purchaseentry::Registered::Written)
            << responder->texts().join(u" | "_s).toStdString();
    }

    // An attendance workstation of the terminal: its session and its
    // screen's rules over their data modules, as the attendance program
    // makes them.
    struct AttendanceDesk {
        AttendanceDesk(EveryListTest& t, const QString& terminal)
            : session(worksessions::Register(t.db(), u"ATD"_s, terminal, u"ATENDIMENTO"_s)), sales(t.nucleo()), carts(t.nucleo()),
              companies(t.nucleo()), fiscal(t.nucleo()), customers(t.nucleo()),
              rules(t.nucleo(), *t.m_log, sales, *t.m_produto, carts, companies, fiscal, customers, *t.m_financeiro, session)
        {
        }
        QString session;
        TdtmVenda sales;
        Tdm2 carts;
        TdtmEmpresa companies;
        TdtmFiscal fiscal;
        Tdmclientes customers;
        attendance::AttendanceScreenRules rules;
    };

    // A payment kind of the flag and its term of one instalment in days, as
    // the auxiliary registers save them; the term's code in `code`.
    void savePaymentTerm(const QString& name, const QString& flag, int days, QString& code)
    {
        TfrmcadauxiliaresRules aux(nucleo());
        aux.FormShow();
        aux.NewKind();
        aux.kinds.record().set(u"NOMTIP"_s, name);
        aux.kinds.record().set(flag, true);
        ASSERT_TRUE(aux.kinds.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
        aux.terms.Novo();
        aux.terms.record().set(u"Descri"_s, name);
        aux.terms.record().set(u"Codtip"_s, aux.kinds.record().key());
        aux.terms.record().set(u"QTDPRC"_s, u"1"_s);
        aux.terms.record().set(u"NUMDIA"_s, QString::number(days));
        ASSERT_TRUE(aux.ConfirmTerm()) << responder->texts().join(u" | "_s).toStdString();
        code = aux.terms.record().key();
    }

    // A nature of operation (CFOP) saved as the auxiliary registers save
    // it: its code, name, kind (S out, E in) and the flag it carries.
    void saveNature(const QString& cfop, const QString& name, const QString& kind, const QString& flag)
    {
        TfrmcadauxiliaresRules aux(nucleo());
        aux.FormShow();
        aux.natures.Novo();
        aux.natures.record().set(u"CFOP"_s, cfop);
        aux.natures.record().set(u"natureza"_s, name);
        aux.natures.record().set(u"TIPO"_s, kind);
        if (!flag.isEmpty())
            aux.natures.record().set(flag, true);
        ASSERT_TRUE(aux.natures.Confirmar()) << responder->texts().join(u" | "_s).toStdString();
    }

    // Each menu entry of the edition that opens a list or a window: the
    // cells of its grids in their forms, and among them a date, the amount,
    // the CPF, the CNPJ, the CEP and a phone seen wherever a list has a
    // column of theirs.
    void readEveryList(const menu::Edition& edition)
    {
        saveRecords();
        if (HasFatalFailure())
            return;
        int opened = 0;
        QList<std::tuple<QAction*, int, QString>> lists;   // the single lists, for their keys
        // an entry's caption, with its submenu's where another entry has it
        QHash<QString, int> uses;
        std::function<void(const menu::MenuNode&)> count = [&](const menu::MenuNode& node) {
            for (const menu::MenuNode& child : node.children)
                count(child);
            ++uses[QString(node.caption).remove(u'&')];
        };
        for (const menu::MenuNode& top : edition.tree())
            count(top);
        QHash<const menu::MenuNode*, QString> captions;
        std::function<void(const menu::MenuNode&, const QString&)> name = [&](const menu::MenuNode& node, const QString& parent) {
            const QString own = QString(node.caption).remove(u'&');
            captions.insert(&node, uses.value(own) > 1 && !parent.isEmpty() ? parent + u" > "_s + own : own);
            for (const menu::MenuNode& child : node.children)
                name(child, own);
        };
        for (const menu::MenuNode& top : edition.tree())
            name(top, QString());
        std::function<void(const menu::MenuNode&)> walk = [&](const menu::MenuNode& node) {
            for (const menu::MenuNode& child : node.children)
                walk(child);
            if (node.command != menu::Command::Screen)
                return;
            const QString caption = captions.value(&node);
            QAction* a = m_menu->menuAction(node.tag ? node.tag : node.screen);
            const menu::ScreenRow* row = edition.findRow(node.screen);
            if (!a || !a->isEnabled() || !row
                || (row->action != menu::Action::Modal && row->action != menu::Action::SingleList && row->action != menu::Action::ByParameter))
                return;
            driveModals([&](QWidget* w) {
                ++opened;
                readPages(w, caption);
            });
            m_menu->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_menu.get())) << node.caption.toStdString();
            a->trigger();
            stopDriving();
            if (row->action != menu::Action::SingleList)
                return;
            QWidget* list = m_menu->dispatcher().singleList(node.screen);
            ASSERT_TRUE(list) << node.caption.toStdString();
            ++opened;
            readPages(list, caption);
            list->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            lists << std::tuple{a, node.screen, caption};
        };
        for (const menu::MenuNode& top : edition.tree())
            walk(top);
        // one level down, once every list was read: the windows each list's
        // function keys open (dialogs in front of it, sub-windows beside it)
        for (const auto& [a, screen, caption] : lists)
            readKeyWindows(a, screen, caption);
        EXPECT_GE(opened, 12);
        EXPECT_GT(m_cells, 0);
        // the windows whose grids stayed empty: what they show is not read
        QStringList empty;
        for (auto it = m_rowsOf.cbegin(); it != m_rowsOf.cend(); ++it)
            if (it.value() == 0)
                empty << it.key();
        empty.sort();
        std::cout << "Lists without rows (" << empty.size() << " of " << m_rowsOf.size() << "):\n  "
                  << empty.join(u"\n  "_s).toStdString() << std::endl;
        // each of them listed with its reason, and a window listed so that
        // shows rows taken off the list
        QStringList unexplained, listedWithRows;
        for (const QString& window : empty)
            if (!everylist::emptyWithReason(window))
                unexplained << window;
        for (const auto& e : everylist::kEmptyWithReason)
            if (m_rowsOf.value(QString::fromUtf8(e.window)) > 0)
                listedWithRows << QString::fromUtf8(e.window);
        EXPECT_EQ(unexplained.join(u"\n"_s).toStdString(), "") << "windows without rows";
        EXPECT_EQ(listedWithRows.join(u"\n"_s).toStdString(), "") << "windows listed as empty that show rows";
        if (qEnvironmentVariableIsSet("EVERY_LIST_ROWS"))
            for (auto it = m_rowsOf.cbegin(); it != m_rowsOf.cend(); ++it)
                std::cout << "  " << it.value() << "  " << it.key().toStdString() << "\n";
        EXPECT_EQ(m_problems.join(u"\n"_s).toStdString(), "");
        // a date and the amount in some list; a CPF, a CNPJ, the CEP and a
        // phone wherever a list has a column of that kind
        for (const auto& f : everylist::kForms) {
            const listcells::Kind kind = f.form == everylist::Form::Cpf || f.form == everylist::Form::Cnpj ? listcells::Kind::Document
                                         : f.form == everylist::Form::Cep                      ? listcells::Kind::PostalCode
                                         : f.form == everylist::Form::Phone                    ? listcells::Kind::Phone
                                                                                    : listcells::Kind::Auto;
            QStringList columns = m_headings.value(int(kind));
            if (f.form == everylist::Form::Cpf)
                columns = columns.filter(u"CPF"_s, Qt::CaseInsensitive);
            if (f.form == everylist::Form::Cnpj)
                columns = columns.filter(QRegularExpression(u"CNPJ|CGC"_s, QRegularExpression::CaseInsensitiveOption));
            if (kind != listcells::Kind::Auto && columns.isEmpty())
                continue;
            EXPECT_FALSE(m_seen.value(int(f.form)).isEmpty()) << "no " << f.name << " in its form in any list; columns: " << columns.join(u", "_s).toStdString();
        }
    }

    // The list the action opens, and each window its keys F2 to F12 and Ins
    // open, read and closed; then the list closed.
    void readKeyWindows(QAction* action, int screen, const QString& caption)
    {
        QMdiArea* area = m_menu->findChild<QMdiArea*>();
        for (int key : {int(Qt::Key_F2), int(Qt::Key_F3), int(Qt::Key_F4), int(Qt::Key_F5), int(Qt::Key_F6), int(Qt::Key_F7),
                        int(Qt::Key_F8), int(Qt::Key_F9), int(Qt::Key_F10), int(Qt::Key_F11), int(Qt::Key_F12), int(Qt::Key_Insert)}) {
            m_menu->activateWindow();
            if (!QTest::qWaitForWindowActive(m_menu.get()))
                continue;
            action->trigger();
            QWidget* list = m_menu->dispatcher().singleList(screen);
            if (!list)
                return;
            QCoreApplication::processEvents();
            const QString name = key == Qt::Key_Insert ? u"Ins"_s : u"F%1"_s.arg(key - Qt::Key_F1 + 1);
            const QList<QMdiSubWindow*> before = area ? area->subWindowList() : QList<QMdiSubWindow*>();
            const QWidgetList tops = QApplication::topLevelWidgets();
            driveModals([&](QWidget* w) { readPages(w, caption + u' ' + name); });
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target && list->isAncestorOf(target) ? target : list, Qt::Key(key));
            stopDriving();
            QCoreApplication::processEvents();
            if (area)
                for (QMdiSubWindow* sub : area->subWindowList()) {
                    if (before.contains(sub))
                        continue;
                    if (sub->widget())
                        readPages(sub->widget(), caption + u' ' + name);
                    sub->close();
                }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (tops.contains(top) || !top->isVisible() || top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup)
                    continue;
                readPages(top, caption + u' ' + name);
                top->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        if (QWidget* list = m_menu->dispatcher().singleList(screen))
            list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Runs `drive` on each modal window as it opens (once per window); a
    // pop-up menu (the print choices) holds no list and is closed.
    void driveModals(std::function<void(QWidget*)> drive)
    {
        m_modals.start(std::move(drive));
        m_popups.setInterval(10);
        m_popups.disconnect();
        QObject::connect(&m_popups, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        m_popups.start();
    }
    void stopDriving()
    {
        m_modals.stop();
        m_popups.stop();
    }

    bool m_pressing = false;   // a report's OK being pressed
    QString m_creditTerm, m_chequeTerm, m_cardTerm, m_bank;   // the payment terms and the bank saved
    windowchecks::ModalDriver m_modals, m_opened;
    QTimer m_popups;
    QStringList m_problems;
    QHash<int, QStringList> m_seen;
    QMap<QString, int> m_rowsOf;          // the rows each window's grids showed, by window
    QHash<int, QStringList> m_headings;   // the columns a heading tells the kind of, by kind

    // The lists seen with a column of that kind.
    QStringList columnsOf(listcells::Kind kind) const { return m_headings.value(int(kind)); }
    int m_cells = 0;
};

