#pragma once
// The program's core object: one instance per program, reachable through
// TNucleo::instance(). It owns the connection object, the configuration
// reader, the system parameters and the message object, keeps the
// workstation identity, the logged-in user and the server date, and offers
// the formatting, validation and lookup functions the screens use. Its
// widget helpers are screen code: core/ui/NucleoWidgets.h.
//
// The free functions of namespace nucleo need no instance. QuoteSql and its
// companions build the literals of texts the system composes itself
// (reports, exports); values from outside always travel as bound parameters.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class SecretStore;
class TWinini;
class Tconexao;
class Tmsn;
class Tparametro;

class TNucleo {
public:
    TNucleo();
    // A core object of another workstation on an open connection, beside
    // the program's (the tests that run two workstations at once): it
    // reads the same config.ini and is never instance().
    explicit TNucleo(QSqlDatabase connection);
    ~TNucleo();
    TNucleo(const TNucleo&) = delete;
    TNucleo& operator=(const TNucleo&) = delete;

    // The program's core object (null before it is created).
    static TNucleo* instance();

    Tconexao& conexao() { return *m_conexao; }
    Tparametro& parametro() { return *m_parametro; }
    Tmsn& msn() { return *m_msn; }
    TWinini& winini() { return *m_winini; }
    // The secret store named by config.ini.
    SecretStore& secrets();

    QString description() const { return m_description; }

    QString AppendTimeSuffix(const QString& text) const;
    void SetFocusFieldName(const QString& name) { m_focusFieldName = name; }
    QString GetFocusFieldName() const { return m_focusFieldName; }

    void SetWorkstationName(const QString& name) { m_chosenWorkstation = name; }
    QString GetChosenWorkstationName() const { return m_chosenWorkstation; }
    void SetTI(int ti) { m_chosenTI = ti; }
    // The chosen TI when set, else config.ini's TI.
    int GetTI() const;
    void SetIpAddress(const QString& ip) { m_ip = ip; }
    QString GetIpAddress() const { return m_ip; }
    void SetUserName(const QString& name) { m_userName = name; }
    QString GetUserName() const { return m_userName; }
    // The CPF or CNPJ of the sale's customer, as the customer choice left it.
    void SetCustomerDocument(const QString& document) { m_customerDocument = document; }
    QString CustomerDocument() const { return m_customerDocument; }
    void SetStartupMode(quint8 mode) { m_startupMode = mode; }
    quint8 GetStartupMode() const { return m_startupMode; }
    // Mode 0: the start-up store code; mode 1: ABERTURA/LOJA read again.
    QString GetStoreCode(int mode = 0) const;
    void SetStartupStoreCode(const QString& code) { m_startupStore = code; }

    // Branch picked at start-up (server, database, branch id, password flag).
    void SetChosenServer(const QString& server, const QString& database, const QString& odbc, const QString& branch);
    QString GetChosenServer() const { return m_chosenServer; }
    QString GetChosenDatabase() const { return m_chosenDatabase; }
    QString GetChosenOdbcName() const { return m_chosenOdbc; }
    QString GetChosenBranchId() const { return m_chosenBranch; }
    quint8 GetChosenPasswordFlag() const { return m_chosenPasswordFlag; }

    // The server date (and date-time) when connected, else the local date.
    QDate GetServerDate();
    QDateTime GetServerDateTime() const { return m_serverDateTime; }

    // Shows the text (the SQL a screen is about to run) when the parameter
    // modoDepurador is on.
    void ShowDebugText(const QString& text, const QString& title);

    static QString RemoveDots(const QString& text);
    static QString CommaToDot(const QString& text);
    static QString RemoveChars(const QString& text, const QString& characters);
    static Money TruncateDecimals(int places, Money number);

    QString GetCityName(const QString& stateCode, const QString& cityCode);
    QString GetCountryName(const QString& countryCode);
    QString GetStateAbbreviation(const QString& stateCode);

    static bool ValidateCpf(const QString& text);
    static bool ValidateCnpj(const QString& text);
    // Eight digits of the day from the installation's support secret (secret
    // store); empty when the installation has none, and then no support login.
    QString BuildDailySupportPassword(const QDate& day = QDate::currentDate());
    static int WeekOfYear(const QDate& date);
    static QString BuildNumberMask(int decimals, bool thousands);
    static QString FormatCnpj(const QString& digits);
    static QString FormatCpf(const QString& digits);
    static QString FormatPhone11(const QString& digits);
    static QString FormatPhone10(const QString& digits);

    // Ends the program: the step marks the termination, the remaining
    // statements of the handler still run, and the program body returns
    // when it finds the mark.
    void RequestTermination();
    bool TerminationRequested() const { return m_terminate; }

private:
    void build(QSqlDatabase connection);
    int m_chosenTI = 0;
    QString m_ip;
    std::unique_ptr<Tconexao> m_conexao;
    QDate m_serverDate;
    QDateTime m_serverDateTime;
    QString m_focusFieldName;
    quint8 m_startupMode = 0;
    std::unique_ptr<TWinini> m_winini;
    QString m_userName;
    QString m_customerDocument;
    QString m_description;
    QString m_chosenWorkstation;
    QString m_chosenServer;
    QString m_chosenDatabase;
    QString m_chosenOdbc;
    QString m_chosenBranch;
    QString m_startupStore;
    quint8 m_chosenPasswordFlag = 0;
    std::unique_ptr<Tparametro> m_parametro;
    std::unique_ptr<Tmsn> m_msn;
    std::unique_ptr<SecretStore> m_secrets;
    bool m_terminate = false;
};

namespace nucleo {

QString QuoteSql(const QString& text);
QString BoolToBitText(bool value);
QString CommaToDot(const QString& text);
QString DefaultIfBlank(const QString& text, int value);
// 1234.5 -> "1234.50"
QString CurrToSqlNumber(Money value);
// Quoted 'dd-mm-yyyy' from the date's short-date text.
QString DateToSqlText(const QDate& date);
Money TextToCurr(const QString& text, int defaultValue);
Money RoundCurrToCents(int defaultValue, Money value);
Money RoundCurrAtLeastOne(Money value);
// Half up on the last place; negatives are cut toward zero.
Money RoundDecimals(int places, Money number);
QString GetMacAddress();
QString GetCpuIdText();
QString GetWindowsComputerName();
QString GetWorkstationName();
QString GetWindowsUserName();
int DigitValue(QChar c);
// The program's short date format (Qt notation): "dd/MM/yyyy" whatever the
// environment's locale.
QString ShortDateFormat();
void SetShortDateFormat(const QString& format);
// Mode 0: dd/mm/yyyy and Brazilian separators; mode 1: mm/dd/yyyy and US
// separators; other modes change nothing (another format: the message).
bool CheckDateFormatAndSetLocale(int mode);
// The workstation's IP address (first non-loopback IPv4 address).
QString GetLocalIpAddress();

} // namespace nucleo
