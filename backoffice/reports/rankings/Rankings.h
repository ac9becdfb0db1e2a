#pragma once
// The rankings of the issued sales of a period: salespeople (with the
// customers' evaluations of one of them), customers, groups of six kinds,
// the replenishment list of a store against the central warehouse and the
// replenishment calculator of the sales ranking. Only issued (Cupom = 1),
// uncancelled sales (Status = 1) count. Each opener fills its result set
// and returns the number of rows; the summary lines are the screens'.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace rankings {

// The kinds of the group ranking.
enum class GroupKind { Products = 1, Departments, Brands, Manufacturers, Stores, Replenishment };
// "PRODUTOS", "DEPARTAMENTOS", "MARCAS", "FABRICANTES", "EMPRESAS", "REPOSIÇÃO".
QString KindCaption(GroupKind kind);
// A kind number 1..6; anything else reads as the products.
GroupKind KindOf(int number);

// The period of a ranking; the store and till fields are matched as parts
// of the codes ("" matches every one, but never a document without one).
struct Filter {
    QDate from, to;
    QString store, till;
};

// The customer ranking's order.
enum class CustomerOrder { Name, Notes, Total, Average, Share };

// "PERÍODO INVÁLIDO!!!" ... when the end is before the start; empty otherwise.
QString PeriodError(const QDate& from, const QDate& to);

class Rankings {
public:
    explicit Rankings(QSqlDatabase db);

    // qRankVend through sp_RankVendedores (operator "%%", hours 00:00 to 23:59).
    int OpenSellerRanking(const Filter& f);
    // sp_Rank_Avaliacoes_Vendedor for one seller.
    int OpenSellerEvaluations(const Filter& f, const QString& seller);
    // qRankClientes; the registration period filters only when it starts
    // after 01/01/2000 (then sales without a registered customer drop out).
    int OpenCustomerRanking(const Filter& f, const QDate& registeredFrom, const QDate& registeredTo, CustomerOrder order);
    // qRankProdutos for the kind; first fills the missing manufacturer
    // references of the period's sale items from their products.
    int OpenGroupRanking(const Filter& f, GroupKind kind);

    // "Notas: n Total: t Ticket Médio: m " over qRankVend and qRankClientes,
    // "Itens: n Total: t Val.Médio: m " over qRankProdutos.
    QString SellerSummary() const;
    QString CustomerSummary() const;
    QString GroupSummary() const;
    // The same line over any rows of the group ranking's columns.
    static QString GroupSummaryOf(const RowSet& rows);

    const RowSet& qRankVend() const { return m_sellers; }
    const RowSet& sp_Rank_Avaliacoes_Vendedor() const { return m_evaluations; }
    const RowSet& qRankClientes() const { return m_customers; }
    const RowSet& qRankProdutos() const { return m_groups; }
    // A group ranking an edition computes its own way, printed and shown
    // as this one's.
    void SetGroupRanking(const RowSet& rows) { m_groups = rows; }

private:
    QSqlDatabase m_db;
    RowSet m_sellers, m_evaluations, m_customers, m_groups;
};

// The store replenishment list against the central warehouse.
struct ReplenishmentFilter {
    QDate from, to;
    QString firstHour = QStringLiteral("00:00"), lastHour = QStringLiteral("23:59");
    QString store;         // two digits
    QString centralStore;  // DATAMOVCONFIG / CODCENTRAL
    QString department, sector;
    bool suggestedOnly = false;
};
// "Você precisa Parametrizar o ID da Central", "Você precisa Selecionar um
// Estabelecimento" or, for the hours, the texts of the hour checks; empty
// when the list can run.
QString ReplenishmentError(const ReplenishmentFilter& f);
// "HORA INVÁLIDA!!!" ... for a text that is not a time hh:mm (first: the
// start hour's text, else the end hour's); empty for a valid one.
QString HourError(const QString& hour, bool first);
// "HORÁRIO INVÁLIDO!!!" ... when the start hour is after the end hour.
QString HourOrderError(const QString& firstHour, const QString& lastHour);
// The list itself is the product module's (TdtmProduto::OpenReplenishmentRanking).

// The sales ranking's replenishment calculator: goal x sold / total sales
// of the scope (0 when that total is 0), in the four-decimal scale.
Money NeededQuantity(Money goal, Money sold, Money totalSales);
// The goal as typed: thousands points dropped, the comma the decimal
// separator; false when it is not an amount.
bool ReadGoal(const QString& text, Money& goal);

}  // namespace rankings
