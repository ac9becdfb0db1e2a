/*
 * Logs what a fiscal printer does during its movement day and turns the log into one signed,
 * fixed-width text file for that day. Ativar finds the printer's folder by serial number, reloads
 * a coupon left open and settles the movement day. Sales calls change the coupon in memory and
 * save it to its own file; FechaCupomAberto later writes it as lines of e14.txt, e15.txt and
 * e21.txt, while Documento adds to e16.txt. ReducaoZ or a day change leads to GeraRFD, which joins
 * those lines with the Z totals, signs the result and empties the log. The day, its paths and the
 * open coupon are shared state, so the order of these calls matters.
 */
#include "devices/FscRFD.h"

#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "devices/FscAAC.h"
#include "devices/FscECF.h"
#include "core/FscEAD.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Stands in FscRFD.ini for a date that is not known. It does not parse as a date, so LeDataHora
// reads it back as an invalid one.
const QString DataHoraVazia = QStringLiteral("YYYYMMDDhhmmss");

// Keeps the digits in their order and drops the rest, so "12.345-6" becomes "123456" and a text
// without digits becomes empty.
QString Digitos(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out.trimmed();
}

// Text that is not a whole number gives 0, so a caller cannot tell a failed reading from a real
// zero; Ativar treats a CRO of 0 as not read.
int Inteiro(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// N: digits zero-filled on the left. A value wider than its field or below
// zero cannot be written without changing what it says and is refused.
QString N(qint64 v, int largura)
{
    // N(42, 6) gives "000042", while N(1234567, 6) throws, since dropping a digit would change the
    // amount.
    if (v < 0)
        throw EFscECFErro(QStringLiteral("Valor negativo não cabe no registro do RFD: ") + QString::number(v));
    const QString s = QString::number(v);
    if (s.size() > largura)
        throw EFscECFErro(QStringLiteral("Valor %1 excede as %2 posições do campo do RFD").arg(s).arg(largura));
    return s.rightJustified(largura, u'0');
}

// N of a text of digits (registrations, counters read as text).
QString NTexto(const QString& s, int largura) { return s.trimmed().rightJustified(largura, u'0').left(largura); }

// Text field: blanks on the right up to the width, and longer text is cut to it, so the columns
// that follow never move.
QString X(const QString& s, int largura) { return s.leftJustified(largura, u' ', true); }

// Money's raw value is in ten-thousandths, so it is rounded to two decimals first and then divided
// by 100: 12.345 has raw 123450, rounds half-even to 12.34 (123400) and gives 1234 cents.
qint64 Centavos(Money m) { return m.rounded(2, Money::Rounding::HalfEven).raw() / 100; }

QString DataHora(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMddHHmmss")) : QString(); }

// Looks at the first 14 characters only; anything that does not parse gives an invalid QDateTime,
// which the rest of the code takes as "not informed".
QDateTime LeDataHora(const QString& s)
{
    return QDateTime::fromString(s.trimmed().left(14), QStringLiteral("yyyyMMddHHmmss"));
}

QString Agora() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")); }

// Four decimals are as many as Money's raw value holds, so an amount saved by GravaCupom comes
// back unchanged in CarregaCupom.
QString ValorTexto(Money m) { return m.toDecimalString(4); }
// Tries the SQL form first and the general parser second. A text neither can read counts as zero
// and raises no error.
Money LeValor(const QString& s)
{
    const QString t = s.trimmed();
    if (auto v = Money::parseSql(t))
        return *v;
    return Money::parse(t).value_or(Money());
}

// Decimals of the shortest text of a number, bounded to 2..3.
int Decimais(const QString& texto)
{
    // A whole number has no point and still gives 2; "1.5" gives 2, "0.375" gives 3 and "1.2345"
    // is held at 3.
    const qsizetype p = texto.indexOf(u'.');
    const int d = p < 0 ? 0 : int(texto.size() - p - 1);
    return std::clamp(d, 2, 3);
}

// The file is opened without text translation, so the CRLF pairs built by the callers reach the
// disk as they are. A short write or a failed flush throws, which lets callers rely on the content
// having been handed over in full before they go on to rename or delete.
void GravaArquivo(const QString& caminho, const QByteArray& dados, bool acrescenta)
{
    QFile f(caminho);
    if (!f.open(acrescenta ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
        throw EFscECFErro(QStringLiteral("Erro ao gravar o arquivo: ") + caminho);
    if (f.write(dados) != dados.size() || !f.flush())
        throw EFscECFErro(QStringLiteral("Erro ao gravar o arquivo: ") + caminho);
}

// Latin-1 turns each byte into one character, matching how the log lines are written, so column
// positions hold after reading. The empty piece after the last line break is dropped; an empty
// file gives an empty list, and a file that cannot be opened throws.
QStringList LeLinhas(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EFscECFErro(QStringLiteral("Erro ao ler o arquivo: ") + caminho);
    QString t = QString::fromLatin1(f.readAll());
    t.replace(CRLF, QStringLiteral("\n"));
    QStringList l = t.split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// "key=value" lines of one section, in file order.
QStringList LinhasDaSecao(const QString& caminho, const QString& secao)
{
    QStringList out;
    QFile f(caminho);
    // A file that cannot be opened gives no lines, unlike LeLinhas, which throws.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    bool dentro = false;
    for (QString l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        l = l.trimmed();
        if (l.startsWith(u'[')) {
            // Each header line switches the flag on or off, so a section that appears twice in the
            // file contributes both of its parts.
            dentro = l.mid(1, l.indexOf(u']') - 1).trimmed().compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro && l.contains(u'='))
            out << l;
    }
    return out;
}

// The printer component as the record reads it.
class ImpressoraECF : public TFscRFDImpressora {
public:
    // Holds a reference and owns nothing: the component must outlive this adapter. Every method
    // asks the component again, so the record sees current counters and no stored copies.
    explicit ImpressoraECF(TFscECF& e) : m_e(e) {}
    bool Ativo() override { return m_e.Ativo(); }
    bool PossuiMFD() override { return m_e.PossuiMFD(); }
    bool Arredonda() override { return m_e.Arredonda(); }
    // Makes Ativar leave CNPJ and IE empty for this model without asking the printer for them.
    bool SemInscricao() override { return m_e.Modelo() == TFscECFModelo::ecfSchalter; }
    QString NumSerie() override { return m_e.NumSerie(); }
    QString NumCupom() override { return m_e.NumCupom(); }
    QString NumCCF() override { return m_e.NumCCF(); }
    QString NumGNF() override { return m_e.NumGNF(); }
    QString NumGRG() override { return m_e.NumGRG(); }
    QString NumCDC() override { return m_e.NumCDC(); }
    QString NumCRZ() override { return m_e.NumCRZ(); }
    QString NumCRO() override { return m_e.NumCRO(); }
    QString NumECF() override { return m_e.NumECF(); }
    QString NumVersao() override { return m_e.NumVersao(); }
    QString CNPJ() override { return m_e.CNPJ(); }
    QString IE() override { return m_e.IE(); }
    QString SiglaFabricante() override { return m_e.SiglaFabricante(); }
    QDateTime DataMovimento() override { return m_e.DataMovimento(); }
    QString DadosUltimaReducaoZ() override { return m_e.DadosUltimaReducaoZ(); }
    Money Subtotal() override { return m_e.Subtotal(); }
    QString NomeConsumidor() override { return m_e.Consumidor().Nome; }
    QString DoctoConsumidor() override { return m_e.Consumidor().CPF_CNPJ; }
    bool ConsumidorAtribuido() override { return m_e.Consumidor().Atribuido(); }

private:
    TFscECF& m_e;
};

// One make: its two-letter code, its name and the last suffix for which ConteudoPadraoRFDID writes
// model lines. "2" for AS yields AS1 and AS2.
struct Marca {
    const char* codigo;
    const char* nome;
    const char* modelos;   // last model character, "" for none
};

// Makes and the last character of their model codes (1..9, A..).
const Marca Marcas[] = {
    {"AO", "AOKI", "1"}, {"AS", "ASTICK", "2"}, {"BE", "BEMATECH", "J"}, {"BT", "BETHA", "1"},
    {"CH", "CHRONOS", "3"}, {"CO", "CORISCO", "2"}, {"DR", "DARUMA AUTOMACAO", "5"}, {"DT", "DATAREGIS", "8"},
    {"DA", "DIGIARTE", "2"}, {"DS", "DIGISAT", "1"}, {"DI", "DISMAC", "1"}, {"EA", "EAGLE", "6"},
    {"EL", "ELGIN", "D"}, {"EP", "EPSON", "5"}, {"GE", "GENERAL", "1"}, {"IB", "IBM", "6"}, {"IC", "ICASH", "1"},
    {"IO", "IONICS", "1"}, {"IP", "ITAUTEC", "C"}, {"ME", "MECAF", "3"}, {"NC", "NCR", "6"}, {"PE", "PERTO", ""},
    {"PR", "PROCOMP", "4"}, {"QL", "QUALID", "1"}, {"QT", "QUATRO", "3"}, {"RB", "ROBOMARKET", "1"},
    {"RR", "ROR", "1"}, {"SC", "SCHALTER", "6"}, {"SD", "SID", "3"}, {"SG", "SIGTRON", "H"}, {"SI", "SONDA", ""},
    {"SW", "SWEDA", "F"}, {"TP", "TERMOPRINTER", ""}, {"TR", "TRENDS", "1"}, {"UG", "UNIGRAPH", "2"},
    {"UN", "UNISYS", "6"}, {"UR", "URANO", "7"}, {"YA", "YANCO", "2"}, {"ZT", "ZANTHUS", "D"}, {"ZP", "ZPM", "2"},
};

// Names that replace the generated "MAKE MODELO n" text for these three-character codes. An entry
// counts only if its suffix lies within the range given for its make in Marcas.
const std::pair<const char*, const char*> ModelosConhecidos[] = {
    {"BE1", "ECF-IF MP-20 FI"}, {"BEJ", "MP-4000 TH FI"}, {"DR5", "PRINT PLUS FS-335"}, {"ELA", "ELGIN FIT"},
    {"ELD", "X5"}, {"SWF", "ST2500"}, {"UR7", "ZPM/1EF"}, {"ZP2", "ZPM/2EFC"},
};

} // namespace

// ------------------------------------------------------------ creation, link

TFscRFD::TFscRFD() : m_ead(std::make_unique<FscEAD::TFscEAD>()) { LimpaEstado(); }

// Follows m_ecf, so a linked component must still exist here. It is told of the removal only while
// it still points back to this object.
TFscRFD::~TFscRFD()
{
    if (m_ecf && m_ecf->RFD() == this)
        m_ecf->RFDRemovido(this);
}

// Keeps both ends of the link in step. The new pointers are stored before the components are
// called, so a call that comes back here with the same component stops at the first test instead
// of looping.
void TFscRFD::SetECF(TFscECF* ecf)
{
    if (ecf == m_ecf)
        return;
    TFscECF* antigo = m_ecf;
    m_ecf = ecf;
    // Assigning destroys the former adapter, so the plain pointer must be refreshed right after or
    // it would dangle. With no component both are null and Impressora() throws.
    m_impressoraECF = ecf ? std::make_unique<ImpressoraECF>(*ecf) : nullptr;
    m_impressora = m_impressoraECF.get();
    if (antigo && antigo->RFD() == this)
        antigo->SetRFD(nullptr);
    if (ecf && ecf->RFD() != this)
        ecf->SetRFD(this);
}

// Gives a usable reference or throws, so callers need no null test.
TFscRFDImpressora& TFscRFD::Impressora() const
{
    if (!m_impressora)
        throw EFscECFErro(QStringLiteral("FscRFD não está associado a FscECF"));
    return *m_impressora;
}

// The default is filled in on first use. ArqRFDID reads m_dirRFD directly and therefore needs this
// method to have run before it, as Ativar and LerRFDID see to.
QString TFscRFD::DirRFD()
{
    if (m_dirRFD.isEmpty()) {
        // "RFD" of the workstation's data folder rather than of the
        // executable's folder: an installed program's folder is read-only
        // and shared by every user of the machine.
        m_dirRFD = apppaths::dataFolder() + QStringLiteral("/RFD");
    }
    return m_dirRFD;
}

void TFscRFD::SetDirRFD(const QString& value)
{
    QString v = value.trimmed();
    // Paths are built by adding "/" and a name, so trailing separators go; a lone "/" is kept.
    while (v.size() > 1 && (v.endsWith(u'\\') || v.endsWith(u'/')))
        v.chop(1);
    // Tested before the active check, so setting the same folder again is accepted even while the
    // record is active.
    if (v == m_dirRFD)
        return;
    if (m_ativo)
        throw EFscECFErro(QStringLiteral("DirRFD não pode ser modificado com o FscRFD Ativo"));
    // An empty value brings back the default folder at the next DirRFD().
    m_dirRFD = v;
}

void TFscRFD::SetSH_CNPJ(const QString& v) { m_shCnpj = Digitos(v); }
void TFscRFD::SetSH_IE(const QString& v) { m_shIe = Digitos(v); }
void TFscRFD::SetSH_IM(const QString& v) { m_shIm = Digitos(v); }
void TFscRFD::SetSH_COO(const QString& v) { m_shCoo = Digitos(v); }

// Takes the same slot as UsarChaveDoCofre, so whichever of the two is called last supplies the
// key.
void TFscRFD::SetOnGetKeyRSA(std::function<void(std::string& chave)> f) { m_ead->OnGetChavePrivada = std::move(f); }

// The store is captured by reference and must live as long as this handler is set, while the name
// is copied. The key is looked up each time the signer asks for it and is not kept here; a name
// with no entry gives an empty text.
void TFscRFD::UsarChaveDoCofre(const SecretStore& cofre, const QString& nome)
{
    m_ead->OnGetChavePrivada = [&cofre, nome](std::string& chave) {
        chave = cofre.get(nome).value_or(QString()).toStdString();
    };
}

// Empty until Ativar has set the printer's folder, so LerINI and GravarINI make sense only after
// that.
QString TFscRFD::ArqINI() const { return m_dirECF.isEmpty() ? QString() : m_dirECF + QStringLiteral("/FscRFD.ini"); }
QString TFscRFD::ArqRFDID() const { return m_dirRFD + QStringLiteral("/rfdid.ini"); }

// Takes the last 11 characters and puts a dot after the eighth: "ABC12345678901" becomes
// "12345678.901". A serial of eight characters or fewer is used as it is.
QString TFscRFD::NomeDirECF(const QString& numSerie)
{
    QString d = numSerie.trimmed().right(11);
    if (d.size() > 8)
        d.insert(8, u'.');
    return d;
}

// Forgets what came from the printer or FscRFD.ini, but leaves the DirRFD folder, the software
// house's data and the key handler. The open coupon is not touched here either; Desativar clears
// it separately.
void TFscRFD::LimpaEstado()
{
    m_ativo = false;
    m_dirECF.clear();
    m_dirLog.clear();
    m_diaMov = QDate();
    m_arqRFD.clear();
    m_dirMes.clear();
    m_arqRZ.clear();
    VersaoAtoCotepe = QStringLiteral("PC5207 01.00.00");
    CROAtual = 0;
    m_rfdid.clear();
    m_numSerie.clear();
    DataHoraSwBasico = QDateTime();
    ContribuinteNome.clear();
    ContribuinteCNPJ.clear();
    ContribuinteIE.clear();
    ContribuinteEndereco.clear();
    // The -1 values here and below mean "not informed". VerificaParametros tells them from real
    // values, and GeraRFD writes them as zero.
    NumUsuario = -1;
    DataHoraCadastro = QDateTime();
    CROCadastro = -1;
    GTCadastro = -1.0;
}

// Sets the day and its three paths together so they cannot disagree. m_dirECF, m_numSerie and
// m_rfdid must already hold their values, because the names are built from them. For 5 March 2024
// the folder ends in "/202403" and the Z file is "rz240305.ini".
void TFscRFD::DefineDiaMovimento(const QDate& dia)
{
    m_diaMov = dia;
    // Empty paths tell VerificaNovoDia and GeraRFD that there is no day to close.
    if (!dia.isValid() || m_dirECF.isEmpty()) {
        m_arqRFD.clear();
        m_dirMes.clear();
        m_arqRZ.clear();
        return;
    }
    m_dirMes = m_dirECF + u'/' + dia.toString(QStringLiteral("yyyyMM"));
    m_arqRFD = m_dirMes + u'/' + TFscECF::MontaNomeArquivoCAT52(m_rfdid, m_numSerie, dia);
    m_arqRZ = m_dirMes + QStringLiteral("/rz") + dia.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".ini");
}

void TFscRFD::CriaDir(const QString& dir) const
{
    if (QDir(dir).exists())
        return;
    // mkdir makes one level only, so the parent folder must exist first; this is why Ativar goes
    // from DirRFD to the printer's folder and then to its log.
    if (!QDir().mkdir(dir))
        throw EFscRFDDirInvalido(QStringLiteral("Erro ao criar o diretório: ") + dir);
}

// ------------------------------------------------------------ rfdid.ini

QStringList TFscRFD::ConteudoPadraoRFDID()
{
    QStringList l{QStringLiteral("[Marcas]")};
    for (const Marca& m : Marcas)
        l << QLatin1String(m.codigo) + u'=' + QLatin1String(m.nome);
    l << QString() << QStringLiteral("[Modelos]");
    static const QString sufixos = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const Marca& m : Marcas) {
        // A make without a suffix gets no model lines. LerRFDID then returns its name alone, which
        // VerificaParametros reports as lacking the model.
        if (!*m.modelos)
            continue;
        // The suffixes run from the first one up to the make's own: "J" is at index 18, so
        // BEMATECH gets 19 lines, BE1 to BE9 and BEA to BEJ.
        const qsizetype ultimo = sufixos.indexOf(QLatin1Char(*m.modelos));
        for (qsizetype i = 0; i <= ultimo; ++i) {
            const QString cod = QLatin1String(m.codigo) + sufixos.at(i);
            QString nome = QLatin1String(m.nome) + QStringLiteral(" MODELO ") + sufixos.at(i);
            for (const auto& [c, n] : ModelosConhecidos)
                if (cod == QLatin1String(c))
                    nome = QLatin1String(n);
            l << cod + u'=' + nome;
        }
    }
    return l;
}

// Returns "make | model", or the make alone when the id has two characters or its model is not
// listed. VerificaParametros looks for the bar and GeraRFD splits at it, so the separator must
// stay the same in all three.
QString TFscRFD::LerRFDID(const QString& id)
{
    if (DirRFD().isEmpty() || id.size() < 2)
        return QString();
    // Created from the built-in table only when absent, so entries edited by the user are kept.
    if (!QFile::exists(ArqRFDID()))
        GravaArquivo(ArqRFDID(), (ConteudoPadraoRFDID().join(CRLF) + CRLF).toUtf8(), false);
    const IniFile ini(ArqRFDID());
    QString r = ini.readString(QStringLiteral("Marcas"), id.left(2));
    if (id.size() == 3) {
        const QString modelo = ini.readString(QStringLiteral("Modelos"), id);
        if (!modelo.isEmpty())
            r += QStringLiteral(" | ") + modelo;
    }
    return r;
}

// ------------------------------------------------------------ FscRFD.ini

void TFscRFD::GravarINI()
{
    auto dh = [](const QDateTime& d) { return d.isValid() ? DataHora(d) : DataHoraVazia; };
    QStringList l;
    // An invalid day is written as an empty DiaMov and read back as invalid. The blank that ends
    // some of the values is trimmed again by LerINI.
    l << QStringLiteral("[ECF]") << QStringLiteral("DiaMov=") + m_diaMov.toString(QStringLiteral("yyyyMMdd"))
      << QStringLiteral("CROAtual=") + QString::number(CROAtual) << QStringLiteral("RFDID=") + m_rfdid + u' '
      << QStringLiteral("VersaoAtoCotepe=") + VersaoAtoCotepe
      << QStringLiteral("DataHoraSwBasico=") + dh(DataHoraSwBasico) << QString() << QStringLiteral("[CONTRIBUINTE]")
      << QStringLiteral("Nome=") + ContribuinteNome + u' ' << QStringLiteral("CNPJ=") + ContribuinteCNPJ + u' '
      << QStringLiteral("IE=") + ContribuinteIE + u' ' << QStringLiteral("Endereco=") + ContribuinteEndereco + u' '
      << QStringLiteral("NumUsuario=") + QString::number(NumUsuario)
      << QStringLiteral("DataHoraCadastro=") + dh(DataHoraCadastro)
      << QStringLiteral("CROCadastro=") + QString::number(CROCadastro)
      << QStringLiteral("GTCadastro=") + QString::number(GTCadastro, 'f', 2);
    GravaArquivo(ArqINI(), (l.join(CRLF) + CRLF).toUtf8(), false);
}

void TFscRFD::LerINI()
{
    // With no readable file the state stays as it was. Otherwise texts are cut to the widths their
    // columns have in E01 and E02, such as 40 for the name and 120 for the address.
    const IniFile ini(ArqINI());
    if (!ini.loaded())
        return;
    const QString e = QStringLiteral("ECF"), c = QStringLiteral("CONTRIBUINTE");
    CROAtual = ini.readInt(e, QStringLiteral("CROAtual"), 0);
    // Three characters at most: two for the make and one for the model, the form LerRFDID looks
    // up.
    m_rfdid = ini.readString(e, QStringLiteral("RFDID")).trimmed().toUpper().left(3);
    DataHoraSwBasico = LeDataHora(ini.readString(e, QStringLiteral("DataHoraSwBasico")));
    VersaoAtoCotepe = ini.readString(e, QStringLiteral("VersaoAtoCotepe"), QStringLiteral("PC5207 01.00.00")).left(15);
    ContribuinteNome = ini.readString(c, QStringLiteral("Nome")).trimmed().left(40);
    ContribuinteCNPJ = Digitos(ini.readString(c, QStringLiteral("CNPJ"))).left(14);
    ContribuinteIE = Digitos(ini.readString(c, QStringLiteral("IE"))).left(14);
    ContribuinteEndereco = ini.readString(c, QStringLiteral("Endereco")).trimmed().left(120);
    NumUsuario = ini.readInt(c, QStringLiteral("NumUsuario"), -1);
    DataHoraCadastro = LeDataHora(ini.readString(c, QStringLiteral("DataHoraCadastro")));
    CROCadastro = ini.readInt(c, QStringLiteral("CROCadastro"), -1);
    bool ok = false;
    GTCadastro = ini.readString(c, QStringLiteral("GTCadastro")).trimmed().toDouble(&ok);
    if (!ok)
        GTCadastro = -1.0;
    // Comes last because the name of the day's file contains m_rfdid, read above.
    DefineDiaMovimento(QDate::fromString(ini.readString(e, QStringLiteral("DiaMov")).trimmed().left(8),
                                         QStringLiteral("yyyyMMdd")));
}

// ------------------------------------------------------------ activation

void TFscRFD::Ativar()
{
    if (m_ativo)
        return;
    // Starts from a blank state, so values of another printer or of an activation that failed
    // halfway do not mix with the new ones.
    LimpaEstado();
    CriaDir(DirRFD());
    if (!QFile::exists(ArqRFDID()))
        GravaArquivo(ArqRFDID(), (ConteudoPadraoRFDID().join(CRLF) + CRLF).toUtf8(), false);
    TFscRFDImpressora& ecf = Impressora();
    if (!ecf.Ativo())
        throw EFscECFErro(QStringLiteral("FscECF associado a FscRFD não está Ativo"));
    m_numSerie = ecf.NumSerie().trimmed();
    m_dirECF = m_dirRFD + u'/' + NomeDirECF(m_numSerie);
    m_dirLog = m_dirECF + QStringLiteral("/log");
    CriaDir(m_dirECF);
    CriaDir(m_dirLog);
    // A coupon left open by an earlier run returns to memory now, before VerificaNovoDia: closing
    // the day there may log that coupon, and it is logged from memory.
    CarregaCupom();
    QString cnpj, ie;
    if (!ecf.SemInscricao()) {
        cnpj = ecf.CNPJ();
        ie = ecf.IE();
    }
    const int cro = Inteiro(ecf.NumCRO());
    const QString sigla = ecf.SiglaFabricante();
    if (QFile::exists(ArqINI())) {
        LerINI();
        // The printer's own counter wins over the stored one; 0 means it could not be read, and
        // the value from FscRFD.ini stays.
        if (cro != 0)
            CROAtual = cro;
    } else {
        ContribuinteCNPJ = Digitos(cnpj).left(14);
        ContribuinteIE = Digitos(ie).left(14);
        CROAtual = cro;
        m_rfdid = sigla.trimmed().toUpper().left(3);
        VersaoAtoCotepe = QStringLiteral("PC5207 01.00.00");
        // Follows the assignment of m_rfdid, which goes into the file name, and precedes
        // GravarINI, which stores the day.
        DefineDiaMovimento(ecf.DataMovimento().date());
        GravarINI();
    }
    // May produce the file of a day left unfinished. The active flag is set only afterwards, so an
    // exception in here leaves the record inactive.
    VerificaNovoDia();
    m_ativo = true;
}

// Clears memory only. The coupon's file stays on disk, and the next Ativar picks it up again.
void TFscRFD::Desativar()
{
    m_cupom.Zera();
    LimpaEstado();
}

// Faults of state and missing software house data throw at once. Gaps in FscRFD.ini are gathered
// into one message, so the user can correct them all in a single visit to the file.
void TFscRFD::VerificaParametros()
{
    if (!m_ativo)
        throw EFscECFErro(QStringLiteral("FscRFD não está Ativo"));
    TFscRFDImpressora& ecf = Impressora();
    if (!ecf.Ativo())
        throw EFscECFErro(QStringLiteral("FscECF não está Ativo"));
    if (IgnoraEcfMfd && ecf.PossuiMFD())
        throw EFscECFErro(QStringLiteral("ECFs com MFD devem gerar arquivo conforme CAT 17/04"));
    if (m_shCnpj.isEmpty() || m_shNome.isEmpty() || m_shRazao.isEmpty() || m_shVersao.isEmpty())
        throw EFscRFDSH_Invalido(QStringLiteral("Dados da Software House incompletos. ") + CRLF + CRLF
                                 + QStringLiteral("Favor informar ao FscRFD os campos: ") + CRLF
                                 + QStringLiteral("SH_RazaoSocial, SH_CNPJ, ") + CRLF
                                 + QStringLiteral("SH_NomeAplicativo, SH_VersaoAplicativo"));
    QString r;
    const QString id = LerRFDID(m_rfdid);
    if (id.isEmpty())
        r += QStringLiteral("RFDID (") + m_rfdid + QStringLiteral(") não encontrado.") + CRLF;
    else if (!id.contains(u'|'))
        r += QStringLiteral("RFDID (") + m_rfdid + QStringLiteral(") não especifica o modelo.") + CRLF;
    if (id.isEmpty() || !id.contains(u'|'))
        r += QStringLiteral("Consulte o arquivo:") + CRLF + ArqRFDID() + CRLF;
    if (CROAtual == 0)
        r += QStringLiteral("CRO Atual do ECF, não definido ") + CRLF;
    if (!r.isEmpty())
        r += CRLF;
    QString c;
    if (ContribuinteNome.isEmpty())
        c += QStringLiteral("Razão Social, ");
    if (ContribuinteCNPJ.isEmpty())
        c += QStringLiteral("CNPJ, ");
    if (ContribuinteEndereco.isEmpty())
        c += QStringLiteral("Endereço, ");
    if (!c.isEmpty())
        r += c + CRLF + QStringLiteral("do Contribuinte, não definido(s).") + CRLF
             + QStringLiteral("(Obtenha esses dados no Cabeçalho da Leitura X)") + CRLF + CRLF;
    QString u;
    // User numbers start at 1, so zero is refused here, whereas a CRO of 0 at registration is
    // accepted below.
    if (NumUsuario <= 0)
        u += QStringLiteral("Numero de Usuário, ") + CRLF;
    if (!DataHoraCadastro.isValid())
        u += QStringLiteral("Data/Hora do Cadastro, ") + CRLF;
    if (CROCadastro < 0)
        u += QStringLiteral("CRO no momento do Cadastro, ") + CRLF;
    if (!u.isEmpty())
        r += u + QStringLiteral("do Usuário atual do ECF, não definido(s).") + CRLF
             + QStringLiteral("(Obtenha esses dados a partir de uma Leitura da Memória Fiscal)");
    r = r.trimmed();
    if (!r.isEmpty())
        throw EFscRFDINIIncompleto(QStringLiteral("Arquivo \"FscRFD.ini\" não configurado corretamente") + CRLF
                                   + ArqINI() + CRLF + CRLF + r);
}

// ------------------------------------------------------------ check values

QString TFscRFD::CalcHashLinha(const QString& linha)
{
    // A handler replaces the built-in calculation entirely; if it leaves the result empty,
    // LinhaComHash stores the line without a check value.
    if (OnCalcHashLog) {
        QString h;
        OnCalcHashLog(linha, h);
        return h;
    }
    QString chave;
    if (OnGetKeyHashLog)
        OnGetKeyHashLog(chave);
    // Lines must be checked with the key they were written with. While ContribuinteCNPJ serves as
    // the key, changing it makes lines already in the log fail the check and come out marked in
    // GeraRFD.
    if (chave.isEmpty())
        chave = ContribuinteCNPJ;
    // The checksum is written in decimal, filled to eight digits: 4660 becomes "00004660". It is
    // taken over the Latin-1 bytes, the same form in which the line goes to disk, so a character
    // Latin-1 lacks does not break the later comparison.
    return QStringLiteral("%1").arg(fscecf::Crc16((linha + chave).toLatin1()), 8, 10, QLatin1Char('0'));
}

QString TFscRFD::LinhaComHash(const QString& linha)
{
    const QString h = CalcHashLinha(linha);
    return h.isEmpty() ? linha : linha + QStringLiteral("|$|") + h;
}

// Recalculates the value over the text before the mark. A line without a mark counts as matching,
// since LinhaComHash stores such lines when the handler gives no value.
bool TFscRFD::VerificaHashLinha(const QString& linhaArmazenada)
{
    const qsizetype p = linhaArmazenada.indexOf(QStringLiteral("|$|"));
    if (p < 0)
        return true;
    return linhaArmazenada.mid(p + 3).trimmed() == CalcHashLinha(linhaArmazenada.left(p)).trimmed();
}

void TFscRFD::AdicionaLinha(const QString& arquivo, const QString& linha)
{
    GravaArquivo(m_dirLog + u'/' + arquivo, (LinhaComHash(linha) + CRLF).toLatin1(), true);
}

// ------------------------------------------------------------ the open coupon

void TFscRFD::GravaCupom()
{
    // The whole coupon is written again after each change, so a restart in the middle of a sale
    // loses nothing already recorded.
    QStringList l;
    l << QStringLiteral("[Cupom]") << QStringLiteral("COO=") + QString::number(m_cupom.COO)
      << QStringLiteral("CCF=") + QString::number(m_cupom.CCF)
      << QStringLiteral("DataEmissao=") + m_cupom.DataEmissao.toString(QStringLiteral("yyyyMMdd"))
      << QStringLiteral("SubTotal=") + ValorTexto(m_cupom.SubTotal)
      << QStringLiteral("Desconto=") + ValorTexto(m_cupom.Desconto)
      << QStringLiteral("TipoDesconto=") + m_cupom.TipoDesconto
      << QStringLiteral("Acrescimo=") + ValorTexto(m_cupom.Acrescimo)
      << QStringLiteral("TipoAcrescimo=") + m_cupom.TipoAcrescimo << QStringLiteral("OdemDA=") + m_cupom.OdemDA
      << QStringLiteral("Cancelado=") + m_cupom.Cancelado
      << QStringLiteral("TotalLiquido=") + ValorTexto(m_cupom.TotalLiquido)
      << QStringLiteral("NomeConsumidor=") + m_cupom.NomeConsumidor
      << QStringLiteral("DoctoConsumidor=") + m_cupom.DoctoConsumidor;
    // Sections count from 000 without gaps, because CarregaCupom stops at the first number it does
    // not find. Cancelled items therefore stay in the list with their mark.
    for (size_t i = 0; i < m_cupom.Itens.size(); ++i) {
        const TFscRFDItemCupom& it = m_cupom.Itens[i];
        l << QString() << QStringLiteral("[Item_Cupom%1]").arg(int(i), 3, 10, QLatin1Char('0'))
          << QStringLiteral("Codigo=") + it.Codigo << QStringLiteral("Descricao=") + it.Descricao
          << QStringLiteral("Qtd=") + QString::number(it.Qtd, 'g', 15)
          << QStringLiteral("ValorUnit=") + ValorTexto(it.ValorUnit) << QStringLiteral("Aliquota=") + it.Aliquota
          << QStringLiteral("Unidade=") + it.Unidade << QStringLiteral("Desconto=") + ValorTexto(it.Desconto)
          << QStringLiteral("Acrescimo=") + ValorTexto(it.Acrescimo) << QStringLiteral("Cancelado=") + it.Cancelado;
    }
    for (size_t i = 0; i < m_cupom.Pagamentos.size(); ++i) {
        const TFscRFDPagamentoCupom& p = m_cupom.Pagamentos[i];
        l << QString() << QStringLiteral("[Pagamento_Cupom%1]").arg(int(i), 2, 10, QLatin1Char('0'))
          << QStringLiteral("Descricao=") + p.Descricao << QStringLiteral("ValorPago=") + ValorTexto(p.ValorPago);
    }
    // Written beside and renamed over, so a failure keeps the last coupon.
    const QString tmp = ArqCupom() + QStringLiteral(".new");
    GravaArquivo(tmp, (l.join(CRLF) + CRLF).toUtf8(), false);
    // QFile::rename does not replace an existing file, so the old one has to go first; by then the
    // new one has been written in full.
    QFile::remove(ArqCupom());
    if (!QFile::rename(tmp, ArqCupom()))
        throw EFscECFErro(QStringLiteral("Erro ao gravar o arquivo: ") + ArqCupom());
}

void TFscRFD::CarregaCupom()
{
    // Cleared before the file is looked for, so a missing file leaves an empty coupon and not the
    // previous one.
    m_cupom.Zera();
    const IniFile ini(ArqCupom());
    if (!ini.loaded())
        return;
    const QString s = QStringLiteral("Cupom");
    // Accepts S or N in either case and returns it in capitals. Any other text throws, which also
    // stops Ativar, because the value goes straight into a one-character column.
    auto sn = [](const QString& v, const char* msg) {
        const QString u = v.trimmed().toUpper();
        if (u != QLatin1String("S") && u != QLatin1String("N"))
            throw EFscECFErro(QString::fromUtf8(msg));
        return u;
    };
    m_cupom.COO = ini.readInt(s, QStringLiteral("COO"), 0);
    m_cupom.CCF = ini.readInt(s, QStringLiteral("CCF"), 0);
    m_cupom.DataEmissao = QDate::fromString(ini.readString(s, QStringLiteral("DataEmissao")).trimmed(), QStringLiteral("yyyyMMdd"));
    m_cupom.SubTotal = LeValor(ini.readString(s, QStringLiteral("SubTotal")));
    m_cupom.Desconto = LeValor(ini.readString(s, QStringLiteral("Desconto")));
    m_cupom.TipoDesconto = ini.readString(s, QStringLiteral("TipoDesconto"), QStringLiteral("V"));
    m_cupom.Acrescimo = LeValor(ini.readString(s, QStringLiteral("Acrescimo")));
    m_cupom.TipoAcrescimo = ini.readString(s, QStringLiteral("TipoAcrescimo"), QStringLiteral("V"));
    m_cupom.OdemDA = ini.readString(s, QStringLiteral("OdemDA"), QStringLiteral("D"));
    m_cupom.Cancelado = sn(ini.readString(s, QStringLiteral("Cancelado"), QStringLiteral("N")),
                           "Valores válidos para TFscRFDE14.Cancelado, \"S\" ou \"N\"");
    m_cupom.TotalLiquido = LeValor(ini.readString(s, QStringLiteral("TotalLiquido")));
    m_cupom.NomeConsumidor = ini.readString(s, QStringLiteral("NomeConsumidor"));
    m_cupom.DoctoConsumidor = ini.readString(s, QStringLiteral("DoctoConsumidor"));
    for (int i = 0;; ++i) {
        const QString sec = QStringLiteral("Item_Cupom%1").arg(i, 3, 10, QLatin1Char('0'));
        // Descricao marks that the item exists; the first section without it ends the list.
        if (!ini.contains(sec, QStringLiteral("Descricao")))
            break;
        TFscRFDItemCupom it;
        it.Descricao = ini.readString(sec, QStringLiteral("Descricao"));
        it.Codigo = ini.readString(sec, QStringLiteral("Codigo"));
        it.Qtd = ini.readString(sec, QStringLiteral("Qtd")).toDouble();
        it.ValorUnit = LeValor(ini.readString(sec, QStringLiteral("ValorUnit")));
        it.Aliquota = ini.readString(sec, QStringLiteral("Aliquota"));
        it.Unidade = ini.readString(sec, QStringLiteral("Unidade"));
        it.Desconto = LeValor(ini.readString(sec, QStringLiteral("Desconto")));
        it.Acrescimo = LeValor(ini.readString(sec, QStringLiteral("Acrescimo")));
        it.Cancelado = sn(ini.readString(sec, QStringLiteral("Cancelado"), QStringLiteral("N")),
                          "Valores válidos para TFscRFDItemCupom.Cancelado, \"S\" ou \"N\"");
        m_cupom.Itens.push_back(it);
    }
    for (int i = 0;; ++i) {
        const QString sec = QStringLiteral("Pagamento_Cupom%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!ini.contains(sec, QStringLiteral("Descricao")))
            break;
        m_cupom.Pagamentos.push_back({ini.readString(sec, QStringLiteral("Descricao")).left(15),
                                      LeValor(ini.readString(sec, QStringLiteral("ValorPago")))});
    }
}

// Builds the line without record code or printer prefix, which GeraRFD adds. The widths before
// Cancelado add up to 6+6+8+14+13+1+13+1+14 = 76, so it sits at index 76, where CancelaCupom
// overwrites it. Changing a width here means changing that index too.
QString TFscRFD::LinhaE14() const
{
    const TFscRFDCupom& c = m_cupom;
    QString docto = Digitos(c.DoctoConsumidor);
    // A longer document keeps its first 14 digits and a shorter one gets zeros on the left, so an
    // absent one is 14 zeros.
    docto = docto.size() > 14 ? docto.left(14) : docto.rightJustified(14, u'0');
    return N(c.CCF, 6) + N(c.COO, 6) + c.DataEmissao.toString(QStringLiteral("yyyyMMdd")).leftJustified(8, u'0', true)
           + N(Centavos(c.SubTotal), 14) + N(Centavos(c.Desconto), 13) + X(c.TipoDesconto, 1)
           + N(Centavos(c.Acrescimo), 13) + X(c.TipoAcrescimo, 1) + N(Centavos(c.TotalLiquido), 14)
           + X(c.Cancelado, 1) + QString(13, u'0') + X(c.OdemDA, 1) + X(c.NomeConsumidor, 40) + docto;
}

QString TFscRFD::LinhaE21(int coo, int ccf, int gnf, const QString& descricao, Money valor) const
{
    return N(coo, 6) + N(ccf, 6) + N(gnf, 6) + X(descricao, 15) + N(Centavos(valor), 13) + u'N' + QString(13, u'0');
}

// The coupon's file, not the object in memory, says whether a coupon is open. Its header, items
// and payments go to the log, and only then are the memory and the file cleared, so it is not
// logged again.
void TFscRFD::FechaCupomAberto()
{
    if (!QFile::exists(ArqCupom())) {
        m_cupom.Zera();
        return;
    }
    AdicionaLinha(QStringLiteral("e14.txt"), LinhaE14());
    const bool arredonda = Impressora().Arredonda();
    const int gnf = Inteiro(Impressora().NumGNF());
    QStringList e15;
    for (size_t i = 0; i < m_cupom.Itens.size(); ++i) {
        const TFscRFDItemCupom& it = m_cupom.Itens[i];
        const QString qtdTexto = QString::number(it.Qtd, 'g', 15);
        const int dq = Decimais(qtdTexto);
        const int dv = Decimais(it.ValorUnit.toPlainText().replace(u',', u'.'));
        // Quantity and unit price are written as whole numbers, with their decimals given in the
        // last two columns of the line. A quantity of 1.5 has two decimals and becomes 150; 0.375
        // has three and becomes 375.
        const qint64 qtd = std::llround(it.Qtd * std::pow(10.0, dq));
        // Dividing by 10^(4-dv) takes the raw ten-thousandths to the chosen decimals: 2.499 has
        // raw 24990 and three decimals, giving 2499; 2.50 has raw 25000 and two, giving 250.
        const qint64 preco = it.ValorUnit.rounded(dv, Money::Rounding::HalfEven).raw() / qint64(std::pow(10, 4 - dv));
        // In ten-thousandths of a real, then in cents by the printer's rule.
        const long double bruto = (long double)it.Qtd * (long double)it.ValorUnit.raw()
                                  - (long double)it.Desconto.raw() + (long double)it.Acrescimo.raw();
        const long double cent = bruto / 100.0L;
        // 0.375 of 2.50 is 93.75 cents: a rounding printer gives 94, a truncating one 93. Before
        // truncating, the value is rounded at the ninth decimal, so that a product stored as
        // 596.9999999999 counts as 597 and does not lose a cent.
        const qint64 total = arredonda ? qint64(std::nearbyintl(cent))
                                       : qint64(std::truncl(std::roundl(cent * 1e9L) / 1e9L));
        const QString linha = N(m_cupom.COO, 6) + N(m_cupom.CCF, 6) + N(qint64(i + 1), 3) + X(it.Codigo, 14)
                              + X(it.Descricao, 100) + N(qtd, 7)
                              + X(it.Unidade.trimmed().isEmpty() ? QStringLiteral("UN") : it.Unidade, 3) + N(preco, 8)
                              + N(Centavos(it.Desconto), 8) + N(Centavos(it.Acrescimo), 8) + N(total, 14)
                              + X(it.Aliquota, 7) + X(it.Cancelado, 1) + QString(33, u'0')
                              + (arredonda ? u'A' : u'T') + QString::number(dq) + QString::number(dv);
        e15 << LinhaComHash(linha);
    }
    // The item lines are collected first and written together, so a value too wide for its field
    // throws before any of them reaches e15.txt.
    if (!e15.isEmpty())
        GravaArquivo(m_dirLog + QStringLiteral("/e15.txt"), (e15.join(CRLF) + CRLF).toLatin1(), true);
    for (const TFscRFDPagamentoCupom& p : m_cupom.Pagamentos)
        AdicionaLinha(QStringLiteral("e21.txt"), LinhaE21(m_cupom.COO, m_cupom.CCF, gnf, p.Descricao, p.ValorPago));
    m_cupom.Zera();
    QFile::remove(ArqCupom());
}

void TFscRFD::AbreCupom()
{
    // The previous coupon is logged before the day can change, so it goes into the file of its own
    // day.
    FechaCupomAberto();
    // The printer is asked for its movement day only once the computer's date has passed the
    // stored one, which spares a query on each coupon.
    if (QDate::currentDate() > m_diaMov)
        VerificaNovoDia();
    TFscRFDImpressora& ecf = Impressora();
    m_cupom.COO = Inteiro(ecf.NumCupom());
    m_cupom.CCF = Inteiro(ecf.NumCCF());
    m_cupom.DataEmissao = QDate::currentDate();
    m_cupom.NomeConsumidor = ecf.NomeConsumidor();
    m_cupom.DoctoConsumidor = Digitos(ecf.DoctoConsumidor());
    GravaCupom();
}

void TFscRFD::VendeItem(const QString& codigo, const QString& descricao, double qtd, Money valorUnit,
                        const QString& unidade, Money descontoAcrescimo, const QString& aliquota)
{
    TFscRFDItemCupom it;
    it.Codigo = codigo;
    it.Descricao = descricao;
    it.Qtd = qtd;
    it.ValorUnit = valorUnit;
    it.Unidade = unidade;
    it.Aliquota = aliquota;
    // One signed amount carries both cases: -0.50 is stored as a discount of 0.50, while zero or
    // more goes to the surcharge.
    if (descontoAcrescimo.isNegative())
        it.Desconto = descontoAcrescimo.abs();
    else
        it.Acrescimo = descontoAcrescimo;
    m_cupom.Itens.push_back(it);
    GravaCupom();
}

void TFscRFD::SubTotalizaCupom(Money descontoAcrescimo)
{
    if (descontoAcrescimo.isPositive())
        m_cupom.Acrescimo = descontoAcrescimo;
    else
        m_cupom.Desconto = descontoAcrescimo.abs();
    // The printer's subtotal already includes the adjustment, so the amount before it is found by
    // taking it off again: 95.00 with a discount of -5.00 gives 95.00 - (-5.00) = 100.00.
    m_cupom.TotalLiquido = Impressora().Subtotal();
    m_cupom.SubTotal = (m_cupom.TotalLiquido - descontoAcrescimo).rounded(2, Money::Rounding::HalfEven);
    GravaCupom();
}

// Does not log the coupon. It stays open on disk until the next coupon, document, Z reduction or
// day file closes it, so CancelaCupom and EfetuaPagamento can still change it here.
void TFscRFD::FechaCupom()
{
    TFscRFDImpressora& ecf = Impressora();
    if (ecf.ConsumidorAtribuido()) {
        m_cupom.NomeConsumidor = ecf.NomeConsumidor();
        m_cupom.DoctoConsumidor = Digitos(ecf.DoctoConsumidor());
    }
    GravaCupom();
}

void TFscRFD::CancelaCupom(int coo)
{
    // A coupon still open is marked and logged at once, items and payments included.
    if (QFile::exists(ArqCupom()) && coo == m_cupom.COO) {
        m_cupom.Cancelado = QStringLiteral("S");
        GravaCupom();
        FechaCupomAberto();
        return;
    }
    // Otherwise the coupon is already in the log, and the mark is set in the last line of e14.txt.
    const QString arq = m_dirLog + QStringLiteral("/e14.txt");
    QStringList l = LeLinhas(arq);
    if (l.isEmpty())
        throw EFscECFErro(QStringLiteral("Nenhum cupom registrado em ") + arq);
    QString ultima = l.last();
    const qsizetype p = ultima.indexOf(QStringLiteral("|$|"));
    // The old check value is cut off, since altering the line makes it stale; LinhaComHash adds a
    // new one below.
    if (p >= 0)
        ultima.truncate(p);
    // Index 76 must exist before it is written: it is the Cancelado column of LinhaE14.
    if (ultima.size() < 77)
        throw EFscECFErro(QStringLiteral("Registro de cupom inválido em ") + arq);
    ultima[76] = u'S';
    l.last() = LinhaComHash(ultima);
    GravaArquivo(arq, (l.join(CRLF) + CRLF).toLatin1(), false);
}

void TFscRFD::CancelaItemVendido(int numItem)
{
    // Items are numbered from 1, as on the coupon; a number outside the list is ignored.
    if (numItem < 1 || numItem > int(m_cupom.Itens.size()))
        return;
    m_cupom.Itens[size_t(numItem - 1)].Cancelado = QStringLiteral("S");
    GravaCupom();
}

void TFscRFD::EfetuaPagamento(const QString& descricao, Money valor)
{
    // While a coupon is open the payment is kept with it and logged when it closes. With none open
    // it is logged directly, with the printer's current counters.
    if (QFile::exists(ArqCupom())) {
        m_cupom.Pagamentos.push_back({descricao.left(15), valor});
        GravaCupom();
        return;
    }
    TFscRFDImpressora& ecf = Impressora();
    AdicionaLinha(QStringLiteral("e21.txt"), LinhaE21(Inteiro(ecf.NumCupom()), Inteiro(ecf.NumCCF()),
                                                      Inteiro(ecf.NumGNF()), descricao, valor));
}

void TFscRFD::Documento(const QString& denominacao)
{
    // Closes the coupon before the day check, as in AbreCupom, so its lines stay with the day it
    // was sold on.
    FechaCupomAberto();
    if (QDate::currentDate() > m_diaMov)
        VerificaNovoDia();
    TFscRFDImpressora& ecf = Impressora();
    // Exactly two capital letters, as the column is two wide. They also choose which counter is
    // read: GRG for RG, CDC for CC and CRZ for RZ; the other columns get zeros.
    const QString d = denominacao.leftJustified(2, u' ', true).toUpper();
    const QString linha = N(Inteiro(ecf.NumCupom()), 6) + N(Inteiro(ecf.NumGNF()), 6)
                          + (d == QLatin1String("RG") ? N(Inteiro(ecf.NumGRG()), 6) : QString(6, u'0'))
                          + (d == QLatin1String("CC") ? N(Inteiro(ecf.NumCDC()), 4) : QString(4, u'0'))
                          + (d == QLatin1String("RZ") ? N(Inteiro(ecf.NumCRZ()), 6) : QString(6, u'0')) + d + Agora();
    AdicionaLinha(QStringLiteral("e16.txt"), linha);
}

// ------------------------------------------------------------ day change, Z

void TFscRFD::VerificaNovoDia()
{
    QDate dia = m_diaMov;
    try {
        dia = Impressora().DataMovimento().date();
    } catch (const std::exception&) {
        // If the printer cannot answer, the known day stands, so a communication failure does not
        // close a day.
        dia = m_diaMov;
    }
    if (dia != m_diaMov) {
        // The old day is finished only if it has no file yet; after a ReducaoZ that file is
        // normally there. This must come before DefineDiaMovimento, because CriaArqRZ and GeraRFD
        // work on the current day and its paths.
        if (!m_arqRFD.isEmpty() && !QFile::exists(m_arqRFD)) {
            if (!QFile::exists(m_arqRZ))
                CriaArqRZ();
            GeraRFD();
        }
        DefineDiaMovimento(dia);
        GravarINI();
    }
    // Runs even when the day has not changed, since at activation the month's folder may not exist
    // yet.
    if (!m_dirMes.isEmpty())
        CriaDir(m_dirMes);
}

void TFscRFD::CriaArqRZ()
{
    QString dados;
    try {
        dados = Impressora().DadosUltimaReducaoZ();
    } catch (const std::exception&) {
        dados.clear();
    }
    // Without Z data no file is made, and GeraRFD then leaves out the E12 and E13 records.
    if (dados.trimmed().isEmpty() || m_arqRZ.isEmpty())
        return;
    const QString tmp = m_dirLog + QStringLiteral("/rz.tmp");
    GravaArquivo(tmp, dados.toUtf8(), false);
    const IniFile ini(tmp);
    // The printer's last Z may belong to another day; it is kept only if its date is the day being
    // closed, otherwise its totals would land in the wrong file.
    if (ini.readString(QStringLiteral("ECF"), QStringLiteral("DataMovimento")).trimmed()
        != m_diaMov.toString(QStringLiteral("dd/MM/yy"))) {
        QFile::remove(tmp);
        return;
    }
    WriteIniValues(tmp, {{QStringLiteral("ECF"), QStringLiteral("DataHoraEmissao"), Agora()}});
    CriaDir(m_dirMes);
    QFile::remove(m_arqRZ);
    if (!QFile::rename(tmp, m_arqRZ))
        throw EFscECFErro(QStringLiteral("Erro ao gravar o arquivo: ") + m_arqRZ);
}

void TFscRFD::ReducaoZ(const QString& dadosReducaoZ)
{
    FechaCupomAberto();
    // Logs the Z as a document before GeraRFD, so its E16 line enters this day's file. It may also
    // move the movement day, so the paths are used only after it.
    Documento(QStringLiteral("RZ"));
    CriaDir(m_dirMes);
    GravaArquivo(m_arqRZ, (dadosReducaoZ + CRLF).toUtf8(), false);
    const IniFile ini(m_arqRZ);
    const QString e = QStringLiteral("ECF");
    const int crz = ini.readInt(e, QStringLiteral("NumCRZ"), 0);
    const int coo = ini.readInt(e, QStringLiteral("NumCOO"), 0);
    // Counters found in the text are raised by one, so 120 is stored as 121. A missing or zero
    // counter is replaced by the printer's present one, without the increment.
    WriteIniValues(m_arqRZ, {{e, QStringLiteral("NumCRZ"), QString::number(crz != 0 ? crz + 1 : Inteiro(Impressora().NumCRZ()))},
                             {e, QStringLiteral("NumCOO"), QString::number(coo != 0 ? coo + 1 : Inteiro(Impressora().NumCupom()))},
                             {e, QStringLiteral("DataHoraEmissao"), Agora()}});
    GeraRFD();
}

void TFscRFD::GeraRFD()
{
    // An open coupon is logged first, so that its lines are among those collected below.
    FechaCupomAberto();
    const QStringList trabalho{QStringLiteral("e14.txt"), QStringLiteral("e15.txt"), QStringLiteral("e16.txt"),
                               QStringLiteral("e21.txt")};
    const bool temRZ = !m_arqRZ.isEmpty() && QFile::exists(m_arqRZ);
    bool algum = QFile::exists(ArqCupom());
    for (const QString& a : trabalho)
        algum = algum || QFile::exists(m_dirLog + u'/' + a);
    // With no logged lines and no Z data there is nothing to report, and no file is made.
    if (!algum && !temRZ)
        return;

    const IniFile rz(m_arqRZ);
    // A key that is missing, or the whole Z file, yields "0", so E02 can be built even without a
    // Z.
    auto valor = [&](const char* secao, const char* chave) {
        return Centavos(LeValor(rz.readString(QLatin1String(secao), QLatin1String(chave), QStringLiteral("0"))));
    };
    TFscRFDImpressora& ecf = Impressora();
    const QString id = LerRFDID(m_rfdid);
    const qsizetype barra = id.indexOf(u'|');
    const QString marca = X((barra < 0 ? id : id.left(barra)).trimmed(), 20);
    const QString modelo = X(barra < 0 ? QString() : id.mid(barra + 1).trimmed(), 20);
    const QString serie = X(m_numSerie, 20);
    const QChar ult = m_numSerie.isEmpty() ? u' ' : m_numSerie.back();
    // A last serial character that is a plain letter A to Z, in either case, goes into a column of
    // its own; otherwise that column is blank. The serial itself is still written whole.
    const QString letra = ((ult >= u'A' && ult <= u'Z') || (ult >= u'a' && ult <= u'z')) ? QString(ult) : QStringLiteral(" ");
    const QString tipo = QStringLiteral("ECF-IF ");
    const QString usuario = N(std::max(NumUsuario, 0), 2);
    const QString cnpj = NTexto(ContribuinteCNPJ, 14);
    const QString crz = N(rz.readInt(QStringLiteral("ECF"), QStringLiteral("NumCRZ"), 0), 6);
    const QString dia = m_diaMov.toString(QStringLiteral("yyyyMMdd"));
    const QString swBasico = DataHoraSwBasico.isValid() ? DataHora(DataHoraSwBasico) : QString(14, u' ');
    const QString prefixo = serie + letra + modelo + usuario;
    // For lines whose check value does not match, the blanks in the 20-character model turn into
    // "?". The width is the same, so the columns do not move while the record stays recognisable.
    const QString prefixoMarcado = serie + letra + QString(modelo).replace(u' ', u'?') + usuario;
    int numEcf = 0;
    {
        bool ok = false;
        numEcf = ecf.NumECF().trimmed().toInt(&ok);
        // A printer whose number cannot be read as an integer is recorded as number 1.
        if (!ok)
            numEcf = 1;
    }

    QStringList l;
    // E00, E01 and E02 are written in every file; the records after them depend on what exists.
    // Each field has a fixed width, so adding or resizing one shifts all that follow it in the
    // line.
    l << QStringLiteral("E00") + serie + letra + usuario + tipo + marca + modelo + NTexto(m_shCoo, 6)
             + NTexto(m_shNumero, 2) + NTexto(m_shCnpj, 14) + NTexto(m_shIe, 14) + NTexto(m_shIm, 14)
             + X(m_shRazao, 40) + X(m_shNome, 40) + X(m_shVersao, 10) + X(m_shLinha1, 42) + X(m_shLinha2, 42);
    l << QStringLiteral("E01") + serie + letra + tipo + marca + modelo + X(ecf.NumVersao(), 10) + swBasico
             + N(numEcf, 3) + cnpj + QStringLiteral("ALT") + crz + crz + dia + dia + QStringLiteral("01.00.00")
             + X(VersaoAtoCotepe, 15);
    l << QStringLiteral("E02") + serie + letra + modelo + cnpj + X(ContribuinteIE, 14) + X(ContribuinteNome, 40)
             + X(ContribuinteEndereco, 120)
             + (DataHoraCadastro.isValid() ? DataHora(DataHoraCadastro) : QString(14, u'0'))
             + N(std::max(CROCadastro, 0), 6) + N(valor("Totalizadores", "GrandeTotal"), 18) + usuario;
    if (temRZ) {
        QString emissao = rz.readString(QStringLiteral("ECF"), QStringLiteral("DataHoraEmissao")).trimmed();
        if (emissao.isEmpty())
            emissao = Agora();
        l << QStringLiteral("E12") + prefixo + crz + N(rz.readInt(QStringLiteral("ECF"), QStringLiteral("NumCOO"), 0), 6)
                 + N(rz.readInt(QStringLiteral("ECF"), QStringLiteral("NumCRO"), 0), 6) + dia
                 + X(emissao, 14) + N(valor("Totalizadores", "VendaBruta"), 14) + u'N';
        // Each total is a seven-character name followed by 13 digits of cents, the same shape as
        // the tax rate lines added below.
        QStringList e13{
            QStringLiteral("F1     ") + N(valor("OutrasICMS", "TotalSubstituicaoTributaria"), 13),
            QStringLiteral("I1     ") + N(valor("OutrasICMS", "TotalIsencao"), 13),
            QStringLiteral("N1     ") + N(valor("OutrasICMS", "TotalNaoTributado"), 13),
            QStringLiteral("AT     ") + N(valor("Totalizadores", "TotalAcrescimos"), 13),
            QStringLiteral("DT     ") + N(valor("Totalizadores", "TotalDescontos"), 13),
            QStringLiteral("Can-T  ") + N(valor("Totalizadores", "TotalCancelamentos"), 13),
            QStringLiteral("OPNF   ") + N(valor("Totalizadores", "TotalNaoFiscal"), 13),
        };
        const QStringList aliq = LinhasDaSecao(m_arqRZ, QStringLiteral("Aliquotas"));
        for (qsizetype i = 0; i < aliq.size(); ++i) {
            // The first two digits are the line's position in the section, and the next five are
            // its characters three to seven. A first line "01T1800=12.50" gives "01T1800" followed
            // by 0000000001250.
            const QString nome = QStringLiteral("%1").arg(int(i + 1), 2, 10, QLatin1Char('0'))
                                 + aliq[i].mid(2, 5).leftJustified(5, u' ', true);
            e13 << nome + N(Centavos(LeValor(aliq[i].mid(aliq[i].indexOf(u'=') + 1))), 13);
        }
        // Sorted without regard to case, so the rates come first by number and then AT, Can-T, DT,
        // F1, I1, N1 and OPNF.
        std::sort(e13.begin(), e13.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString& e : e13)
            l << QStringLiteral("E13") + prefixo + crz + e;
    }
    // Matched by index with the list of work files above; both must keep the same order.
    const QStringList registros{QStringLiteral("E14"), QStringLiteral("E15"), QStringLiteral("E16"), QStringLiteral("E21")};
    for (qsizetype i = 0; i < trabalho.size(); ++i) {
        const QString arq = m_dirLog + u'/' + trabalho[i];
        if (!QFile::exists(arq))
            continue;
        for (const QString& linha : LeLinhas(arq)) {
            if (linha.isEmpty())
                continue;
            const qsizetype p = linha.indexOf(QStringLiteral("|$|"));
            // The check value serves the log only and is removed here; its result survives in the
            // choice of prefix.
            l << registros[i] + (VerificaHashLinha(linha) ? prefixo : prefixoMarcado) + (p < 0 ? linha : linha.left(p));
        }
    }

    // The text is assembled and signed in the log folder, so the month's folder receives the file
    // only once it is complete.
    const QString tmp = m_dirLog + QStringLiteral("/rfd.tmp");
    GravaArquivo(tmp, (l.join(CRLF) + CRLF).toLatin1(), false);
    // A handler takes over the signing of the file; without one the built-in signer appends the
    // signature, and its failure stops everything below.
    if (OnCalcEAD)
        OnCalcEAD(tmp);
    else {
        try {
            m_ead->AppendFileSignature(QFile::encodeName(tmp).toStdString());
        } catch (const std::exception& e) {
            throw EFscECFErro(QStringLiteral("Erro ao assinar o arquivo RFD: ") + QString::fromUtf8(e.what()));
        }
    }
    CriaDir(m_dirMes);
    // QFile::copy does not overwrite, so an earlier file of the same day is removed first.
    QFile::remove(m_arqRFD);
    if (!QFile::copy(tmp, m_arqRFD))
        throw EFscECFErro(QStringLiteral("Erro ao gravar o arquivo: ") + m_arqRFD);
    QFile::remove(tmp);
    // The work files go last: if signing or copying throws, they are still there and a later call
    // can build the file again.
    for (const QString& a : trabalho)
        QFile::remove(m_dirLog + u'/' + a);
}
