/*
 * Keeps one manufacturer record and the list of its brands in step: after a move, a search hit, a
 * save or a delete, the cities of its state and then its brands are read again. The record is
 * written through m_record, whose post and remove run callbacks that add the audit lines, the
 * first brand and the last check on brands. Brands are written here directly: BrandNew or
 * BrandEdit sets a code and a state, and BrandConfirm acts on both. Row numbers passed in refer to
 * the list last loaded.
 */
#include "backoffice/registers/TfrmFabricantesRules.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"

using regfamily::Field;
using K = regfamily::Field::Kind;

// One pair for all instances, set through SetModuleAndUser and handed to every audit call here.
regfamily::ModuleAndUser TfrmFabricantesRules::s_names;

// Confirmar, the city list and the brand list read Razsoc, Nomfan, idCidade, idEstado and Codforn
// by these names, so a column renamed here must be renamed there too.
TfrmFabricantesRules::TfrmFabricantesRules(TNucleo& nucleo)
    : m_nucleo(nucleo),
      m_record(nucleo, QStringLiteral("Fornecedor"), QStringLiteral("Codforn"),
               {{QStringLiteral("Razsoc"), K::Upper, 60, QStringLiteral("Razão Social")},
                {QStringLiteral("Nomfan"), K::Upper, 30, QStringLiteral("Nome Fantasia")},
                {QStringLiteral("Cgc"), K::Document, 14, QStringLiteral("CNPJ")},
                {QStringLiteral("InscEst"), K::Upper, 50, QStringLiteral("IE")},
                {QStringLiteral("Fone"), K::Text, 60, QStringLiteral("Fone")},
                {QStringLiteral("Fax"), K::Text, 60, QStringLiteral("Fax")},
                {QStringLiteral("Email"), K::Lower, 60, QStringLiteral("E-mail")},
                {QStringLiteral("HomePage"), K::Lower, 60, QStringLiteral("Site")},
                {QStringLiteral("Cep"), K::Digits, 8, QStringLiteral("CEP")},
                {QStringLiteral("idPais"), K::Integer, 0, QStringLiteral("País")},
                {QStringLiteral("idEstado"), K::Text, 2, QStringLiteral("UF")},
                {QStringLiteral("idCidade"), K::Text, 5, QStringLiteral("Cidade")},
                {QStringLiteral("End1"), K::Upper, 60, QStringLiteral("Endereço")},
                {QStringLiteral("Compl"), K::Upper, 35, QStringLiteral("Complemento")},
                {QStringLiteral("NUMERO"), K::Upper, 10, QStringLiteral("Número")},
                {QStringLiteral("Bairro"), K::Upper, 30, QStringLiteral("Bairro")}},
               QStringLiteral("SELECT * FROM Fornecedor ORDER BY Codforn"))
{
}

void TfrmFabricantesRules::FormShow()
{
    // The record has to be open first: its state selects the cities and its code selects the
    // brands.
    QSqlDatabase d = m_record.connection();
    m_record.open();
    openPlaces(d, m_record.text(QStringLiteral("idEstado")));
    ReloadBrands();
}

void TfrmFabricantesRules::ReloadCities(const QString& state) { cityList = regfamily::cities(m_record.connection(), state); }

// The key comes from the list's current row, not from the fields being typed. BrandEdit and
// BrandDelete index into m_brands, so a row number holds good until the next reload.
void TfrmFabricantesRules::ReloadBrands()
{
    QSqlDatabase d = m_record.connection();
    m_brands = db::fetchAll(d, QStringLiteral("SELECT Codmar, Descri, Codforn FROM Marcas WHERE Codforn = ? ORDER BY ")
                                   + db::Dialect::of(d).ciOrder(QStringLiteral("Descri")),
                            {m_record.list().text(QStringLiteral("Codforn"))});
}

void TfrmFabricantesRules::MoveTo(int row)
{
    m_record.moveTo(row);
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    ReloadBrands();
}

// The brand list keeps the rows loaded before; Confirmar reloads it once the new record is stored.
void TfrmFabricantesRules::Novo()
{
    m_record.beginNumberedInsert({QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor"), QStringLiteral("Codforn"), 4, 6,
                                  QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE FABRICANTE LIVRES.")});
}

// The one definition behind both the previewed and the stored brand codes, so BrandNew,
// BrandConfirm and Confirmar draw on the same sequence.
regfamily::Numbering TfrmFabricantesRules::brandNumbering()
{
    return {QStringLiteral("Marcas"), QStringLiteral("Marcas"), QStringLiteral("Codmar"), 4, 6, QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE MARCA LIVRES.")};
}

// Checks stop at the first empty field, whose name is left in failedField so that the window can
// go to it. Blanks alone count as empty.
bool TfrmFabricantesRules::Confirmar()
{
    failedField.clear();
    auto refuse = [&](const QString& field, const QString& message) {
        prompts::warning(message);
        failedField = field;
        return false;
    };
    for (const char* c : {"Razsoc", "Nomfan"})
        if (m_record.text(QString::fromLatin1(c)).trimmed().isEmpty())
            return refuse(QString::fromLatin1(c), nameText());
    if (m_record.text(QStringLiteral("idCidade")).trimmed().isEmpty())
        return refuse(QStringLiteral("idCidade"), cityText());
    // the CNPJ and the state registration are taken as typed (a
    // manufacturer is named on no fiscal file)
    const bool inserting = m_record.inserting();
    try {
        // Upper-cased by hand because this insert does not pass through storedValue, as
        // BrandConfirm's does for its Upper field.
        const QString tradeName = m_record.text(QStringLiteral("Nomfan")).toUpper();
        // The callback gets the record's code as an argument, which the first brand needs as its
        // Codforn. A change writes one audit line; a new manufacturer with trade name "Acme" gets
        // the brand "ACME" and both audit lines.
        m_record.post([&](QSqlDatabase d, const QString& code) {
            regfamily::audit(m_nucleo, s_names, QStringLiteral("Alt. Fabricante: ") + code);
            if (inserting) {
                const QString brand = brandNumbering().take(d);
                db::exec(d, QStringLiteral("INSERT INTO Marcas (Codmar, Codforn, Descri) VALUES (?, ?, ?)"), {brand, code, tradeName});
                regfamily::audit(m_nucleo, s_names, QStringLiteral("Cad. novo fabricante: ") + code);
            }
        });
    } catch (const regfamily::RegisterError& e) {
        // The error belongs to no single field, so failedField stays empty.
        return refuse(QString(), e.message);
    }
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    ReloadBrands();
    return true;
}

bool TfrmFabricantesRules::Excluir()
{
    if (m_record.list().count() == 0)
        return false;
    // An early answer from the loaded list, which spares the user the question. The check that
    // decides is the count inside the callback.
    if (!m_brands.isEmpty()) {
        prompts::info(hasBrandsText());
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Tem certeza que Deseja Excluir Este Registro?"), QString(), false))
        return false;
    try {
        // Throwing is how the callback stops the deletion; the catch below turns it into a
        // message. The audit comes after the count, so a refused delete is not logged as done.
        m_record.remove([&](QSqlDatabase d, const QString& deleted) {
            // a brand written meanwhile by another workstation keeps its manufacturer
            if (db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Marcas WHERE Codforn = ?"), {deleted}).toLongLong() > 0)
                throw regfamily::RegisterError{hasBrandsText()};
            regfamily::audit(m_nucleo, s_names, QStringLiteral("Excl. Fabricante: ") + deleted);
        });
    } catch (const regfamily::RegisterError& e) {
        prompts::info(e.message);
        return false;
    }
    // Until reloaded, both lists still belong to the deleted manufacturer.
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    ReloadBrands();
    return true;
}

bool TfrmFabricantesRules::CanOpenBrands()
{
    if (!m_record.editing())
        return true;
    prompts::warning(brandsLaterText());
    return false;
}

// The code is a preview: BrandConfirm takes the real one when it stores the brand. With no
// manufacturer in the list the result is empty and the brand state is unchanged.
QString TfrmFabricantesRules::BrandNew()
{
    if (m_record.list().count() == 0)
        return QString();
    m_brandCode = brandNumbering().peek(m_record.connection());
    m_brandState = BrandState::Inserting;
    return m_brandCode;
}

// A row outside the list changes nothing, so an edit already under way keeps its code and state.
void TfrmFabricantesRules::BrandEdit(int row)
{
    if (row < 0 || row >= m_brands.size())
        return;
    m_brandCode = m_brands.at(row).value(QStringLiteral("Codmar")).toString();
    m_brandState = BrandState::Editing;
}

// Stores the brand that BrandNew or BrandEdit prepared; without one of them it returns false.
// Code, row and audit line share one transaction.
bool TfrmFabricantesRules::BrandConfirm(const QString& name)
{
    if (!brandEditing())
        return false;
    const Field field{QStringLiteral("Descri"), K::Upper, 30, QStringLiteral("Marca")};
    QSqlDatabase d = m_record.connection();
    QString renumbered;
    try {
        // Converted before the transaction opens, so an error raised here has touched no data.
        const QVariant stored = regfamily::storedValue(field, name);
        db::Transaction t(d);
        if (m_brandState == BrandState::Inserting) {
            // If BrandNew showed 0041 and another workstation used it meanwhile, take may give
            // 0042; the user is then told of the change.
            const QString shown = m_brandCode;
            m_brandCode = brandNumbering().take(d);
            if (m_brandCode != shown)
                renumbered = regfamily::renumberedText(shown, m_brandCode);
            db::exec(d, QStringLiteral("INSERT INTO Marcas (Codmar, Codforn, Descri) VALUES (?, ?, ?)"),
                     {m_brandCode, m_record.list().text(QStringLiteral("Codforn")), stored});
        } else
            db::exec(d, QStringLiteral("UPDATE Marcas SET Descri = ? WHERE Codmar = ?"), {stored, m_brandCode});
        regfamily::audit(m_nucleo, s_names, QStringLiteral("Cadastrando nova marca: ") + stored.toString());
        t.commit();
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message);
        return false;
    }
    // Reached after a successful commit. After a RegisterError the state stays Inserting or
    // Editing, so the name can be corrected and confirmed again.
    m_brandState = BrandState::Browsing;
    ReloadBrands();
    // Shown once the transaction has ended, so none stays open while the user reads.
    if (!renumbered.isEmpty())
        prompts::info(renumbered);
    return true;
}

bool TfrmFabricantesRules::BrandDelete(int row)
{
    if (row < 0 || row >= m_brands.size())
        return false;
    const QString code = m_brands.at(row).value(QStringLiteral("Codmar")).toString();
    QSqlDatabase d = m_record.connection();
    // Counted before the question because the refusal text states how many rows of Linhas use the
    // brand.
    const qint64 n = db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Linhas WHERE Codmar = ?"), {code}).toLongLong();
    if (n > 0) {
        prompts::info(brandInUseText(n));
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Tem certeza que Deseja exluir este Registro?"), QString(), false))
        return false;
    db::Transaction t(d);
    // a line given the brand since the question keeps it
    if (db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Linhas WHERE Codmar = ?"), {code}).toLongLong() > 0)
        return false;
    db::exec(d, QStringLiteral("DELETE FROM Marcas WHERE Codmar = ?"), {code});
    regfamily::audit(m_nucleo, s_names, QStringLiteral("Excluindo Marca: ") + code);
    t.commit();
    ReloadBrands();
    return true;
}

int TfrmFabricantesRules::Search(SearchBy by, const QString& text)
{
    // None is -1 and must not reach the column array. It runs no query, so the earlier result and
    // its count stand, yet the call is still audited.
    if (by != SearchBy::None) {
        // The order must match SearchBy: LegalName 0 is Razsoc, Code 1 is Codforn, TradeName 2 is
        // Nomfan, Cnpj 3 is Cgc.
        static const char* columns[] = {"Razsoc", "Codforn", "Nomfan", "Cgc"};
        m_search = regfamily::searchContaining(m_record.connection(), QStringLiteral("SELECT Codforn, Razsoc, Nomfan FROM Fornecedor"),
                                               QString::fromLatin1(columns[int(by)]), text, QStringLiteral("Razsoc"));
        // The first hit becomes the current record; with no hit the record stays where it was.
        if (!m_search.isEmpty()) {
            m_record.locate(m_search.first().value(QStringLiteral("Codforn")).toString());
            ReloadCities(m_record.text(QStringLiteral("idEstado")));
            ReloadBrands();
        }
    }
    regfamily::audit(m_nucleo, s_names, QStringLiteral("Consult. Fabricante: ") + text);
    return int(m_search.size());
}

void TfrmFabricantesRules::ChooseSearchResult(int row)
{
    if (row < 0 || row >= m_search.size())
        return;
    // A result row holds just code and names, so the full record is found again by its code.
    m_record.locate(m_search.at(row).value(QStringLiteral("Codforn")).toString());
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    ReloadBrands();
}
