/*
 * Keeps the accountant record from opening to deletion on top of one RecordEditor, which holds the
 * list, the edited row and the connection. Opening the register fills the list, places it on an id
 * and then reads the state and city lists that match the row. Novo begins an insert with the
 * shared numbering, Salvar checks the fields before it posts, and Excluir deletes by id and opens
 * the register again. After a refused save, failedField tells the caller which field to go to.
 */
#include "backoffice/registers/TdmContabilista.h"

#include "core/Db.h"
#include "core/Prompt.h"

using regfamily::Field;
using K = regfamily::Field::Kind;

TdmContabilista::TdmContabilista(TNucleo& nucleo)
    : m_nucleo(nucleo),
      m_record(nucleo, QStringLiteral("tbContabilista"), QStringLiteral("idxcontab"),
               {{QStringLiteral("nome"), K::Upper, 60, QStringLiteral("Nome / Razão Social")},
                {QStringLiteral("crc"), K::Upper, 15, QStringLiteral("CRC")},
                {QStringLiteral("cpf"), K::Digits, 11, QStringLiteral("CPF")},
                {QStringLiteral("cnpj"), K::Document, 14, QStringLiteral("CNPJ")},
                {QStringLiteral("endereco"), K::Upper, 60, QStringLiteral("Endereço")},
                {QStringLiteral("num"), K::Upper, 10, QStringLiteral("Número")},
                {QStringLiteral("compl"), K::Upper, 60, QStringLiteral("Complemento")},
                {QStringLiteral("bairro"), K::Upper, 60, QStringLiteral("Bairro")},
                {QStringLiteral("cep"), K::Digits, 8, QStringLiteral("CEP")},
                {QStringLiteral("fone"), K::Digits, 11, QStringLiteral("Fone")},
                {QStringLiteral("fax"), K::Digits, 11, QStringLiteral("Fax")},
                {QStringLiteral("email"), K::Upper, 60, QStringLiteral("E-mail")},
                {QStringLiteral("cod_mun"), K::Digits, 7, QStringLiteral("Cidade")}},
               QStringLiteral("SELECT * FROM tbContabilista ORDER BY idxcontab"))
{
}

int TdmContabilista::OpenAccountants(const QString& id)
{
    const int n = m_record.open();
    // An empty id leaves the list where open() put it. The places are read after the move, because
    // the city list depends on the current row.
    if (!id.isEmpty())
        m_record.locate(id);
    OpenPlaces();
    return n;
}

void TdmContabilista::OpenPlaces()
{
    stateList = regfamily::states(m_record.connection());
    // The first two digits of cod_mun are the state's code, so "3550308" lists the cities of state
    // "35".
    cityList = regfamily::cities(m_record.connection(), m_record.text(QStringLiteral("cod_mun")).left(2));
}

regfamily::Numbering TdmContabilista::numbering()
{
    return {QStringLiteral("tbContabilista"), QStringLiteral("tbContabilista"), QStringLiteral("idxcontab"), 4, 4,
            QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE CONTABILISTA LIVRES.")};
}

QString TdmContabilista::NextAccountantId()
{
    return numbering().peek(m_record.connection());
}

bool TdmContabilista::DeleteAccountant(const QString& id)
{
    db::exec(m_record.connection(), QStringLiteral("DELETE FROM tbContabilista WHERE idxcontab = ?"), {id});
    return true;
}

void TdmContabilista::Novo() { m_record.beginNumberedInsert(numbering()); }

bool TdmContabilista::Salvar(const std::optional<QString>& state)
{
    prompts::responder().showWait(QStringLiteral("Aguarde..."));
    // A local object closes the wait box, so it goes away on each early return and also when an
    // exception leaves the method.
    struct CloseWait {
        ~CloseWait() { prompts::responder().closeWait(); }
    } closeWait;
    failedField.clear();
    auto refuse = [&](const QString& field, const QString& message) {
        prompts::warning(message);
        failedField = field;
        return false;
    };
    const struct {
        const char* column;
        const char* name;
    } required[] = {{"nome", "NOME"},         {"crc", "CRC"},       {"cpf", "CPF"}, {"cnpj", "CNPJ"},        {"endereco", "ENDEREÇO"},
                    {"num", "NUMERO"},        {"bairro", "BAIRRO"}, {"cep", "CEP"}, {"email", "EMAIL"}};
    // The table's order decides which message comes first, as the first blank field ends the save.
    // Text made of spaces counts as blank.
    for (const auto& r : required)
        if (m_record.text(QString::fromLatin1(r.column)).trimmed().isEmpty())
            return refuse(QString::fromLatin1(r.column), requiredText(QString::fromUtf8(r.name)));
    const QString city = m_record.text(QStringLiteral("cod_mun"));
    // Without a chosen state the city code stands in for it: a full code passes the two-character
    // test, while an empty one is reported as a missing UF, not as a missing city.
    if ((state ? state->trimmed() : city).size() < 2)
        return refuse(QStringLiteral("uf"), requiredText(QStringLiteral("UF")));
    if (city.size() != 7)
        return refuse(QStringLiteral("cod_mun"), requiredText(QStringLiteral("CIDADE")));
    // the CPF and the CNPJ are taken as typed, their check digits not
    // tested: the tax file that carries them (record 0100) says a wrong one
    // when it is made
    try {
        m_record.post();
    } catch (const regfamily::RegisterError& e) {
        // The editor's refusal belongs to no single field, so failedField stays empty while the
        // result is false.
        return refuse(QString(), e.message);
    }
    OpenPlaces();
    return true;
}

bool TdmContabilista::Excluir()
{
    // With an empty list the method returns before the question is asked.
    if (m_record.list().count() == 0 || !prompts::confirm(QStringLiteral("Deseja Excluir este Registro?"), QString(), false))
        return false;
    DeleteAccountant(m_record.list().text(QStringLiteral("idxcontab")));
    OpenAccountants(QString());
    return true;
}
