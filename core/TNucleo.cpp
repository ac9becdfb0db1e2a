#include "core/TNucleo.h"

#include "core/Dialect.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QTime>


#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#include <pwd.h>
#include <unistd.h>

namespace {
TNucleo*& current()
{
    static TNucleo* n = nullptr;
    return n;
}
} // namespace

TNucleo::TNucleo() : m_description(QStringLiteral("WJX - Varelund"))
{
    current() = this;
    build(QSqlDatabase());
}

TNucleo::TNucleo(QSqlDatabase connection) : m_description(QStringLiteral("WJX - Varelund"))
{
    build(connection);
}

void TNucleo::build(QSqlDatabase connection)
{
    m_conexao = std::make_unique<Tconexao>(*this, m_startupMode);
    m_serverDate = QDate::currentDate();
    m_serverDateTime = QDateTime(m_serverDate, QTime(0, 0));
    m_parametro = std::make_unique<Tparametro>(*this);
    m_msn = std::make_unique<Tmsn>(m_conexao.get());
    m_winini = std::make_unique<TWinini>();
    // a missing or refused file is reported by the connection
    m_winini->LoadConnectionKeys(QStringLiteral("config.ini"), true);
    m_winini->ReadStoreCode(QStringLiteral("config.ini"));
    m_startupStore = m_winini->GetStoreCode();
    if (connection.isValid())
        m_conexao->Attach(connection);
}

TNucleo::~TNucleo()
{
    if (current() == this)
        current() = nullptr;
}

TNucleo* TNucleo::instance()
{
    return current();
}

SecretStore& TNucleo::secrets()
{
    if (!m_secrets)
        m_secrets = std::make_unique<SecretStore>(SecretStore::fromIni(m_winini->ini()));
    return *m_secrets;
}

QString TNucleo::AppendTimeSuffix(const QString& text) const
{
    return text + QTime::currentTime().toString(QStringLiteral("sszzz"));
}

int TNucleo::GetTI() const
{
    return m_chosenTI != 0 ? m_chosenTI : m_winini->GetTI();
}

QString TNucleo::GetStoreCode(int mode) const
{
    if (mode == 1) {
        TWinini reader;
        return reader.ReadStoreCode(QStringLiteral("config.ini"));
    }
    return m_startupStore;
}

void TNucleo::SetChosenServer(const QString& server, const QString& database, const QString& odbc, const QString& branch)
{
    m_chosenServer = server;
    m_chosenDatabase = database;
    m_chosenOdbc = odbc;
    m_chosenBranch = branch;
    m_startupStore = branch;
    m_chosenPasswordFlag = 1;
}

QDate TNucleo::GetServerDate()
{
    QDate d = QDate::currentDate();
    if (m_conexao && m_conexao->IsConnected()) {
        const db::Dialect dialect(m_conexao->GetEngine());
        const QDateTime dt = db::toDateTime(
            m_conexao->QueryFieldVariant(QStringLiteral("select ") + dialect.currentDateTime() + QStringLiteral(" as agora"),
                                         QStringLiteral("agora")));
        if (dt.isValid()) {
            m_serverDateTime = dt;
            m_serverDate = dt.date();
            d = m_serverDate;
        }
    }
    return d;
}

void TNucleo::ShowDebugText(const QString& text, const QString& title)
{
    Tparametro temp(*this);
    if (!temp.GetModoDepurador())
        return;
    Prompt p;
    p.icon = Prompt::Icon::Information;
    p.caption = title + QStringLiteral(" SERVIDOR: ") + m_conexao->GetServerName() + QStringLiteral(" BANCODEDADOS: ")
        + m_conexao->GetDatabaseName() + QStringLiteral(" LOJA: ") + m_startupStore;
    p.text = text;
    prompts::ask(p);
}

QString TNucleo::RemoveDots(const QString& text)
{
    return QString(text).remove(QLatin1Char('.'));
}

QString TNucleo::CommaToDot(const QString& text)
{
    return nucleo::CommaToDot(text);
}

QString TNucleo::RemoveChars(const QString& text, const QString& characters)
{
    QString out;
    for (QChar c : text)
        if (!characters.contains(c))
            out.append(c);
    return out;
}

Money TNucleo::TruncateDecimals(int places, Money number)
{
    // the currency value (four decimals) cut N places after the point
    return number.truncated(places);
}

QString TNucleo::GetCityName(const QString& stateCode, const QString& cityCode)
{
    return m_conexao->QueryAsText(QStringLiteral("select NomeMunic from tbMunicipio where uf=? and Munic=?"),
                                  {stateCode, cityCode});
}

QString TNucleo::GetCountryName(const QString& countryCode)
{
    return m_conexao->QueryAsText(QStringLiteral("select Pais from tbPais where idPais=?"), {countryCode});
}

QString TNucleo::GetStateAbbreviation(const QString& stateCode)
{
    return m_conexao->QueryAsText(QStringLiteral("select SiglaUF from tbMunicipio where uf=? LIMIT 1"), {stateCode});
}

bool TNucleo::ValidateCpf(const QString& text)
{
    return docnumbers::ValidateCpf(text);
}

bool TNucleo::ValidateCnpj(const QString& text)
{
    return docnumbers::ValidateCnpj(text);
}

QString TNucleo::BuildDailySupportPassword(const QDate& day)
{
    const std::optional<QString> secret = secrets().get(SecretStore::supportSecretName());
    if (!secret || secret->isEmpty())
        return QString();
    const QByteArray mac = QMessageAuthenticationCode::hash(day.toString(Qt::ISODate).toLatin1(), secret->toUtf8(),
                                                            QCryptographicHash::Sha256);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(mac.at(i));
    return QStringLiteral("%1").arg(v % 100000000ULL, 8, 10, QLatin1Char('0'));
}

int TNucleo::WeekOfYear(const QDate& date)
{
    const QDate first(date.year(), 1, 1);
    const int firstDow = first.dayOfWeek() % 7 + 1;   // Sunday 1 .. Saturday 7
    const int w = int((first.daysTo(date) + firstDow - 1) / 7);
    return w == 0 ? 52 : w;
}

QString TNucleo::BuildNumberMask(int decimals, bool thousands)
{
    QString mask = thousands ? QStringLiteral("###,###,##0") : QStringLiteral("####0");
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return mask;
}

QString TNucleo::FormatCnpj(const QString& digits)
{
    return docnumbers::FormatCnpj(digits);
}

QString TNucleo::FormatCpf(const QString& digits)
{
    return docnumbers::FormatCpf(digits);
}

QString TNucleo::FormatPhone11(const QString& d)
{
    return QLatin1Char('(') + d.mid(0, 3) + QLatin1Char(')') + d.mid(3, 4) + QLatin1Char('-') + d.mid(7, 4);
}

QString TNucleo::FormatPhone10(const QString& d)
{
    return QLatin1Char('(') + d.mid(0, 3) + QLatin1Char(')') + d.mid(3, 3) + QLatin1Char('-') + d.mid(6, 4);
}

void TNucleo::RequestTermination()
{
    // the program body checks the mark after each start-up step and returns
    m_terminate = true;
}

// --- free functions ---------------------------------------------------------

namespace nucleo {

QString QuoteSql(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString BoolToBitText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString CommaToDot(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString DefaultIfBlank(const QString& text, int value)
{
    return text.trimmed().isEmpty() ? QString::number(value) : text;
}

QString CurrToSqlNumber(Money value)
{
    // the number in SQL form, whatever the separators in force
    NumberSeparators sql;
    sql.decimal = QLatin1Char('.');
    sql.thousands = QLatin1Char(',');
    QString t = value.format(u"##,##0.00", sql);
    if (t.trimmed().isEmpty())
        return QStringLiteral("0");
    return t.remove(QLatin1Char(','));
}

namespace {
QString& shortDateFormat()
{
    // Brazilian dates whatever the environment's locale: a program started
    // from a desktop menu or a shell of another language reads and shows
    // dates as the shop does
    static QString f = QStringLiteral("dd/MM/yyyy");
    return f;
}
} // namespace

QString ShortDateFormat()
{
    return shortDateFormat();
}

void SetShortDateFormat(const QString& format)
{
    shortDateFormat() = format;
}

QString DateToSqlText(const QDate& date)
{
    const QString fmt = ShortDateFormat();
    const QString s = date.toString(fmt);
    const QString year = fmt.size() == 10 ? s.mid(6, 4) : QStringLiteral("20") + s.mid(6, 2);
    return QLatin1Char('\'') + s.mid(0, 2) + QLatin1Char('-') + s.mid(3, 2) + QLatin1Char('-') + year + QLatin1Char('\'');
}

Money TextToCurr(const QString& text, int defaultValue)
{
    const QString t = QString(DefaultIfBlank(text, defaultValue)).remove(QLatin1Char('.'));
    NumberSeparators seps;
    seps.decimal = QLatin1Char(',');
    seps.thousands = QLatin1Char('.');
    const std::optional<Money> m = Money::parse(t.trimmed(), seps);
    if (!m)
        throw std::invalid_argument(("'" + text + "' não é um valor válido").toStdString());
    return *m;
}

Money RoundCurrToCents(int defaultValue, Money value)
{
    Q_UNUSED(defaultValue);
    return value.round2();
}

Money RoundCurrAtLeastOne(Money value)
{
    if (value.raw() <= 0)
        return Money::fromUnits(1);
    return value.round2();
}

Money RoundDecimals(int places, Money m)
{
    // half up on the last place; negatives are cut toward zero
    int64_t unit = 1;
    for (int i = places; i < 4; ++i)
        unit *= 10;
    const int64_t raw = m.raw();
    const int64_t whole = raw / unit * unit;
    if (raw < 0)
        return Money::fromRaw(whole);
    const int64_t rest = raw - whole;
    return Money::fromRaw(rest * 2 >= unit ? whole + unit : whole);
}

QString GetMacAddress()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack) || i.hardwareAddress().isEmpty())
            continue;
        QString hex = i.hardwareAddress();
        hex.remove(QLatin1Char(':'));
        if (hex.size() != 12 || hex == u"000000000000")
            continue;
        hex = hex.toUpper();
        return hex.mid(0, 4) + QLatin1Char('-') + hex.mid(4, 4) + QLatin1Char('-') + hex.mid(8, 4);
    }
    return QString();
}

QString GetCpuIdText()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return QString();
    auto hex = [](unsigned v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper(); };
    return hex(a) + QLatin1Char('-') + hex(b) + QLatin1Char('-') + hex(c) + QLatin1Char('-') + hex(d);
#else
    return QString();
#endif
}

QString GetWindowsComputerName()
{
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        prompts::error(QStringLiteral("Ocorreu o erro ") + QString::number(errno)
                           + QStringLiteral(" ao procurar o nome do computador."),
                       Tmsn::defaultCaption());
    return name;
}

QString GetWorkstationName()
{
    if (TNucleo* n = TNucleo::instance()) {
        const QString chosen = n->GetChosenWorkstationName().trimmed();
        if (!chosen.isEmpty())
            return chosen;
    }
    return GetWindowsComputerName();
}

QString GetWindowsUserName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name).left(128);
    return qEnvironmentVariable("USER").left(128);
}

int DigitValue(QChar c)
{
    return (c >= QLatin1Char('1') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

bool CheckDateFormatAndSetLocale(int mode)
{
    if (mode != 0 && mode != 1)
        return true;
    const QString current = ShortDateFormat();
    const QString wanted = mode == 0 ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("MM/DD/YYYY");
    if (current.toUpper() != wanted) {
        // the programs keep their own date format; only the workstation's
        // "Formato Padrão" of the configuration program can ask another
        const QString asked = mode == 0 ? QStringLiteral("PT-BR") : QStringLiteral("EN-US");
        prompts::error(QStringLiteral("O formato da data dos programas [") + current
                           + QStringLiteral("] não é o que a configuração desta estação pede (Formato Padrão: ") + asked
                           + QStringLiteral(").\rSolução: no programa de configuração (config), guia Geral, escolha o ")
                           + QStringLiteral("Formato Padrão \"PT-BR\" (datas dd/mm/aaaa) para esta estação.\r")
                           + QStringLiteral("A aplicação irá finalizar agora"),
                       QStringLiteral("Formato da Data"));
        return false;
    }
    NumberSeparators& seps = numberSeparators();
    if (mode == 0) {
        seps.thousands = QLatin1Char('.');
        seps.decimal = QLatin1Char(',');
    } else {
        seps.thousands = QLatin1Char(',');
        seps.decimal = QLatin1Char('.');
    }
    return true;
}

QString GetLocalIpAddress()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack) || !i.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace nucleo
