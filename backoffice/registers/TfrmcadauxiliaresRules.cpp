/*
 * Keeps five small registers (departments, sections, natures, payment kinds and payment terms) and
 * the price tables. The registers share AuxPage, which numbers, checks, saves and deletes a record
 * through a RecordEditor; the constructor gives each page its table, fields and texts, and the
 * later methods add what a single page needs beyond that. The price tables have no page and are
 * written with direct statements. FormShow has to run first, since it opens the pages and loads
 * the kind names that TermKindChosen searches.
 */
#include "backoffice/registers/TfrmcadauxiliaresRules.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using regfamily::Field;
using K = regfamily::Field::Kind;

// One value for the class and not for each window, so AuxPage can reach it through names() for the
// audit entries without holding a rules object.
regfamily::ModuleAndUser TfrmcadauxiliaresRules::s_names;

// codeDigits is the width of the codes the page numbers itself; 0 means that the operator types
// the code. Table and key are kept beside the record because Novo needs them for the numbering.
AuxPage::AuxPage(TNucleo& nucleo, QString table, QString key, QList<Field> fields, QString listSql, int codeDigits)
    : m_nucleo(nucleo), m_record(nucleo, table, key, std::move(fields), std::move(listSql)), m_table(table), m_key(key), m_digits(codeDigits)
{
}

void AuxPage::Novo()
{
    // Starts with an empty key, which Confirmar refuses until a code has been typed.
    if (m_digits == 0) {
        m_record.beginInsert(QString());
        return;
    }
    m_record.beginNumberedInsert({m_table, m_table, m_key, m_digits, m_digits, QStringLiteral("NÃO HÁ MAIS CÓDIGOS LIVRES NESTA TABELA.")});
}

// Tests the key, then the required column, and leaves the failing one in failedField. When post
// itself refuses, failedField stays empty and only the message is shown. An exception other than
// RegisterError goes on to the caller.
bool AuxPage::Confirmar()
{
    failedField.clear();
    if (m_record.key().trimmed().isEmpty()) {
        prompts::warning(QStringLiteral("INFORME O CÓDIGO!"));
        failedField = m_key;
        return false;
    }
    if (!requiredColumn.isEmpty() && m_record.text(requiredColumn).trimmed().isEmpty()) {
        prompts::warning(requiredText(requiredName));
        failedField = requiredColumn;
        return false;
    }
    const QString text = auditText ? auditText(m_record) : QString();
    try {
        // The audit entry is written from the callback of post, so an attempt that failed the
        // checks above leaves none. A page without auditText, or with an empty text, is saved
        // without an entry.
        m_record.post([&](QSqlDatabase, const QString&) {
            if (!text.isEmpty())
                regfamily::audit(m_nucleo, TfrmcadauxiliaresRules::names(), text);
        });
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message);
        return false;
    }
    return true;
}

// An empty list returns false before the question is shown. The guard gets the connection and the
// key and answers with the reason for refusing, empty when the record may go; without a guard that
// test is skipped.
bool AuxPage::Excluir(const QString& question, const std::function<QString(QSqlDatabase, const QString&)>& guard)
{
    if (m_record.list().count() == 0 || !prompts::confirm(question, QString(), false))
        return false;
    try {
        m_record.remove([&](QSqlDatabase d, const QString& key) {
            const QString refusal = guard ? guard(d, key) : QString();
            // Throwing is how the callback stops remove; the catch below turns the text into the
            // warning.
            if (!refusal.isEmpty())
                throw regfamily::RegisterError{refusal};
        });
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message, refusalCaption);
        return false;
    }
    return true;
}

// kindFields makes a flag field of each name, as column and caption alike, so a name added here
// has to exist as a column of Tipcrd.
QStringList TfrmcadauxiliaresRules::kindFlags()
{
    return {QStringLiteral("TipBonus"),     QStringLiteral("TipCheq"),     QStringLiteral("TipCart"),          QStringLiteral("TipCred"),
            QStringLiteral("Boleto"),       QStringLiteral("TipConv"),     QStringLiteral("TipTicket"),        QStringLiteral("TipDin"),
            QStringLiteral("TipTed"),       QStringLiteral("TipDeb"),      QStringLiteral("TipFid"),           QStringLiteral("Cliente"),
            QStringLiteral("RegReceber"),   QStringLiteral("FatAutRec"),   QStringLiteral("InformarParcelas"), QStringLiteral("PermiteSangriaSuprimento"),
            QStringLiteral("Tef"),          QStringLiteral("PedNumTicket"), QStringLiteral("EmitirDAVDiferente"), QStringLiteral("PedirDadosCartao"),
            QStringLiteral("ExigirAutorizacao"), QStringLiteral("CalcularJuros"), QStringLiteral("AbaterCreditoCliente")};
}

namespace {

// Called while the constructor is still initialising its members, which works because kindFlags is
// static and touches none of them.
QList<Field> kindFields()
{
    QList<Field> f = {{QStringLiteral("NOMTIP"), K::Upper, 50, QStringLiteral("Descrição")}};
    for (const QString& flag : TfrmcadauxiliaresRules::kindFlags())
        f << Field{flag, K::Flag, 0, flag};
    f << Field{QStringLiteral("ModeloDAV"), K::Integer, 0, QStringLiteral("Modelo do Relatório")}
      << Field{QStringLiteral("TipoImpressoraDAV"), K::Integer, 0, QStringLiteral("Tipo de impressão")}
      << Field{QStringLiteral("PortaImpressoraDAV"), K::Text, 200, QStringLiteral("Caminho para Impressão")}
      << Field{QStringLiteral("CopiasDAV"), K::Integer, 0, QStringLiteral("Qtd.")}
      << Field{QStringLiteral("ColunasDAV"), K::Integer, 0, QStringLiteral("Col.")}
      << Field{QStringLiteral("LinhasDAV"), K::Integer, 0, QStringLiteral("Lin.")};
    return f;
}

} // namespace

// The last argument of each page is its code width: 4 for departments and sections, 2 for kinds, 3
// for terms. Natures has 0, because a CFOP is a given fiscal code and not a running number.
TfrmcadauxiliaresRules::TfrmcadauxiliaresRules(TNucleo& nucleo)
    : departments(nucleo, QStringLiteral("Segmento"), QStringLiteral("Codseg"),
                  {{QStringLiteral("Nomseg"), K::Upper, 20, QStringLiteral("Departamento")},
                   {QStringLiteral("VlrComissao"), K::Money, 0, QStringLiteral("Comissão")},
                   {QStringLiteral("PermiteDescAuto"), K::Flag, 0, QStringLiteral("Permite Desconto")}},
                  QStringLiteral("SELECT * FROM Segmento ORDER BY Codseg"), 4),
      sections(nucleo, QStringLiteral("Grupos"), QStringLiteral("Codgrp"),
               {{QStringLiteral("Desgrp"), K::Upper, 30, QStringLiteral("Seção")}, {QStringLiteral("Margem"), K::Money, 0, QStringLiteral("Margem")}},
               QStringLiteral("SELECT * FROM Grupos ORDER BY Codgrp"), 4),
      natures(nucleo, QStringLiteral("Natureza"), QStringLiteral("CFOP"),
              {{QStringLiteral("natureza"), K::Upper, 30, QStringLiteral("Descrição")},
               {QStringLiteral("TIPO"), K::Upper, 1, QStringLiteral("E/S")},
               {QStringLiteral("TRANSFERENCIA"), K::Flag, 0, QStringLiteral("Serve como Transferência")},
               {QStringLiteral("EMITIRNF"), K::Flag, 0, QStringLiteral("Emitir Documento Fiscal")},
               {QStringLiteral("BAIXAESTOQ"), K::Flag, 0, QStringLiteral("Baixa Automática do Estoque")}},
              QStringLiteral("SELECT * FROM Natureza ORDER BY CFOP, natureza"), 0),
      kinds(nucleo, QStringLiteral("Tipcrd"), QStringLiteral("CODTIP"), kindFields(), QStringLiteral("SELECT * FROM Tipcrd ORDER BY CODTIP"), 2),
      terms(nucleo, QStringLiteral("Operac"), QStringLiteral("Codope"),
            {{QStringLiteral("Descri"), K::Upper, 30, QStringLiteral("Descrição")},
             {QStringLiteral("Codtip"), K::Text, 10, QStringLiteral("Tipo de Pagamento")},
             {QStringLiteral("IDCONTA"), K::Text, 10, QStringLiteral("Conta")},
             {QStringLiteral("QTDPRC"), K::Integer, 0, QStringLiteral("Parcelas")},
             {QStringLiteral("NUMDIA"), K::Integer, 0, QStringLiteral("Intervalo")},
             {QStringLiteral("PERCEN"), K::Money, 0, QStringLiteral("Taxa(%)")},
             {QStringLiteral("COMVST"), K::Money, 0, QStringLiteral("Com.(%)")},
             {QStringLiteral("descpadrao"), K::Money, 0, QStringLiteral("Desc.(%)")},
             {QStringLiteral("PercAcrescimo"), K::Money, 0, QStringLiteral("Acresc.(%)")},
             {QStringLiteral("TEF"), K::Flag, 0, QStringLiteral("TEF")}},
            QStringLiteral("SELECT * FROM Operac ORDER BY Codope"), 3),
      m_nucleo(nucleo)
{
    departments.auditText = [](const regfamily::RecordEditor& r) { return QStringLiteral("Ins./Edit. Departamento: ") + r.text(QStringLiteral("Nomseg")).toUpper(); };
    sections.auditText = [](const regfamily::RecordEditor& r) { return QStringLiteral("Ins./Edit. Seção: ") + r.text(QStringLiteral("Desgrp")).toUpper(); };
    natures.auditText = [](const regfamily::RecordEditor& r) {
        return QStringLiteral("Ins./Edit. CFOP: ") + r.key() + QLatin1Char(';') + r.text(QStringLiteral("natureza")).toUpper();
    };
    kinds.auditText = [](const regfamily::RecordEditor& r) { return QStringLiteral("Ins./Edit. Tipo de Pagamento: ") + r.text(QStringLiteral("NOMTIP")).toUpper(); };
    terms.auditText = [](const regfamily::RecordEditor& r) { return QStringLiteral("Ins./Edit. Pagamento: ") + r.text(QStringLiteral("Descri")).toUpper(); };
    // the term's columns this page does not keep
    terms.record().setInsertDefaults({{QStringLiteral("DIALIM"), 0}, {QStringLiteral("PERCOM"), 0}, {QStringLiteral("PERDEC"), 0},
                                      {QStringLiteral("PERVST"), 0}, {QStringLiteral("PERPRC"), 0}, {QStringLiteral("COMPRC"), 0}});
    // These are the two pages that delete with a guard; its refusal is shown under this caption.
    departments.refusalCaption = sections.refusalCaption = QStringLiteral("Alerta");
    // none is saved without its name
    departments.requiredColumn = QStringLiteral("Nomseg");
    departments.requiredName = QStringLiteral("DEPARTAMENTO");
    sections.requiredColumn = QStringLiteral("Desgrp");
    sections.requiredName = QStringLiteral("SEÇÃO");
    natures.requiredColumn = QStringLiteral("natureza");
    natures.requiredName = QStringLiteral("DESCRIÇÃO");
    kinds.requiredColumn = QStringLiteral("NOMTIP");
    kinds.requiredName = QStringLiteral("DESCRIÇÃO");
    terms.requiredColumn = QStringLiteral("Descri");
    terms.requiredName = QStringLiteral("DESCRIÇÃO");
}

void TfrmcadauxiliaresRules::FormShow()
{
    for (AuxPage* p : {&departments, &sections, &natures, &kinds, &terms})
        p->record().open();
    ReloadKindNames();
    accounts = db::fetchAll(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("SELECT Codigo, Conta || ' - ' || Descricao AS Nome FROM tbPlanoContas ORDER BY Conta, Descricao"));
}

// kindNames is a copy sorted by name, separate from the list of the kinds page. It goes stale when
// a kind changes: DeleteKind reloads it, AuxPage::Confirmar does not, so a saved kind needs this
// call as well.
void TfrmcadauxiliaresRules::ReloadKindNames()
{
    kindNames = db::fetchAll(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("SELECT CODTIP, NOMTIP, Tef FROM Tipcrd ORDER BY NOMTIP"));
}

// An id of 0 or less creates a price table and any other id updates that one; the returned id
// tells the caller the number a new table received. Name and margin are prepared once, so both
// branches write the same values.
int TfrmcadauxiliaresRules::SavePriceTable(int id, const QString& name, const QString& margin)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QVariant storedName = regfamily::storedValue({QStringLiteral("nomeTabela"), K::Upper, 50, QStringLiteral("Tabela")}, name);
    const QVariant storedMargin = regfamily::storedValue({QStringLiteral("MargemTabela"), K::Money, 0, QStringLiteral("Margem")}, margin);
    db::Transaction t(d);
    if (id <= 0) {
        // the counter "tbTabelaPreco" also keeps the ids the price-table
        // screen hands out before its row is written
        id = int(counters::reserveNext(d, QStringLiteral("tbTabelaPreco"), [&d] {
            // COALESCE turns the null maximum of an empty table into 0, which gives the counter a
            // number to start from.
            return db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(idTabela), 0) FROM tbTabelaPreco")).toLongLong();
        }));
        db::exec(d, QStringLiteral("INSERT INTO tbTabelaPreco (idTabela, nomeTabela, SenhaTabela, MargemTabela) VALUES (?, ?, 0, ?)"),
                 {id, storedName, storedMargin});
    } else {
        // A null SenhaTabela becomes 0, the value the insert writes; one already set is kept.
        db::exec(d, QStringLiteral("UPDATE tbTabelaPreco SET nomeTabela = ?, MargemTabela = ?, SenhaTabela = coalesce(SenhaTabela, 0) WHERE idTabela = ?"),
                 {storedName, storedMargin, id});
    }
    t.commit();
    return id;
}

bool TfrmcadauxiliaresRules::DeletePriceTable(int id)
{
    if (!prompts::confirm(QStringLiteral("Excluir registro?"), QString(), false))
        return false;
    db::exec(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("DELETE FROM tbTabelaPreco WHERE idTabela = ?"), {id});
    return true;
}

QList<QSqlRecord> TfrmcadauxiliaresRules::PriceTables()
{
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                        QStringLiteral("SELECT idTabela, nomeTabela, MargemTabela, SenhaTabela FROM tbTabelaPreco ORDER BY idTabela"));
}

// A department is kept while a row of Linhas still names it. The count runs inside the guard, so
// after the operator has agreed and not when the question is shown.
bool TfrmcadauxiliaresRules::DeleteDepartment()
{
    return departments.Excluir(QStringLiteral("Deseja Excluir este Registro?"), [](QSqlDatabase d, const QString& code) {
        return db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Linhas WHERE Codseg = ?"), {code}).toLongLong() > 0 ? departmentInUseText() : QString();
    });
}

bool TfrmcadauxiliaresRules::DeleteSection(const QString& descriptionBox)
{
    // The box stands for the selection: a blank one means that nothing is chosen, so the notice
    // comes before any question.
    if (descriptionBox.trimmed().isEmpty()) {
        prompts::info(selectItemText());
        return false;
    }
    return sections.Excluir(QStringLiteral("Deseja Realmente Excluir este Registro?"), [](QSqlDatabase d, const QString& code) {
        return db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Linhas WHERE Codgrp = ?"), {code}).toLongLong() > 0 ? sectionInUseText() : QString();
    });
}

bool TfrmcadauxiliaresRules::DeleteNature() { return natures.Excluir(QStringLiteral("Deseja Excluir este Registro?")); }

bool TfrmcadauxiliaresRules::DeleteKind()
{
    // The answer is kept so that the names can be reloaded before returning; the reload also runs
    // when the deletion was cancelled or refused.
    const bool deleted = kinds.Excluir(QStringLiteral("Deseja Realmente Excluir este Registro?"));
    ReloadKindNames();
    return deleted;
}

bool TfrmcadauxiliaresRules::DeleteTerm() { return terms.Excluir(QStringLiteral("Deseja Excluir este Registro?")); }

// Accepts S or E in either case and with spaces around: " e " passes, an empty box does not. The
// text itself is not changed.
bool TfrmcadauxiliaresRules::ValidInOut(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("E");
}

void TfrmcadauxiliaresRules::NewKind()
{
    // The new record has to be begun first, since the defaults below are set on it; the operator
    // can still change them before saving.
    kinds.Novo();
    regfamily::RecordEditor& r = kinds.record();
    r.set(QStringLiteral("ModeloDAV"), QStringLiteral("0"));
    r.set(QStringLiteral("TipoImpressoraDAV"), QStringLiteral("0"));
    r.set(QStringLiteral("PortaImpressoraDAV"), QStringLiteral("LPT1:"));
    r.set(QStringLiteral("CopiasDAV"), QStringLiteral("1"));
    r.set(QStringLiteral("ColunasDAV"), QStringLiteral("40"));
    r.set(QStringLiteral("LinhasDAV"), QStringLiteral("31"));
}

// Carries the TEF mark of a kind to all the terms that use it, in one statement. It writes to the
// table directly and leaves the record open in the terms page untouched.
void TfrmcadauxiliaresRules::AtualizarTEF(bool flag, const QString& kindCode)
{
    // A blank code would otherwise mark the terms whose Codtip is blank.
    if (kindCode.trimmed().isEmpty())
        return;
    db::exec(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("UPDATE Operac SET TEF = ? WHERE Codtip = ?"), {flag ? 1 : 0, kindCode});
}

// Tests the instalments and the interval before the common checks of Confirmar. Empty or
// non-numeric text fails for both; the instalments must be 1 or more, while an interval of 0 is
// accepted.
bool TfrmcadauxiliaresRules::ConfirmTerm()
{
    terms.failedField.clear();
    regfamily::RecordEditor& r = terms.record();
    bool ok = false;
    const int instalments = r.text(QStringLiteral("QTDPRC")).trimmed().toInt(&ok);
    if (!ok || instalments < 1) {
        prompts::ask(Prompt{Prompt::Icon::Warning, Prompt::Buttons::Cancel, true, QString(), instalmentsText(), QString()});
        terms.failedField = QStringLiteral("QTDPRC");
        return false;
    }
    r.text(QStringLiteral("NUMDIA")).trimmed().toInt(&ok);
    if (!ok) {
        prompts::ask(Prompt{Prompt::Icon::Warning, Prompt::Buttons::Cancel, true, QString(), intervalText(), QString()});
        terms.failedField = QStringLiteral("NUMDIA");
        return false;
    }
    return terms.Confirmar();
}

// Copies the kind's Tef mark into the term being edited, from the names in memory and without a
// query. The codes are compared exactly, and one that is not in kindNames leaves TEF as it was.
void TfrmcadauxiliaresRules::TermKindChosen(const QString& kindCode)
{
    for (const QSqlRecord& k : kindNames)
        if (k.value(QStringLiteral("CODTIP")).toString() == kindCode)
            terms.record().set(QStringLiteral("TEF"), k.value(QStringLiteral("Tef")).toInt() != 0);
}
