#pragma once
// Sale notes of one month and the next for the tests of the sale-notes list:
// two companies whose legal names sort the other way round from their
// fantasy names, a confirmed, a pending and a cancelled note, one of the
// next month and a note of another kind.

#include "backoffice/sales/SaleNotesList.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

namespace salenotestest {

inline QVariant m(Money v) { return QVariant::fromValue(v); }

inline QStringList numbers(const QList<QSqlRecord>& rows)
{
    QStringList out;
    for (const QSqlRecord& r : rows)
        out << r.value(u"Numnfi"_s).toString();
    return out;
}

inline QStringList texts(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items)
            if (i.kind == report::Item::Text)
                out << i.text;
    return out;
}

} // namespace salenotestest

using namespace salenotestest;

class SaleNotes : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        // the legal names sort the other way round from the fantasy names
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ZETA COMERCIO"_s}, {u"Nomfan"_s, u"ALFA LOJA"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Razsoc"_s, u"ALFA COMERCIO"_s}, {u"Nomfan"_s, u"ZETA LOJA"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA D'ÁVILA"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"JOAO 50% OFF"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000003"_s}, {u"Nomcli"_s, u"ANA"_s}});
        // 000001 confirmed, 000002 pending (flags null), 000003 cancelled and never confirmed
        note(u"000001"_s, u"01"_s, QDateTime(QDate(2026, 3, 2), QTime(10, 30)), u"0100000001"_s, u"5102"_s, 100, 1, 0, u"ENTREGAR CEDO"_s);
        note(u"000002"_s, u"02"_s, QDateTime(QDate(2026, 3, 15), QTime()), u"0100000002"_s, u"6102"_s, 50, QVariant(), QVariant(), u""_s);
        note(u"000003"_s, u"01"_s, QDateTime(QDate(2026, 3, 31), QTime(18, 0)), u"0100000003"_s, u"5102"_s, 75, 0, 1, QVariant());
        // outside the month, and a note of another kind
        note(u"000004"_s, u"01"_s, QDateTime(QDate(2026, 4, 1), QTime()), u"0100000003"_s, u"5102"_s, 10, 0, 0, u"OBS"_s);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000005"_s}, {u"Dtanfi"_s, QDateTime(QDate(2026, 3, 10), QTime())}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, 2}, {u"InfAdicional1"_s, u"OBS"_s}});
        state = salenotes::FilterState();
    }

    void note(const QString& number, const QString& store, const QDateTime& date, const QString& customer, const QString& cfop, int value,
              const QVariant& confirmed, const QVariant& cancelled, const QVariant& observation)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, date}, {u"Codloj"_s, store}, {u"Status"_s, 1}, {u"Codcli"_s, customer},
                                {u"CODOPE"_s, cfop}, {u"Vlrnfi"_s, m(Money::fromUnits(value))}, {u"Vlrtab"_s, m(Money::fromUnits(value + 5))},
                                {u"Descon"_s, m(Money::fromUnits(5))}, {u"Qtdite"_s, m(Money::fromUnits(2))}, {u"Cupom"_s, confirmed},
                                {u"Cancelado"_s, cancelled}, {u"InfAdicional1"_s, observation}, {u"RespCancel"_s, u"ANA"_s}});
    }

    salenotes::FilterState state;
};

