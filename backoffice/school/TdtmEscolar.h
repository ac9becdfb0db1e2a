#pragma once
// The school module's data: the registers of grades, periods and shifts,
// the contacts of a student, the student search, the monthly fees written
// as receivable titles and the refresh of late charges on open
// receivables. A student is a Clientes row whose school columns are
// filled; its Codcli is the registration number.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

class TdtmEscolar {
public:
    explicit TdtmEscolar(TNucleo& nucleo);

    // ------------------------------------------------ lookups and numbering
    void OpenGrades();                       // qryGrau
    void OpenShifts();                       // qryTurno
    int OpenPeriodsOfGrade(int gradeId);     // qryPeriodoGrau
    const RowSet& qryGrau() const { return m_qryGrau; }
    const RowSet& qryTurno() const { return m_qryTurno; }
    const RowSet& qryPeriodoGrau() const { return m_qryPeriodoGrau; }

    int NextGradeId();
    // The next id of a register (its table and key column), reserved on the
    // table's counter: the grade, period and shift registers take theirs so.
    static int ReserveId(QSqlDatabase c, const QString& table, const QString& key);
    int NextPeriodId();
    int NextShiftId();
    // The highest contact id + 1 in ten digits ("0000000001" for none).
    QString NextContactId();
    bool GradeInUse(int id);
    bool PeriodInUse(int id);
    bool ShiftInUse(int id);
    bool GradeHasPeriods(int gradeId);
    bool ContactExists(const QString& contactId);

    // The three auxiliary registers. Save inserts or updates the row with
    // its log row; Delete refuses a row in use with the register's warning
    // (returned; empty when deleted), the log row written before the row
    // is deleted. A period whose last year is below its first is refused.
    enum class Register { Shift, Grade, Period };
    struct RegisterRow {
        int id = 0;
        QString description;
        int gradeId = 0;               // periods
        int firstYear = 0, lastYear = 0;  // periods; 0 and 0: no years
    };
    // Every row of the register by id (tbTurno, tbEnsino, tbPeriodo): id,
    // description and, for periods, gradeId, firstYear and lastYear.
    QList<RegisterRow> RegisterRows(Register reg);
    void SaveRegisterRow(Register reg, const RegisterRow& row, const QString& module, const QString& user);
    QString DeleteRegisterRow(Register reg, int id, const QString& module, const QString& user);

    // --------------------------------------------------- students and contacts
    enum class SearchKind { Name = 0, Responsible = 1, Registration = 2, Address = 3, District = 4, Cpf = 5 };
    // qryConsAluno: the customers matching the text anywhere in the kind's
    // column, with their school descriptions (empty without school data).
    int SearchStudents(SearchKind kind, const QString& text);
    const RowSet& qryConsAluno() const { return m_qryConsAluno; }
    // The fee entry's student list: codcli, nomcli, EscolarDiaVencimentoMensal,
    // EscolarDescMensalidade and EscolarVlrMensalidade of every customer by name.
    QList<QSqlRecord> StudentLookup();
    // The first customer code containing the trimmed text; empty when none.
    QString FindStudentCode(const QString& text);
    // Fills the null year of study, due day and CEP, then leaves the
    // student's school data in qry; false when the student does not exist.
    bool OpenStudentSchoolData(const QString& studentCode);
    const RowSet& qry() const { return m_qry; }

    int OpenStudentContacts(const QString& studentCode);
    const RowSet& lstContatosAluno() const { return m_lstContatosAluno; }
    struct Contact {
        QString id;  // empty: a new contact under NextContactId
        QString name, relationship, phone1, phone2, email;
    };
    // Inserts or updates the contact with its log row, then reopens the
    // student's contacts. Returns the contact's id.
    QString SaveContact(const Contact& c, const QString& studentCode, const QString& module, const QString& user);
    void DeleteContact(const QString& studentCode, const QString& contactId, const QString& contactName, const QString& module,
                       const QString& user);

    // ------------------------------------------------------------ accounts
    // Days late, interest (monthly rate over 30 days), fine and balance of
    // every open instalment of the database, from the receivables rates of
    // the system parameters.
    void RefreshLateCharges();

    struct FeeRange {
        QString company, student, account, note;
        Money monthlyValue, discount;
        int startMonth = 1, endMonth = 12, startYear = 0, endYear = 0;
    };
    // The months of the range in calendar order: start to end of one year,
    // or start to December and January to end across two years (the years
    // between are not generated). Each pair is (month, year).
    static QList<QPair<int, int>> FeeMonths(const FeeRange& r);
    // The due day in the month: above 28 in February gives the 28th (also
    // in leap years), beyond the last day of another month its last day.
    static QDate FeeDueDate(int dueDay, int month, int year);
    // Writes one receivable title of the student with an instalment per
    // month of the range (number = the calendar month), in one
    // transaction. Throws when the student does not exist, its due day is
    // not 1 to 31, a month is not 1 to 12 or the range is empty. Returns
    // the title's id.
    int GenerateMonthlyFees(const FeeRange& r, const QString& module, const QString& user);

    // The shares of a settlement of several fees at once: interest and
    // fine split evenly, the discount in proportion to each fee's value,
    // the amount paid as value + interest + fine - discount; each rounded
    // to two decimals, the last fee (or one whose value the rest of the
    // payment does not pass) taking what remains. A share whose remainder
    // is used up is 0, no payment share goes past what remains of the
    // amount paid, and the fees after the payment is used up get nothing.
    struct FeeShare {
        Money interest, fine, discount, paid;
    };
    static QList<FeeShare> SpreadSettlement(const QList<Money>& values, Money interest, Money fine, Money discount, Money paid);

    // ------------------------------------------------- a student's instalments
    // lstRecAluno: every instalment of the student by due date, late
    // charges refreshed first; the cash entries of the first one opened.
    // Columns: codemp, idxcr1, Numtit, idAluno, NumParc, Venc, Atraso
    // (= DiasAtrazo), Vlrtot, Vlrpag, Dtapag, ValorLiq, VlrpagTot, Valor,
    // TotJuros, Protesto, Desconto, PlanoConta, codpag, Saldo, stcf, Empresa,
    // Aluno (= Nomcli), Responsavel, CPF, Historico, and the computed
    // Mensalidade ("3/2025"), Ano, Escolaridade and VlrPagTotAnual.
    int OpenStudentAccounts(const QString& studentCode);
    // The student's instalments paid in the year (Dtapag in it, something
    // received); VlrPagTotAnual sums that year only. No late-charge refresh.
    int OpenStudentPaymentsOfYear(const QString& studentCode, int year);
    const RowSet& lstRecAluno() const { return m_lstRecAluno; }
    // Moves lstRecAluno and opens the new current instalment's cash entries.
    void SetAccountRow(int row);
    // lstPagtoAluno: the company cash-book entries of the instalment by number.
    int OpenInstallmentCashEntries(int instalmentId);
    const RowSet& lstPagtoAluno() const { return m_lstPagtoAluno; }
    // qryAno: the distinct due years of the student's instalments (Ano).
    int OpenStudentYears(const QString& studentCode);
    const RowSet& qryAno() const { return m_qryAno; }
    // Leaves the one instalment in qry, with the columns of lstRecAluno.
    bool OpenInstallment(int instalmentId);
    // "3/2025": the due month without a leading zero and the year.
    static QString MonthText(const QDate& due);

    // Set by the school settle dialog while it is open and after Cancel,
    // cleared by its confirmation.
    bool SettlementCancelled = true;

private:
    QSqlDatabase db() const;

    bool exists(const QString& sql, const QVariantList& params);
    void log(const QString& module, const QString& user, const QString& text);

    TNucleo& m_nucleo;
    RowSet m_lstRecAluno, m_lstPagtoAluno, m_qryAno;
    int openAccounts(const QString& condition, const QVariantList& params, RowSet& into);
    RowSet m_qry, m_qryGrau, m_qryTurno, m_qryPeriodoGrau, m_qryConsAluno, m_lstContatosAluno;
};
