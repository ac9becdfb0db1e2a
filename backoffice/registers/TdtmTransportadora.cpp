/*
 * Moves carriers between the boxes of the screen and the Transportadora table. Confirmar copies
 * the boxes into a TTransportadora, has its required fields and documents checked, passes it to a
 * TTransportadoraDAO and then reads the list again, so that the boxes show what is stored. The
 * list from columns() drives the display, the conversion and both write statements. A save or
 * deletion shares one transaction with its audit entry, which carries the names given to
 * SetModuleAndUser; that call therefore has to come before the first write or search.
 */
#include "backoffice/registers/TdtmTransportadora.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using regfamily::Field;
using K = regfamily::Field::Kind;

regfamily::ModuleAndUser TfrmTransportadoraRules::s_names;

// The value is stored even when blank. The first blank field clears m_valid, which nothing sets
// again, so later blank fields neither show a second message nor move the focus.
void TTransportadora::required(const QString& column, const QString& value, const QString& message, const QString& focusName)
{
    m_values[column] = value;
    if (m_valid && value.trimmed().isEmpty()) {
        prompts::info(message);
        m_focus = focusName;
        m_valid = false;
    }
}

// Codtrans is not listed because it is the key: Insert puts it in front of these columns and
// Update uses it in the WHERE. Names and values are both built by walking this list, which keeps
// them paired.
const QList<Field>& TTransportadoraDAO::columns()
{
    static const QList<Field> list = {
        {QStringLiteral("Cgc"), K::Document, 14, QStringLiteral("CNPJ")},
        {QStringLiteral("CPF"), K::Digits, 11, QStringLiteral("CPF")},
        {QStringLiteral("Razsoc"), K::Upper, 40, QStringLiteral("Razão Social")},
        {QStringLiteral("Nomfan"), K::Upper, 30, QStringLiteral("Nome Fantasia")},
        {QStringLiteral("Endtrans"), K::Upper, 70, QStringLiteral("Endereço")},
        {QStringLiteral("Numero"), K::Upper, 10, QStringLiteral("Número")},
        {QStringLiteral("Compl"), K::Upper, 35, QStringLiteral("Complemento")},
        {QStringLiteral("Bairro"), K::Upper, 30, QStringLiteral("Bairro")},
        {QStringLiteral("Cep"), K::Digits, 8, QStringLiteral("CEP")},
        {QStringLiteral("idPais"), K::Integer, 0, QStringLiteral("País")},
        {QStringLiteral("idEstado"), K::Text, 2, QStringLiteral("UF")},
        {QStringLiteral("idCidade"), K::Text, 5, QStringLiteral("Cidade")},
        {QStringLiteral("Inscest"), K::Upper, 20, QStringLiteral("IE")},
        {QStringLiteral("Fone"), K::Text, 60, QStringLiteral("Fone")},
        {QStringLiteral("Fax"), K::Text, 60, QStringLiteral("Fax")},
        {QStringLiteral("Email"), K::Lower, 60, QStringLiteral("E-mail")},
        {QStringLiteral("Contato"), K::Text, 50, QStringLiteral("Contato")},
        {QStringLiteral("TipTransp"), K::Integer, 0, QStringLiteral("Pessoa")},
    };
    return list;
}

namespace {

// The carrier's values as the columns store them; a value that does not fit
// is refused before anything is written.
QVariantList storedValues(const TTransportadora& c)
{
    QVariantList out;
    for (const Field& f : TTransportadoraDAO::columns())
        out << regfamily::storedValue(f, c.Get(f.column));
    return out;
}

QStringList columnNames()
{
    QStringList out;
    for (const Field& f : TTransportadoraDAO::columns())
        out << f.column;
    return out;
}

} // namespace

TTransportadoraDAO::TTransportadoraDAO(TNucleo& nucleo, regfamily::ModuleAndUser names) : m_nucleo(nucleo), m_names(std::move(names))
{
    // Only a warning: the object is built all the same, and the check runs again for each save or
    // deletion, as both create a new DAO.
    if (!m_nucleo.conexao().TableExists(QStringLiteral("Transportadora")))
        prompts::warning(missingTableText());
}

QString TTransportadoraDAO::Insert(const TTransportadora& carrier)
{
    // Converted ahead of the try: a RegisterError raised here leaves the method and reaches
    // Confirmar, which shows it and keeps the edit open.
    const QVariantList values = storedValues(carrier);
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    QString code;
    try {
        // The transaction lives inside the try block, so it has ended before a handler opens its
        // message and is not held while the user reads.
        db::Transaction t(d);
        code = regfamily::padCode(regfamily::nextNumber(d, QStringLiteral("Transportadora"), QStringLiteral("Transportadora"), QStringLiteral("Codtrans")),
                                  3, 10, QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE TRANSPORTADORA LIVRES."));
        // The 18 columns and the code in front of them make 19 marks.
        QStringList marks(values.size() + 1, QStringLiteral("?"));
        db::exec(d, QStringLiteral("INSERT INTO Transportadora (Codtrans, ") + columnNames().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                        + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 QVariantList{code} + values);
        regfamily::audit(m_nucleo, m_names, QStringLiteral("Cad. nova transportadora: ") + code);
        t.commit();
        m_succeeded = true;
    } catch (const db::Error& e) {
        prompts::info(insertErrorText(QString::fromUtf8(e.what())));
        m_succeeded = false;
    } catch (const regfamily::RegisterError& e) {
        prompts::info(insertErrorText(e.message));
        m_succeeded = false;
    }
    // After a failure this may be empty or a number whose row was rolled back; succeeded() tells
    // the outcome, not the code.
    return code;
}

QString TTransportadoraDAO::Update(const TTransportadora& carrier)
{
    const QVariantList values = storedValues(carrier);
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QString code = carrier.Get(QStringLiteral("Codtrans"));
    QStringList sets;
    for (const QString& c : columnNames())
        sets << c + QStringLiteral(" = ?");
    db::Transaction t(d);
    // The SET values are bound in column order and the code last, for the WHERE. When no row
    // matches, no audit entry is written, but the call still counts as succeeded; Delete follows
    // the same rule.
    if (db::execAffected(d, QStringLiteral("UPDATE Transportadora SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Codtrans = ?"),
                         values + QVariantList{code})
        > 0)
        regfamily::audit(m_nucleo, m_names, QStringLiteral("Alt. transportadora: ") + code);
    t.commit();
    m_succeeded = true;
    return code;
}

void TTransportadoraDAO::Delete(const TTransportadora& carrier)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QString code = carrier.Get(QStringLiteral("Codtrans"));
    db::Transaction t(d);
    if (db::execAffected(d, QStringLiteral("DELETE FROM Transportadora WHERE Codtrans = ?"), {code}) > 0)
        regfamily::audit(m_nucleo, m_names, QStringLiteral("Excl. transportadora: ") + code);
    t.commit();
    m_succeeded = true;
}

void TfrmTransportadoraRules::FormShow()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    m_editState = false;
    m_dm.qryTransportadora.reopen(d);
    // Opened without a state; ShowRecord then loads the cities of the current row's state.
    openPlaces(d, QString());
    ShowRecord();
}

void TfrmTransportadoraRules::ReloadCities(const QString& state) { cityList = regfamily::cities(m_nucleo.conexao().GetAdoConnection(), state); }

void TfrmTransportadoraRules::ShowRecord()
{
    const regfamily::RegisterList& l = m_dm.qryTransportadora;
    boxes.clear();
    boxes[QStringLiteral("Codtrans")] = l.text(QStringLiteral("Codtrans"));
    for (const Field& f : TTransportadoraDAO::columns())
        boxes[f.column] = l.text(f.column);
    // Anything but "0", a blank included, counts as a legal person. The "1" or "0" replaces the
    // raw text copied by the loop, so this has to stay after it.
    const bool legal = l.text(QStringLiteral("TipTransp")) != QLatin1String("0");
    boxes[QStringLiteral("TipTransp")] = legal ? QStringLiteral("1") : QStringLiteral("0");
    boxes[QStringLiteral("Documento")] = l.text(legal ? QStringLiteral("Cgc") : QStringLiteral("CPF"));
    ReloadCities(boxes.value(QStringLiteral("idEstado")).toString());
}

void TfrmTransportadoraRules::MoveTo(int row)
{
    m_dm.qryTransportadora.moveTo(row);
    ShowRecord();
}

void TfrmTransportadoraRules::Novo()
{
    // Makes Confirmar insert instead of update. The list stays on its row, which is how Cancelar
    // can bring the old record back.
    m_new = true;
    m_editState = true;
    for (const char* c : {"Codtrans", "Razsoc", "Nomfan", "Endtrans", "Numero", "Bairro", "Cep", "Documento", "Fone", "Fax", "Inscest", "Email", "Compl"})
        boxes[QString::fromLatin1(c)] = QString();
    boxes[QStringLiteral("TipTransp")] = QStringLiteral("1");
}

void TfrmTransportadoraRules::Editar()
{
    m_new = false;
    // The key is fixed here: Confirmar updates m_code, so a later change of the Codtrans box
    // cannot redirect the save to another carrier.
    m_code = boxes.value(QStringLiteral("Codtrans")).toString();
    m_editState = true;
}

void TfrmTransportadoraRules::Cancelar()
{
    m_editState = false;
    ShowRecord();
}

bool TfrmTransportadoraRules::Confirmar()
{
    focusField.clear();
    auto box = [this](const char* c) { return boxes.value(QString::fromLatin1(c)).toString(); };
    TTransportadora carrier;
    const bool legal = box("TipTransp") != QLatin1String("0");
    // Only the column of the chosen person type is set. The other one reaches the conversion as
    // empty text, so a switch from CNPJ to CPF does not carry the old CNPJ along.
    carrier.Set(legal ? QStringLiteral("Cgc") : QStringLiteral("CPF"), box("Documento"));
    carrier.Set(QStringLiteral("TipTransp"), legal ? QStringLiteral("1") : QStringLiteral("0"));
    carrier.Set(QStringLiteral("Codtrans"), m_new ? QString() : m_code);
    // The order of the required setters decides which message appears: with trade name and city
    // both blank, only the trade name is reported.
    carrier.SetNomfan(box("Nomfan"));
    carrier.SetRazsoc(box("Razsoc"));
    for (const char* c : {"Endtrans", "Numero", "Bairro", "Fone", "Fax", "Cep", "Compl", "Inscest", "Email"})
        carrier.Set(QString::fromLatin1(c), box(c));
    carrier.SetIdPais(box("idPais"));
    carrier.SetIdEstado(box("idEstado"));
    carrier.SetIdCidade(box("idCidade"));
    if (!carrier.valid()) {
        focusField = carrier.focusField();
        return false;
    }
    // a document typed is checked, a blank one passes: the carrier is named
    // with its CNPJ or CPF and state registration in the transport group of
    // every NF-e that carries it, where SEFAZ refuses a wrong check digit
    const QString document = legal ? regfamily::cnpjProblem(box("Documento")) : regfamily::cpfProblem(box("Documento"));
    // Checked only once the document has passed, so the user gets one message at a time and the
    // focus goes to the box it is about.
    const QString ie = document.isEmpty() ? regfamily::stateRegistrationProblem(box("Inscest"), box("idEstado")) : QString();
    if (!document.isEmpty() || !ie.isEmpty()) {
        prompts::warning(document.isEmpty() ? ie : document);
        focusField = document.isEmpty() ? QStringLiteral("Inscest") : QStringLiteral("Documento");
        return false;
    }
    TTransportadoraDAO dao(m_nucleo, s_names);
    QString code;
    try {
        code = m_new ? dao.Insert(carrier) : dao.Update(carrier);
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message);
        return false;
    }
    m_dm.qryTransportadora.reopen(m_nucleo.conexao().GetAdoConnection());
    // The fresh list has to be moved to the saved code before ShowRecord, which fills the boxes
    // from the current row.
    m_dm.qryTransportadora.locate(QStringLiteral("Codtrans"), code);
    m_editState = false;
    ShowRecord();
    return dao.succeeded();
}

bool TfrmTransportadoraRules::Excluir()
{
    if (m_dm.qryTransportadora.count() == 0 || !prompts::confirm(QStringLiteral("Deseja Excluir o Registro?"), QString(), false))
        return false;
    TTransportadora carrier;
    carrier.Set(QStringLiteral("Codtrans"), boxes.value(QStringLiteral("Codtrans")).toString());
    TTransportadoraDAO dao(m_nucleo, s_names);
    dao.Delete(carrier);
    m_dm.qryTransportadora.reopen(m_nucleo.conexao().GetAdoConnection());
    ShowRecord();
    return dao.succeeded();
}

int TfrmTransportadoraRules::Search(SearchBy by, const QString& text)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // Indexed by SearchBy, so the order must follow the enum: Cnpj is 3 and picks "Cgc".
    static const char* columns[] = {"Razsoc", "Codtrans", "Nomfan", "Cgc"};
    const QString column = QString::fromLatin1(columns[int(by)]);
    m_search.rows = regfamily::searchContaining(d, QStringLiteral("SELECT Codtrans, Razsoc, Nomfan FROM Transportadora"), column, text, QStringLiteral("Razsoc"));
    m_search.first();
    // Stays set even without a hit, so the grid then shows an empty result and not the main list;
    // the record in the boxes is left as it was.
    m_searched = true;
    if (!m_search.isEmpty()) {
        m_dm.qryTransportadora.locate(QStringLiteral("Codtrans"), m_search.value(QStringLiteral("Codtrans")).toString());
        ShowRecord();
    }
    regfamily::audit(m_nucleo, s_names, QStringLiteral("Consul. transportadora: ") + text);
    return m_search.count();
}

void TfrmTransportadoraRules::ChooseSearchResult(int row)
{
    const RowSet& shown = searchResult();
    if (row < 0 || row >= shown.count())
        return;
    // A row of the search result is not the same row of the main list, so the carrier is found
    // again by its code.
    const QString code = shown.rows.at(row).value(QStringLiteral("Codtrans")).toString();
    m_dm.qryTransportadora.locate(QStringLiteral("Codtrans"), code);
    ShowRecord();
}
