#pragma once
// The student register's rules ("CADASTRO DE ALUNOS"): a student is a
// Clientes row whose trade name holds the responsible person and whose
// school columns hold grade, period, year of study, shift, due day and
// monthly fee. Reading and writing one student, the checks of its fields
// and of a save, and the summary of its instalments.

#include "backoffice/school/TdtmEscolar.h"
#include "core/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

class TNucleo;

namespace school {

// The columns of Clientes the register edits, as the form names them.
const QStringList& StudentColumns();

struct StudentField {
    enum Id { None, Name, Responsible, Grade, Period, Shift, DueDay };
};

class StudentRegister {
public:
    explicit StudentRegister(TNucleo& nucleo);

    // Every customer code in order (the navigator's rows).
    QStringList Codes();
    // The student's row; nothing when there is no such customer.
    std::optional<QSqlRecord> Load(const QString& code);
    // A new code from the customers' numbering with the store's prefix.
    QString NewCode();

    // The save checks in the form's order; every failing one shows its
    // warning. Returns the field of the last failure (None: all passed).
    StudentField::Id ValidateStudent(const QSqlRecord& student);
    // Inserts or updates the row (registration and update dates and users)
    // and writes "Ins. Cliente: " / "Alt. Cliente: " + code. A code with
    // other than digits is refused.
    void Save(QSqlRecord student, bool inserting, const QString& module, const QString& user);

    static bool IsValidDay(const QString& text);
    static bool IsValidMonth(const QString& text);
    // The year of study against the period's years (any value when both are 0).
    static bool YearInRange(const QString& text, int firstYear, int lastYear);

    // The four boxes of the financial page over lstRecAluno.
    struct Box {
        int count = 0;
        Money amount;
        int days = 0;
    };
    struct Summary {
        Box total, paid, late, toFall;
    };
    static Summary Summarise(const QList<QSqlRecord>& instalments, const QDate& today);

private:
    TNucleo& m_nucleo;
};

} // namespace school
