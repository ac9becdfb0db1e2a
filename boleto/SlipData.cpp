/*
 * Creates, reads and updates the bank slips of tbBoleto, and loads the settings, company, payer
 * and city data that go with them. Slips come from the instalments of a title in tbContas01:
 * GerarBoletosDoDocumento numbers and inserts them, the Boletos methods return them as SlipRow,
 * the Atualizar methods change them and MarcarRemessa stamps them with a remittance number.
 * Methods working on slips take the bare company code, as kept in tbBoleto.idEmpresa; the title
 * tables hold it with "00" in front. Slip numbers run separately for each company.
 */
#include "boleto/SlipData.h"

#include "boleto/BoletoError.h"
#include "boleto/TFscBoleto.h"

#include "core/AppPaths.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/DocumentNumbers.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/TWinini.h"
#include "core/Tparametro.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace boleto {

namespace {

// Names of the two number series, each counted per company. proximoNumero finds them in tbContador
// under Nome, so renaming one starts a new count there. The id series also names the lock that
// serialises slip creation.
const QString kIdCounter = u"tbBoleto.idBoleto"_s;
const QString kOurNumberCounter = u"tbBoleto.nossoNumero"_s;

// A NULL column comes back as an empty text, so callers test isEmpty() and cannot tell NULL from
// blanks.
QString text(const QSqlRecord& r, const char* field)
{
    return r.value(QString::fromLatin1(field)).toString().trimmed();
}

// The document's titles: number, batch or lot equal to it, of the company.
const QString kTitleMatch =
    u"(numlot = ? OR numlote = ? OR numtit = ?) AND codemp = ?"_s;

// Needs a record with all the columns of tbBoleto, which is why both queries feeding it select
// "*".
SlipRow readRow(const QSqlRecord& r)
{
    SlipRow s;
    s.idBoleto = text(r, "idBoleto");
    s.idxcr1 = r.value(u"idxcr1"_s).toInt();
    s.numParcela = r.value(u"numParcela"_s).toInt();
    s.dtVencimento = db::toDate(r.value(u"dtVencimento"_s));
    s.dtProtesto = db::toDate(r.value(u"dtProtesto"_s));
    s.dtCriacao = db::toDateTime(r.value(u"dtCriacao"_s));
    s.dtModificacao = db::toDateTime(r.value(u"dtModificacao"_s));
    s.numDoc = text(r, "numDoc");
    s.nossoNumero = text(r, "nossoNumero");
    s.especieDoc = text(r, "especieDoc");
    s.vlrDoc = Money::fromDb(r.value(u"vlrDoc"_s));
    s.vlrJuros = Money::fromDb(r.value(u"vlrJuros"_s));
    s.vlrAbatimento = Money::fromDb(r.value(u"vlrAbatimento"_s));
    s.vlrDesconto = Money::fromDb(r.value(u"vlrDesconto"_s));
    s.vlrMulta = Money::fromDb(r.value(u"vlrMulta"_s));
    s.idSacado = text(r, "idSacado");
    s.docSacado = text(r, "docSacado");
    s.nomeSacado = text(r, "nomeSacado");
    // Not trimmed, unlike the other texts, so the spacing and line breaks of the messages survive.
    s.obsBoleto = r.value(u"obsBoleto"_s).toString();
    s.Instrucao1 = text(r, "Instrucao1");
    s.Instrucao2 = text(r, "Instrucao2");
    s.numRemessa = r.value(u"numRemessa"_s).toInt();
    return s;
}

// Stores an empty text as NULL. The null still carries the string type, so the driver knows what
// it is binding.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

} // namespace

TdtmBoleto::TdtmBoleto(QSqlDatabase db)
    : m_db(db)
{
}

// Clock, when set, replaces the system time. The writing methods read this once and give the same
// moment to all the rows of one operation.
QDateTime TdtmBoleto::now() const
{
    return Clock ? Clock() : QDateTime::currentDateTime();
}

// ------------------------------------------------------------ settings

bool TdtmBoleto::ExisteConfiguracaoBoleto()
{
    return db::scalar(m_db, u"SELECT COUNT(*) FROM tbBoletoConfiguracao"_s).toInt() > 0;
}

// Expects a single settings row, which GravarConfiguracaoBoleto maintains by emptying the table
// before inserting. With no row the result still comes back usable, so callers that need real
// settings must look at its exists field. Pass warn as false where a message would be out of
// place, as the numbering code does.
TBoletoConfiguracao TdtmBoleto::CarregarConfiguracao(bool warn)
{
    TBoletoConfiguracao c;
    const auto r = db::fetchOne(m_db, u"SELECT * FROM tbBoletoConfiguracao"_s);
    if (!r) {
        if (warn)
            prompts::warning(u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s);
        // Blank kind and layout tell the caller that nothing is configured, whatever values the
        // struct starts with.
        c.EspeciePadrao.clear();
        c.LayoutPadrao.clear();
        return c;
    }
    c.exists = true;
    c.CodigoCedente = text(*r, "CodigoCedente");
    c.CodigoCarteira = text(*r, "CodigoCarteira");
    c.TipoCarteira = text(*r, "TipoCarteira");
    c.CodigoBanco = r->value(u"CodigoBanco"_s).toInt();
    c.Agencia = text(*r, "Agencia");
    c.AgenciaDigito = text(*r, "AgenciaDigito");
    c.Conta = text(*r, "Conta");
    c.ContaDigito = text(*r, "ContaDigito");
    c.EspeciePadrao = text(*r, "EspeciePadrao");
    c.AceitePadrao = r->value(u"AceitePadrao"_s).toInt();
    c.JurosPadrao = text(*r, "JurosPadrao");
    c.TipoJuros = r->value(u"TipoJuros"_s).toInt();
    c.MoraPadrao = text(*r, "MoraPadrao");
    c.TipoMora = r->value(u"TipoMora"_s).toInt();
    c.CodigoTransmissao = text(*r, "CodigoTransmissao");
    c.ResponsavelModificacao = text(*r, "ResponsavelModificacao");
    c.dtModificacao = db::toDateTime(r->value(u"dtModificacao"_s));
    c.Instrucao1Padrao = text(*r, "Instrucao1Padrao");
    c.Instrucao2Padrao = text(*r, "Instrucao2Padrao");
    c.LayoutPadrao = text(*r, "LayoutPadrao");
    c.LocalPagamento = r->value(u"LocalPagamento"_s).toString();
    return c;
}

// Replaces the settings as a whole: the old row is deleted and a new one inserted in one
// transaction, so other connections do not work with an empty table. A new column must be added to
// the column list, the placeholders and the values alike, or the save drops what it held.
void TdtmBoleto::GravarConfiguracaoBoleto(const TBoletoConfiguracao& c)
{
    db::Transaction t(m_db);
    // the payment place is not edited by the dialog: the row keeps it (the
    // save would otherwise lose a place written there by other means)
    const QVariant place = db::scalar(m_db, u"SELECT LocalPagamento FROM tbBoletoConfiguracao"_s);
    db::exec(m_db, u"DELETE FROM tbBoletoConfiguracao"_s);
    // The modification time is the database's, not that of now(). The "?" marks are matched by
    // position, and the fixed 'DM' and the date expression take no value from the list. An empty
    // layout is stored as "PADRAO", the name LayoutDe falls back to.
    db::exec(m_db,
             u"INSERT INTO tbBoletoConfiguracao (CodigoCedente, CodigoCarteira, TipoCarteira, CodigoBanco, Agencia, "
             "AgenciaDigito, Conta, ContaDigito, EspeciePadrao, AceitePadrao, JurosPadrao, TipoJuros, MoraPadrao, "
             "TipoMora, CodigoTransmissao, ResponsavelModificacao, dtModificacao, Instrucao1Padrao, Instrucao2Padrao, "
             "LayoutPadrao, LocalPagamento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'DM', ?, ?, ?, ?, ?, ?, ?, "_s
                 + db::Dialect::of(m_db).currentDateTime() + u", ?, ?, ?, ?)"_s,
             {c.CodigoCedente, c.CodigoCarteira, c.TipoCarteira, c.CodigoBanco, c.Agencia, c.AgenciaDigito, c.Conta,
              c.ContaDigito, c.AceitePadrao, c.JurosPadrao, c.TipoJuros, c.MoraPadrao, c.TipoMora, c.CodigoTransmissao,
              c.ResponsavelModificacao, c.Instrucao1Padrao, c.Instrucao2Padrao,
              c.LayoutPadrao.isEmpty() ? u"PADRAO"_s : c.LayoutPadrao,
              place.isNull() ? QVariant(QMetaType::fromType<QString>()) : place});
    t.commit();
}

// Ignores case and outer blanks, so " carne " gives Carne. Anything unknown, an empty text
// included, gives Padrao.
SlipLayout TdtmBoleto::LayoutDe(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == u"CARNE"_s)
        return SlipLayout::Carne;
    if (t == u"FATURA"_s)
        return SlipLayout::Fatura;
    if (t == u"ENTREGA"_s)
        return SlipLayout::Entrega;
    return SlipLayout::Padrao;
}

// With no settings row the query gives an empty text, and so the Padrao layout.
SlipLayout TdtmBoleto::LayoutBoletoConfigurado()
{
    return LayoutDe(db::scalar(m_db, u"SELECT LayoutPadrao FROM tbBoletoConfiguracao"_s).toString());
}

// ------------------------------------------------------------ company

TBoletoEmpresa TdtmBoleto::CarregarEmpresa(TNucleo& nucleo)
{
    TBoletoEmpresa e;
    // The ini path already in use by the program comes first; config.ini is resolved only when
    // there is none.
    QString ini = nucleo.winini().iniPath();
    if (ini.isEmpty())
        ini = TWinini::ResolveIniPath(u"config.ini"_s);
    e.LocalUser = IniFile(ini).readString(u"dbconfig"_s, u"usuariolocal"_s, u"USUARIO"_s);
    e.CompanyCode = nucleo.parametro().GetIdEstoqueAcabado().trimmed();
    // The company table is keyed by the prefixed code: "01" is looked up as "0001".
    const auto r = db::fetchOne(m_db,
                                u"SELECT CODCGC, RAZSOC, Bairro, CODCEP, idCidade, ENDCOM, COMPLEMENTO, Numero, FONE01, "
                                "idEstado FROM Empresas WHERE Codemp = ?"_s,
                                {u"00"_s + e.CompanyCode});
    // A company not found still returns the local user and the company code, with the other fields
    // as the struct leaves them.
    if (!r)
        return e;
    e.TaxId = text(*r, "CODCGC");
    e.Name = RemoverAcentos(text(*r, "RAZSOC"));
    e.District = RemoverAcentos(text(*r, "Bairro"));
    e.Street = RemoverAcentos(text(*r, "ENDCOM"));
    e.Complement = RemoverAcentos(text(*r, "COMPLEMENTO"));
    e.PostalCode = text(*r, "CODCEP");
    // Accents are stripped from the names and the address here, once, so what uses this struct
    // gets plain letters. The city is looked up with the state code of the same row, not with the
    // state's abbreviation.
    e.City = RemoverAcentos(BuscarNomeMunicipio(text(*r, "idEstado"), text(*r, "idCidade")));
    e.Number = text(*r, "Numero");
    e.Phone = text(*r, "FONE01");
    e.State = BuscarSiglaUF(text(*r, "idEstado"));
    return e;
}

// ------------------------------------------------------------ look-ups

QString TdtmBoleto::BuscarIdTitulo(const QString& titleNumber)
{
    // When several titles share the number, the one with the lowest idxcr0 is taken.
    const auto r = db::fetchOne(m_db, u"SELECT numtit, numlote FROM tbContas00 WHERE numtit = ? ORDER BY idxcr0"_s,
                                {titleNumber});
    if (!r)
        return {};
    // A title keyed by hand may have no batch: its document is then the
    // title itself (its slip rows carry its number), not "Título não
    // encontrado" for a title that is there.
    const QString batch = text(*r, "numlote");
    return batch.isEmpty() ? text(*r, "numtit") : batch;
}

// The city code is the municipality's within its state: a thousand of them
// repeat across the states (00205 is Porto Velho in Rondônia and Aguiar in
// Paraíba), so the name is looked up with the state, never by the first row
// of the code, which would print and send the bank another city.
QString TdtmBoleto::BuscarNomeMunicipio(const QString& stateCode, const QString& cityCode)
{
    // A client or company without a city gets an empty name without a query; so does a code
    // missing from the table, after one.
    if (cityCode.isEmpty())
        return {};
    return db::scalar(m_db, u"SELECT NomeMunic FROM tbMunicipio WHERE UF = ? AND munic = ?"_s, {stateCode, cityCode})
        .toString()
        .trimmed();
}

QString TdtmBoleto::BuscarSiglaUF(const QString& stateCode)
{
    if (stateCode.isEmpty())
        return {};
    // Each municipality row repeats its state's abbreviation, so the first row of the state is
    // enough; the order makes the choice repeatable.
    return db::scalar(m_db, u"SELECT SiglaUF FROM tbMunicipio WHERE UF = ? ORDER BY munic"_s, {stateCode})
        .toString()
        .trimmed();
}

QString TdtmBoleto::BuscarDocumentoCliente(const QString& clientCode)
{
    const auto r = db::fetchOne(m_db, u"SELECT Tipcli, cgc, cpf FROM Clientes WHERE Codcli = ?"_s, {clientCode});
    if (!r)
        return {};
    // Tipcli other than 0 selects the cgc column and 0 the cpf column. BuscarSacado applies the
    // same rule, so change both together, or a slip could be stored with a different document from
    // the one shown for its payer.
    return r->value(u"Tipcli"_s).toInt() != 0 ? text(*r, "cgc") : text(*r, "cpf");
}

int TdtmBoleto::BuscarTipoCliente(const QString& clientCode)
{
    // An unknown client also gives 0, the same as a client of kind 0; use BuscarSacado where the
    // difference matters.
    return db::scalar(m_db, u"SELECT Tipcli FROM Clientes WHERE Codcli = ?"_s, {clientCode}).toInt();
}

// Unlike the single look-ups, tells a missing client (nullopt) from one with blank fields. City
// and state are resolved from their codes, and stay empty when those are blank or unknown.
std::optional<SlipPayer> TdtmBoleto::BuscarSacado(const QString& clientCode)
{
    const auto r = db::fetchOne(m_db,
                                u"SELECT Codcli, Tipcli, cgc, cpf, Nomcli, End1, Numero, Ref1, Baidados, IdCidade, "
                                "IdEstado, Cep1, Fon1 FROM Clientes WHERE Codcli = ?"_s,
                                {clientCode});
    if (!r)
        return std::nullopt;
    SlipPayer p;
    p.code = text(*r, "Codcli");
    p.kind = r->value(u"Tipcli"_s).toInt();
    p.name = text(*r, "Nomcli");
    p.document = p.kind != 0 ? text(*r, "cgc") : text(*r, "cpf");
    p.street = text(*r, "End1");
    p.number = text(*r, "Numero");
    p.complement = text(*r, "Ref1");
    p.district = text(*r, "Baidados");
    p.city = BuscarNomeMunicipio(text(*r, "IdEstado"), text(*r, "IdCidade"));
    p.state = BuscarSiglaUF(text(*r, "IdEstado"));
    p.postalCode = text(*r, "Cep1");
    p.phone = text(*r, "Fon1");
    return p;
}

// ------------------------------------------------------------ checks

std::optional<TFscTipoCobranca> TdtmBoleto::BancoParaTipoCobranca(int position)
{
    // The position is an index from 0 to 6, not the bank's clearing number. Its order is part of
    // the contract with whoever passes it, so new banks go at the end. Any other value, -1 for
    // example, gives nullopt.
    switch (position) {
    case 0: return TFscTipoCobranca::cobItau;
    case 1: return TFscTipoCobranca::cobSantander;
    case 2: return TFscTipoCobranca::cobCaixaEconomica;
    case 3: return TFscTipoCobranca::cobBradesco;
    case 4: return TFscTipoCobranca::cobHSBC;
    case 5: return TFscTipoCobranca::cobBancoDoBrasil;
    case 6: return TFscTipoCobranca::cobBancoob;
    default: return std::nullopt;
    }
}

QString TdtmBoleto::RemoverAcentos(const QString& text)
{
    return textroutines::RemoveAccents(text);
}

bool TdtmBoleto::ValidarCPF(const QString& text)
{
    return docnumbers::ValidateCpf(text);
}

bool TdtmBoleto::ValidarCNPJ(const QString& text)
{
    return docnumbers::ValidateCnpj(text);
}

// ------------------------------------------------------------ slip rows

bool TdtmBoleto::ExisteBoletoDocumento(const QString& document, const QString& company)
{
    // The document may be a title, batch or lot number, while a slip carries the batch. If title
    // 123 belongs to batch 456, its slips have numDoc 456: asking for 123 finds them through the
    // sub-select, asking for 456 matches directly. The document is therefore bound four times,
    // once for numDoc and three times for kTitleMatch, before the prefixed company.
    const QString codemp = u"00"_s + company;
    return db::scalar(m_db,
                      u"SELECT COUNT(*) FROM tbBoleto WHERE idEmpresa = ? AND (numDoc = ? OR numDoc IN "
                      "(SELECT numlote FROM tbContas00 WHERE "_s
                          + kTitleMatch + u"))"_s,
                      {company, document, document, document, document, codemp})
               .toInt()
           > 0;
}

qint64 TdtmBoleto::maiorNumero(const QString& column, const QString& company)
{
    // compared as numbers: "10" is above "9" whatever the stored padding
    qint64 highest = 0;
    // A column name cannot be bound as a parameter, so it is joined into the SQL. Pass only fixed
    // names, as the callers here do, never text from outside.
    const auto rows = db::fetchAll(m_db, u"SELECT "_s + column + u" FROM tbBoleto WHERE idEmpresa = ?"_s, {company});
    for (const QSqlRecord& r : rows) {
        const QString v = r.value(0).toString().trimmed();
        if (v.isEmpty())
            continue;
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // An unreadable number stops the numbering instead of being skipped: it might be the
        // highest, and going on could give out a number already used.
        if (!ok)
            throw Error(u"Número de boleto inválido em tbBoleto.%1: \"%2\""_s.arg(column, v));
        highest = std::max(highest, n);
    }
    return highest;
}

QString TdtmBoleto::proximoNumero(const QString& column, const QString& counter, const QString& company, int width)
{
    // Takes the higher of the table and the counter, so neither slips written without the counter
    // nor numbers counted but no longer in the table are given again. With 41 in the table and 45
    // in the counter, width 6 gives "000046". Nothing is reserved, so two callers can get the same
    // number: use it for display and let GerarBoletosDoDocumento take the real one. A number
    // longer than the width is not cut.
    const qint64 last = std::max(maiorNumero(column, company),
                                 db::scalar(m_db, u"SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ?"_s,
                                            {counter, company})
                                     .toLongLong());
    return QString::number(last + 1).rightJustified(width, u'0');
}

QString TdtmBoleto::ProximoNossoNumero(const QString& company)
{
    // Bank code 6 uses 7 digits and the others 8. GerarBoletosDoDocumento repeats this rule for
    // the number it stores, so both must change together.
    return proximoNumero(u"nossoNumero"_s, kOurNumberCounter, company,
                         CarregarConfiguracao(false).CodigoBanco == 6 ? 7 : 8);
}

QString TdtmBoleto::ProximoIdBoleto(const QString& company)
{
    return proximoNumero(u"idBoleto"_s, kIdCounter, company, 6);
}

// Returns true when the document has slips at the end, whether made now or found already there,
// and false when no instalment matches. Existing slips are never regenerated, so calling it again
// for the same document adds nothing.
bool TdtmBoleto::GerarBoletosDoDocumento(const QString& document, const QString& company, const QString& user)
{
    const QString codemp = u"00"_s + company;
    // Only the first matching title by idxcr0 is used. Its own number and batch then select the
    // instalments, so a batch number shared by several titles brings those of that one title.
    const auto title = db::fetchOne(m_db,
                                    u"SELECT Numtit, NumLote FROM tbContas00 WHERE "_s + kTitleMatch
                                        + u" ORDER BY idxcr0"_s,
                                    {document, document, document, codemp});
    QList<QSqlRecord> instalments;
    if (title) {
        const QString t = text(*title, "Numtit");
        const QString l = text(*title, "NumLote");
        // A title without a batch may hold NULL or an empty text, and "NumLote = ?" would miss the
        // NULLs. That branch has no placeholder, so the batch is added to the parameters only in
        // the other one.
        const QString sql = u"SELECT idxcr1, NumParc, Venc, Valor, TotJuros, Vlrdes, Codcli, Numtit, NumLote "
                            "FROM tbContas01 WHERE Numtit = ? AND Codemp = ? AND "_s
                            + (l.isEmpty() ? u"(NumLote IS NULL OR NumLote = '')"_s : u"NumLote = ?"_s)
                            + u" ORDER BY Venc, idxcr1"_s;
        QVariantList params{t, codemp};
        if (!l.isEmpty())
            params << l;
        instalments = db::fetchAll(m_db, sql, params);
    }
    // Checked before the transaction begins, so no lock is held while the message is on screen.
    if (instalments.isEmpty()) {
        prompts::error(u"Título não encontrado"_s);
        return false;
    }
    const int width = CarregarConfiguracao(false).CodigoBanco == 6 ? 7 : 8;
    const QDateTime at = now();
    db::Transaction tx(m_db);
    // Two workstations loading the same new document: the second waits for
    // the first one's rows (the lock of the store's slip numbering, held to
    // the commit) and then finds them, instead of giving every instalment a
    // second slip with another own number, which the bank would charge too.
    counters::lock(m_db, kIdCounter, company);
    // This test has to come after the lock: made earlier, it could miss slips another workstation
    // was still writing. The commit on this path has no rows to save and ends the transaction,
    // which frees the lock.
    if (ExisteBoletoDocumento(document, company)) {
        tx.commit();
        return true;
    }
    for (const QSqlRecord& i : instalments) {
        // Both numbers are taken inside the transaction that inserts the row. The callback
        // supplies the highest number found in tbBoleto for this company, so slips already stored
        // count as well.
        const qint64 id = counters::reserveNext(m_db, kIdCounter, company,
                                                [&] { return maiorNumero(u"idBoleto"_s, company); });
        const qint64 our = counters::reserveNext(m_db, kOurNumberCounter, company,
                                                 [&] { return maiorNumero(u"nossoNumero"_s, company); });
        const QString lot = text(i, "NumLote");
        const QString client = text(i, "Codcli");
        // The slip's numDoc comes from the instalment, not from what the user typed: the batch, or
        // the title number when there is none, the same choice as BuscarIdTitulo. Interest and
        // discount start from TotJuros and Vlrdes, rebate and fine from zero. With both numbers at
        // 42, the id is "000042" and the own number "00000042", or "0000042" for bank code 6.
        db::exec(m_db,
                 u"INSERT INTO tbBoleto (idBoleto, idxcr1, idEmpresa, numParcela, dtVencimento, dtEmissao, numDoc, "
                 "nossoNumero, especieDoc, especieMoeda, codCarteira, vlrDoc, vlrJuros, vlrAbatimento, vlrDesconto, "
                 "vlrMulta, idSacado, docSacado, obsBoleto, responsavelCriacao, dtCriacao) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'DM', '01', 'S', ?, ?, ?, ?, ?, ?, ?, '', ?, ?)"_s,
                 {QString::number(id).rightJustified(6, u'0'), i.value(u"idxcr1"_s).toInt(), company,
                  i.value(u"NumParc"_s).toInt(), db::toDate(i.value(u"Venc"_s)), at,
                  lot.isEmpty() ? text(i, "Numtit") : lot, QString::number(our).rightJustified(width, u'0'),
                  Money::fromDb(i.value(u"Valor"_s)).toDb(), Money::fromDb(i.value(u"TotJuros"_s)).toDb(),
                  Money().toDb(), Money::fromDb(i.value(u"Vlrdes"_s)).toDb(), Money().toDb(), textOrNull(client),
                  BuscarDocumentoCliente(client), user, at});
    }
    tx.commit();
    return true;
}

// Accepts a title, batch or lot number with the same condition as ExisteBoletoDocumento, so it
// returns rows exactly when that one finds some. Keep the two conditions equal. The slips come by
// due date, then by instalment.
QList<SlipRow> TdtmBoleto::BoletosDoDocumento(const QString& document, const QString& company)
{
    const QString codemp = u"00"_s + company;
    QList<SlipRow> out;
    const auto rows = db::fetchAll(m_db,
                                   u"SELECT * FROM tbBoleto WHERE idEmpresa = ? AND (numDoc = ? OR numDoc IN "
                                   "(SELECT numlote FROM tbContas00 WHERE "_s
                                       + kTitleMatch + u")) ORDER BY dtVencimento, numParcela"_s,
                                   {company, document, document, document, document, codemp});
    for (const QSqlRecord& r : rows)
        out << readRow(r);
    return out;
}

// Matches numDoc exactly and does not go through the titles, so a title number that has a batch
// finds nothing here; BuscarIdTitulo gives the value to pass.
QList<SlipRow> TdtmBoleto::BoletosGravados(const QString& document, const QString& company)
{
    QList<SlipRow> out;
    const auto rows = db::fetchAll(m_db,
                                   u"SELECT * FROM tbBoleto WHERE numDoc = ? AND idEmpresa = ? ORDER BY numParcela, idBoleto"_s,
                                   {document, company});
    for (const QSqlRecord& r : rows)
        out << readRow(r);
    return out;
}

// Writes the same edits to all the slips stored under the document, overwriting what each row
// held. The document must be the stored numDoc, because the rows come from BoletosGravados.
void TdtmBoleto::AtualizarBoleto(const QString& document, const QString& company, const SlipEdits& e,
                                 const QString& user)
{
    const QDateTime at = now();
    db::Transaction tx(m_db);
    const QList<SlipRow> rows = BoletosGravados(document, company);
    for (const SlipRow& r : rows) {
        QVariant protestDate(QMetaType::fromType<QDate>());
        QString second = e.instruction2;
        // The protest date counts from each slip's own due date: 5 days on slips due 10/03 and
        // 10/04 give 15/03 and 15/04. Code "09" then takes the place of the second instruction
        // typed by the user. Without protest the date is written as NULL, which clears one set
        // earlier.
        if (e.protest) {
            protestDate = r.dtVencimento.addDays(e.protestDays);
            second = u"09"_s;
        }
        // vlrMulta receives a percentage here, while interest, rebate and discount go in as the
        // edits carry them. Values are bound by position, so keep the list in the order of the SET
        // clause.
        db::exec(m_db,
                 u"UPDATE tbBoleto SET vlrJuros = ?, vlrAbatimento = ?, vlrDesconto = ?, vlrMulta = ?, nomeSacado = ?, "
                 "docSacado = ?, obsBoleto = ?, Instrucao1 = ?, Instrucao2 = ?, dtProtesto = ?, especieDoc = ?, "
                 "responsavelModificacao = ?, dtModificacao = ? WHERE idBoleto = ? AND idEmpresa = ?"_s,
                 {e.interest.toDb(), e.rebate.toDb(), e.discount.toDb(), e.finePercent.toDb(), e.payerName,
                  e.payerDocument, e.messages, e.instruction1, second, protestDate, e.documentKind, user, at,
                  r.idBoleto, company});
    }
    tx.commit();
}

// Copies the current due dates of the instalments to their slips, pairing them by instalment
// number. The document is the batch number, compared with NumLote on one side and numDoc on the
// other. Protest dates are not recalculated; AtualizarBoleto derives them from the due date stored
// at that moment.
void TdtmBoleto::AtualizarVencimentos(const QString& document, const QString& company, const QString& user)
{
    const QDateTime at = now();
    db::Transaction tx(m_db);
    const auto rows = db::fetchAll(m_db,
                                   u"SELECT NumParc, Venc FROM tbContas01 WHERE NumLote = ? AND Codemp = ? ORDER BY Venc"_s,
                                   {document, u"00"_s + company});
    for (const QSqlRecord& r : rows)
        db::exec(m_db,
                 u"UPDATE tbBoleto SET dtVencimento = ?, responsavelModificacao = ?, dtModificacao = ? "
                 "WHERE numDoc = ? AND idEmpresa = ? AND numParcela = ?"_s,
                 {db::toDate(r.value(1)), user, at, document, company, r.value(0).toInt()});
    tx.commit();
}

// Opens no transaction of its own, unlike the other updates: the slips are marked all together
// only when the caller already has one open. An empty list changes nothing.
void TdtmBoleto::MarcarRemessa(const QList<SlipRow>& rows, const QString& company, int remittance)
{
    const QDateTime at = now();
    // The company is part of the condition because slip ids are counted per company, and the same
    // id can exist in another one. Marking a slip again replaces its earlier remittance number and
    // date.
    for (const SlipRow& r : rows)
        db::exec(m_db, u"UPDATE tbBoleto SET numRemessa = ?, dtRemessa = ? WHERE idBoleto = ? AND idEmpresa = ?"_s,
                 {remittance, at, r.idBoleto, company});
}

} // namespace boleto
