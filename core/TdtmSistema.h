#pragma once
// The log module: the audit trail tbLogSystem and the application errors
// tbLogError, and the current year's rows that the two log lists show.
// Every value travels as a bound parameter, so quotes and SQL fragments in
// a text are stored as they are.

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

class TNucleo;

class TdtmSistema {
public:
    explicit TdtmSistema(TNucleo& nucleo);

    // Sistema, Usuario, Operacao, the server's date-time, the workstation's
    // terminal parameter, name and IP.
    void WriteSystemLog(const QString& system, const QString& user, const QString& operation);
    // The same row on a given connection (inside its transaction), the
    // terminal parameter read there too.
    void WriteSystemLog(QSqlDatabase db, const QString& system, const QString& user, const QString& operation);
    // System, the server's date-time, user, form, control and message.
    void WriteErrorLog(const QString& system, const QString& user, const QString& message, const QString& control,
                       const QString& form);

    // Error list: rows kept with a separate time get it merged into Date once;
    // then the current year's rows, oldest first (Sistema, Data as dd/mm/yyyy
    // text, Hora, Usuario, Form, Control, Mensagens).
    void NormaliseErrorTimes();
    void OpenErrorList(QSqlQueryModel& model);
    // System list: rows written without Hora get it from Data (kept in the
    // row); then the current year's rows, oldest first (Sistema, Data, Hora,
    // Usuario, Terminal, Computador, IP, Operacao; the lists' headings so
    // written on either engine).
    void NormaliseSystemTimes();
    void OpenSystemList(QSqlQueryModel& model);

    // The technical responsible of the issuing software, for the infRespTec
    // group of the NF-e and the NFC-e: the maker's values of this
    // installation, config.ini section ResponsavelTecnico (CNPJ, Contato,
    // Email, Fone; empty when not configured). The CSRT identifier is
    // always 1 and its hash empty.
    QString GetTechResponsibleCnpj() const;
    QString GetTechResponsibleContact() const;
    QString GetTechResponsibleEmail() const;
    QString GetTechResponsiblePhone() const;
    static int GetTechResponsibleCsrtId() { return 1; }
    static QString GetTechResponsibleCsrtHash() { return QString(); }

private:
    QString techResponsible(const QString& key) const;
    TNucleo& m_nucleo;
};
