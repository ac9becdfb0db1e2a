/*
 * Manages product labels from the choice of products to the printed output. Products are collected
 * with their copy counts in tbEtiquetas1, and from there the list becomes either a thermal printer
 * job, built from a text template, or one row per label in tbEtiquetas2. Both outputs look each
 * product up again, so they carry its current names and prices rather than those stored when it
 * was added. The label tables exist from construction to destruction, and a company must be chosen
 * before products are added or thermal labels printed. The template models are kept in
 * tbModelosEtiquetas and cached in m_models.
 */
#include "backoffice/stock/ProductLabels.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "report/EscPos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Control byte that introduces printer commands in language 1.
const char kStx = '\x02';

QString text(const QSqlRecord& r, const char* name) { return r.value(QString::fromLatin1(name)).toString(); }
Money money(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }

// The user's answer is dropped: the callers only inform and then return.
void box(Prompt::Buttons buttons, const QString& message)
{
    Prompt p;
    p.icon = Prompt::Icon::Warning;
    p.buttons = buttons;
    p.text = message;
    prompts::ask(p);
}

// The value of a placeholder, or nullopt for a tag that is none.
std::optional<QString> placeholder(const QString& tag, const QSqlRecord& product, const QSqlRecord& row)
{
    const QString line = text(product, "nomlin");
    const QString reference = text(product, "reffab");
    const QString colour = text(product, "descor");
    const Money wholesale = money(product, "PrecoVenda2");
    const Money boxQuantity = money(product, "Qtdcaixa");
    const QString article = text(product, "Desgrp") + u' ' + text(product, "marca") + u' ' + reference + u' ' + colour + u' '
        + text(product, "tam");
    // Tags must arrive in upper case and without brackets, and they match as a whole. An empty
    // value is still a value: LINHA2 for a name of 20 characters or fewer gives an empty text, not
    // nullopt, so the tag is still replaced.
    if (tag == u"LINHA") return line;
    if (tag == u"LINHA1") return line.mid(0, 20);
    if (tag == u"LINHA2") return line.mid(20, 20);
    if (tag == u"REFFAB+COR") return u"REF."_s + reference + u" - "_s + colour;
    // Reference AB with a wholesale price of 15.00 gives AB.215.200.
    if (tag == u"REFTARVENA") return reference + u'.' + (wholesale + Money::fromUnits(200)).format(u"##000") + u".200"_s;
    if (tag == u"REFFAB") return u"REF."_s + reference;
    if (tag == u"COR") return u"COR."_s + colour;
    if (tag == u"CORSEMTITULO") return colour;
    if (tag == u"TAMANHO") return text(product, "tam");
    if (tag == u"CODIGOBARRA") return text(product, "codprd");
    if (tag == u"GRUPO") return text(product, "Desgrp");
    if (tag == u"PRECOVENDA") return money(product, "PrecoVenda").format(u"###,###,##0.00");
    if (tag == u"PRECOVENDACOMOREF") {
        // A price of 12.90 is 1290 cents, padded to 001290, which gives P0012C90. The padding
        // ensures there are digits on both sides of the C even for prices under 1.00.
        const QString digits = QString::number(money(product, "PrecoVenda").cents()).rightJustified(6, u'0');
        return u'P' + digits.left(digits.size() - 2) + u'C' + digits.right(2);
    }
    if (tag == u"MESANO") return text(row, "EntS");
    if (tag == u"DIAMESANO") return text(row, "EntD");
    if (tag == u"CODLIN") return text(product, "codlin");
    if (tag == u"MARCA") return text(product, "marca");
    if (tag == u"FABRICANTE") return text(product, "Fabric");
    if (tag == u"ORIGEM") return text(product, "Origem");
    if (tag == u"QTD.CX") return boxQuantity.format(u"0");
    if (tag == u"PRECOVENDA2") return wholesale.format(u"###,###,##0.00");
    if (tag == u"TOTATAC") return wholesale.mul(boxQuantity).format(u"###,###,##0.00");
    if (tag == u"OBSLINHA") return text(product, "obsLinha");
    if (tag == u"UND") return text(product, "und");
    if (tag == u"ARTIGO1") return article.mid(0, 30);
    if (tag == u"ARTIGO2") return article.mid(30, 60);
    return std::nullopt;
}

} // namespace

// Creates the label tables first, since the list methods work on them. The store with the lowest
// Codemp becomes the company; with no store, m_company is left as it was.
ProductLabels::ProductLabels(TNucleo& nucleo, const LabelSettings& settings)
    : m_nucleo(nucleo), m_settings(settings), m_products(nucleo)
{
    m_products.CreateLabelTempTables();
    reloadModels();
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    m_stores = db::fetchAll(c, u"SELECT Codemp, Razsoc, Nomfan FROM Empresas ORDER BY Codemp"_s);
    if (!m_stores.isEmpty())
        m_company = text(m_stores.first(), "Codemp");
}

ProductLabels::~ProductLabels()
{
    // A destructor must not let an exception out, as that would end the program.
    try {
        m_products.DropLabelTempTables();
    } catch (...) {
        // the connection is gone, and its temporary tables with it
    }
}

void ProductLabels::reloadModels()
{
    // Default models come first, then the others by file name.
    m_models = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                            u"SELECT Arquivo, Descri, Padrao FROM tbModelosEtiquetas ORDER BY Padrao DESC, Arquivo"_s);
}

void ProductLabels::PostModel(const QString& oldFile, const Model& m)
{
    const QString file = m.file.trimmed();
    if (file.isEmpty())
        throw LabelError(u"INFORME O ARQUIVO DO MODELO"_s);
    if (file.size() > 10 || m.description.size() > 50)
        throw LabelError(u"O ARQUIVO DO MODELO TEM NO MÁXIMO 10 CARACTERES E A DESCRIÇÃO 50"_s);
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // An empty oldFile means a new model, but if its file name is already in the table that row is
    // updated instead of a second one being added. With oldFile A and file B, row A is renamed to
    // B; if A no longer exists, B is inserted.
    const QString key = oldFile.trimmed().isEmpty() ? file : oldFile.trimmed();
    const bool exists = db::scalar(c, u"SELECT COUNT(*) FROM tbModelosEtiquetas WHERE Arquivo = ?"_s, {key}).toLongLong() > 0;
    if (exists)
        db::exec(c, u"UPDATE tbModelosEtiquetas SET Arquivo = ?, Descri = ?, Padrao = ? WHERE Arquivo = ?"_s,
                 {file, m.description, m.isDefault ? 1 : 0, key});
    else
        db::exec(c, u"INSERT INTO tbModelosEtiquetas (Arquivo, Descri, Padrao) VALUES (?, ?, ?)"_s, {file, m.description, m.isDefault ? 1 : 0});
    t.commit();
    // Refreshes the cached list only after the commit, so that it shows what was really stored.
    reloadModels();
}

void ProductLabels::DeleteModel(const QString& file)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"DELETE FROM tbModelosEtiquetas WHERE Arquivo = ?"_s, {file.trimmed()});
    reloadModels();
}

// Pads a numeric code to the configured width: 42 becomes 000042 when productCodeWidth is 0,
// otherwise 0000000042. Longer numbers are not cut, so a 13-digit barcode passes through. Text
// that is no number, or a negative one, throws.
QString ProductLabels::internalCode(const QString& code) const
{
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw LabelError(u"'"_s + code + u"' não é um código interno válido"_s);
    return QString::number(n).rightJustified(m_settings.productCodeWidth == 0 ? 6 : 10, u'0');
}

// Finds a product by barcode or by internal code. The outer joins keep a product that lacks a
// brand, supplier, group or stock row in the current store; its columns from those tables are then
// null, prices included. The bound values must follow the order of the question marks: the store
// first, then the two codes.
std::optional<QSqlRecord> ProductLabels::LookupProduct(const QString& barcode, const QString& internal)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const QList<QSqlRecord> rows = db::fetchAll(
        c,
        u"SELECT DISTINCT P.Codprd AS codprd, P.Cod_Produto AS cod_produto, P.Codtam AS tam, L.Codlin AS codlin, "
        "L.Nomlin AS nomlin, L.Und AS und, M.Reffab AS reffab, Ma.Descri AS marca, F.Razsoc AS Fabric, L.obsLinha, "
        "M.Descor AS descor, G.Desgrp, E.PrecoVenda, E.PrecoVenda2, E.PrecoCompra, P.QtdCaixa AS Qtdcaixa, "
        "CASE WHEN P.CSTorigem > '0' THEN 'IMPORTADO' ELSE 'NACIONAL' END AS Origem "
        "FROM Linhas L "
        "LEFT OUTER JOIN Modelo M ON (M.Codlin = L.Codlin) "
        "LEFT OUTER JOIN Prodto P ON (M.Codmod = P.CodMod) "
        "LEFT OUTER JOIN Marcas Ma ON (Ma.Codmar = L.Codmar) "
        "LEFT OUTER JOIN Fornecedor F ON (F.Codforn = Ma.Codforn) "
        "LEFT OUTER JOIN Estoq E ON (E.Codprd = P.Codprd AND E.Codloj = ?) "
        "LEFT OUTER JOIN Grupos G ON (G.Codgrp = L.Codgrp) "
        "WHERE P.Codprd = ? OR P.Cod_Produto = ? ORDER BY 1"_s,
        {storeCode(), barcode, internal});
    if (rows.isEmpty())
        return std::nullopt;
    // Both codes can match different products; the rows are ordered by Codprd, so the lowest one
    // wins.
    return rows.first();
}

bool ProductLabels::AddProductToLabelList(const QString& code, const QString& monthYear, Money quantity, const QString& date)
{
    // A quantity of zero or less means one label; 2.5 is rounded to 3.
    const int count = quantity > Money() ? int(quantity.rounded(0, Money::Rounding::HalfAwayFromZero).raw() / Money::Scale) : 1;
    if (m_company.trimmed().isEmpty()) {
        box(Prompt::Buttons::Ok, ChooseCompanyText());
        return false;
    }
    // A code that is no number throws from internalCode before the lookup runs, while an unknown
    // number ends in the message below and a false result.
    const std::optional<QSqlRecord> product = LookupProduct(code, internalCode(code));
    if (!product) {
        box(Prompt::Buttons::Cancel, NotFoundText());
        return false;
    }
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // one workstation at a time adds to the list: a product gets one row and
    // every row its own number
    counters::lock(c, u"tbEtiquetas1"_s);
    // Adding to an existing row is tried first: a row with 3 copies plus 2 more becomes 5 and
    // keeps its number and stored texts. The insert runs only when no row has this Codprd.
    if (db::execAffected(c, u"UPDATE tbEtiquetas1 SET Qtd = Qtd + ? WHERE Codprd = ?"_s, {count, code}) == 0) {
        const QSqlRecord& p = *product;
        const QString description = QStringList{text(p, "nomlin"), text(p, "reffab"), text(p, "descor"), text(p, "tam"),
                                                text(p, "marca")}
                                        .join(u' ');
        // read under the lock of the counter "tbEtiquetas1" taken above
        const int item = db::scalar(c, u"SELECT coalesce(MAX(Item), 0) + 1 FROM tbEtiquetas1"_s).toInt();
        // Texts are cut to fixed lengths before they are stored. EntS and EntD keep the month and
        // date texts, which the MESANO and DIAMESANO tags print later.
        db::exec(c,
                 u"INSERT INTO tbEtiquetas1 (Codlin, Codtam, Codprd, Desprd, Und, PrecoCusto, PrecoVenda, EntS, EntD, Qtd, Item) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {text(p, "codlin").left(6), text(p, "tam").left(30), text(p, "codprd").left(20), description.left(250),
                  text(p, "und").left(6), money(p, "PrecoCompra").toDb(), money(p, "PrecoVenda").toDb(), monthYear.left(20),
                  date.left(20), count, item});
    }
    t.commit();
    return true;
}

QList<QSqlRecord> ProductLabels::labelRows()
{
    // The order by Item gives rows their positions; SetQuantity and DeleteRow depend on it to turn
    // a position into an Item.
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT * FROM tbEtiquetas1 ORDER BY Item"_s);
}

// The row is a zero-based position in labelRows, not an Item number; a position outside the list
// is ignored.
void ProductLabels::SetQuantity(int row, int quantity)
{
    const QList<QSqlRecord> rows = labelRows();
    if (row >= 0 && row < rows.size())
        db::exec(m_nucleo.conexao().GetAdoConnection(), u"UPDATE tbEtiquetas1 SET Qtd = ? WHERE Item = ?"_s,
                 {quantity, rows[row].value(u"Item"_s)});
}

// Later rows move up one position but keep their Item numbers, so positions held from before the
// deletion no longer fit.
void ProductLabels::DeleteRow(int row)
{
    const QList<QSqlRecord> rows = labelRows();
    if (row >= 0 && row < rows.size())
        db::exec(m_nucleo.conexao().GetAdoConnection(), u"DELETE FROM tbEtiquetas1 WHERE Item = ?"_s,
                 {rows[row].value(u"Item"_s)});
}

void ProductLabels::Clear()
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"DELETE FROM tbEtiquetas1"_s);
}

QByteArray ProductLabels::ThermalJob(const QString& modelFile)
{
    // Model ABC is read from Etiqueta/ABC.txt under the program folder. The file is opened without
    // text translation, so the overload below has to deal with the line ends itself.
    QFile f(QDir(m_settings.programFolder).filePath(u"Etiqueta/"_s + modelFile + u".txt"_s));
    if (!f.open(QIODevice::ReadOnly))
        throw LabelError(u"Modelo de etiqueta não encontrado: "_s + f.fileName());
    return ThermalJob(f.readAll());
}

// Runs through the template repeatedly until the list is used up. One pass describes a row of
// labels, with a block ending in FIMETIQUETA for each column. With 7 copies and 3 columns, the
// first pass prints its row twice (6 labels) and the last copy starts a new row, whose other
// columns go to the next product. After the last product the leftover blocks write no lines, but
// they are still counted so that the row gets its quantity command.
QByteArray ProductLabels::ThermalJob(const QByteArray& templateText)
{
    QList<QByteArray> lines = templateText.split('\n');
    // A final line break leaves an empty last piece that is not a template line. Carriage returns
    // go as well, because write ends each line with its own pair.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);

    const QList<QSqlRecord> rows = labelRows();
    int language = 0, columns = 0, finished = 0, remaining = 0, repeats = 0;
    int current = 0;
    QSqlRecord product;
    // Loads the copy count and product of the current row. Past the end it changes nothing, so
    // remaining stays at zero or below and the loop writes no more label lines. A product no
    // longer found becomes an empty record, whose texts are empty.
    const auto take = [&] {
        if (current < rows.size()) {
            remaining = rows[current].value(u"Qtd"_s).toInt();
            const QString code = rows[current].value(u"Codprd"_s).toString();
            product = LookupProduct(code, code).value_or(QSqlRecord());
        }
    };
    take();
    QByteArray job;
    const auto write = [&job](const QByteArray& line) { job += line + "\r\n"; };
    // Closes a row of labels and tells the printer how often to print it: 2 is sent as P0002,
    // Q0002 or ^PQ0002, depending on the language. Other language numbers get no command.
    const auto quantityCommand = [&](int n) {
        const QByteArray count = QString::number(n).rightJustified(4, u'0').toLatin1();
        switch (language) {
        case 0: write("P" + count); break;
        case 1:
            write("Q" + count);
            write("E");
            write(QByteArray(1, kStx) + "f325");
            break;
        case 2:
            write("^PQ" + count + ",0,1,Y");
            write("^XZ");
            break;
        default: break;
        }
    };
    while (current < rows.size()) {
        bool declaredColumns = false;
        for (const QByteArray& raw : lines) {
            const QString line = QString::fromLatin1(raw);
            // Latin-1 maps each byte to one character, so the prefix turns back into the same
            // bytes on output. The tag is the rest of the line without its brackets; text after
            // the closing bracket becomes part of it and keeps it from matching.
            const qsizetype open = line.indexOf(u'<');
            const QString prefix = open < 0 ? line : line.left(open);
            QString tag = open < 0 ? QString() : line.mid(open + 1);
            tag.remove(u'<');
            tag.remove(u'>');
            tag = tag.toUpper();
            const bool languageTag = tag.startsWith(u"LINGUAGEM"_s);
            const bool columnsTag = tag.startsWith(u"COLUNAS"_s);
            if (languageTag) {
                bool ok = false;
                // Takes the character after the name and one separator: LINGUAGEM=2 gives 2.
                language = tag.mid(10, 1).toInt(&ok);
                if (!ok)
                    throw LabelError(u"Linguagem inválida no modelo de etiqueta: "_s + line);
                if (language == 1)
                    write(QByteArray(1, kStx) + "L");
            }
            if (columnsTag) {
                bool ok = false;
                columns = tag.mid(8, 5).trimmed().toInt(&ok);
                if (!ok)
                    throw LabelError(u"Número de colunas inválido no modelo de etiqueta: "_s + line);
                declaredColumns = columns > 0;
            }
            // Whole rows are counted only while no column is done. Once a row has begun, the
            // number stays fixed, so a row shared by two products keeps 0 and is printed once.
            if (finished == 0 && columns > 0)
                repeats = remaining / columns;
            QByteArray out = raw;
            // Checking remaining first also protects rows[current], which must not be read past
            // the end of the list. Unknown tags leave the template line as it is.
            if (remaining > 0 && !tag.isEmpty()) {
                if (const std::optional<QString> value = placeholder(tag, product, rows[current])) {
                    QString v = *value;
                    // Language 0 takes its texts in quotes, except for this one tag, and language
                    // 2 closes a field with ^FS.
                    if (language == 0 && tag != u"PRECOVENDACOMOREF"_s)
                        v = u'"' + v + u'"';
                    else if (language == 2)
                        v += u"^FS"_s;
                    out = (prefix + v).toLatin1();
                }
            }
            const bool endTag = tag == u"FIMETIQUETA"_s;
            if (endTag)
                ++finished;
            // Lines that steer this loop are not sent to the printer.
            if (remaining > 0 && !languageTag && !columnsTag && tag != u"ETIQUETA"_s && !endTag)
                write(out);
            if (columns > 0 && endTag) {
                if (remaining > 0)
                    --remaining;
                if (finished == columns) {
                    if (repeats >= 1) {
                        quantityCommand(repeats);
                        // The copies of one row were already taken off at each FIMETIQUETA, so
                        // only the repeats are subtracted: with 7 copies in 3 columns, 4 remain
                        // here and 4 - 3 leaves 1.
                        remaining -= (repeats - 1) * columns;
                        repeats = 0;
                    } else {
                        quantityCommand(1);
                    }
                    finished = 0;
                }
            }
            // Checked after each template line, so the product can change in the middle of a pass
            // and the next column shows the new one.
            if (remaining <= 0 && current < rows.size()) {
                ++current;
                take();
            }
        }
        finished = 0;
        // a template without columns would never use up a copy
        if (!declaredColumns)
            throw LabelError(u"O modelo de etiqueta não informa o número de colunas (COLUNAS)"_s);
    }
    return job;
}

// Refuses DOS port names before trying to send. Any standard exception from sending is rethrown as
// a LabelError with the cause in its text.
void ProductLabels::Send(const QByteArray& job, const QString& destination)
{
    if (report::isDosPortName(destination))
        throw LabelError(u"A porta de impressão "_s + destination
                         + u" não existe nesta estação: informe o dispositivo, a fila (cups:FILA) ou o arquivo das etiquetas"_s);
    try {
        report::sendToPrinter(job, destination, report::ExistingFile::Refuse);
    } catch (const std::exception& e) {
        throw LabelError(u"Não foi possível enviar as etiquetas: "_s + QString::fromUtf8(e.what()));
    }
}

void ProductLabels::PrintThermal(const QString& modelFile)
{
    // An empty list ends silently, before the company is asked for.
    if (labelRows().isEmpty())
        return;
    if (m_company.trimmed().isEmpty()) {
        box(Prompt::Buttons::Ok, ChooseCompanyText());
        return;
    }
    // The whole job is built before sending starts, so a missing or invalid template sends
    // nothing. The list keeps its rows after printing.
    Send(ThermalJob(modelFile), m_settings.destination);
}

// Rebuilds tbEtiquetas2 and returns the same labels in the same order. Clearing and filling share
// one transaction, so a failure before the commit does not leave a half-filled table behind as the
// result.
QList<ProductLabels::SheetLabel> ProductLabels::FillSheetRows()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    db::exec(c, u"DELETE FROM tbEtiquetas2"_s);
    QList<SheetLabel> labels;
    db::Prepared insert(c, u"INSERT INTO tbEtiquetas2 (Linha, Referencia, Cor, Tamanho, Codbarra, PrecoVenda) VALUES (?, ?, ?, ?, ?, ?)"_s);
    for (const QSqlRecord& row : labelRows()) {
        const QString code = row.value(u"Codprd"_s).toString();
        const QSqlRecord p = LookupProduct(code, code).value_or(QSqlRecord());
        const SheetLabel l{text(p, "nomlin").left(60), text(p, "reffab").left(20), text(p, "descor").left(30),
                           text(p, "tam").left(30), text(p, "codprd").left(20), money(p, "PrecoVenda")};
        // One row per copy: a quantity of 3 gives three equal labels, zero gives none.
        for (int i = 0; i < row.value(u"Qtd"_s).toInt(); ++i) {
            insert.exec({l.line, l.reference, l.colour, l.size, l.barcode, l.salePrice.toDb()});
            labels.append(l);
        }
    }
    t.commit();
    return labels;
}
