#include "boleto/SlipProgram.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace boleto {

namespace {

const QString kRemittanceCounter = u"RemessaBoleto"_s;

Money moneyOf(const QString& text, const QString& field, SlipBox box)
{
    if (text.trimmed().isEmpty())
        return Money();
    const auto m = Money::parse(text.trimmed());
    if (!m)
        throw FieldError(box, u"\"%1\" não é um valor válido (%2)"_s.arg(text, field));
    if (*m < Money())
        throw FieldError(box, u"O valor de %1 não pode ser negativo"_s.arg(field));
    return *m;
}

// An instruction code: empty, or an integer of at most two digits.
QString instructionOf(const QString& text, const QString& field, SlipBox box)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0 || v > 99)
        throw FieldError(box, u"\"%1\" não é um código de instrução válido (%2)"_s.arg(text, field));
    return QString::number(v);
}

// What the bank registered of a slip that the saved row no longer holds,
// besides its due date (the protest counted in days after it).
QStringList registeredChanges(const SlipRow& sent, const SlipRow& now)
{
    const auto protestDays = [](const SlipRow& r) {
        return r.dtProtesto.isValid() ? r.dtVencimento.daysTo(r.dtProtesto) : -1;
    };
    QStringList out;
    const auto check = [&out](bool same, const QString& what) {
        if (!same)
            out << what;
    };
    check(sent.vlrJuros == now.vlrJuros, u"juros"_s);
    check(sent.vlrAbatimento == now.vlrAbatimento, u"abatimento"_s);
    check(sent.vlrDesconto == now.vlrDesconto, u"desconto"_s);
    check(sent.vlrMulta == now.vlrMulta, u"multa"_s);
    check(sent.nomeSacado == now.nomeSacado, u"nome do pagador"_s);
    check(sent.docSacado == now.docSacado, u"CPF/CNPJ do pagador"_s);
    check(sent.obsBoleto == now.obsBoleto, u"mensagens"_s);
    check(sent.Instrucao1 == now.Instrucao1, u"instrução 1"_s);
    check(sent.Instrucao2 == now.Instrucao2, u"instrução 2"_s);
    check(protestDays(sent) == protestDays(now), u"protesto"_s);
    check(sent.especieDoc == now.especieDoc, u"espécie"_s);
    check(sent.vlrDoc == now.vlrDoc, u"valor"_s);
    return out;
}

} // namespace

const QStringList& DocumentKindEntries()
{
    static const QStringList entries{
        u"DM - Duplicata Mercantil"_s, u"DS - Duplicata de Serviço"_s, u"NP - Nota Promissória"_s,
        u"NS - Nota de Seguro"_s,      u"RC - Recibo"_s,              u"LC - Letra de Câmbio"_s,
        u"ND - Nota de Débito"_s,      u"CS - Cobrança de Seguro"_s,  u"ME - Mensalidade Escolar"_s,
        u"DD - Documento de Dívida"_s, u"OU - Outros"_s,
    };
    return entries;
}

QString DocumentKindCode(const QString& entry)
{
    const QString code = entry.section(u" - "_s, 0, 0).trimmed();
    return code.isEmpty() ? u"DM"_s : code;
}

QString FreeFileName(const QString& folder, const QString& base, const QString& extension)
{
    const QDir dir(folder);
    QString path = dir.filePath(base + extension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(base + u'-' + QString::number(n) + extension);
    return path;
}

SlipProgram::SlipProgram(TNucleo& nucleo, QSqlDatabase db)
    : m_nucleo(nucleo)
    , m_data(db)
{
    m_boleto.SetFscBoletoFC(&m_printout);
}

QString SlipProgram::BaseFolder() const
{
    return apppaths::dataFolder();
}

void SlipProgram::LoadRecords()
{
    m_config = m_data.CarregarConfiguracao();
    // the load has just said the configuration is missing
    m_missingShown = !m_config.exists;
    m_company = m_data.CarregarEmpresa(m_nucleo);
}

bool SlipProgram::ConfigurarComponenteBoleto()
{
    if (!m_config.exists) {
        // said once: not again right after the load that has just said it
        // (at start and when the configuration dialog closes), the same
        // warning twice in a row telling nothing more
        if (!m_missingShown)
            prompts::warning(u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s);
        m_missingShown = false;
        return false;
    }
    const auto tipo = TdtmBoleto::BancoParaTipoCobranca(m_config.CodigoBanco);
    if (!tipo) {
        prompts::warning(u"BANCO DA CONFIGURAÇÃO DE BOLETO DESCONHECIDO"_s);
        return false;
    }
    m_boleto.Banco().SetTipoCobranca(*tipo);
    TFscCedente& c = m_boleto.Cedente();
    c.SetAgencia(m_config.Agencia);
    c.AgenciaDigito = m_config.AgenciaDigito;
    c.SetConta(m_config.Conta);
    c.ContaDigito = m_config.ContaDigito;
    c.CodigoCedente = m_config.CodigoCedente;
    c.CodigoTransmissao = m_config.CodigoTransmissao;
    // the agreement number Banco do Brasil numbers its slips with is the
    // beneficiary code the bank gave
    c.Convenio = m_config.CodigoCedente;
    c.TipoInscricao = TFscPessoa::pJuridica;
    c.SetCNPJCPF(m_company.TaxId);
    c.Nome = m_company.Name;
    c.Bairro = m_company.District;
    c.CEP = m_company.PostalCode;
    c.Cidade = m_company.City;
    c.Logradouro = m_company.Street;
    c.Complemento = m_company.Complement;
    c.NumeroRes = m_company.Number;
    c.Telefone = m_company.Phone;
    c.UF = m_company.State;
    return true;
}

QString SlipProgram::DocumentOf(const QString& typed, bool byTitle)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw Error(u"\"%1\" não é um número de documento válido"_s.arg(typed.trimmed()));
    if (byTitle)
        return m_data.BuscarIdTitulo(QString::number(n).rightJustified(10, u'0'));
    return QString::number(n).rightJustified(6, u'0');
}

bool SlipProgram::PrepararBoletos(const QString& document, SlipForm& form)
{
    if (document.isEmpty()) {
        prompts::error(u"Título não encontrado"_s);
        return false;
    }
    if (!m_data.ExisteBoletoDocumento(document, m_company.CompanyCode)) {
        // No slips before the bank is known: their own numbers take the
        // width of the configured bank's (SICOOB seven digits, the others
        // eight), and a number made wider than the bank's could never be
        // sent; the slips of a document are made once.
        if (!m_config.exists) {
            prompts::warning(u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s);
            return false;
        }
        if (!TdtmBoleto::BancoParaTipoCobranca(m_config.CodigoBanco)) {
            prompts::warning(u"BANCO DA CONFIGURAÇÃO DE BOLETO DESCONHECIDO"_s);
            return false;
        }
        if (!m_data.GerarBoletosDoDocumento(document, m_company.CompanyCode, m_company.LocalUser))
            return false;
    }
    return CarregarBoleto(document, form);
}

bool SlipProgram::CarregarBoleto(const QString& document, SlipForm& form)
{
    const QList<SlipRow> rows = m_data.BoletosDoDocumento(document, m_company.CompanyCode);
    if (rows.isEmpty()) {
        prompts::error(u"Título não encontrado"_s);
        return false;
    }
    const bool byTitle = form.byTitle;
    form = SlipForm();
    form.byTitle = byTitle;
    // A document loaded again shows what its slips were saved with (the
    // instructions, messages, protest, kind and payer of its rows), and the
    // settings' defaults only where the rows hold none: "Gerar" saves the
    // window on every row, so showing the defaults instead would change a
    // slip already sent to the bank behind the staff's back (and such a
    // change is refused). An empty payment place adds no empty first line
    // to the messages: it would take one of the slip's few instruction
    // lines and print blank.
    QStringList messages;
    if (m_config.exists) {
        form.wallet = m_config.CodigoCarteira;
        form.instruction1 = m_config.Instrucao1Padrao;
        form.instruction2 = m_config.Instrucao2Padrao;
        // the settings' acceptance is the window's default for it
        form.accepted = m_config.AceitePadrao == 0;
        if (!m_config.LocalPagamento.trimmed().isEmpty())
            messages << m_config.LocalPagamento.trimmed();
    }
    const SlipRow& r = rows.first();
    if (!r.obsBoleto.isEmpty())
        messages = r.obsBoleto.split(u"\r\n"_s);
    form.messages = messages.join(u'\n');
    form.number = r.numDoc;
    form.ourNumber = r.nossoNumero;
    const QString mask = u"###,###,##0.00"_s;
    form.amount = r.vlrDoc.format(mask);
    form.discount = r.vlrDesconto.format(mask);
    form.rebate = r.vlrAbatimento.format(mask);
    form.interest = r.vlrJuros.format(mask);
    form.fine = r.vlrMulta.format(mask);
    const QString due = r.dtVencimento.toString(u"dd/MM/yyyy"_s);
    form.dueDate = form.interestDate = form.discountDate = form.rebateDate = due;
    if (!r.Instrucao1.isEmpty())
        form.instruction1 = r.Instrucao1;
    if (!r.Instrucao2.isEmpty() && !r.dtProtesto.isValid())
        form.instruction2 = r.Instrucao2;
    if (r.dtProtesto.isValid()) {
        form.protest = true;
        form.protestDays = QString::number(r.dtVencimento.daysTo(r.dtProtesto));
    }
    for (const QString& e : DocumentKindEntries())
        if (DocumentKindCode(e) == (r.especieDoc.isEmpty() ? u"DM"_s : r.especieDoc))
            form.documentKind = e;
    if (!r.idSacado.isEmpty()) {
        if (const auto p = m_data.BuscarSacado(r.idSacado)) {
            form.payer = *p;
            if (!r.nomeSacado.isEmpty())
                form.payer.name = r.nomeSacado;
            if (!r.docSacado.isEmpty())
                form.payer.document = r.docSacado;
        }
    }
    return true;
}

QString SlipPayer::* SlipProgram::MissingPayerData(const SlipPayer& p)
{
    for (QString SlipPayer::* field : {&SlipPayer::code, &SlipPayer::name, &SlipPayer::document, &SlipPayer::street,
                                       &SlipPayer::number, &SlipPayer::district, &SlipPayer::city, &SlipPayer::state,
                                       &SlipPayer::postalCode})
        if ((p.*field).trimmed().isEmpty())
            return field;
    return nullptr;
}

bool SlipProgram::ValidarDadosSacado(const SlipForm& f)
{
    return MissingPayerData(f.payer) == nullptr;
}

bool SlipProgram::DocumentoSacadoValido(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() <= 10)
        return false;
    return TdtmBoleto::ValidarCNPJ(t) || TdtmBoleto::ValidarCPF(t);
}

SlipEdits SlipProgram::EditsOf(const SlipForm& f) const
{
    SlipEdits e;
    e.interest = moneyOf(f.interest, u"Juros"_s, SlipBox::Interest);
    e.discount = moneyOf(f.discount, u"Desconto"_s, SlipBox::Discount);
    e.rebate = moneyOf(f.rebate, u"Abatimento"_s, SlipBox::Rebate);
    e.finePercent = moneyOf(f.fine, u"% Multa"_s, SlipBox::Fine);
    if (e.finePercent > Money::fromUnits(100))
        throw FieldError(SlipBox::Fine, u"A multa não pode passar de 100%"_s);
    e.payerName = f.payer.name.trimmed();
    e.payerDocument = f.payer.document.trimmed();
    e.messages = f.messages.split(u'\n').join(u"\r\n"_s);
    e.instruction1 = instructionOf(f.instruction1, u"Instrução 1"_s, SlipBox::Instruction1);
    e.instruction2 = instructionOf(f.instruction2, u"Instrução 2"_s, SlipBox::Instruction2);
    e.documentKind = DocumentKindCode(f.documentKind);
    e.protest = f.protest;
    // A protest on the due date itself is no protest: the bank would get the
    // protest instruction (09) with no days to count, and the slip a line
    // "Protestar em 0 dias". Ticked, the days are asked for; the box's "0"
    // stands while it is off.
    if (f.protest) {
        bool ok = false;
        e.protestDays = f.protestDays.trimmed().toInt(&ok);
        if (!ok || e.protestDays < 1 || e.protestDays > 99)
            throw FieldError(SlipBox::ProtestDays, u"Informe os dias de protesto (1 a 99)"_s);
    }
    return e;
}

QString SlipProgram::RemittanceKey() const
{
    const TFscCedente& c = m_boleto.Cedente();
    return QString::number(m_boleto.Banco().Numero()).rightJustified(3, u'0') + u'-' + c.Agencia() + u'-' + c.Conta();
}

void SlipProgram::FillTitles(const QList<SlipRow>& rows, const SlipForm& f, const QStringList& dueDateChanges)
{
    m_boleto.ClearTitles();
    int total = 0;
    for (const SlipRow& r : rows)
        total = std::max(total, r.numParcela);
    const TFscTipoCobranca bank = m_boleto.Banco().TipoCobranca();
    for (const SlipRow& r : rows) {
        TFscTitulo& t = m_boleto.NewTitle();
        t.SetWalletCode(m_config.CodigoCarteira);
        t.DocumentNumber = r.numDoc + u'/' + QString::number(r.numParcela) + u'-' + QString::number(total);
        // The stored own number (eight digits, seven for SICOOB) is given to
        // the layout as its number: the layout pads it to its own field, and
        // Banco do Brasil's is narrower after a short agreement (seven digits
        // after four, five after five or six), which the stored padding alone
        // would overflow on every slip; only a number too large is refused.
        t.SetOurNumber(QString::number(cnab::digitsValue(r.nossoNumero)));
        t.SetDueDate(r.dtVencimento);
        t.InterestDate = t.DiscountDate = t.RebateDate = r.dtVencimento;
        t.DocumentDate = r.dtCriacao.date();
        t.SetProtestDate(r.dtProtesto);
        t.ProcessingDate = r.dtModificacao;
        t.SetDocumentAmount(r.vlrDoc);
        t.RebateAmount = r.vlrAbatimento;
        t.InterestAmount = r.vlrJuros;
        t.DiscountAmount = r.vlrDesconto;
        t.FinePercent = r.vlrMulta;
        t.Instruction1 = r.Instrucao1;
        t.Instruction2 = r.Instrucao2;
        if (!r.obsBoleto.trimmed().isEmpty())
            t.Messages << r.obsBoleto.split(u"\r\n"_s);
        t.DocumentKind = r.especieDoc.isEmpty() ? u"DM"_s : r.especieDoc;
        t.PaymentPlace = u"PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO"_s;
        t.Acceptance = f.accepted ? 0 : 1;
        t.Occurrence.Kind = dueDateChanges.contains(r.idBoleto) ? TFscOcorrencia::kAlterarVencimento
                                                                : TFscOcorrencia::kRegistrar;
        t.InstalmentNumber = r.numParcela;
        t.InstalmentCount = total;
        TFscSacado& p = t.Payer;
        p.Name = TdtmBoleto::RemoverAcentos(f.payer.name.trimmed());
        p.TaxId = f.payer.document.trimmed();
        p.Street = TdtmBoleto::RemoverAcentos(f.payer.street.trimmed());
        p.District = TdtmBoleto::RemoverAcentos(f.payer.district.trimmed());
        p.City = TdtmBoleto::RemoverAcentos(f.payer.city.trimmed());
        p.Number = f.payer.number.trimmed();
        p.State = f.payer.state.trimmed();
        p.PostalCode = f.payer.postalCode.trimmed();
        p.PersonKind = m_data.BuscarTipoCliente(r.idSacado) != 0 ? TFscPessoa::pJuridica : TFscPessoa::pFisica;
        const QString wallet = m_config.CodigoCarteira.trimmed();
        if (bank == TFscTipoCobranca::cobSantander) {
            if (wallet == u"4"_s)
                m_boleto.Cedente().Modalidade = u"102"_s;
            else if (wallet == u"5"_s)
                m_boleto.Cedente().Modalidade = u"101"_s;
            else if (wallet == u"6"_s)
                m_boleto.Cedente().Modalidade = u"201"_s;
        } else if (bank == TFscTipoCobranca::cobBancoob && wallet == u"1"_s) {
            m_boleto.Cedente().Modalidade = u"01"_s;
        }
    }
}

bool SlipProgram::Gerar(const SlipForm& f, GenerationResult* result)
{
    if (!ValidarDadosSacado(f)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"Dados do cliente incompletos!"_s);
        return false;
    }
    if (!DocumentoSacadoValido(f.payer.document))
        throw FieldError(SlipBox::PayerDocument, u"CPF/CNPJ INVÁLIDO\r\n\r\nO CPF/CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."_s);
    if (!m_config.exists || !ConfigurarComponenteBoleto())
        throw Error(u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s);
    const SlipEdits edits = EditsOf(f);
    const QString d = f.number.trimmed();
    const QString c = m_company.CompanyCode;

    const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const QDir base(BaseFolder());
    const QString slips = base.filePath(u"Boletos/"_s + day);
    const QString remittances = base.filePath(u"Remessas/"_s + day);
    if (!QDir().mkpath(slips) || !QDir().mkpath(remittances))
        throw Error(u"Não foi possível criar as pastas %1 e %2"_s.arg(slips, remittances));

    // One transaction from the saving to the remittance: a refused change or
    // a remittance that was not written leaves the rows as they were. The
    // account's remittance counter is held from the start, so a second
    // workstation generating the same document waits and then finds the
    // titles this one sent.
    QSqlDatabase db = m_data.db();
    db::Transaction tx(db);
    const QString key = RemittanceKey();
    const qint64 last = counters::lock(db, kRemittanceCounter, key);
    const QList<SlipRow> before = m_data.BoletosGravados(d, c);
    m_data.AtualizarVencimentos(d, c, m_company.LocalUser);
    m_data.AtualizarBoleto(d, c, edits, m_company.LocalUser);

    const QList<SlipRow> rows = m_data.BoletosGravados(d, c);
    if (rows.isEmpty())
        throw Error(u"Lista de Boletos está vazia"_s);
    QList<SlipRow> unsent, toSend;
    QStringList dueDateChanges;
    for (const SlipRow& r : rows) {
        if (r.numRemessa == 0) {
            unsent << r;
            toSend << r;
            continue;
        }
        const auto sent = std::find_if(before.begin(), before.end(), [&](const SlipRow& b) { return b.idBoleto == r.idBoleto; });
        if (sent == before.end())
            continue;
        const QStringList changed = registeredChanges(*sent, r);
        if (!changed.isEmpty())
            throw Error(u"O boleto da parcela %1 do documento %2 já foi enviado ao banco na remessa nº %3: "
                        "%4 não pode ser alterado por aqui. Nada foi gravado."_s
                            .arg(r.numParcela)
                            .arg(d)
                            .arg(r.numRemessa)
                            .arg(changed.join(u", "_s)));
        if (sent->dtVencimento != r.dtVencimento) {
            toSend << r;
            dueDateChanges << r.idBoleto;
        }
    }

    GenerationResult out;
    m_boleto.LayoutRemessa = m_config.CodigoBanco == 6 ? TFscLayoutRemessa::c240 : TFscLayoutRemessa::c400;
    if (!toSend.isEmpty()) {
        FillTitles(toSend, f, dueDateChanges);
        // the number is taken under the account's counter lock and kept only
        // when the file was written: never reused, never skipped
        const int number = int(std::max<qint64>(last + 1, m_boleto.NextRemittanceNumber()));
        m_boleto.DirArqRemessa = remittances;
        m_boleto.NomeArqRemessa = QFileInfo(FreeFileName(remittances, d, u".rem"_s)).fileName();
        out.remittancePath = m_boleto.GenerateRemittance(number);
        out.remittanceNumber = number;
        counters::set(db, kRemittanceCounter, key, number);
        m_data.MarcarRemessa(unsent, c, number);
    }
    tx.commit();

    FillTitles(rows, f);
    switch (m_data.LayoutBoletoConfigurado()) {
    case SlipLayout::Carne: m_printout.LayOut = TFscBolLayOut::lCarne; break;
    case SlipLayout::Fatura: m_printout.LayOut = TFscBolLayOut::lFatura; break;
    case SlipLayout::Entrega: m_printout.LayOut = TFscBolLayOut::lPadraoEntrega; break;
    default: m_printout.LayOut = TFscBolLayOut::lPadrao; break;
    }
    m_printout.SetNomeArquivo(FreeFileName(slips, d, u".pdf"_s));
    out.pdfPath = m_boleto.SavePdf();
    m_printout.Print();

    // The remittance file is named too: each run writes a file of its own
    // (or none, when every title went in an earlier one), and it is the
    // file to send to the bank.
    QString text = u"Boleto gerado com sucesso no caminho "_s + out.pdfPath;
    if (out.remittancePath.isEmpty())
        text += u"\r\n\r\nOs títulos deste documento já foram enviados ao banco em remessa anterior; "
                "nenhuma remessa nova foi gerada."_s;
    else
        text += u"\r\n\r\nRemessa nº %1: %2"_s.arg(out.remittanceNumber).arg(out.remittancePath);
    prompts::info(text);
    if (result)
        *result = out;
    return true;
}

} // namespace boleto
