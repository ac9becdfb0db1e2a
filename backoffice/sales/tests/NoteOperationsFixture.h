/*
 * Builds one complete sale straight in the database tables before each test, then offers helpers
 * to add more rows, make a chosen write fail and read the result back. SetUp calls the row helpers
 * in turn, and the note number is what ties header, items, payment, receivable and title together.
 * A test can take a picture, arm a failure, run an operation and compare a second picture with the
 * first.
 */
#pragma once
// A sale note ready to be confirmed: note 000010 of store 01 of 02/03/2026
// (10:30), two exit items (P1 x 1 at 50,00 and P2 x 2 at 60,00, both
// products with 3 in stock), paid in one cash line of its whole 170,00, with
// its instalment plan and a receivable title of its batch; the database
// routines reachable by name, a failure to inject into any table and a
// picture of the tables an operation writes.

#include "backoffice/sales/SaleNotesList.h"
#include "backoffice/sales/tests/SaleNoteFixture.h"
#include "schema/procedures/Procedures.h"

#include <QSqlField>

#include <algorithm>

class NoteOperationsFixture : public SaleNoteFixture {
protected:
    // The base fixture must come first, since the helpers write through the database it opens.
    void SetUp() override
    {
        SaleNoteFixture::SetUp();
        // A fatal assertion in the base only leaves the base's SetUp, so without this check the
        // inserts would run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // No total is calculated: 170 has to match the items (1 x 50 + 2 x 60) and the payment, so
        // change them together.
        note(QStringLiteral("000010"), noteDate, Money::fromUnits(170));
        item(QStringLiteral("000010"), 1, QStringLiteral("P1"), 1, Money::fromUnits(50));
        item(QStringLiteral("000010"), 2, QStringLiteral("P2"), 2, Money::fromUnits(60));
        payment(QStringLiteral("000010"), Money::fromUnits(170));
        receivables(QStringLiteral("000010"));
        // Dates are day/month/year text; the range covers March 2026, which holds noteDate.
        state.from = QStringLiteral("01/03/2026");
        state.to = QStringLiteral("31/03/2026");
    }

    // The value fills both Vlrnfi and Vlrtab with a zero Descon. Only the header takes a date:
    // item, payment and receivables always write noteDate.
    void note(const QString& number, const QDateTime& date, Money value, const QString& customer = QStringLiteral("0100000001"))
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), date},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("Codcli"), customer}, {QStringLiteral("Vlrnfi"), value.toDb()},
                                             {QStringLiteral("Vlrtab"), value.toDb()}, {QStringLiteral("Descon"), Money().toDb()},
                                             {QStringLiteral("Cupom"), 0}, {QStringLiteral("Cancelado"), 0}});
    }

    // Inserts the item line alone and leaves Estoq as it is. The one code fills all three product
    // code columns.
    void item(const QString& number, int line, const QString& code, int quantity, Money price)
    {
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("DTASAI"), noteDate},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("ITENS"), Money::fromUnits(line).toDb()}, {QStringLiteral("Codprd"), code},
                                             {QStringLiteral("CODLIN"), code}, {QStringLiteral("codigopadrao"), code},
                                             {QStringLiteral("entsai"), QStringLiteral("S")},
                                             {QStringLiteral("Quanti"), Money::fromUnits(quantity).toDb()},
                                             {QStringLiteral("PRCVEN"), price.toDb()}});
    }

    // Item is always 1, so this describes a note with a single payment line.
    void payment(const QString& number, Money value, const QString& form = QStringLiteral("001"))
    {
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), noteDate},
                                              {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Item"), 1},
                                              {QStringLiteral("Codope"), form}, {QStringLiteral("Vlrpag"), value.toDb()},
                                              {QStringLiteral("Troco"), Money().toDb()}});
    }

    // Amount, customer and ids are fixed to suit note 000010; the instalment falls due on
    // 02/04/2026.
    void receivables(const QString& number)
    {
        insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), noteDate},
                                                      {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("codope"), QStringLiteral("001")},
                                                      {QStringLiteral("numparc"), QStringLiteral("01")},
                                                      {QStringLiteral("valparc"), Money::fromUnits(170).toDb()},
                                                      {QStringLiteral("dtavct"), noteDate.addMonths(1)}});
        // NumLote holds the note number, which links the title to the sale.
        insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("0000000001")},
                                                 {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("NumLote"), number},
                                                 {QStringLiteral("dtEmissao"), noteDate}, {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
        // The idxcr0 of 1 points to the tbContas00 row above.
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 1}, {QStringLiteral("idxcr0"), 1},
                                                 {QStringLiteral("Numtit"), QStringLiteral("0000000001")},
                                                 {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("numparc"), 1},
                                                 {QStringLiteral("Valor"), Money::fromUnits(170).toDb()}});
    }

    // The next write of the kind on the table fails.
    void failOn(const QString& table, const QString& event)
    {
        if (m_db->engine() == db::Engine::SQLite) {
            sql(QStringLiteral("create trigger falha before %1 on %2 begin select raise(abort, 'falha injetada'); end").arg(event, table));
        } else {
            // PostgreSQL triggers need a function, created first. "or replace" lets a later call
            // reuse it, as stopFailing drops only the trigger.
            sql(QStringLiteral("create or replace function falha() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
                               "language plpgsql"));
            sql(QStringLiteral("create trigger falha before %1 on %2 for each row execute function falha()").arg(event, table));
        }
    }
    void stopFailing(const QString& table)
    {
        // PostgreSQL names triggers per table, so the drop must say which; SQLite needs only the
        // name.
        sql(m_db->engine() == db::Engine::SQLite ? QStringLiteral("drop trigger falha") : QStringLiteral("drop trigger falha on ") + table);
    }

    // Every row of the tables the operations write, in a fixed order.
    QStringList picture()
    {
        QStringList out;
        for (const char* t : {"Notven", "Iteven", "Notven3", "Estoq", "tbMovEstoq", "tbContasReceber", "tbContas00", "tbContas01",
                              "tbLogSystem", "tbInventario02", "tbMovCaixaLoja"}) {
            QStringList rows;
            // No ORDER BY here: the rows are sorted as text below.
            for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t))) {
                QStringList cells;
                for (int i = 0; i < r.count(); ++i)
                    cells << r.fieldName(i).toLower() + QStringLiteral("=") + r.value(i).toString();
                std::sort(cells.begin(), cells.end());
                rows << cells.join(QStringLiteral(";"));
            }
            std::sort(rows.begin(), rows.end());
            out << QString::fromLatin1(t) + QStringLiteral(": ") + rows.join(QStringLiteral(" | "));
        }
        return out;
    }

    Money stock(const QString& code, const QString& store = QStringLiteral("01"))
    {
        return Money::fromDb(value(QStringLiteral("SELECT Atual FROM Estoq WHERE Codprd = ? AND Codloj = ?"), {code, store}));
    }
    // The column is spliced in, as a name cannot be bound. The lookup is by number alone, so the
    // number should be unique in Notven.
    int flagOf(const QString& column, const QString& number = QStringLiteral("000010"))
    {
        return value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Notven WHERE Numnfi = ?"), {number}).toInt();
    }
    // The condition is raw SQL without the word WHERE; when empty, the whole table is counted.
    int count(const QString& table, const QString& where = QString())
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    const QDateTime noteDate{QDate(2026, 3, 2), QTime(10, 30)};
    salenotes::FilterState state;
};
