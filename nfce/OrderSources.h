#pragma once
// The outside order sources of the NFC-e screens: orders kept in another
// database, given in the column names the screens read from the suite's
// own sales. TdmExterno reads an outside attendance system (order source
// 1), TdmCDM the clothing edition's sales database (2) and TdmOficina a
// workshop system (3).
//
// Each reaches its database through a link named in config.ini, one
// section per link ([dbGAL], [vestrane], [OFICINA]) with the keys of the
// program's own connection: Driver (SQLITE or PSQL), Server, Database,
// USUARIO (default marlune) and Password (1, the default: the database
// password of the secret store that the program's connection uses; 0: none).
// A link whose section or database is missing says so when it is used.
// The clothing edition's database keeps amounts as the suite does; the
// outside attendance and workshop systems keep plain decimals. The rows
// given here carry every amount as money (raw values, as the suite's own
// rows).

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

namespace nfce {

class OutsideLink {
public:
    OutsideLink(TNucleo& nucleo, QString section, QString connectionName);
    ~OutsideLink();
    OutsideLink(const OutsideLink&) = delete;
    OutsideLink& operator=(const OutsideLink&) = delete;

    const QString& section() const { return m_section; }
    // The section names a database.
    bool configured() const;
    // "O banco de dados da origem dos pedidos ... não está configurado ..."
    QString notConfiguredText() const;
    // Opens the link (again when it was open). Throws NFCeDataError when it
    // is not configured and db::Error when the database does not open.
    void Connect();
    bool connected() const;
    // The open link, opened on first use.
    QSqlDatabase database();

private:
    TNucleo& m_nucleo;
    QString m_section;
    QString m_connection;
};

// Order source 1: the outside attendance system (link dbGAL).
class TdmExterno {
public:
    explicit TdmExterno(TNucleo& nucleo);
    OutsideLink& dbGal() { return m_link; }

    // The items of the attendance of that number and day.
    int OpenProdutoAtendimento(int order, const QDate& day);
    const RowSet& qrProdutoAtendimento() const { return m_items; }
    // TIPO and VALOR of every payment of the kinds the attendance uses, in
    // the order cash, credit card, debit card, cheque, voucher.
    int OpenPagamento(int order, const QDate& day);
    const RowSet& qrPagamento() const { return m_payments; }

private:
    OutsideLink m_link;
    RowSet m_items, m_payments;
};

// Order source 2: the clothing edition's sales database (link vestrane).
class TdmCDM {
public:
    explicit TdmCDM(TNucleo& nucleo);
    OutsideLink& dbCDM() { return m_link; }

    int OpenSaleItems(const QString& store, const QString& order);
    const RowSet& qrItmVnd() const { return m_items; }
    int OpenPayments(const QString& store, const QString& order, const QDate& day);
    const RowSet& qrPagto() const { return m_payments; }
    // Marks the sale of that number, store and year as issued with the
    // NFC-e number.
    void MarkOrderInvoiced(const QString& store, const QString& order, const QString& nfceNumber, int year);
    QDate GetOrderDate(const QString& order);
    QString GetOrderStore(const QString& order);

    static Money IcmsRate() { return Money::fromUnits(18); }

private:
    OutsideLink m_link;
    RowSet m_items, m_payments;
};

// Order source 3: the workshop system (link OFICINA).
class TdmOficina {
public:
    explicit TdmOficina(TNucleo& nucleo);
    OutsideLink& dbOficina() { return m_link; }

    // The customer under the suite's customer column names; the state and
    // city codes come from the suite's municipality table.
    int OpenCustomer(const QString& customerCode);
    const RowSet& qrCliente() const { return m_customer; }
    // The items of the workshop's note of that number and series, by total.
    int OpenNoteItems(const QString& noteNumber, const QString& series);
    const RowSet& qrItmVnd() const { return m_items; }

private:
    TNucleo& m_nucleo;
    OutsideLink m_link;
    RowSet m_customer, m_items;
};

} // namespace nfce
