/*
 * Keeps an encrypted text file with the identification of a company, its program and its ECFs with
 * their totals. GravarArqRegistro builds INI text from IdentPAF and Params, adds a CRC line,
 * encrypts the whole and writes it; AbrirArquivo takes the same way back. The look-ups by serial
 * number first reload the file when its time on disk differs from m_dataArquivo, which also serves
 * as the mark that the last read or write held good. A file name, and either a key through
 * OnGetChave or the pair OnCrypt and OnDeCrypt, must be set before reading or writing.
 */
#include "devices/FscAAC.h"
#include "core/SystemTexts.h"

#include "core/DataFolder.h"
#include "core/SecretStore.h"
#include "devices/FscECFTabelas.h"
#include "devices/FscIniTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace fscecf {
// CRC-16 taken low bit first, with the reflected polynomial 0xA001 and a start of 0. No bytes give
// 0; a single byte of 1 gives 0xC0C1. Files already written carry its result, so any change here
// makes AbrirArquivo refuse them.
quint16 Crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}
} // namespace fscecf

namespace {

// Keeps the digits and then cuts to the first n, so punctuation does not use up the length:
// "12.345-6" with n = 4 gives "1234".
QString digitos(const QString& v, int n)
{
    QString o;
    for (QChar c : v)
        if (c.isDigit())
            o += c;
    return o.left(n).trimmed();
}

// Empty, non-numeric or overflowing text counts as 0, so a damaged field does not stop the reading
// of a record.
int inteiro(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

const QString CRLF = QStringLiteral("\r\n");

} // namespace

// ------------------------------------------------------------ records

void TFscECFEmpresa::SetCNPJ(const QString& v) { m_cnpj = digitos(v, 14); }
// "ISENTO" is kept only in exactly this spelling; in small letters it has no digits and would
// leave the field empty.
void TFscECFEmpresa::SetIE(const QString& v) { m_ie = v == QLatin1String("ISENTO") ? v : digitos(v, 14); }
void TFscECFEmpresa::SetIM(const QString& v) { m_im = digitos(v, 14); }

// Ties each key of the [PAF] section to its switch. TextoINI writes and AbrirArquivo reads through
// this one table, so the two cannot drift apart. The names are what stands in the files: a renamed
// key is not found in an older file and its switch reads as off. The size 31 must match the
// entries, here and in the declaration, as a larger one would leave null entries at the end for
// the loops to follow.
const std::array<std::pair<const char*, bool TFscECFInfoPaf::*>, 31>& TFscECFInfoPaf::Chaves()
{
    using P = TFscECFInfoPaf;
    static const std::array<std::pair<const char*, bool P::*>, 31> c = {{
        {"RealizaPreVenda", &P::RealizaPreVenda},
        {"RealizaDAVECF", &P::RealizaDAVECF},
        {"RealizaDAVNaoFiscal", &P::RealizaDAVNaoFiscal},
        {"RealizaDAVOS", &P::RealizaDAVOS},
        {"DAVConfAnexoII", &P::DAVConfAnexoII},
        {"RealizaLancamentoMesa", &P::RealizaLancamentoMesa},
        {"IndiceTecnicoProd", &P::IndiceTecnicoProd},
        {"BarSimilarECFRestaurante", &P::BarSimilarECFRestaurante},
        {"BarSimilarECFComum", &P::BarSimilarECFComum},
        {"BarSimilarBalanca", &P::BarSimilarBalanca},
        {"UsaImpressoraNaoFiscal", &P::UsaImpressoraNaoFiscal},
        {"DAVDiscrFormula", &P::DAVDiscrFormula},
        {"ImpedeVendaVlrZero", &P::ImpedeVendaVlrZero},
        {"AcumulaVolumeDiario", &P::AcumulaVolumeDiario},
        {"ArmazenaEncerranteIniFinal", &P::ArmazenaEncerranteIniFinal},
        {"EmiteContrEncerrAposREDZLEIX", &P::EmiteContrEncerrAposREDZLEIX},
        {"IntegradoComBombas", &P::IntegradoComBombas},
        {"CriaAbastDivergEncerrante", &P::CriaAbastDivergEncerrante},
        {"CadastroPlacaBomba", &P::CadastroPlacaBomba},
        {"TransportePassageiro", &P::TransportePassageiro},
        {"TotalizaValoresLista", &P::TotalizaValoresLista},
        {"TransfPreVenda", &P::TransfPreVenda},
        {"TransfDAV", &P::TransfDAV},
        {"RecompoeGT", &P::RecompoeGT},
        {"RecompoeNumSerie", &P::RecompoeNumSerie},
        {"EmitePED", &P::EmitePED},
        {"CupomMania", &P::CupomMania},
        {"MinasLegal", &P::MinasLegal},
        {"NotaLegalDF", &P::NotaLegalDF},
        {"ParaibaLegal", &P::ParaibaLegal},
        {"TrocoEmCartao", &P::TrocoEmCartao},
    }};
    return c;
}

// One record on one line: serial number, CRO, total, date and time, CNI, parted by '|', which
// therefore must not occur in a field. A record without a date gets a fixed zero date, which
// SetAsString turns back into no date.
QString TFscAACECF::AsString() const
{
    return NumSerie + u'|' + QString::number(CRO) + u'|' + fscecf::FloatToStr(m_valorGT) + u'|'
           + (DataHoraAtualizacao.isValid() ? DataHoraAtualizacao.toString(QStringLiteral("yyyyMMddHHmmss"))
                                            : QStringLiteral("18991230000000"))
           + u'|' + QString::number(CNI);
}

// Reads what AsString writes. With fewer than four fields the record stays untouched; the fifth,
// CNI, may be missing and is then 0. A decimal comma is accepted in the total, and a total that
// cannot be read becomes zero.
void TFscAACECF::SetAsString(const QString& texto)
{
    const QStringList p = texto.split(u'|');
    if (p.size() < 4)
        return;
    NumSerie = p.at(0);
    CRO = inteiro(p.at(1));
    QString v = p.at(2).trimmed();
    v.replace(u',', u'.');
    SetValorGT(Money::parseSql(v).value_or(Money()));
    const QString d = p.at(3).trimmed();
    // The date is cut by position: four digits of year, then two each for month, day, hour, minute
    // and second. Text that is too short gives zeros, hence an invalid date, which is cleared
    // below.
    DataHoraAtualizacao = QDateTime(QDate(inteiro(d.mid(0, 4)), inteiro(d.mid(4, 2)), inteiro(d.mid(6, 2))),
                                    QTime(inteiro(d.mid(8, 2)), inteiro(d.mid(10, 2)), inteiro(d.mid(12, 2))));
    // the zero date of the file's writers
    if (!DataHoraAtualizacao.isValid() || DataHoraAtualizacao == QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        DataHoraAtualizacao = QDateTime();
    CNI = p.size() > 4 ? inteiro(p.at(4)) : 0;
}

// ------------------------------------------------------------ the file

// A bare file name lives in the workstation's data folder, not beside the
// program: an installed program's folder is read-only and shared.
void TFscAAC::SetNomeArquivoAux(const QString& value)
{
    // The same name again keeps m_dataArquivo, so it does not force a reload.
    if (value == m_nomeArquivoAux)
        return;
    m_nomeArquivoAux = value;
    m_nomeCompleto = value;
    // Either kind of slash marks a path, which is used as given. An empty name stays empty, and
    // reading or writing then throws.
    if (!value.isEmpty() && !value.contains(u'/') && !value.contains(u'\\')) {
        m_nomeCompleto = QDir(apppaths::dataFolder()).filePath(value);
    }
    // The data held belongs to the former file; without a time the next look-up has to open the
    // new one.
    m_dataArquivo = QDateTime();
}

// The store is held by reference and must outlive this object, or at least the callback; the name
// is copied. The key is fetched anew at each use, and a name the store lacks gives an empty key,
// which Chave refuses.
void TFscAAC::UsarChaveDoCofre(const SecretStore& cofre, const QString& nome)
{
    OnGetChave = [&cofre, nome](QString& chave) { chave = cofre.get(nome).value_or(QString()); };
}

// The file is opened and closed for each line. A log that cannot be opened is passed over in
// silence, so logging does not stop the work being logged.
void TFscAAC::Log(const QString& texto) const
{
    if (ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM HH:mm:ss:zzz")) + QStringLiteral(" - ") + texto
             + CRLF)
                .toUtf8());
}

// The same call encrypts and decrypts. The key repeats along the text: with a key of 3 bytes, byte
// 4 uses key byte 1. 0x41 under key byte 0x42 becomes 0x03, and 0x03 under 0x42 gives 0x41 again.
QByteArray TFscAAC::CifraXOR(const QByteArray& texto, const QByteArray& chave)
{
    if (chave.isEmpty())
        return texto;
    QByteArray out = texto;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char k = chave.at(i % chave.size());
        // A byte equal to its key byte is left as it is, since the XOR would make it 0; on the way
        // back it again equals the key byte and stays. This holds for text without zero bytes,
        // which the INI text is expected to be.
        if (out.at(i) != k)
            out[i] = char(out.at(i) ^ k);
    }
    return out;
}

// Asks for the key at each call and keeps no copy. A missing callback and an empty answer end in
// the same exception, so CifraXOR is not reached with an empty key from here.
QByteArray TFscAAC::Chave()
{
    QString chave;
    if (OnGetChave)
        OnGetChave(chave);
    if (chave.isEmpty())
        throw EFscAAC_SemChave(QStringLiteral("Chave não informada ou Evento FscAAC.OnGetChave não programado"));
    return chave.toUtf8();
}

// OnCrypt, when set, replaces the built-in cipher altogether and no key is asked for. An empty
// answer is an error, so that an empty file does not replace the good one. The text goes out as
// Latin-1, the form the CRC is also taken on.
QByteArray TFscAAC::Cifrar(const QString& texto)
{
    if (OnCrypt) {
        QString r;
        OnCrypt(texto, r);
        if (r.isEmpty())
            throw EFscAAC_SemResposta(QStringLiteral("Evento FscACC.OnCrypt não informou a resposta"));
        return r.toLatin1();
    }
    return CifraXOR(texto.toLatin1(), Chave());
}

// The mirror of Cifrar: a program that sets OnCrypt must set a matching OnDeCrypt, or the file
// would be read with the built-in cipher.
QString TFscAAC::Decifrar(const QByteArray& dados)
{
    if (OnDeCrypt) {
        QString r;
        OnDeCrypt(QString::fromLatin1(dados), r);
        if (r.isEmpty())
            throw EFscAAC_SemResposta(QStringLiteral("Evento FscACC.OnDeCrypt não informou a resposta"));
        return r;
    }
    return QString::fromLatin1(CifraXOR(dados, Chave()));
}

// The three switches GravarDadosSH, GravarDadosPAF and GravarConfigApp choose what is written, and
// AbrirArquivo uses the same ones to choose what it demands. A file written with GravarDadosSH off
// has no [SH] section and is refused when read with it on.
QString TFscAAC::TextoINI() const
{
    QStringList l;
    const TFscECFEmpresa& e = IdentPAF.Empresa;
    const TFscECFInfoPaf& p = IdentPAF.Paf;
    auto kv = [&](const char* k, const QString& v) { l << QLatin1String(k) + u'=' + v; };
    if (GravarDadosSH) {
        l << QStringLiteral("[SH]");
        kv("CNPJ", e.CNPJ());
        kv("Nome", e.RazaoSocial);
        kv("Cep", e.Cep);
        kv("Cidade", e.Cidade);
        kv("Contato", e.Contato);
        kv("Email", e.Email);
        kv("Endereco", e.Endereco);
        kv("IE", e.IE());
        kv("IM", e.IM());
        kv("Telefone", e.Telefone);
        kv("Uf", e.Uf);
        l << QString();
    }
    // Written whatever the switches say, because the MD5 key below goes into this section in any
    // case.
    l << QStringLiteral("[PAF]");
    if (GravarDadosPAF) {
        kv("Nome", p.Nome);
        kv("Versao", p.Versao());
        kv("Linguagem", p.Linguagem);
        kv("BancoDados", p.BancoDados);
        kv("SistemaOperacional", p.SistemaOperacional);
        kv("NumeroLaudo", IdentPAF.NumeroLaudo);
        kv("EmissaoLaudo", IdentPAF.DataLaudo.isValid() ? IdentPAF.DataLaudo.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        kv("NumeroCredencimento", IdentPAF.NumeroCredencimento);
        kv("VersaoER", IdentPAF.VersaoER);
        kv("NomeExe", p.PrincipalExe.Nome());
        kv("MD5Exe", p.PrincipalExe.MD5());
        kv("TipoFuncionamento", QString::number(int(p.TipoFuncionamento)));
        kv("TipoDesenvolvimento", QString::number(int(p.TipoDesenvolvimento)));
        kv("IntegracaoPAFECF", QString::number(int(p.IntegracaoPAFECF)));
        kv("PerfilRequisitos", p.PerfilRequisitos);
        kv("UFContribuinte", p.UFContribuinte);
    }
    if (GravarConfigApp)
        for (const auto& [nome, campo] : TFscECFInfoPaf::Chaves())
            kv(nome, (p.*campo) ? QStringLiteral("1") : QStringLiteral("0"));
    kv("MD5", IdentPAF.ListaArquivosMD5.MD5());
    l << QString() << QStringLiteral("[ECFs]");
    // Numbered from 0 without gaps, as ECF_0000, ECF_0001 and so on: the reader stops at the first
    // number it does not find.
    for (size_t i = 0; i < IdentPAF.ListaECFs.size(); ++i)
        l << QStringLiteral("ECF_%1=").arg(i, 4, 10, QLatin1Char('0')) + IdentPAF.ListaECFs[i].AsString();
    l << QString() << QStringLiteral("[Params]");
    for (int i = 0; i < Params.size(); ++i)
        l << QStringLiteral("L_%1=").arg(i, 4, 10, QLatin1Char('0')) + Params.at(i);
    l << QString();
    // Sums up fields of both sections, so it is written only when both are. AbrirArquivo does not
    // read it; it goes by the CRC: line that closes the file.
    if (GravarDadosPAF && GravarDadosSH) {
        const QString chk = e.RazaoSocial + e.CNPJ() + e.IE() + e.IM() + p.Nome + p.Versao() + p.PrincipalExe.MD5();
        l << QStringLiteral("[CHK]") << QStringLiteral("CRC16=") + QString::number(fscecf::Crc16(chk.toLatin1()))
          << QString();
    }
    return l.join(CRLF) + CRLF;
}

// The name and the required fields are checked, and the whole content is built and encrypted,
// before the old file is touched: a missing key or field throws with the file on disk still as it
// was.
void TFscAAC::GravarArqRegistro()
{
    Log(QStringLiteral("GravarArqRegistro"));
    bool continua = true;
    if (OnAntesGravarArquivo)
        OnAntesGravarArquivo(continua);
    // A refusal by the callback is a plain return: nothing is written, no exception tells the
    // caller, and changes already made in memory remain.
    if (!continua) {
        Log(QStringLiteral("GravarArqRegistro abortado"));
        return;
    }
    if (m_nomeArquivoAux.isEmpty())
        throw EFscAAC_SemNomeArquivo(QStringLiteral("Nome do Arquivo não Informado em: FscAAC.NomeArquivoAux"));
    const TFscECFEmpresa& e = IdentPAF.Empresa;
    if (GravarDadosSH && (e.RazaoSocial.isEmpty() || e.CNPJ().isEmpty()))
        throw EFscAAC_ArquivoInvalido(QStringLiteral("SH_RazaoSocial e/ou SH_CNPJ não informados"));
    if (GravarDadosPAF && (IdentPAF.Paf.Nome.isEmpty() || IdentPAF.Paf.Versao().isEmpty()))
        throw EFscAAC_ArquivoInvalido(QStringLiteral("PAF_Nome e/ou PAF_Versao não informados"));
    const QString ini = TextoINI();
    // The CRC covers the INI text with its last line break but not its own line; the two are then
    // encrypted as one.
    const QByteArray dados = Cifrar(ini + QStringLiteral("CRC:") + QString::number(fscecf::Crc16(ini.toLatin1())) + CRLF);
    if (CriarBAK && QFile::exists(m_nomeCompleto)) {
        const QFileInfo fi(m_nomeCompleto);
        // Only the last extension is replaced: "dados.v1.txt" is kept as "dados.v1.bak".
        const QString bak = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".bak"));
        // QFile::rename does not overwrite, so the former backup has to go first.
        QFile::remove(bak);
        QFile::rename(m_nomeCompleto, bak);
    }
    QFile f(m_nomeCompleto);
    // A short write counts as a failure just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size())
        throw EFscAAC(QStringLiteral("Erro gravando o Arquivo Auxiliar Criptografado \"") + m_nomeCompleto
                      + QStringLiteral("\": ") + systemtexts::failureText(f.errorString()));
    // Qt's own buffer must reach the system first, or fsync would push to disk a file still
    // lacking its last bytes.
    f.flush();
    if (EfetuarFlush)
        ::fsync(f.handle());
    f.close();
    // Taken after the close, when the time is final; otherwise the next look-up would take our own
    // write for a change and reload.
    m_dataArquivo = QFileInfo(m_nomeCompleto).lastModified();
    if (OnDepoisGravarArquivo)
        OnDepoisGravarArquivo();
}

// Decrypts, checks the CRC, then fills IdentPAF section by section. m_dataArquivo carries the
// verdict: each failed check clears it, the later sections are then skipped, and one throw further
// down refuses the file.
void TFscAAC::AbrirArquivo()
{
    Log(QStringLiteral("AbrirArquivo"));
    bool continua = true;
    if (OnAntesAbrirArquivo)
        OnAntesAbrirArquivo(continua);
    if (!continua) {
        Log(QStringLiteral("AbrirArquivo abortado"));
        return;
    }
    if (m_nomeArquivoAux.isEmpty())
        throw EFscAAC_SemNomeArquivo(QStringLiteral("Nome do Arquivo não Informado em: FscAAC.NomeArquivoAux"));
    QFile f(m_nomeCompleto);
    if (!f.exists())
        throw EFscAAC_ArqNaoEncontrado(QStringLiteral("Arquivo Auxiliar Criptografado\r\n\"") + m_nomeCompleto
                                       + QStringLiteral("\"\r\nnão encontrado"));
    // Taken before the content is read, so a change made to the file during the reading shows as
    // another time at the next look-up.
    m_dataArquivo = QFileInfo(m_nomeCompleto).lastModified();
    if (!f.open(QIODevice::ReadOnly)) {
        m_dataArquivo = QDateTime();
        throw EFscAAC_ArquivoInvalido(QStringLiteral("Arquivo: ") + m_nomeArquivoAux + QStringLiteral(" inválido"));
    }
    // Trimming takes the line break after the CRC number, not the one before "CRC:", which is part
    // of the summed text. The last "CRC:" is sought because a value further up may hold the same
    // letters.
    const QString texto = Decifrar(f.readAll()).trimmed();
    const qsizetype c = texto.lastIndexOf(QLatin1String("CRC:"));
    if (!texto.isEmpty() && c >= 0) {
        bool ok = false;
        int crc = texto.mid(c + 4, 20).trimmed().toInt(&ok);
        if (!ok)
            crc = -999;
        // The negative test is needed beside the comparison: -999 cast to 16 bits is 64537, which
        // the CRC of a real text could equal.
        if (quint16(crc) != fscecf::Crc16(texto.left(c).toLatin1()) || crc < 0)
            m_dataArquivo = QDateTime();
    }
    // A file whose check line fails is refused without reading its
    // sections: the identification held stays as it was.
    const fscecf::IniTexto ini(texto);
    TFscECFIdentificacaoPAF& id = IdentPAF;
    const QString sh = QStringLiteral("SH"), paf = QStringLiteral("PAF");
    if (m_dataArquivo.isValid() && GravarDadosSH) {
        if (ini.temSecao(sh)) {
            TFscECFEmpresa& e = id.Empresa;
            e.SetCNPJ(ini.le(sh, QStringLiteral("CNPJ")));
            e.RazaoSocial = ini.le(sh, QStringLiteral("Nome"));
            e.Cep = ini.le(sh, QStringLiteral("Cep"));
            e.Cidade = ini.le(sh, QStringLiteral("Cidade"));
            e.Contato = ini.le(sh, QStringLiteral("Contato"));
            e.Email = ini.le(sh, QStringLiteral("Email"));
            e.Endereco = ini.le(sh, QStringLiteral("Endereco"));
            e.SetIE(ini.le(sh, QStringLiteral("IE")));
            e.SetIM(ini.le(sh, QStringLiteral("IM")));
            e.Telefone = ini.le(sh, QStringLiteral("Telefone"));
            e.Uf = ini.le(sh, QStringLiteral("Uf"));
        } else {
            m_dataArquivo = QDateTime();
        }
    }
    if (m_dataArquivo.isValid() && GravarDadosPAF) {
        if (ini.temSecao(paf)) {
            TFscECFInfoPaf& p = id.Paf;
            p.Nome = ini.le(paf, QStringLiteral("Nome"));
            p.SetVersao(ini.le(paf, QStringLiteral("Versao")));
            p.Linguagem = ini.le(paf, QStringLiteral("Linguagem"));
            p.BancoDados = ini.le(paf, QStringLiteral("BancoDados"));
            p.SistemaOperacional = ini.le(paf, QStringLiteral("SistemaOperacional"));
            id.NumeroLaudo = ini.le(paf, QStringLiteral("NumeroLaudo"));
            // Anything not in this form, an empty value included, leaves the report without a
            // date.
            const QDate d = QDate::fromString(ini.le(paf, QStringLiteral("EmissaoLaudo")), QStringLiteral("dd/MM/yyyy"));
            id.DataLaudo = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
            id.NumeroCredencimento = ini.le(paf, QStringLiteral("NumeroCredencimento"));
            id.VersaoER = ini.le(paf, QStringLiteral("VersaoER"));
            p.PrincipalExe.SetNome(ini.le(paf, QStringLiteral("NomeExe")));
            p.PrincipalExe.SetMD5(ini.le(paf, QStringLiteral("MD5Exe")));
            // Bounded before the cast, so a number out of range does not become an enum value
            // outside 0 to 2: 7 is read as 2, and -1 as 0.
            p.TipoFuncionamento = TFscPAFTipoFuncionamento(qBound(0, ini.leInteiro(paf, QStringLiteral("TipoFuncionamento"), 0), 2));
            p.TipoDesenvolvimento =
                TFscPAFTipoDesenvolvimento(qBound(0, ini.leInteiro(paf, QStringLiteral("TipoDesenvolvimento"), 0), 2));
            p.IntegracaoPAFECF = TFscPAFTipoIntegracao(qBound(0, ini.leInteiro(paf, QStringLiteral("IntegracaoPAFECF"), 0), 3));
            p.PerfilRequisitos = ini.le(paf, QStringLiteral("PerfilRequisitos"));
            p.UFContribuinte = ini.le(paf, QStringLiteral("UFContribuinte"));
        } else {
            m_dataArquivo = QDateTime();
        }
    }
    // The switches live in [PAF], so the section is required here even with GravarDadosPAF off. A
    // key the file lacks turns its switch off.
    if (m_dataArquivo.isValid() && GravarConfigApp) {
        if (ini.temSecao(paf)) {
            for (const auto& [nome, campo] : TFscECFInfoPaf::Chaves())
                id.Paf.*campo = ini.leInteiro(paf, QLatin1String(nome), 0) != 0;
        } else {
            m_dataArquivo = QDateTime();
        }
    }
    if (!m_dataArquivo.isValid())
        throw EFscAAC_ArquivoInvalido(QStringLiteral("Arquivo: ") + m_nomeArquivoAux + QStringLiteral(" inválido"));
    id.ListaArquivosMD5.SetMD5(ini.le(paf, QStringLiteral("MD5")));
    // The list is rebuilt from nothing, so a pointer got from AchaECF before a reload must not be
    // used after it.
    id.ListaECFs.clear();
    // Reads until a number is missing, the default "*FIM*" marking the end: with 0000, 0001 and
    // 0003 present, two records are read. A record with too few fields still takes its place in
    // the list, blank.
    for (int i = 0;; ++i) {
        const QString v = ini.le(QStringLiteral("ECFs"), QStringLiteral("ECF_%1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("*FIM*"));
        if (v == QLatin1String("*FIM*"))
            break;
        id.ListaECFs.New().SetAsString(v);
    }
    Params.clear();
    for (int i = 0;; ++i) {
        const QString v = ini.le(QStringLiteral("Params"), QStringLiteral("L_%1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("*FIM*"));
        if (v == QLatin1String("*FIM*"))
            break;
        Params << v;
    }
    if (OnDepoisAbrirArquivo)
        OnDepoisAbrirArquivo();
}

void TFscAAC::RecarregarSeAlterado()
{
    const QFileInfo fi(m_nomeCompleto);
    // Any other time counts, not only a later one, so an older copy put back is read too. A file
    // that has vanished also goes to AbrirArquivo, which throws unless its callback cancels the
    // opening.
    if (!m_dataArquivo.isValid() || !fi.exists() || fi.lastModified() != m_dataArquivo)
        AbrirArquivo();
}

// Gives a pointer into IdentPAF.ListaECFs, or null when the number is not there. As it may reload
// the list, changes in memory not yet written can be lost here, and the pointer holds only until
// the list is next rebuilt. Spaces around either number are ignored.
TFscAACECF* TFscAAC::AchaECF(const QString& numSerie)
{
    Log(QStringLiteral("AchaECF( ") + numSerie + QStringLiteral(" )"));
    RecarregarSeAlterado();
    for (TFscAACECF& e : IdentPAF.ListaECFs)
        if (e.NumSerie.trimmed() == numSerie.trimmed()) {
            Log(QStringLiteral("  Ok"));
            return &e;
        }
    Log(QStringLiteral("  Falha"));
    return nullptr;
}

// Compares the numbers exactly, spaces included, unlike AchaECF. The index holds until the next
// reload.
int TFscAAC::IndiceECF(const QString& numSerie)
{
    RecarregarSeAlterado();
    for (size_t i = 0; i < IdentPAF.ListaECFs.size(); ++i)
        if (IdentPAF.ListaECFs[i].NumSerie == numSerie)
            return int(i);
    return -1;
}

// Compares a total with the one on file. Returns 0 when they agree or the record was put right, -1
// when the number is unknown and -2 when the totals differ; in this last case valorGT is
// overwritten with the stored total.
int TFscAAC::VerificarGTECF(const QString& numSerie, Money& valorGT)
{
    Log(QStringLiteral("VerificarGTECF( ") + numSerie + QStringLiteral(", ") + fscecf::FloatToStr(valorGT)
        + QStringLiteral(" )"));
    int resultado = 0;
    TFscAACECF* ecf = AchaECF(numSerie);
    // Totals are compared in cents, with ties going to the even digit: 10.125 becomes 10.12 and
    // 10.135 becomes 10.14.
    auto r2 = [](Money v) { return v.rounded(2, Money::Rounding::HalfEven); };
    if (ecf) {
        if (r2(valorGT) != r2(ecf->ValorGT())) {
            valorGT = ecf->ValorGT();
            resultado = -2;
            if (IdentPAF.Paf.RecompoeGT && VerificarRecomporValorGT) {
                Log(QStringLiteral("  OnVerificarRecomporValorGT"));
                // The callback starts from the stored total; leaving it unchanged means no
                // correction, and the result stays -2.
                Money novo = ecf->ValorGT();
                VerificarRecomporValorGT(numSerie, novo);
                if (r2(novo) != r2(ecf->ValorGT())) {
                    Log(QStringLiteral("    Recompondo"));
                    // This looks the record up again and may reload the list, so ecf must not be
                    // used after the call.
                    AtualizarGTECF(numSerie, novo);
                    resultado = 0;
                }
            }
        }
    } else {
        resultado = -1;
        if (IdentPAF.Paf.RecompoeNumSerie && VerificarRecomporNumSerie) {
            Log(QStringLiteral("  OnVerificarRecomporNumSerie"));
            int cro = 0, cni = 0;
            VerificarRecomporNumSerie(numSerie, valorGT, cro, cni);
            // Both counters start at 0, so a callback that does not fill in a positive CRO
            // declines, and the result stays -1.
            if (cro > 0) {
                Log(QStringLiteral("    Recompondo"));
                TFscAACECF& n = IdentPAF.ListaECFs.New();
                n.NumSerie = numSerie;
                n.CRO = cro;
                n.DataHoraAtualizacao = QDateTime::currentDateTime();
                n.SetValorGT(valorGT);
                n.CNI = cni;
                GravarArqRegistro();
                resultado = 0;
            }
        }
    }
    return resultado;
}

// Stores a new total and writes the file at once. An unknown number throws; a total equal in cents
// returns without writing and without touching the record's date.
void TFscAAC::AtualizarGTECF(const QString& numSerie, Money valorGT)
{
    TFscAACECF* ecf = AchaECF(numSerie);
    if (!ecf) {
        Log(QStringLiteral("AtualizarGTECF - NumSerie: ") + numSerie + QStringLiteral(" - nao encontrado"));
        throw EFscAAC_NumSerieNaoEncontrado(QStringLiteral("Erro ao atualivar Valor do G.T.\r\n ECF: ") + numSerie
                                            + QStringLiteral(" não encontrado"));
    }
    auto r2 = [](Money v) { return v.rounded(2, Money::Rounding::HalfEven); };
    if (r2(valorGT) == r2(ecf->ValorGT()))
        return;
    Log(QStringLiteral("AtualizarGTECF - NumSerie: ") + numSerie + QStringLiteral(" - De:")
        + ecf->ValorGT().format(u"###,###,##0.00") + QStringLiteral(" Para:") + valorGT.format(u"###,###,##0.00"));
    ecf->SetValorGT(valorGT);
    ecf->DataHoraAtualizacao = QDateTime::currentDateTime();
    if (!GravarTodosECFs && IdentPAF.ListaECFs.size() > 1) {
        // Copied before the clear, which destroys the record ecf points to. With GravarTodosECFs
        // off only this record remains, in memory as in the file: of three records, the one
        // updated is written as ECF_0000 and the other two go.
        const TFscAACECF so = *ecf;
        IdentPAF.ListaECFs.clear();
        IdentPAF.ListaECFs.push_back(so);
    }
    GravarArqRegistro();
}
