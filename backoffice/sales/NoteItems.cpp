/*
 * Works on the lines of a finished document, checks typed executor codes and shows the change due.
 * Open loads the lines and keeps the document's key; ReturnSelected and ChangeExecutor then take
 * indexes into those rows, so Open has to come first. Returned lines go to the receiver, while
 * executor changes are written to the database and the rows are read again. ExecutorCode turns
 * typed text into a padded code with the employee's name, and the change notice keeps its last
 * amount for the whole run.
 */
#include "backoffice/sales/NoteItems.h"

#include "backoffice/sales/SaleNotesList.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace noteitems {

namespace {
const QString kNoSelection = u"PARA ESSA FUNÇÃO É OBRIGATÓRIO SELECIONAR ITENS NO GRID"_s;
const QString kDenied = u"DIREITO DE ACESSO NEGADO"_s;
// The longest a sale may be returned after, in days.
constexpr int kReturnDays = 15;
} // namespace

NoteItemsView::NoteItemsView(TNucleo& nucleo, const QString& user)
    : m_nucleo(nucleo), m_user(user), m_pedidos(nucleo), m_clock([] { return QDate::currentDate(); })
{
}

// The key is kept because ChangeExecutor reopens the same document with it, and ReturnSelected
// passes parts of it to the receiver.
int NoteItemsView::Open(const QString& number, const QString& store, const QDateTime& date, int status)
{
    m_number = number;
    m_store = store;
    m_date = date;
    m_status = status;
    return m_pedidos.OpenNoteItems(number, store, date, status);
}

// The result reads opposite to the name: true refuses the line, after a warning, and false lets it
// through.
bool NoteItemsView::CheckReturnAllowed(const QString& number, const QString& dateText, const QString& store,
                                       const QString& productCode)
{
    const QDate sale = salenotes::DateOfText(dateText);
    // With the clock at 20/05 the limit is 05/05: a sale of 05/05 still passes and one of 04/05 is
    // refused. A date text that cannot be read is refused with the same warning.
    if (!sale.isValid() || m_clock().addDays(-kReturnDays) > sale) {
        prompts::warning(u"Devolução acima do prazo máximo permitido que é de 15 dias"_s);
        return true;
    }
    // An earlier return is a line of status 6 that points back to this number, day, store and
    // product. The day is matched as a range from midnight to midnight, so the stored time does
    // not matter.
    const int returned = m_nucleo.conexao().QueryInteger(
        u"SELECT COUNT(*) FROM Iteven WHERE Status = 6 AND idpedidodevolvido = ? AND dtpedidodevolvido >= ? AND "
        u"dtpedidodevolvido < ? AND ljpedidodevolvido = ? AND codigopadrao = ?"_s,
        {number, sale.startOfDay(), sale.addDays(1).startOfDay(), store, productCode});
    if (returned > 0) {
        prompts::warning(u"ITEM JÁ DEVOLVIDO ANTERIORMENTE\r\nNOTA: "_s + number + u"\r\nDATA: "_s + dateText + u"\r\nLOJA: "_s + store);
        return true;
    }
    return false;
}

bool NoteItemsView::noSelection(const QList<int>& selected) const
{
    // One index inside the list is enough to go on; the callers' loops skip those outside it.
    for (int r : selected)
        if (r >= 0 && r < rows().size())
            return false;
    prompts::warning(kNoSelection);
    return true;
}

int NoteItemsView::ReturnSelected(const QList<int>& selected)
{
    if (noSelection(selected))
        return 0;
    if (!m_receiver) {
        prompts::warning(u"A devolução de itens é lançada na tela de venda do caixa, que não existe neste programa."_s);
        return 0;
    }
    if (!prompts::confirm(u"Deseja realmente Devolver estes itens?"_s, u"Devolução"_s, false))
        return 0;
    int handed = 0;
    for (int r : selected) {
        if (r < 0 || r >= rows().size())
            continue;
        const QSqlRecord& line = rows().at(r);
        const QString code = line.value(u"codigopadrao"_s).toString();
        const QString dateText = salenotes::DateText(db::toDate(line.value(u"DTASAI"_s)));
        // A refused line is skipped with its own warning, and the remaining lines are still
        // handled; it is left out of the count.
        if (CheckReturnAllowed(line.value(u"Numnfi"_s).toString(), dateText, line.value(u"Codloj"_s).toString(), code))
            continue;
        // A null quantity is handed over as zero.
        const QVariant q = line.value(u"Qtdped"_s);
        m_receiver->AddEntry(code, u"E"_s, q.isNull() ? Money() : Money::fromDb(q));
        ++handed;
    }
    m_receiver->SelectSaleCustomer(m_customer);
    m_receiver->SetReturnedDocument(m_customer, m_number, salenotes::DateText(m_date.date()), m_store);
    m_receiver->SetLabels(u"DEVOLUÇÃO."_s, u"RESPONSÁVEL"_s, QString());
    return handed;
}

int NoteItemsView::ChangeExecutor(const QList<int>& selected, const ExecutorChoice& choose)
{
    if (noSelection(selected))
        return 0;
    // With no permission callback set, the change is denied.
    if (!m_permission || !m_permission(u"GeralPermiteTrocarExecutor"_s)) {
        prompts::warning(kDenied);
        return 0;
    }
    if (!prompts::confirm(u"Deseja realmente Trocar o Executor deste(s) item(ns)?"_s, u"Trocar Executor"_s, false))
        return 0;
    TdtmVenda venda(m_nucleo);
    // the lines as they were read: the reopening below replaces them
    const QList<QSqlRecord> lines = rows();
    int changed = 0;
    for (int r : selected) {
        if (r < 0 || r >= lines.size())
            continue;
        const QSqlRecord& line = lines.at(r);
        // Asked once for each line, so every line may get a different executor; no answer skips
        // that line only.
        const std::optional<QString> code = choose(line);
        if (!code)
            continue;
        venda.SetItemExecutor(m_user, line.value(u"Codloj"_s).toString(), line.value(u"Numnfi"_s).toString(), *code,
                              db::toDateTime(line.value(u"DTASAI"_s)), 1, itemnumber::fromDb(line.value(u"ITENS"_s)));
        ++changed;
    }
    // Reads the rows again so that rows() shows the new executors, even when no line was changed.
    Open(m_number, m_store, m_date, m_status);
    return changed;
}

ExecutorCode::Checked ExecutorCode::Check(const QString& typed, const Lookup& lookup)
{
    Checked checked;
    bool ok = false;
    // Blanks around the number are ignored; empty text, letters and negative numbers are refused.
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 0) {
        checked.refusal = NotANumberText();
        return checked;
    }
    // Five is a minimum width: "42" becomes "00042", while "123456" keeps its six digits.
    checked.code = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    // A missing lookup counts as an unknown code; the padded code stays in the result beside the
    // refusal.
    const std::optional<QString> name = lookup ? lookup(checked.code) : std::nullopt;
    if (!name) {
        checked.refusal = UnknownText();
        return checked;
    }
    checked.name = *name;
    return checked;
}

std::optional<QString> ExecutorCode::LookUp(TNucleo& nucleo, const QString& code)
{
    const auto row = db::fetchOne(nucleo.conexao().GetAdoConnection(), u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"_s, {code});
    if (!row)
        return std::nullopt;
    // A null name gives an empty text, which still counts as an employee found.
    return row->value(0).toString().trimmed();
}

std::optional<QString> ExecutorCode::Leave(const QString& typed)
{
    const Checked checked = Check(typed, [this](const QString& code) { return LookUpExecutor(code); });
    // A refusal returns before the fields are set, so code() and shortName() keep the last
    // accepted employee.
    if (!checked.accepted()) {
        prompts::warning(checked.refusal);
        return std::nullopt;
    }
    m_code = checked.code;
    m_name = checked.name;
    return m_code;
}

TfrmTroco& TfrmTroco::instance()
{
    static TfrmTroco notice;
    return notice;
}

QString TfrmTroco::Text() const { return u"OBRIGADO PELA\nPREFERÊNCIA\nTROCO\n"_s + m_amount; }

void TfrmTroco::ShowModal() const { prompts::info(Text(), Caption()); }

QString TfrmTroco::SaleChangeText(Money given, Money change)
{
    return u"OBRIGADO PELA\nPREFERÊNCIA\nVALOR RECEBIDO\nR$ "_s + given.format(u"##0.00") + u"\nTROCO\nR$ "_s + change.format(u"##0.00");
}

void TfrmTroco::ShowSaleChange(Money given, Money change)
{
    // Kept as well as shown, so amountText() and Text() give this sale's change afterwards.
    m_amount = u"R$ "_s + change.format(u"##0.00");
    // drawn large, for the cashier to read it out across the counter, in a
    // box wide enough for its caption
    Prompt q;
    q.caption = Caption();
    q.text = SaleChangeText(given, change);
    q.fontSize = ChangeFontSize();
    prompts::ask(q);
}

} // namespace noteitems
