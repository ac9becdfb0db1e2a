#include "devices/FscECFDaruma.h"

#include "devices/FscECF.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <map>

namespace {

constexpr QChar ESC(0x1B), FS(0x1C), GS(0x1D), CR(0x0D), LF(0x0A), FFb(0xFF), NUL(0x00);
constexpr QChar C8(0xC8), C9(0xC9);
const Money kSaldoDesconhecido = Money::fromUnits(-987654);

QString cmd(QChar a, char16_t b) { return QString(a) + QChar(b); }

// Characters from..to (1-based, inclusive) of a text.
QString pos(const QString& s, int from, int to) { return from > s.size() ? QString() : s.mid(from - 1, to - from + 1); }
QString pos(const QString& s, int from) { return from > s.size() ? QString() : s.mid(from - 1); }
QChar at(const QString& s, int p) { return p >= 1 && p <= s.size() ? s.at(p - 1) : QChar(); }

int toInt(const QString& s, int def = 0)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : def;
}

QString digits(qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }
QString padR(const QString& s, int n) { return s.left(n).leftJustified(n, u' '); }
QString trimRight(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// Value times 10^places, rounded half away from zero.
qint64 scaled(Money v, int places)
{
    const Money r = v.rounded(qBound(0, places, 4), Money::Rounding::HalfAwayFromZero);
    qint64 f = 1;
    for (int i = 0; i < places; ++i)
        f *= 10;
    return r.raw() * f / Money::Scale;
}
qint64 cents(Money v) { return v.cents(); }

// The four bits of one hexadecimal digit; 255 when the character is none.
int hexBits(QChar c)
{
    bool ok = false;
    const int v = QString(c).toInt(&ok, 16);
    return ok ? v : 255;
}
bool bit(QChar c, int b) { const int v = hexBits(c); return v != 255 && (v >> b & 1); }

const std::map<int, const char16_t*>& errorTable()
{
    static const std::map<int, const char16_t*> t = {
    {1, u"Comando disponível somente em modo de Intervenção Técnica"},
    {2, u"Erro gravando memória fiscal"},
    {3, u"Memória fiscal esgotada"},
    {4, u"Erro no relógio interno"},
    {5, u"Falha mecânica"},
    {6, u"Erro lendo memória fiscal"},
    {10, u"Documento sendo emitido"},
    {11, u"Documento não foi aberto"},
    {12, u"Não existe documento a cancelar"},
    {13, u"Erro nos parâmetros: Não numérico"},
    {14, u"Não há memória disponível para esta operação"},
    {15, u"Item a cancelar não encontrado"},
    {16, u"Erro de sintaxe no comando"},
    {17, u"Numeric overflow"},
    {18, u"Totalizador Tributário selecionado não possui aliquota definida"},
    {19, u"Memória fiscal vazia"},
    {21, u"Detectado proximidade do final da bobina de papel"},
    {22, u"Redução Z já foi emitida. ECF Bloqueado ate 00:00"},
    {23, u"Redução Z do dia anterior ainda pendente Efetue uma Redução Z."},
    {24, u"Valor de desconto ou acrescimo inválido"},
    {25, u"Caracter inválido nos Parâmetros"},
    {30, u"Comprovante NÃO Fiscal inválido ou não programado"},
    {38, u"Forma de pagamento selecionada não é‚ válida"},
    {39, u"Erro na sequência de fechamento do cupom fiscal"},
    {41, u"Data inválida. Data fornecida é inferior à última gravada na Memória Fiscal"},
    {42, u"Leitura X inicial ainda não foi emitida"},
    {43, u"Não pode mais emitir CNF Vinculado solicitado"},
    {50, u"Sem Papel"},
    {61, u"Queda de energia durante a emissão do Cupom Fiscal"},
    {84, u"Impressora não está respondendo"},
    };
    return t;
}

const std::map<int, const char16_t*>& extendedTable()
{
    static const std::map<int, const char16_t*> t = {
    {1, u"ECF com falha mecânica"},
    {2, u"MF não conectada"},
    {3, u"MFD não conectada"},
    {4, u"MFD esgotada"},
    {5, u"Erro na comunicação com a MF"},
    {6, u"Erro na comunicação com a MFD"},
    {7, u"MF não inicializada"},
    {8, u"MFD não inicializada"},
    {9, u"MFD já inicializada"},
    {10, u"MFD foi substituída"},
    {11, u"MFD já cadastrada"},
    {12, u"Erro na inicialização da MFD"},
    {13, u"Faltam parâmetros de inicialização na MF"},
    {14, u"Comando não suportado"},
    {15, u"Superaquecimento da cabeça de impressão"},
    {16, u"Perda de dados da MT"},
    {17, u"Operação habilitada apenas em MIT"},
    {18, u"Operação habilitada apenas em modo fiscal"},
    {19, u"Data inexistente"},
    {20, u"Data inferior ao do último documento"},
    {21, u"Intervalo inconsistente"},
    {22, u"Não existem dados"},
    {23, u"Clichê de formato inválido"},
    {24, u"Erro no verificador da comunicação"},
    {25, u"Senha incorreta"},
    {26, u"Número de decimais para quantidade inválido"},
    {27, u"Número de decimais para valor unitário inválido"},
    {28, u"Tipo de impressão de FD inválido"},
    {29, u"Caracter não estampável"},
    {30, u"Caracter não estampável ou em branco"},
    {31, u"Caracteres não podem ser repetidos"},
    {32, u"Limite de itens atingido"},
    {33, u"Todos os totalizadores fiscais já estão programados"},
    {34, u"Totalizador fiscal já programado"},
    {35, u"Todos os totalizadores não fiscais já estão programados"},
    {36, u"Totalizador não fiscal já programado"},
    {37, u"Todos os relatórios gerenciais já estão programados"},
    {38, u"Relatório gerencial já programado"},
    {39, u"Meio de pagamento já programado"},
    {40, u"Índice inválido"},
    {41, u"Índice do meio de pagamento inválido"},
    {42, u"Erro gravando número de decimais na MF"},
    {43, u"Erro gravando moeda na MF"},
    {44, u"Erro gravando símbolos de decodificação do GT na MF"},
    {45, u"Erro gravando número de fabricação da MFD na MF"},
    {46, u"Erro gravando usuário na MF"},
    {47, u"Erro gravando GT do usuário anterior na MF"},
    {48, u"Erro gravando registro de marcação na MF"},
    {49, u"Erro gravando CRO na MF"},
    {50, u"Erro gravando impressão de FD na MF"},
    {51, u"Campo em branco ou zero não permitido"},
    {52, u"Campo reservado a gravação da moeda na MF esgotado"},
    {53, u"Campo reservado a gravação da tabela de GT na MF esgo"},
    {54, u"Campo reservado a gravação do NS da MFD na MF esgo"},
    {55, u"Campo reservado a gravação de usuário na MF esgotado"},
    {56, u"CNPJ inválido"},
    {57, u"CRZ e CRO em zero"},
    {58, u"Intervalo invertido"},
    {59, u"Utilize apenas 0 ou 1"},
    {60, u"Configuração permitida apenas imediatamente a RZ"},
    {61, u"Símbolo gráfico inválido"},
    {62, u"Falta pelo menos 1 campo no nome da moeda para chequ"},
    {63, u"Código supera o valor 255"},
    {64, u"Utilize valores entre 25 e 80"},
    {65, u"Utilize valores entre 1 e 15"},
    {66, u"Utilize valores entre 0 e 7250"},
    {67, u"Data informada não coincide com a data do ECF"},
    {68, u"Deve ajustar o relógio ( utilize o comando [FS] M <200> )"},
    {69, u"Erro ao ajustar o relógio"},
    {70, u"Capacidade da MF esgotada"},
    {71, u"Versão do SB gravado na MF incorreta"},
    {72, u"Fim do papel"},
    {73, u"Nenhum usuário programado"},
    {74, u"Utilize apenas dígitos numéricos"},
    {75, u"Campo não pode estar em zero"},
    {76, u"Campo não pode estar em branco"},
    {77, u"Valor da operação não pode ser zero"},
    {78, u"CF aberto"},
    {79, u"CNF aberto"},
    {80, u"CCD aberto"},
    {81, u"RG aberto"},
    {82, u"CF não aberto"},
    {83, u"CNF não aberto"},
    {84, u"CCD não aberto"},
    {85, u"RG não aberto"},
    {86, u"CCD ou RG não aberto"},
    {87, u"Documento já totalizado"},
    {88, u"RZ do movimento anterior pendente"},
    {89, u"Já emitiu RZ de hoje"},
    {90, u"Totalizador sem alíquota programada"},
    {91, u"Campo de código ausente"},
    {92, u"Campo de descrição ausente"},
    {93, u"VU ou quantidade em zero"},
    {94, u"Item ainda não vendido"},
    {95, u"Desconto ou acréscimo não pode ser zero"},
    {96, u"Item já possui desconto ou acréscimo"},
    {97, u"Ítem cancelado"},
    {98, u"Operação inibida por configuração"},
    {99, u"Opção não suportada"},
    {100, u"Desconto ou acréscimo supera valor bruto"},
    {101, u"Desconto ou acréscimo final de valor zero"},
    {102, u"Valor bruto zero"},
    {103, u"Overflow no valor do item"},
    {104, u"Overflou no valor do desconto ou acréscimo"},
    {105, u"Overflow na capacidade do documento"},
    {106, u"Overflow na capacidade do totalizador"},
    {107, u"Item não possui desconto"},
    {108, u"Item já possui desconto"},
    {109, u"Quantidade possui mais de 2 decimais"},
    {110, u"Valor unitário possui mais de 2 decimais"},
    {111, u"Quantidade a cancelar deve ser inferior a total"},
    {112, u"Campo de descrição deste item não mais presente na MT"},
    {113, u"Subtotal não possui desconto ou acréscimo"},
    {114, u"Não em fase de totalização"},
    {115, u"Não em fase de venda ou totalização"},
    {116, u"Mais de 1 desconto ou acréscimo não permitido"},
    {117, u"Valor do desconto ou acréscimo supera subtotal"},
    {118, u"Meio de pagamento não programado"},
    {119, u"Não em fase de pagamento ou totalização"},
    {120, u"Não em fase de finalização de documento"},
    {121, u"Já emitiu mais CCDs que poderia estornar"},
    {122, u"Último documento não é cancelável"},
    {123, u"Estorne CCDs"},
    {124, u"Último documento não foi CF"},
    {125, u"Último documento não foi CNF"},
    {126, u"Não pode cancelar"},
    {127, u"Pagamento não mais na MT"},
    {128, u"Já emitiu CCD deste pagamento"},
    {129, u"RG não programado"},
    {130, u"CNF não programado"},
    {131, u"Cópia não disponível"},
    {132, u"Já emitiu segunda via"},
    {133, u"Já emitiu reimpressão"},
    {134, u"Informações sobre o pagamento não disponíveis"},
    {135, u"Já emitiu todas as parcelas"},
    {136, u"Parcelamento somente na sequência"},
    {137, u"CCD não encontrado"},
    {138, u"Não pode utilizar SANGRIA ou SUPRIMENTO"},
    {139, u"Pagamento não admite CCD"},
    {140, u"Relógio inoperante"},
    {141, u"Usuário sem CNPJ"},
    {142, u"Usuário sem IM"},
    {143, u"Não se passou 1 hora após o fechamento do último documen"},
    {144, u"ECF OFF LINE"},
    {145, u"Documento em emissão"},
    {146, u"COO não coincide"},
    {147, u"Erro na autenticação"},
    {148, u"Erro na impressão de cheque"},
    {149, u"Data não pertence ao século XXI"},
    {150, u"Usuário já programado"},
    {151, u"Descrição do pagamento já utilizada"},
    {152, u"Descrição do totalizador já utilizada"},
    {153, u"Descrição do RG já utilizada"},
    {154, u"Já tem desconto após acréscimo ( ou vice versa )"},
    {155, u"Já programou 15 totalizadores para ICMS"},
    {156, u"Já programou 15 totalizadores para ISS"},
    {157, u"MFD com problemas"},
    {158, u"Razão social excede 48 caracteres"},
    {159, u"Nome fantasia excede 48 caracteres"},
    {160, u"Endereço excede 120 caracteres"},
    {161, u"Identificação do programa aplicativo ausente"},
    {162, u"Valor de desconto supera valor acumulado em totalizador"},
    {163, u"Número de parcelas no pagamento não pode exceder 24"},
    {164, u"MFD não cadastrada"},
    {165, u"Excedeu limite de impressão de FD ( capacidade na MF esgotada )"},
    {166, u"Efetivado é igual ao estornado"},
    {167, u"Símbolo da moeda já programado"},
    {168, u"UF inválida"},
    {169, u"UF já programada"},
    {170, u"Erro gravando UF"},
    {171, u"Leitor CMC-7 não instalado"},
    {172, u"Erro de leitura do código CMC-7"},
    {173, u"Autenticação não permitida"},
    {174, u"Operação somente com mecanismo matricial de impacto"},
    {175, u"Coordenadas de cheque inválidas"},
    {176, u"Impressão do verso do cheque somente após a impressão da frente"},
    {177, u"Indice do bitmap inválido"},
    {178, u"Bitmap de tamanho inválido"},
    {179, u"Última RZ a mais de 30 dias. Comando de RZ deve informar data correta"},
    {185, u"Falta unidade do produto"},
    {186, u"Velocidade não permitida"},
    {187, u"Código repetido"},
    {188, u"Fora dos limites"},
    {189, u"Já identificou o consumidor"},
    {190, u"Número de Fabricação incorreto"},
    {191, u"Informação disponível não corresponde a MF informada"},
    {192, u"MF já em uso"},
    {193, u"Falha não recuperável durante a operação"},
    {194, u"Opção inválida"},
    {195, u"Parâmetros inválidos"},
    {196, u"Caracter HEXA inválido"},
    {197, u"Valor insuficiente de pagamento"},
    {198, u"IE inválido"},
    {199, u"IM inválido"},
    {301, u"CFBP Inibido"},
    {302, u"Modalidade de Transporte inválida"},
    {303, u"Categoria de Transporte inválida"},
    {304, u"UF incompatível"},
    {305, u"Comando disponível apenas em CF genérico"},
    {400, u"Chave não carregada"},
    {401, u"Chave inválida"},
    {402, u"Erro na decodificação"},
    {403, u"Erro na codificação"},
    {184, u"Parâmetro só pode ser \"A\" ou \"T\""},
    };
    return t;
}

} // namespace

TFscECFDaruma::TFscECFDaruma(TFscECF* owner) : TFscECFClass(owner)
{
    if (Device())
        Device()->HandShake = QSerialPort::HardwareControl;
    m_saldoAPagar = kSaldoDesconhecido;
    ConsumidorPeloECF = true;
    SetNomeModelo(QStringLiteral("Daruma"));
    SiglaFabricante = QStringLiteral("DR");
    PaginaDeCodigo = 28591;
}

QString TFscECFDaruma::Informacao(const QString& nome) const
{
    for (const auto& i : Informacoes)
        if (i.first == nome)
            return i.second;
    return {};
}

// ------------------------------------------------------------ protocol

QString TFscECFDaruma::PreparaComando(const QString& c)
{
    if (c.isEmpty())
        return {};
    if (c.at(0) != FS && !(c.size() >= 2 && c.at(0) == GS && c.at(1) == QChar(0x06)))
        return c + CR;
    ushort x = 0;
    for (QChar ch : c)
        x ^= ch.unicode() & 0xFF;
    QString f = c + QChar(x);
    if (c.at(0) == FS && (x == 0x1B || x == 0x1C || x == 0x1D))
        f += NUL;
    return f;
}

QString TFscECFDaruma::ExtraiResposta(const QString& texto)
{
    qsizetype p = texto.indexOf(u':');
    if (p < 0)
        return {};
    while (p + 1 < texto.size() && texto.at(p + 1) == u':')
        ++p;
    const qsizetype lastCR = texto.lastIndexOf(CR);
    if (lastCR > p)
        return texto.mid(p);
    return {};
}

QString TFscECFDaruma::DescricaoErro(int codigo)
{
    const auto& t = errorTable();
    const auto it = t.find(codigo);
    return it == t.end() ? QString() : QString::fromUtf16(it->second);
}

QString TFscECFDaruma::DescricaoErroEstendido(int codigo)
{
    const auto& t = extendedTable();
    const auto it = t.find(codigo);
    if (codigo < 1 || codigo > 403 || it == t.end())
        return QStringLiteral("Erro não documentado");
    return QString::fromUtf16(it->second);
}

QString TFscECFDaruma::DescricaoErroDLL(int codigo)
{
    static const std::map<int, const char16_t*> t = {
        {1, u"Operação realizada com sucesso."}, {0, u"Erro durante a execução."}, {-1, u"Erro do Método."},
        {-2, u"Parâmetro incorreto."}, {-3, u"Alíquota (Situação tributária) não programada."},
        {-4, u"Chave do Registry não encontrada."}, {-5, u"Erro ao Abrir a porta de Comunicação."},
        {-6, u"Impressora Desligada."}, {-7, u"Erro no Número do Banco."},
        {-8, u"Erro ao Gravar as informações no arquivo de Status ou de Retorno de Info."},
        {-9, u"Erro ao Fechar a porta de Comunicação."},
        {-10, u"O ECF não tem a forma de pagamento e não permite cadastrar esta forma."},
        {-12, u"A função executou o comando porém o ECF sinalizou Erro, chame a rStatusUltimoCmdInt_ECF_Daruma para identificar o Erro."},
        {-24, u"Forma de Pagamento não Programada."}, {-25, u"Totalizador nao ECF Não Vinculado não Programado."},
        {-27, u"Foi Detectado Erro ou Warning na Impressora."}, {-28, u"Time-Out."}, {-40, u"Tag XML Inválida."},
        {-50, u"Problemas ao Criar Chave no Registry."}, {-51, u"Erro ao Gravar LOG."},
        {-52, u"Erro ao abrir arquivo."}, {-53, u"Fim de arquivo."}, {-60, u"Erro na tag de formatação DHTML."},
        {-90, u"Erro Configurar a Porta de Comunicação."}, {-99, u"Parâmetro inválido ou ponteiro nulo de parâmetro."},
        {-101, u"Erro ao LER ou ESCREVER arquivo."}, {-102, u"Erro ao LER ou ESCREVER arquivo."},
        {-103, u"Não foram encontradas as DLLs auxiliares (lebin.dll e LeituraMFDBin.dll)"},
        {-104, u"Data informada é inferior ao primeiro documento emitido"},
        {-105, u"Data informada é maior que a ultima redução Z impressa"}, {-106, u"Nao possui movimento fiscal"},
        {-107, u"Porta de comunicação ocupada"}, {-110, u"Indica que o GT foi atualizado no arquivo de registro do PAF"},
        {-112, u"O numero de serie ja existe no arquivo do PAF"}, {-113, u"ECF conectado nao cadastrado no arquivo do PAF"},
        {-114, u"MFD Danificada"}, {-115, u"Erro ao abrir arquivos .idx/.dat/.mf"},
        {-116, u"Intervalo solicitado não é válido"}, {-117, u"Impressora não identificada durante download dos binários"},
        {-118, u"Erro ao abrir porta serial"}, {-119, u"Leitura dos binários abortada"}};
    const auto it = t.find(codigo);
    return it == t.end() ? QStringLiteral("Erro desconhecido.") : QString::fromUtf16(it->second);
}

QStringList TFscECFDaruma::SequenciasControle()
{
    auto b = [](std::initializer_list<ushort> bytes) {
        QString s;
        for (ushort c : bytes)
            s += QChar(c);
        return s;
    };
    return {b({0x00}), b({0x03}), b({0x0E}), b({0x0F}), b({0x12}), b({0x14}), b({0x16}), b({0x1B, 0x0E}),
            b({0x1B, 0x0F}), b({0x1B, 0x57, 0x30}), b({0x1B, 0x57, 0x31}), b({0x1B, 0x47, 0x30}),
            b({0x1B, 0x47, 0x31}), b({0x1B, 0x45, 0x00}), b({0x1B, 0x45, 0x01}), b({0x1B, 0x2D, 0x00}),
            b({0x1B, 0x2D, 0x01}), b({0x1B, 0x2E, 0x00}), b({0x1B, 0x2E, 0x01}), b({0x1B, 0x2A, 0x00}),
            b({0x1B, 0x2A, 0x01}), b({0x1B, 0x40, 0x18}), b({0x1B, 0x40})};
}

QString TFscECFDaruma::RemoveSequenciasControle(QString texto)
{
    QStringList seq = SequenciasControle();
    std::stable_sort(seq.begin(), seq.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& s : seq)
        texto.remove(s);
    return texto;
}

QString TFscECFDaruma::EnviaUmaVez(const QString& c)
{
    struct ClearLong {
        TFscECFDaruma* d;
        ~ClearLong() { d->RespostaLonga = false; }
    } clearLong{this};

    CodigoErro = CodigoErroEstendido = CodigoAviso = 0;
    ComandoEnviado.clear();
    RespostaComando.clear();
    const QString frame = PreparaComando(c);
    if (Device())
        Device()->WriteTimeoutMs = 2000;
    while (ComandoEnviado.isEmpty()) {
        if (Device())
            Device()->Limpar();
        if (TransmitirComando(frame))
            ComandoEnviado = frame;
    }
    AguardaResposta();
    try {
        if (Device())
            Device()->Limpar();
    } catch (...) {
    }
    const QString resposta = ExtraiResposta(RespostaComando);
    RespostaComando = resposta;

    if (resposta.startsWith(QLatin1String(":E")))
        CodigoErro = toInt(pos(resposta, 3, 4));
    if (!PossuiMFD && CodigoVersao == QLatin1String("2000") && pos(resposta, 3, 4) != QLatin1String("00"))
        CodigoErro = toInt(pos(resposta, 3, 4));
    if (ComandoEnviado.size() > 2 && ComandoEnviado.at(0) == FS && ComandoEnviado.at(1) != u'R') {
        CodigoErro = toInt(pos(resposta, 2, 3));
        CodigoErroEstendido = toInt(pos(resposta, 4, 6));
        CodigoAviso = toInt(pos(resposta, 7, 8));
    }
    if (!PossuiMFD && CodigoVersao == QLatin1String("2000") && CodigoErro == 8)
        CodigoErro = 0;

    QString msg;
    if (CodigoErro != 0) {
        msg = DescricaoErro(CodigoErro);
        if (msg.isEmpty())
            msg = QStringLiteral("Erro retornado pelo ECF: ") + digits(CodigoErro, 2);
    }
    if (CodigoErro == 21) {
        msg.clear();
        AvisaPoucoPapel(QString());
    } else if ((CodigoAviso & 1) && msg.isEmpty()) {
        AvisaPoucoPapel(QString());
    }
    if (!msg.isEmpty()) {
        msg = QStringLiteral("Erro retornado pela Impressora: ") + QStringLiteral("Daruma") + QStringLiteral("\r\n\r\n")
              + msg;
        if (CodigoErroEstendido != 0)
            msg += QStringLiteral("\r\nErro estendido (") + digits(CodigoErroEstendido, 3) + QStringLiteral(" -> ")
                   + DescricaoErroEstendido(CodigoErroEstendido) + u')';
        if (CodigoErro == 50 || CodigoErroEstendido == 72)
            AvisaSemPapel();
        else
            throw EFscECFSemResposta(msg);
    } else if (IntervaloAposComando > 0) {
        QThread::msleep(IntervaloAposComando);
    }
    return resposta;
}

QString TFscECFDaruma::EnviaComando_ECF(const QString& c)
{
    for (int tentativa = 1; tentativa <= 10; ++tentativa) {
        try {
            return EnviaUmaVez(c);
        } catch (const EFscECFErro&) {
            // every failed attempt is logged, a silent printer's too; only
            // the warning 40 and the errors 35 and 99 are tried again
            RegistraLog(QStringLiteral("Daruma: Falha no Envio do CMD. Tentativa: ") + QString::number(tentativa)
                        + QStringLiteral(" - Erro: ") + QString::number(CodigoErro) + QStringLiteral(" - Estendido: ")
                        + QString::number(CodigoErroEstendido) + QStringLiteral(" -> ")
                        + DescricaoErroEstendido(CodigoErroEstendido) + QStringLiteral(" Cod.Aviso: ")
                        + QString::number(CodigoAviso));
            if (!(CodigoAviso == 40 || CodigoErro == 35 || CodigoErro == 99))
                throw;
            RegistraLog(QStringLiteral("        Tentando novamente"));
            QThread::msleep(100);
        }
    }
    RespostaComando.clear();
    return {};
}

QString TFscECFDaruma::Envia(const QString& c, int segundos)
{
    if (segundos > 0)
        EnviaComando(c, segundos);
    else
        EnviaComando(c);
    return RespostaComando;
}

bool TFscECFDaruma::VerificaFimLeitura(const QString& resposta)
{
    if (resposta.isEmpty() || (Device() && Device()->BytesWaiting() > 0))
        return false;
    if (RespostaLonga)
        return resposta.right(5).contains(QString(FFb) + CR);
    return !ExtraiResposta(resposta).isEmpty();
}

bool TFscECFDaruma::VerificaFimImpressao(QDeadlineTimer& limite)
{
    if (!EmLinha(1)) {
        QThread::msleep(100);
        return false;
    }
    const QString c = Classico2000() ? cmd(GS, 0x05) : PossuiMFD ? cmd(GS, 0x06) : cmd(GS, 0xFF);
    const QString frame = PreparaComando(c);
    QString lido;
    try {
        QThread::msleep(100);
        Device()->Limpar();
        Device()->EnviaString(frame.toLatin1());
        int falhas = 0;
        while (falhas <= 5) {
            const QByteArray pacote = Device()->LeString(200);
            if (pacote.isEmpty() && Device()->BytesWaiting() == 0) {
                ++falhas;
                QThread::msleep(50);
            }
            lido += QString::fromLatin1(pacote);
            if (VerificaFimLeitura(lido))
                break;
        }
    } catch (...) {
    }
    const QString r = ExtraiResposta(lido);
    try {
        Device()->Limpar();
    } catch (...) {
    }
    if (r.isEmpty())
        return false;
    // The printer answers: the wait goes on for another time-out, however
    // long the printing takes.
    limite.setRemainingTime(qint64(TimeOut()) * 1000);
    if (Classico2000())
        return hexBits(at(r, 6)) != 255 && bit(at(r, 6), 0);
    const int p = PossuiMFD ? 7 : 9;
    return hexBits(at(r, p)) != 255 && !bit(at(r, p), 0);
}

QString TFscECFDaruma::RetornaInfoECF(const QString& registrador)
{
    if (!PossuiMFD)
        return {};
    const int n = toInt(registrador);
    if (n < 1 || n > 578)
        throw EFscECFErro(QStringLiteral("Não existe nenhum Informação com o Registrador: ") + registrador + u'('
                          + QString::number(n) + u')');
    const QString reg = digits(n, 3);
    QString r;
    for (int i = 0; i < 3; ++i) {
        r = Envia(QString(FS) + u'R' + C8 + reg);
        if (r.startsWith(QString(u':') + C8 + reg)) {
            QString v = r.mid(5, r.size() - 6);
            v.replace(NUL, u' ');
            return v.trimmed();
        }
        QThread::msleep(200);
    }
    return r;
}

// ------------------------------------------------------------ activation

void TFscECFDaruma::Ativar()
{
    if (Device() && !Device()->IsSerialPort())
        throw EFscECFErro(QStringLiteral("A impressora: ") + QStringLiteral("Daruma")
                          + QStringLiteral(" requer\nPorta Serial:  (COM1, COM2, COM3, ...)"));
    TFscECFClass::Ativar();
    CodigoVersao.clear();
    m_numECFCache.clear();
    m_numLojaCache.clear();
    m_usuarioCache.clear();
    m_respostaF4.clear();
    m_numCROCache.clear();
    m_numCOOCache.clear();
    m_numCCFCache.clear();
    m_ultimoItem = 0;
    m_subTotalCupom = Money();
    m_arredondaCache = m_tipoRelatorio = u' ';
    PossuiMFD = ImpressoraTermica = false;
    RespostaLonga = false;
    IndiceModelo = 12;
    NomeSubModelo.clear();
    try {
        Estado();
        if (NumVersao().isEmpty())
            throw EFscECFNaoInicializado(QStringLiteral("Erro inicializando a impressora ") + QStringLiteral("Daruma"));
        if (PossuiMFD)
            Envia(cmd(GS, 0x08));
    } catch (...) {
        Desativar();
        throw;
    }
}

QString TFscECFDaruma::NumVersao()
{
    if (!CodigoVersao.isEmpty())
        return CodigoVersao;
    const bool reTentar = ReTentar;
    const int timeOut = TimeOut();
    SetTimeOut(1);
    ReTentar = false;
    bool mfd = true;
    QString r;
    try {
        r = Envia(QString(FS) + u'R' + C8 + QStringLiteral("082"));
    } catch (const EFscECFErro&) {
        mfd = false;
    }
    ReTentar = reTentar;
    SetTimeOut(timeOut);
    if (mfd) {
        static const std::map<QString, std::pair<quint8, const char*>> modelos = {
            {QStringLiteral("010053"), {3, "FS-600"}},   {QStringLiteral("010054"), {4, "FS-2100T"}},
            {QStringLiteral("010058"), {5, "FS-600 USB"}}, {QStringLiteral("010059"), {6, "FS-700L"}},
            {QStringLiteral("010060"), {7, "FS-700H"}},  {QStringLiteral("010061"), {8, "FS-700M"}},
            {QStringLiteral("010063"), {9, "MACH1"}},    {QStringLiteral("010064"), {10, "MACH2"}},
            {QStringLiteral("010062"), {11, "MACH3"}}};
        NomeSubModelo.clear();
        const auto it = modelos.find(pos(r, 6, 11));
        if (it != modelos.end()) {
            IndiceModelo = it->second.first;
            NomeSubModelo = QLatin1String(it->second.second);
        }
        PossuiMFD = ImpressoraTermica = true;
        CodigoVersao = Registrador(83);
        DecimaisQtd = 3;
        DecimaisPreco = 2;
        const QString dec = Registrador(139);
        if (dec.size() >= 1 && dec.at(0).isDigit())
            DecimaisQtd = dec.at(0).digitValue();
        if (dec.size() >= 2 && dec.at(1).isDigit())
            DecimaisPreco = dec.at(1).digitValue();
        return CodigoVersao;
    }
    PossuiMFD = ImpressoraTermica = false;
    SetTimeOut(1);
    try {
        r = Envia(cmd(ESC, 0xC3));
    } catch (...) {
        SetTimeOut(timeOut);
        throw;
    }
    SetTimeOut(timeOut);
    const QString id = r.left(6);
    if (id == QLatin1String(":10043")) {
        CodigoVersao = QStringLiteral("345");
        IndiceModelo = 1;
        NomeSubModelo = QStringLiteral("FS-345");
    } else if (id == QLatin1String(":10033")) {
        CodigoVersao = QStringLiteral("315");
        IndiceModelo = 0;
        NomeSubModelo = QStringLiteral("FS-315");
    } else if (id == QLatin1String(":10004")) {
        CodigoVersao = QStringLiteral("2000");
        IndiceModelo = 2;
        NomeSubModelo = QStringLiteral("FS-2000");
    } else {
        CodigoVersao = r.mid(1, r.size() - 2);
        IndiceModelo = 12;
    }
    return CodigoVersao;
}

bool TFscECFDaruma::FS345OuNovo() const
{
    return !PossuiMFD && CodigoVersao != QLatin1String("2000") && toInt(CodigoVersao) > 344;
}

QString TFscECFDaruma::NumSerie()
{
    if (PossuiMFD)
        return Registrador(78);
    if (Classico2000())
        return pos(Envia(cmd(ESC, 0xE9)), 17, 24);
    const int versao = toInt(NumVersao());
    const QString r = Envia(cmd(ESC, 0xEC));
    if (!r.startsWith(QLatin1String(":V")))
        return {};
    return r.mid(2, versao > 344 ? 8 : 6);
}

QString TFscECFDaruma::NumSerieMFD() { return PossuiMFD ? Registrador(77) : QString(); }

QString TFscECFDaruma::SubModeloECF()
{
    if (NomeSubModelo.isEmpty() && PossuiMFD)
        NomeSubModelo = Registrador(81).trimmed();
    return NomeSubModelo;
}

QString TFscECFDaruma::NumECF()
{
    if (!m_numECFCache.isEmpty())
        return m_numECFCache;
    if (PossuiMFD) {
        m_numECFCache = Registrador(107);
    } else if (Classico2000()) {
        m_numECFCache = pos(Envia(cmd(ESC, 0xE9)), 29, 32);
    } else {
        const QString r = Envia(cmd(ESC, 0xEF));
        if (r.startsWith(QString(u':') + ESC + QChar(0xEF)))
            m_numECFCache = pos(r, 4, 7);
    }
    return m_numECFCache;
}

QString TFscECFDaruma::NumLoja()
{
    if (m_numLojaCache.isEmpty())
        m_numLojaCache = PossuiMFD ? Registrador(129) : TFscECFClass::NumLoja();
    return m_numLojaCache;
}

QString TFscECFDaruma::UsuarioAtual()
{
    if (PossuiMFD)
        return m_usuarioCache = Registrador(94).trimmed();
    if (!FS345OuNovo())
        return {};
    if (m_usuarioCache.isEmpty()) {
        for (int i = 1; i <= 50; ++i) {
            const QString r = Envia(cmd(ESC, 0xFB) + digits(i, 2));
            if (r.startsWith(u':') && pos(r, 2, 3) == QLatin1String("??")) {
                m_usuarioCache = digits(i - 1, 2);
                break;
            }
        }
    }
    return m_usuarioCache;
}

QString TFscECFDaruma::CNPJ()
{
    if (PossuiMFD)
        return Registrador(90).trimmed();
    if (!FS345OuNovo())
        return {};
    const QString r = Envia(cmd(ESC, 0xFB) + QStringLiteral("00"));
    return r.startsWith(u':') ? pos(r, 7, 24) : QString();
}

QString TFscECFDaruma::IE()
{
    if (PossuiMFD)
        return Registrador(91).trimmed();
    if (!FS345OuNovo())
        return {};
    const QString r = Envia(cmd(ESC, 0xFB) + QStringLiteral("00"));
    return r.startsWith(u':') ? pos(r, 30, 44) : QString();
}

QString TFscECFDaruma::IM()
{
    if (PossuiMFD)
        return pos(Registrador(92), 6, 25);
    if (!FS345OuNovo())
        return {};
    const QString r = Envia(cmd(ESC, 0xFB) + QStringLiteral("00"));
    return r.startsWith(u':') ? pos(r, 56, 70) : QString();
}

QString TFscECFDaruma::Cliche()
{
    if (PossuiMFD)
        return Registrador(132).trimmed();
    if (!FS345OuNovo())
        return {};
    const QString r = Envia(cmd(ESC, 0xE8));
    return r.startsWith(u':') ? pos(r, 2, 145) : QString();
}

QString TFscECFDaruma::PAF() { return PossuiMFD ? Registrador(131) : QString(); }

namespace {
QDateTime dateTime14(const QString& s)
{
    const QDateTime dt = QDateTime::fromString(s.left(14), QStringLiteral("ddMMyyyyHHmmss"));
    return dt.isValid() ? dt : QDateTime();
}
QDateTime dateTime12(const QString& s)
{
    const QString t = QString(s).remove(u' ');
    if (t.size() < 12)
        return {};
    const int n[6] = {toInt(t.mid(0, 2), -1), toInt(t.mid(2, 2), -1), toInt(t.mid(4, 2), -1),
                      toInt(t.mid(6, 2), -1), toInt(t.mid(8, 2), -1), toInt(t.mid(10, 2), -1)};
    const QDate d(QDate::currentDate().year() / 100 * 100 + n[2], n[1], n[0]);
    const QTime h(n[3], n[4], n[5]);
    return d.isValid() && h.isValid() ? QDateTime(d, h) : QDateTime();
}
} // namespace

QDateTime TFscECFDaruma::DataHora()
{
    if (PossuiMFD)
        return dateTime14(Registrador(66));
    const QString r = Envia(cmd(ESC, 0xE6));
    return dateTime12(r.mid(qMax<qsizetype>(0, r.size() - 13), 12));
}

QDateTime TFscECFDaruma::DataHoraSB()
{
    if (PossuiMFD)
        return dateTime14(Registrador(85));
    const QString r = Envia(cmd(ESC, 0xDD));
    return dateTime12(r.mid(qMax<qsizetype>(0, r.size() - 13), 12));
}

QDateTime TFscECFDaruma::DataMovimento()
{
    if (PossuiMFD) {
        const QString r = Registrador(70);
        if (r.left(8) == QLatin1String("01012000"))
            return {};
        const QDate d = QDate::fromString(r.left(8), QStringLiteral("ddMMyyyy"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if (!FS345OuNovo())
        return {};
    const QString r = Envia(cmd(ESC, 0xFA));
    if (!r.startsWith(u':'))
        return {};
    QDate d = QDate::fromString(pos(r, 2, 7), QStringLiteral("ddMMyy"));
    if (!d.isValid())
        return {};
    d = d.addYears(QDate::currentDate().year() / 100 * 100 + d.year() % 100 - d.year());
    return QDateTime(d, QTime(0, 0));
}

QDateTime TFscECFDaruma::DataHoraUltimaReducaoZ() { return PossuiMFD ? dateTime14(Registrador(154)) : QDateTime(); }

QString TFscECFDaruma::BlocoF4()
{
    if (m_respostaF4.isEmpty()) {
        const QString r = Envia(cmd(ESC, 0xF4));
        if (r.startsWith(QString(u':') + ESC + QChar(0xF4)))
            m_respostaF4 = r;
    }
    return m_respostaF4;
}

Money TFscECFDaruma::Valor(const QString& texto) const
{
    QString t = texto.trimmed();
    t.remove(u',');
    t.remove(u'.');
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? Money::fromCents(v) : Money();
}

QString TFscECFDaruma::NumCupom()
{
    if (PossuiMFD)
        return m_numCOOCache.trimmed().isEmpty() ? Registrador(26) : m_numCOOCache.trimmed();
    if (Classico2000()) {
        if (!m_numCOOCache.isEmpty())
            return m_numCOOCache;
        const QString r = Envia(cmd(ESC, 0xEB));
        return r.startsWith(u':') ? digits(toInt(pos(r, 8, 13)), 6) : QString();
    }
    const QString r = Envia(cmd(ESC, 0xEF));
    if (!r.startsWith(QString(u':') + ESC + QChar(0xEF)))
        return {};
    int n = toInt(pos(r, 9, 14));
    if (at(r, 8) == u'2')
        --n;
    return digits(n, 6);
}

QString TFscECFDaruma::NumCCF()
{
    if (!PossuiMFD)
        return NumCupom();
    return m_numCCFCache.isEmpty() ? Registrador(30) : m_numCCFCache;
}

QString TFscECFDaruma::NumCRO()
{
    if (PossuiMFD)
        return m_numCROCache = Registrador(23);
    if (Classico2000()) {
        if (m_numCROCache.isEmpty()) {
            const QString r = Envia(cmd(ESC, 0xED));
            if (r.startsWith(u':'))
                m_numCROCache = pos(r, 49, 54);
        }
        return m_numCROCache;
    }
    return m_numCROCache = pos(BlocoF4(), 38, 41);
}

QString TFscECFDaruma::NumCRZ()
{
    if (PossuiMFD)
        return Registrador(24);
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xED));
        return r.startsWith(u':') ? pos(r, 55, 60) : QString();
    }
    return pos(BlocoF4(), 42, 45);
}

QString TFscECFDaruma::NumGNF()
{
    if (PossuiMFD)
        return Registrador(28);
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xED));
        return r.startsWith(u':') ? pos(r, 19, 24) : QString();
    }
    return pos(BlocoF4(), 16, 21);
}

QString TFscECFDaruma::NumGRG() { return PossuiMFD ? Registrador(33) : QStringLiteral("0"); }
QString TFscECFDaruma::NumCDC() { return PossuiMFD ? Registrador(45) : QStringLiteral("0"); }
QString TFscECFDaruma::NumCFC() { return PossuiMFD ? Registrador(39) : QStringLiteral("0"); }

QString TFscECFDaruma::NumCOOInicial()
{
    if (PossuiMFD)
        return digits(toInt(Registrador(27)) + 1, 6);
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xED));
        return r.startsWith(u':') ? pos(r, 7, 12) : QString();
    }
    return pos(BlocoF4(), 4, 9);
}

QString TFscECFDaruma::NumReducoesZRestantes() { return PossuiMFD ? Registrador(25) : QString(); }

int TFscECFDaruma::NumUltimoItem()
{
    if (PossuiMFD)
        return m_ultimoItem > 0 ? m_ultimoItem : toInt(Registrador(58));
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xEB));
        return r.startsWith(u':') ? toInt(pos(r, 14, 16)) : 0;
    }
    return 0;
}

Money TFscECFDaruma::SubTotal()
{
    if (PossuiMFD)
        return m_subTotalCupom.isPositive() ? m_subTotalCupom : Valor(Registrador(47));
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xEB));
        return r.startsWith(u':') ? Valor(pos(r, 29, 40)) : Money();
    }
    const QString r = Envia(cmd(ESC, 0xEF));
    if (!r.startsWith(QString(u':') + ESC + QChar(0xEF)))
        return {};
    return toInt(CodigoVersao) < 345 ? Valor(pos(r, 31, 51)) : Valor(pos(r, 29, 42));
}

Money TFscECFDaruma::TotalPago()
{
    if (PossuiMFD)
        return Valor(Registrador(48));
    if (m_saldoAPagar == kSaldoDesconhecido)
        return {};
    return fscecf::Arredonda2(SubTotal() - m_saldoAPagar);
}

Money TFscECFDaruma::GrandeTotal()
{
    if (PossuiMFD)
        return Valor(Registrador(1));
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xEB));
        return r.startsWith(u':') ? Valor(pos(r, 41, 58)) : Money();
    }
    const QString r = Envia(cmd(ESC, 0xEF));
    return r.startsWith(QString(u':') + ESC + QChar(0xEF)) ? Valor(pos(r, 43, 60)) : Money();
}

Money TFscECFDaruma::VendaBruta()
{
    const Money gt = GrandeTotal();
    if (PossuiMFD)
        return gt - Valor(Registrador(2));
    if (Classico2000()) {
        const QString r = Envia(cmd(ESC, 0xEC));
        return gt - (r.startsWith(u':') ? Valor(pos(r, 7, 24)) : Money());
    }
    const QString r = Envia(cmd(ESC, 0xF0));
    return gt - (r.startsWith(QString(u':') + ESC + QChar(0xF0)) ? Valor(pos(r, 4, 21)) : Money());
}

Money TFscECFDaruma::TotalTroco() { return PossuiMFD ? Valor(Registrador(7)) : Valor(pos(BlocoF4(), 274, 287)); }

Money TFscECFDaruma::BlocoF0(int from, int to)
{
    if (!FS345OuNovo())
        return {};
    const QString r = Envia(cmd(ESC, 0xF0));
    return r.startsWith(u':') ? Valor(pos(r, from, to)) : Money();
}

Money TFscECFDaruma::TotalDescontos() { return PossuiMFD ? Valor(Registrador(11)) : BlocoF0(22, 35); }
Money TFscECFDaruma::TotalCancelamentos() { return PossuiMFD ? Valor(Registrador(13)) : BlocoF0(36, 49); }
Money TFscECFDaruma::TotalAcrescimos() { return PossuiMFD ? Valor(Registrador(12)) : BlocoF0(316, 329); }
Money TFscECFDaruma::TotalDescontosISSQN() { return PossuiMFD ? Valor(Registrador(14)) : Money(); }
Money TFscECFDaruma::TotalCancelamentosISSQN() { return PossuiMFD ? Valor(Registrador(16)) : Money(); }
Money TFscECFDaruma::TotalAcrescimosISSQN() { return PossuiMFD ? Valor(Registrador(15)) : Money(); }
Money TFscECFDaruma::TotalDescontosOPNF() { return PossuiMFD ? Valor(Registrador(17)) : Money(); }
Money TFscECFDaruma::TotalCancelamentosOPNF() { return PossuiMFD ? Valor(Registrador(19)) : Money(); }
Money TFscECFDaruma::TotalAcrescimosOPNF() { return PossuiMFD ? Valor(Registrador(18)) : Money(); }

Money TFscECFDaruma::TotalIsencao()
{
    if (!PossuiMFD)
        return BlocoF0(50, 63);
    LerTotaisNaoTributados();
    return SomaTotaisNaoTributados(QStringLiteral("I"));
}
Money TFscECFDaruma::TotalNaoTributado()
{
    if (!PossuiMFD)
        return BlocoF0(64, 77);
    LerTotaisNaoTributados();
    return SomaTotaisNaoTributados(QStringLiteral("N"));
}
Money TFscECFDaruma::TotalSubstituicaoTributaria()
{
    if (!PossuiMFD)
        return BlocoF0(78, 91);
    LerTotaisNaoTributados();
    return SomaTotaisNaoTributados(QStringLiteral("F"));
}

Money TFscECFDaruma::TotalIsencaoISSQN()
{
    if (!PossuiMFD)
        return {};
    LerTotaisNaoTributados();
    return SomaTotaisNaoTributados(QStringLiteral("IS"));
}
Money TFscECFDaruma::TotalNaoTributadoISSQN()
{
    if (!PossuiMFD)
        return {};
    LerTotaisNaoTributados();
    return SomaTotaisNaoTributados(QStringLiteral("NS"));
}
Money TFscECFDaruma::TotalSubstituicaoTributariaISSQN()
{
    if (!PossuiMFD)
        return {};
    LerTotaisNaoTributados();
    return SomaTotaisNaoTributados(QStringLiteral("FS"));
}

TFscECFEstado TFscECFDaruma::Estado()
{
    if (!Ativo()) {
        SetEstado(TFscECFEstado::estNaoInicializada);
        return TFscECFEstado::estNaoInicializada;
    }
    TFscECFEstado e = TFscECFEstado::estDesconhecido;
    if (Classico2000()) {
        if (m_emPagamento) {
            e = TFscECFEstado::estPagamento;
        } else {
            const QChar c = at(Envia(cmd(ESC, 0xEB)), 7);
            if (c == u'0')
                e = TFscECFEstado::estLivre;
            else if (c == u'1')
                e = TFscECFEstado::estVenda;
            else if (c >= u'2' && c <= u'5')
                e = TFscECFEstado::estRelatorio;
            else if (c >= u'7' && c <= u'9')
                e = TFscECFEstado::estPagamento;
            if (e == TFscECFEstado::estLivre) {
                const QString s = Envia(cmd(GS, 0x05));
                if (bit(at(s, 5), 2))
                    e = TFscECFEstado::estBloqueada;
                else if (hexBits(at(s, 5)) != 255 && !bit(at(s, 5), 1))
                    e = TFscECFEstado::estRequerX;
            }
        }
    } else if (PossuiMFD) {
        const int fase = toInt(Registrador(56));
        if (fase == 1) {
            const int sub = toInt(Registrador(57));
            if (sub == 1)
                e = TFscECFEstado::estVenda;
            else if (sub >= 2 && sub <= 4)
                e = TFscECFEstado::estPagamento;
        } else if (fase == 2) {
            e = TFscECFEstado::estNaoFiscal;
        } else if (fase == 3 || fase == 4) {
            e = TFscECFEstado::estRelatorio;
        } else {
            e = TFscECFEstado::estLivre;
            int bits = 255;
            for (int i = 0; i < 3; ++i) {
                QString s;
                try {
                    s = Envia(cmd(GS, 0x06), 1);
                } catch (const EFscECFErro&) {
                }
                bits = hexBits(at(s, 5));
                if (bits != 255)
                    break;
                QThread::msleep(200);
            }
            if (bits & 8)
                e = TFscECFEstado::estBloqueada;
            else if (bits & 4)
                e = TFscECFEstado::estRequerZ;
        }
    } else {
        if (m_emPagamento) {
            e = TFscECFEstado::estPagamento;
        } else {
            const QChar c = at(Envia(cmd(ESC, 0xEF)), 8);
            if (c == u'1')
                e = TFscECFEstado::estVenda;
            else if (c == u'0' || c == u'3')
                e = TFscECFEstado::estRelatorio;
            else
                e = TFscECFEstado::estLivre;
            if (e == TFscECFEstado::estLivre) {
                const QString s = Envia(cmd(GS, 0xFF));
                if (bit(at(s, 5), 2))
                    e = TFscECFEstado::estVenda;
                else if (bit(at(s, 7), 1))
                    e = TFscECFEstado::estBloqueada;
                else if (bit(at(s, 3), 1))
                    e = TFscECFEstado::estRequerZ;
                else if (hexBits(at(s, 7)) != 255 && !bit(at(s, 7), 2))
                    e = TFscECFEstado::estRequerX;
            }
        }
    }
    SetEstado(e);
    return e;
}

bool TFscECFDaruma::SensorGaveta()
{
    const QString s = Envia(Classico2000() ? cmd(GS, 0x05) : cmd(GS, 0xFF));
    return bit(at(s, 2), 3);
}

bool TFscECFDaruma::SensorPoucoPapel()
{
    const QString s = Envia(Classico2000() ? cmd(GS, 0x05) : cmd(GS, 0xFF));
    if (bit(at(s, 3), 0))
        return true;
    return Classico2000() ? bit(at(s, 3), 1) : bit(at(s, 2), 0);
}

bool TFscECFDaruma::HorarioVerao()
{
    if (PossuiMFD)
        return Registrador(108) == QLatin1String("1");
    return at(Envia(cmd(ESC, 0xE5)), Classico2000() ? 9 : 7) == u'1';
}

bool TFscECFDaruma::Arredonda()
{
    if (PossuiMFD || Classico2000())
        return false;
    if (m_arredondaCache == u' ')
        m_arredondaCache = at(Envia(cmd(ESC, 0xE5)), 6) == u'1' ? u'S' : u'N';
    return m_arredondaCache == u'S';
}

bool TFscECFDaruma::PermiteISS() { return PossuiMFD && Registrador(109) == QLatin1String("1"); }

// ------------------------------------------------------------ tables

void TFscECFDaruma::CarregaAliquotas()
{
    TFscECFClass::CarregaAliquotas();
    TFscECFAliquotas& lista = *m_aliquotas;
    if (PossuiMFD) {
        const QString r = RetornaInfoECF(QStringLiteral("125"));
        struct Entrada { bool valida; Money pct; QChar tipo; };
        std::vector<Entrada> e;
        for (int i = 0; i < 16; ++i) {
            const QString g = r.mid(i * 5, 5);
            const bool valida = !g.trimmed().isEmpty() && at(g, 2) != FFb;
            e.push_back({valida, Money::fromCents(toInt(pos(g, 2, 5))), at(g, 1) == u'0' ? u'T' : u'S'});
        }
        int n = 16;
        for (int i = 16; i >= 1; --i)
            if (e[i - 1].valida && e[i - 1].pct.isPositive()) {
                n = i;
                break;
            }
        for (int i = 1; i <= n; ++i) {
            if (!e[i - 1].valida)
                continue;
            TFscECFAliquota a;
            a.Indice = digits(i, 2);
            a.Aliquota = e[i - 1].pct;
            a.Tipo = e[i - 1].tipo;
            lista.Add(a);
        }
        return;
    }
    QString r = Envia(cmd(ESC, 0xE7));
    r = r.mid(2);
    r.chop(Classico2000() ? 3 : 1);
    while (r.size() >= 5) {
        const QString g = r.left(5);
        const int v = toInt(Classico2000() ? pos(g, 1, 4) : pos(g, 2, 5), -100);
        if (v >= 0) {
            TFscECFAliquota a;
            a.Indice = QStringLiteral("T") + g.at(0).toUpper();
            a.Aliquota = Money::fromCents(v);
            a.Tipo = g.at(0).isLower() ? u'S' : u'T';
            lista.Add(a);
        }
        r = r.mid(5);
    }
}

void TFscECFDaruma::LerTotaisAliquota()
{
    CarregaAliquotas();
    TFscECFAliquotas& lista = *m_aliquotas;
    if (PossuiMFD) {
        const QString r = Registrador(3);
        for (size_t i = 0; i < lista.size(); ++i)
            lista[i].Total = Valor(r.mid(int(i) * 13, 13));
    } else if (FS345OuNovo()) {
        const QString r = pos(Envia(cmd(ESC, 0xF0)), 92);
        for (size_t i = 0; i < lista.size(); ++i)
            lista[i].Total = Valor(r.mid(int(i) * 14, 14));
    }
}

const TFscECFAliquota* TFscECFDaruma::InterpretaAliquota(QString& codigo)
{
    if (!codigo.isEmpty() && codigo.at(0).toUpper() == u'T') {
        const QChar second = codigo.size() > 1 ? codigo.at(1) : QChar();
        if (second.isNull() || second.isLetter())
            codigo = QStringLiteral("T") + codigo.left(2);
        else
            codigo = QStringLiteral("T") + codigo.mid(1, 2).rightJustified(2, u'0');
    }
    const TFscECFAliquota* a = TFscECFClass::InterpretaAliquota(codigo);
    if (PossuiMFD) {
        static const QStringList nt = {QStringLiteral("F1"),  QStringLiteral("F2"),  QStringLiteral("I1"),
                                       QStringLiteral("I2"),  QStringLiteral("N1"),  QStringLiteral("N2"),
                                       QStringLiteral("FS1"), QStringLiteral("FS2"), QStringLiteral("IS1"),
                                       QStringLiteral("IS2"), QStringLiteral("NS1"), QStringLiteral("NS2")};
        const qsizetype i = nt.indexOf(codigo.toUpper());
        if (i >= 0)
            codigo = QString::number(17 + i);
    } else if (!codigo.isEmpty() && (codigo.at(0) == u'F' || codigo.at(0) == u'I' || codigo.at(0) == u'N')) {
        codigo = QString(codigo.at(0)) + u' ';
    }
    return a;
}

void TFscECFDaruma::CarregaTotalizadoresNaoTributados()
{
    if (!PossuiMFD) {
        TFscECFClass::CarregaTotalizadoresNaoTributados();
        return;
    }
    m_totalizadores.emplace();
    int i = 0;
    for (const char* idx : {"F1", "F2", "I1", "I2", "N1", "N2", "FS1", "FS2", "IS1", "IS2", "NS1", "NS2"}) {
        TFscECFTotalizadorNaoTributado t;
        t.Indice = QLatin1String(idx);
        t.Tipo = i++ < 6 ? u'T' : u'S';
        m_totalizadores->push_back(t);
    }
}

void TFscECFDaruma::LerTotaisNaoTributados()
{
    if (!PossuiMFD) {
        TFscECFClass::LerTotaisNaoTributados();
        return;
    }
    auto& lista = TotalizadoresNaoTributados();
    const QString r = Registrador(3);
    for (size_t i = 0; i < lista.size(); ++i)
        lista[i].Total = Valor(pos(r, int(i) * 13 + 209, int(i) * 13 + 221));
}

void TFscECFDaruma::CarregaFormasPagamento()
{
    m_formas.emplace();
    m_cnfs.emplace();
    ListaVinculados.clear();
    try {
        if (PossuiMFD) {
            const QString fp = Registrador(126), cnf = Registrador(127);
            for (int i = 1; i <= 20; ++i) {
                const QString e = fp.mid((i - 1) * 15, 15);
                if (!e.trimmed().isEmpty() && at(e, 2) != FFb) {
                    TFscECFFormaPagamento f;
                    f.Indice = digits(i, 2);
                    f.Descricao = e.trimmed();
                    f.PermiteVinculado = i != 1;
                    m_formas->push_back(f);
                }
                const QString c = cnf.mid((i - 1) * 15, 15);
                if (!c.trimmed().isEmpty() && at(c, 2) != FFb) {
                    TFscECFComprovanteNaoFiscal n;
                    n.Indice = digits(i, 2);
                    n.Descricao = c.trimmed();
                    n.PermiteVinculado = false;
                    m_cnfs->push_back(n);
                }
            }
            return;
        }
        const bool fs2000 = Classico2000();
        const QString r = Envia(fs2000 ? cmd(ESC, 0xEA) : cmd(ESC, 0xEE));
        const int formas = fs2000 ? 32 : 16, larg = fs2000 ? 22 : 18, ini = fs2000 ? 721 : 710;
        for (int i = 1; i <= formas; ++i) {
            const QString e = pos(r, ini + (i - 1) * larg, ini + i * larg - 1);
            const QString d = pos(e, 2, 18).trimmed();
            const QString letra = fs2000 ? QString() : QString(QChar(u'A' + i - 1));
            if (d.isEmpty() || at(e, 2) == FFb)
                continue;
            if (!fs2000 && d.toUpper() == QStringLiteral("PAGAMENTO TIPO ") + letra)
                continue;
            TFscECFFormaPagamento f;
            f.Indice = fs2000 ? digits(i <= 16 ? i : i + 34, 2) : letra;
            f.Descricao = d;
            f.PermiteVinculado = e.startsWith(u'V');
            m_formas->push_back(f);
        }
        for (int i = 1; i <= 16; ++i) {
            const int base = fs2000 ? 33 : 22;
            const QString e = pos(r, base + (i - 1) * 22, base + i * 22 - 1);
            const QString d = fs2000 ? e.trimmed() : pos(e, 2, 22).trimmed();
            if (at(e, 2) == FFb || (!fs2000 && d.isEmpty()))
                continue;
            TFscECFComprovanteNaoFiscal n;
            n.Indice = QString(QChar(u'A' + i - 1));
            n.Descricao = d;
            n.PermiteVinculado = false;
            m_cnfs->push_back(n);
        }
        for (int i = 1; !fs2000 && i <= 16; ++i) {
            const QString e = pos(r, 374 + (i - 1) * 21, 374 + i * 21 - 1);
            if (e.isEmpty() || at(e, 2) == FFb)
                continue;
            TFscECFComprovanteNaoFiscal n;
            n.Indice = QString(QChar(u'A' + i - 1));
            n.Descricao = e.trimmed();
            n.PermiteVinculado = true;
            ListaVinculados.push_back(n);
        }
    } catch (...) {
        m_formas.reset();
        m_cnfs.reset();
        ListaVinculados.clear();
        throw;
    }
}

void TFscECFDaruma::CarregaComprovantesNaoFiscais() { CarregaFormasPagamento(); }

void TFscECFDaruma::CarregaRelatoriosGerenciais()
{
    m_relatorios.emplace();
    try {
        if (Classico2000())
            throw EFscECFErro(QStringLiteral("ProgramaRelatorioGerencial ainda não implemenado na FS2000"));
        if (!PossuiMFD)
            throw EFscECFErro(QStringLiteral("ECF FS345 não suporta RelatorioGerencial"));
        const QString d = Registrador(128), c = Registrador(44);
        for (int i = 1; i <= 20; ++i) {
            const QString e = d.mid((i - 1) * 15, 15);
            if (e.trimmed().isEmpty() || at(e, 2) == FFb)
                continue;
            TFscECFRelatorioGerencial g;
            g.Indice = digits(i, 2);
            g.Descricao = e.trimmed();
            g.Contador = toInt(c.mid((i - 1) * 4, 4));
            m_relatorios->push_back(g);
        }
    } catch (...) {
        m_relatorios.reset();
        throw;
    }
}

// ------------------------------------------------------------ documents

void TFscECFDaruma::ZeraDocumento()
{
    m_saldoAPagar = kSaldoDesconhecido;
    m_emPagamento = false;
    m_respostaF4.clear();
}

QString TFscECFDaruma::ChecaBitmap(QString& texto, int indiceBMP)
{
    if (indiceBMP > 5)
        throw EFscECFErro(QStringLiteral("Indice do bitmap deve ser um valor entre 1 e 5, ou 0 para nenhum."));
    if (ContemTagBarras(texto) && indiceBMP > 0)
        indiceBMP = 0;
    return indiceBMP > 0 ? QString(ESC) + u'B' + QString::number(indiceBMP) : QString();
}

void TFscECFDaruma::AbreCupom()
{
    m_subTotalCupom = Money();
    m_numCOOCache.clear();
    m_numCCFCache.clear();
    m_ultimoItem = 0;
    UltimoAvisoPapel = QDateTime();
    AguardaImpressao = true;
    Informacoes.clear();
    if (PossuiMFD) {
        const QString r = Envia(QString(FS) + u'F' + C8 + Consumidor.CPF_CNPJ.left(20) + FFb + Consumidor.Nome.left(30)
                                + FFb + Consumidor.Endereco.left(79) + FFb);
        Consumidor.Enviado = true;
        m_numCOOCache = pos(r, 10, 15).trimmed();
        m_numCCFCache = pos(r, 16, 21).trimmed();
        Informacoes = {{QStringLiteral("COO"), m_numCOOCache}, {QStringLiteral("CCF"), m_numCCFCache}};
    } else {
        Envia(cmd(ESC, 0xC8), 8);
    }
    ZeraDocumento();
}

void TFscECFDaruma::LegendaInmetroProximoItem()
{
    if (PossuiMFD)
        Envia(QString(FS) + u'C' + QChar(0xD7) + u'1');
}

void TFscECFDaruma::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquotaICMS, Money qtd,
                              Money valorUnitario, Money valorDescontoAcrescimo, const QString& unidade,
                              const QString& tipoDescontoAcrescimo, const QString& descontoAcrescimo, int)
{
    if (qtd > Money::fromUnits(99999))
        throw EFscECFCMDInvalido(QStringLiteral("Quantidade deve ser inferior a 99999."));
    const bool desconto = descontoAcrescimo.toUpper() != QLatin1String("A");
    const bool percentual = tipoDescontoAcrescimo == QLatin1String("%");
    Informacoes.clear();
    if (PossuiMFD) {
        const QString cod = padR(codigo, 14), und = padR(unidade, 3);
        const QString desc = trimRight(descricao.left(233)) + FFb;
        const QString grande = DescricaoGrande ? QStringLiteral("00") : QStringLiteral("18");
        const QString q = digits(scaled(qtd, DecimaisQtd), 7), p = digits(scaled(valorUnitario, DecimaisPreco), 8);
        const QString semDesconto(12, u'0');
        const bool novo = IndiceModelo == 7 || IndiceModelo == 8 || (IndiceModelo >= 9 && IndiceModelo <= 12)
                          || (IndiceModelo == 6 && toInt(CodigoVersao) > 10000);
        QString r;
        if (novo) {
            r = Envia(QString(FS) + u'F' + QChar(0xCF) + aliquotaICMS + q + p + semDesconto + grande + cod + und
                      + (ArredondaItemMFD ? u'A' : u'T') + desc);
        } else {
            if (ArredondaItemMFD) {
                try {
                    Envia(QString(FS) + u'C' + QChar(0xDB) + u'A');
                } catch (const EFscECFErro&) {
                    ArredondaItemMFD = false;
                }
            }
            r = Envia(QString(FS) + u'F' + C9 + aliquotaICMS + q + p + semDesconto + grande + cod + und + desc);
        }
        m_ultimoItem = toInt(pos(r, 10, 12));
        Informacoes = {{QStringLiteral("NumeroItem"), pos(r, 10, 12)}, {QStringLiteral("ValorLiquido"), pos(r, 14, 24)}};
        if (valorDescontoAcrescimo.isPositive())
            DescontoAcrescimoItemAnterior(valorDescontoAcrescimo, descontoAcrescimo, tipoDescontoAcrescimo,
                                          toInt(pos(r, 10, 12)));
    } else if (Classico2000()) {
        ArredondaItemMFD = false;
        QString campo(10, u'0');
        if (valorDescontoAcrescimo.isPositive()) {
            if (!percentual)
                campo = QString(desconto ? u'1' : u'3') + digits(cents(valorDescontoAcrescimo), 9);
            else
                campo = QString(desconto ? u'0' : u'2') + QStringLiteral("00000") + digits(cents(valorDescontoAcrescimo), 4);
        }
        Envia(cmd(ESC, 0xCA) + aliquotaICMS + padR(codigo, 18) + campo + digits(scaled(valorUnitario, 3), 10)
              + digits(scaled(qtd, 3), 8) + padR(unidade, 2) + trimRight(descricao.left(200)) + FFb);
    } else {
        ArredondaItemMFD = false;
        qint64 d = 0;
        if (valorDescontoAcrescimo.isPositive()) {
            if (percentual) {
                d = cents(valorDescontoAcrescimo);
            } else {
                const Money bruto = Money::fromRaw(valorUnitario.raw() * qtd.raw() / Money::Scale);
                d = bruto.isZero() ? 0
                                   : Money::fromRatio(valorDescontoAcrescimo.raw() * 10000, bruto.raw())
                                         .rounded(0, Money::Rounding::HalfAwayFromZero)
                                         .units();
            }
        }
        const QString campo = QString(desconto ? u'0' : u'1') + digits(d, 4);
        QString cod = padR(codigo, 13), desc, preco;
        ushort byte = 0;
        int largura = 0;
        QChar separador;
        QString quantidade;
        if (toInt(NumVersao()) < 345) {
            desc = padR(descricao, 30);
            preco = digits(cents(valorUnitario), 9);
            cod += QStringLiteral("000");
            byte = 0xD7;
            largura = 5;
        } else {
            desc = trimRight(descricao.left(174)) + FFb;
            if (qtd.rounded(2, Money::Rounding::HalfAwayFromZero) != qtd) {
                quantidade = QString::number(scaled(qtd, 3));
                preco = digits(scaled(valorUnitario, 3), 10);
                byte = 0xDF;
                largura = 8;
            } else {
                preco = digits(scaled(valorUnitario, 3), 9);
                cod += QStringLiteral("000");
                byte = 0xE1;
                largura = 6;
                separador = u',';
            }
        }
        if (quantidade.isEmpty()) {
            // The quantity in decimal, cut to the width by its decimals.
            quantidade = qtd.toDecimalString(4);
            while (quantidade.contains(u'.') && (quantidade.endsWith(u'0') || quantidade.endsWith(u'.')))
                quantidade.chop(1);
            if (quantidade.size() > largura && quantidade.contains(u'.')) {
                const int casas = qMax(0, largura - int(quantidade.indexOf(u'.')) - 1);
                quantidade = qtd.rounded(qMin(casas, 4), Money::Rounding::HalfAwayFromZero).toDecimalString(qMin(casas, 4));
                if (casas == 0)
                    quantidade.remove(u'.');
            }
            if (separador.isNull())
                quantidade.remove(u'.');
            else
                quantidade.replace(u'.', separador);
        }
        quantidade = quantidade.rightJustified(largura, u'0');
        Envia(QString(ESC) + QChar(byte) + aliquotaICMS + cod + campo + preco + quantidade + padR(unidade, 2) + desc);
    }
    ZeraDocumento();
}

void TFscECFDaruma::DescontoAcrescimoItemAnterior(Money valor, const QString& descontoAcrescimo,
                                                  const QString& tipoDescontoAcrescimo, int numItem)
{
    if (!PossuiMFD)
        ErroNaoImplementado(QStringLiteral("DescontoAcrescimoItemAnterior"));
    const bool desconto = descontoAcrescimo.toUpper() == QLatin1String("D");
    QString campo;
    if (tipoDescontoAcrescimo != QLatin1String("%"))
        campo = QString(desconto ? u'1' : u'3') + digits(cents(valor), 11);
    else
        campo = QString(desconto ? u'0' : u'2') + digits(cents(valor), 4) + QStringLiteral("0000000");
    Envia(QString(FS) + u'F' + QChar(0xCA) + digits(numItem, 3) + campo);
}

void TFscECFDaruma::SubtotalizaCupom(Money descontoAcrescimo, const QString&)
{
    const QString sinal = descontoAcrescimo.isPositive() ? QStringLiteral("3") : QStringLiteral("1");
    const QString valor = digits(cents(descontoAcrescimo.abs()), 12);
    if (PossuiMFD) {
        const QString r = Envia(QString(FS) + u'F' + QChar(0xCE) + sinal + valor, 5);
        Informacoes = {{QStringLiteral("SubTotal"), pos(r, 10, 21)}};
        m_subTotalCupom = Valor(pos(r, 10, 21));
    } else if (Classico2000()) {
        Envia(cmd(ESC, 0xCE) + sinal + valor, 5);
    } else {
        Envia(cmd(ESC, 0xF1) + sinal + valor, 5);
    }
    m_emPagamento = true;
    m_saldoAPagar = SubTotal();
    m_respostaF4.clear();
}

void TFscECFDaruma::EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao, bool, int)
{
    const QString v = digits(cents(valor), 12);
    if (PossuiMFD) {
        const QString r = Envia(QString(FS) + u'F' + QChar(0xD1) + codFormaPagto + v + observacao.left(84) + FFb, 2);
        m_saldoAPagar = Valor(pos(r, 10, 22));
        Informacoes = {{QStringLiteral("Saldo"), at(r, 10) == u'+' ? pos(r, 11, 22) : QStringLiteral("-") + pos(r, 11, 22)}};
    } else {
        Envia(cmd(ESC, Classico2000() ? 0xCF : 0xF2) + codFormaPagto + v + observacao.left(48) + FFb, 2);
        m_saldoAPagar = fscecf::Arredonda2(m_saldoAPagar - valor);
    }
    m_emPagamento = true;
    m_respostaF4.clear();
}

void TFscECFDaruma::FechaCupom(const QString& observacao, int indiceBMP)
{
    if (!Consumidor.SemPendencia()) {
        try {
            AguardaImpressao = true;
            const TFscECFConsumidor& c = Consumidor;
            if (PossuiMFD && CodigoVersao != QLatin1String("010400"))
                Envia(QString(FS) + u'F' + QChar(0xF0) + c.CPF_CNPJ.left(20) + FFb + c.Nome.left(30) + FFb
                      + c.Endereco.left(79) + FFb);
            else if (Classico2000())
                Envia(cmd(ESC, 0xD0) + padR(padR(c.CPF_CNPJ, 27) + padR(c.Nome, 42) + padR(c.Endereco, 42), 153));
            else
                Envia(cmd(ESC, 0xC9) + padR(c.Nome, 84) + padR(c.Endereco, 84) + padR(c.CPF_CNPJ, 84));
        } catch (const EFscECFErro&) {
        }
        Consumidor.Enviado = true;
    }
    QString obs = observacao;
    obs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    obs.replace(LF, QStringLiteral("\r\n"));
    obs += FFb;
    AguardaImpressao = true;
    if (PossuiMFD) {
        const QString prefixo = ChecaBitmap(obs, indiceBMP);
        const QString r = Envia(QString(FS) + u'F' + QChar(0xD2) + u'0' + prefixo + obs, 5);
        Informacoes = {{QStringLiteral("COO"), pos(r, 10, 15)}, {QStringLiteral("TotalLiquido"), pos(r, 16, 27)}};
        m_subTotalCupom = Valor(pos(r, 16, 27));
    } else {
        Envia(cmd(ESC, Classico2000() ? 0xD1 : 0xF3) + obs, 10);
    }
    ZeraDocumento();
}

void TFscECFDaruma::CancelaCupom(int)
{
    m_numCOOCache.clear();
    AguardaImpressao = true;
    if (PossuiMFD) {
        const QString r = Envia(QString(FS) + u'R' + C8 + QStringLiteral("046"));
        if (at(r, 6) == u'0')
            throw EFscECFCMDInvalido(QStringLiteral("Não existe documento para cancelar."));
        try {
            const int cooFinal = toInt(pos(Envia(QString(FS) + u'R' + C8 + QStringLiteral("050")), 6, 11));
            for (int coo = toInt(NumCupom()); coo > cooFinal; --coo) {
                Envia(QString(FS) + u'F' + QChar(0xD6), 15);
                Envia(QString(FS) + u'F' + QChar(0xDA) + digits(coo, 6) + FFb + FFb + FFb, 15);
                Envia(QString(FS) + u'F' + QChar(0xD6), 15);
            }
        } catch (const EFscECFErro&) {
        }
        AguardaImpressao = true;
        const QString c = Envia(QString(FS) + u'F' + QChar(0xD3), 15);
        Informacoes = {{QStringLiteral("COO"), pos(c, 10, 15)},
                       {QStringLiteral("CCF"), pos(c, 16, 21)},
                       {QStringLiteral("ValorCancelado"), pos(c, 22, 33)}};
        m_numCOOCache.clear();
        m_numCCFCache.clear();
    } else {
        Envia(cmd(ESC, Classico2000() ? 0xD3 : 0xCE), 15);
    }
    ZeraDocumento();
    FechaRelatorio();
}

void TFscECFDaruma::CancelaItemVendido(int numItem)
{
    if (PossuiMFD) {
        const QString r = Envia(QString(FS) + u'F' + QChar(0xCB) + digits(numItem, 3));
        Informacoes = {{QStringLiteral("ValorCancelado"), pos(r, 13, 23)}};
    } else {
        Envia(cmd(ESC, Classico2000() ? 0xCC : 0xCD) + digits(numItem, 3));
    }
}

void TFscECFDaruma::AbreGaveta()
{
    const bool reTentar = ReTentar;
    ReTentar = false;
    try {
        Envia(QString(ESC) + QStringLiteral("p000"));
    } catch (const EFscECFErro&) {
    }
    try {
        Envia(cmd(ESC, 0xE6), 5);
    } catch (const EFscECFErro&) {
    }
    ReTentar = reTentar;
}

void TFscECFDaruma::LeituraX()
{
    m_numCOOCache.clear();
    AguardaImpressao = true;
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xEB) + u'0');
    else
        Envia(cmd(ESC, Classico2000() ? 0xFA : 0xCF), 40);
    m_respostaF4.clear();
}

void TFscECFDaruma::ReducaoZ(const QDateTime& dataHora)
{
    m_numCOOCache.clear();
    const QDateTime dh = dataHora.isValid() ? dataHora : ECF()->DataHora();
    const QString texto = dh.toString(QStringLiteral("ddMMyyHHmmss"));
    AguardaImpressao = true;
    if (PossuiMFD) {
        try {
            Envia(QString(FS) + u'F' + QChar(0xEA) + texto, 15);
        } catch (const EFscECFErro& e) {
            if (!e.Message().contains(QLatin1String("078")))
                throw;
            CancelaCupom(0);
            AguardaImpressao = true;
            Envia(QString(FS) + u'F' + QChar(0xEA) + texto, 15);
        }
    } else {
        Envia(cmd(ESC, Classico2000() ? 0xFC : 0xD0) + texto, 180);
    }
    m_respostaF4.clear();
}

void TFscECFDaruma::AbreRelatorioGerencial(int indice)
{
    m_numCOOCache.clear();
    AguardaImpressao = true;
    if (PossuiMFD) {
        if (indice <= 0) {
            Envia(QString(FS) + u'F' + QChar(0xE6) + QStringLiteral("01"), 5);
        } else {
            if (!AchaRelatorioGerencialIndice(digits(indice, 2)))
                throw EFscECFErro(QStringLiteral("Relatório Gerencial: ") + digits(indice, 2)
                                  + QStringLiteral(" não foi cadastrado."));
            Envia(QString(FS) + u'F' + QChar(0xE6) + digits(indice, 2), 5);
        }
        m_tipoRelatorio = u'G';
    } else {
        Envia(cmd(ESC, Classico2000() ? 0xD6 : 0xD3), 30);
    }
}

void TFscECFDaruma::LinhaRelatorioGerencial(const QString& linha, int indiceBMP)
{
    QString texto = fscecf::QuebraLinhas(linha, Colunas);
    if (!PossuiMFD) {
        for (const QString& l : texto.split(LF))
            Envia(cmd(ESC, Classico2000() ? 0xD7 : 0xD5) + l + LF);
        return;
    }
    const QString prefixo = ChecaBitmap(texto, indiceBMP);
    if (m_tipoRelatorio != u'G' && m_tipoRelatorio != u'V') {
        const QString f = Registrador(56);
        m_tipoRelatorio = f == QLatin1String("4") ? u'G' : f == QLatin1String("3") ? u'V' : u' ';
    }
    while (!texto.isEmpty()) {
        int n = int(texto.size());
        if (texto.size() >= 620)
            n = int(texto.left(619).lastIndexOf(LF)) + 1;
        if (n == 0)
            n = Colunas;
        const QString pedaco = texto.left(n);
        const int segundos = int(pedaco.count(LF) / 4);
        if (segundos > 3)
            AguardaImpressao = true;
        Envia(QString(FS) + u'F' + (m_tipoRelatorio == u'V' ? QChar(0xD5) : QChar(0xE7)) + prefixo + pedaco + FFb,
              segundos);
        texto = texto.mid(n);
        if (n == Colunas && !pedaco.endsWith(LF) && texto.startsWith(LF))
            texto = texto.mid(1);
    }
}

void TFscECFDaruma::FechaRelatorio()
{
    if (PossuiMFD) {
        const QString f = Registrador(56).trimmed();
        if (f == QLatin1String("2"))
            Envia(QString(FS) + u'F' + QChar(0xE2), 8);
        else if (f == QLatin1String("3"))
            Envia(QString(FS) + u'F' + QChar(0xD6), 8);
        else if (f == QLatin1String("4"))
            Envia(QString(FS) + u'F' + QChar(0xE8), 8);
        m_tipoRelatorio = u' ';
    } else if (Classico2000()) {
        const QChar c = at(Envia(cmd(ESC, 0xEB)), 7);
        if (c >= u'2' && c <= u'5') {
            AguardaImpressao = true;
            Envia(cmd(ESC, 0xD8), 8);
        }
    } else {
        const QChar c = at(Envia(cmd(ESC, 0xEF)), 8);
        if (c == u'0' || c == u'3') {
            AguardaImpressao = true;
            Envia(cmd(ESC, 0xD4), 8);
        }
    }
}

void TFscECFDaruma::CortaPapel(bool parcial)
{
    if (!PossuiMFD || Registrador(113) < QLatin1String("1") || IndiceModelo == 6) {
        TFscECFClass::CortaPapel(parcial);
        return;
    }
    QString c = QString(FS) + u'N' + QChar(0xCA);
    if (IndiceModelo >= 7)
        c += parcial ? NUL : QChar(0x01);
    Envia(c);
    QThread::msleep(100);
}

void TFscECFDaruma::IdentificaOperador(const QString& nome)
{
    if (PossuiMFD)
        Envia(QString(FS) + u'C' + QChar(0xD1) + padR(nome, 20));
    else
        Envia(cmd(ESC, 0xDA) + u'O' + padR(nome, 20));
}

void TFscECFDaruma::IdentificaPAF(const QString& linha1, const QString& linha2)
{
    Envia(QString(FS) + u'C' + QChar(0xD6) + padR(linha2, 42) + padR(linha1, 42));
    // The second half writes the two lines to the maker's library settings;
    // without the library there is nothing to write, and its errors are
    // ignored by rule.
}

QString TFscECFDaruma::TraduzTag(const QString& tag)
{
    const QString t = tag.toLower();
    if (t == QLatin1String("<e>")) return QString(ESC) + u'W' + QChar(0x01);
    if (t == QLatin1String("</e>")) return QString(ESC) + u'W' + NUL;
    if (t == QLatin1String("<n>")) return QString(ESC) + u'G' + QChar(0x01);
    if (t == QLatin1String("</n>")) return QString(ESC) + u'G' + NUL;
    if (t == QLatin1String("<s>")) return QString(ESC) + u'-' + QChar(0x01);
    if (t == QLatin1String("</s>")) return QString(ESC) + u'-' + NUL;
    if (t == QLatin1String("<c>")) return QString(ESC) + QChar(0x0F);
    if (t == QLatin1String("</c>")) return QString(QChar(0x12));
    return {};
}

QString TFscECFDaruma::TraduzTagBloco(const QString& tag, const QString& conteudo)
{
    static const QStringList tipos = {QStringLiteral("<ean13>"), QStringLiteral("<ean8>"),   QStringLiteral("<std>"),
                                      QStringLiteral("<inter>"), QStringLiteral("<code128>"), QStringLiteral("<code39>"),
                                      QStringLiteral("<code93>"), QStringLiteral("<upca>"),   QStringLiteral("<codabar>"),
                                      QStringLiteral("<msi>"),   QStringLiteral("<code11>")};
    const qsizetype i = tipos.indexOf(tag.toLower());
    if (i < 0)
        return conteudo;
    const TFscECFConfigBarras& b = ECF()->ConfigBarras;
    const int largura = qBound(2, b.LarguraLinha, 5);
    const int altura = b.Altura == 0 ? 5 : qBound(5, b.Altura, 99);
    return QString(ESC) + u'b' + digits(i + 1, 2) + QString::number(largura) + digits(altura, 2)
           + digits(b.MostrarCodigo ? 1 : 0, 2) + conteudo + NUL;
}

// ------------------------------------------------------------ maker's library

void TFscECFDaruma::FalhaDLL(const QString& funcao) const
{
    // The maker's library is a Windows one: it cannot be loaded on this
    // system, wherever PastaDLL looks for it, so the entry point the
    // operation calls is never bound.
    throw EFscECFErro(QStringLiteral("Erro ao carregar a função: ") + funcao + QStringLiteral(" de: ")
                      + QStringLiteral("DarumaFrameWork.dll"));
}

void TFscECFDaruma::EspelhoMFD_DLL(const QDateTime&, const QDateTime&, const QString&, TFscECFTipoDocumentoSet)
{
    FalhaDLL(QStringLiteral("rGerarEspelhoMFD_ECF_Daruma"));
}

void TFscECFDaruma::EspelhoMFD_DLL(int, int, const QString&, TFscECFTipoDocumentoSet)
{
    FalhaDLL(QStringLiteral("rGerarEspelhoMFD_ECF_Daruma"));
}

QString TFscECFDaruma::FuncaoRelatorioDLL() const
{
    // on line the printer itself answers; off line the files downloaded before
    return Ativo() ? QStringLiteral("rGerarRelatorio_ECF_Daruma") : QStringLiteral("rGerarRelatorioOffline_ECF_Daruma");
}

void TFscECFDaruma::ArquivoMFD_DLL(const QDateTime&, const QDateTime&, const QString&, TFscECFTipoDocumentoSet,
                                   int finalidade)
{
    if (finalidade == 3 || finalidade == 4 || finalidade >= 9 || finalidade < 0)
        throw EFscECFErro(QStringLiteral(
            "Finalidade não reconhecida, finalidades válidas: MF, MFD, TDM, NFP, NFPTDM, SINTEGRA, SPED"));
    FalhaDLL(FuncaoRelatorioDLL());
}

void TFscECFDaruma::ArquivoMFD_DLL(int, int, const QString&, TFscECFTipoDocumentoSet, int finalidade, int tipoContador)
{
    if (finalidade == 7 || finalidade == 8)
        throw EFscECFErro(QStringLiteral("Finalidades SINTEGRA e SPED somente podem ser utilizadas por DATA DE MOVIMENTO"));
    if (finalidade == 3 || finalidade == 4 || finalidade >= 9 || finalidade < 0)
        throw EFscECFErro(QStringLiteral("Finalidade não reconhecida, finalidades válidas: MF, MFD, TDM, NFP, NFPTDM"));
    if (tipoContador != 0 && tipoContador != 1)
        throw EFscECFErro(QStringLiteral("Tipo de contador desconhecido, tipos válidos: CRZ, COO"));
    FalhaDLL(FuncaoRelatorioDLL());
}

void TFscECFDaruma::ArquivoMF_Binario_DLL(const QString&) { FalhaDLL(QStringLiteral("rEfetuarDownloadMF_ECF_Daruma")); }

void TFscECFDaruma::ArquivoMFD_Binario_DLL(const QString&, const QString&, const QString&, const QString&)
{
    FalhaDLL(QStringLiteral("rEfetuarDownloadMFD_ECF_Daruma"));
}

void TFscECFDaruma::ProgramarBitmapPromocional(int indice, const QString& nomeArquivoBMP, int)
{
    if (!PossuiMFD)
        return;
    if (indice > 5)
        throw EFscECFErro(QStringLiteral("Posição do Bitmap dever ser um número entre 1 e 5."));
    if (nomeArquivoBMP.trimmed().isEmpty())
        throw EFscECFErro(QStringLiteral("Caminho para o arquivo de imagem não foi informado."));
    if (!QFileInfo::exists(nomeArquivoBMP))
        throw EFscECFErro(QStringLiteral("Arquivo \"") + nomeArquivoBMP + QStringLiteral("\", não foi encontrado."));
    if (QFileInfo(nomeArquivoBMP).suffix().toUpper() != QLatin1String("BMP"))
        throw EFscECFErro(QStringLiteral("Arquivo \"") + nomeArquivoBMP
                          + QStringLiteral("\", deve ser um arquivo do tipo bitmap."));
    FalhaDLL(QStringLiteral("eCarregarBitmapPromocional_ECF_Daruma"));
}

// ------------------------------------------------------------ more documents

void TFscECFDaruma::CancelaDescontoAcrescimoSubTotal(QChar tipo)
{
    if (!PossuiMFD)
        ErroNaoImplementado(QStringLiteral("CancelaDescontoAcrescimoSubTotal"));
    const QChar c = tipo == u'D' ? u'0' : tipo == u'A' ? u'1' : tipo;
    Envia(QString(FS) + u'F' + QChar(0xD0) + c);
}

void TFscECFDaruma::EstornaPagamento(const QString& estornar, const QString& efetivar, Money valor,
                                     const QString& observacao)
{
    if (!PossuiMFD)
        ErroNaoImplementado(QStringLiteral("EstornaPagamento"));
    Envia(QString(FS) + u'F' + QChar(0xE4) + estornar + efetivar + digits(cents(valor), 12) + observacao.left(619) + FFb);
}

void TFscECFDaruma::CancelaItemVendidoParcial(int numItem, Money quantidade)
{
    if (!PossuiMFD)
        ErroNaoImplementado(QStringLiteral("CancelaItemVendidoParcial"));
    const QString r = Envia(QString(FS) + u'F' + QChar(0xCC) + digits(numItem, 3) + digits(scaled(quantidade, DecimaisQtd), 7));
    Informacoes = {{QStringLiteral("ValorCancelado"), pos(r, 10, 20)}};
}

void TFscECFDaruma::CancelaDescontoAcrescimoItem(int numItem, const QString&)
{
    if (!PossuiMFD)
        ErroNaoImplementado(QStringLiteral("CancelaDescontoAcrescimoItem"));
    Envia(QString(FS) + u'F' + QChar(0xCD) + digits(numItem, 3));
}

void TFscECFDaruma::AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    m_numCOOCache.clear();
    m_subTotalCupom = Money();
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xDB) + cpfCnpj.trimmed() + FFb + nome.trimmed() + FFb + endereco.trimmed() + FFb);
    m_respostaF4.clear();
}

void TFscECFDaruma::RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs)
{
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xDC) + codCNF + digits(cents(valor), 11) + QString(12, u'0'));
    else
        Envia(cmd(ESC, 0xD9) + codCNF + QString(13, u'0') + digits(cents(valor), 12) + obs.left(40) + FFb);
    m_respostaF4.clear();
}

void TFscECFDaruma::SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString&)
{
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xDF) + (descontoAcrescimo.isPositive() ? u'3' : u'1')
              + digits(cents(descontoAcrescimo.abs()), 12));
    m_respostaF4.clear();
}

void TFscECFDaruma::EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, Money valor, const QString& observacao,
                                             bool imprimeVinculado)
{
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xE1) + codFormaPagto + digits(cents(valor), 12) + observacao.left(84) + FFb);
    else
        EfetuaPagamento(codFormaPagto, valor, observacao, imprimeVinculado, 0);
    m_respostaF4.clear();
}

void TFscECFDaruma::FechaNaoFiscal(const QString& observacao, int indiceBMP)
{
    if (PossuiMFD) {
        QString obs = observacao;
        const QString prefixo = ChecaBitmap(obs, indiceBMP);
        obs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        obs.replace(LF, QStringLiteral("\r\n"));
        obs = prefixo + obs.left(619);
        Envia(QString(FS) + u'F' + QChar(0xE2) + obs + FFb);
    }
    m_emPagamento = false;
    m_respostaF4.clear();
}

void TFscECFDaruma::CancelaNaoFiscal()
{
    m_numCOOCache.clear();
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xE5));
    else
        CancelaCupom(0);
    m_respostaF4.clear();
}

void TFscECFDaruma::CancelaItemNaoFiscal(int numItem) { Envia(QString(FS) + u'F' + QChar(0xDD) + digits(numItem, 3)); }

void TFscECFDaruma::SangriaSuprimento(QChar comando, Money valor, const QString& obs, const QString& descricaoCNF,
                                      const QString& descricaoFPG, int indiceBMP, bool sangria)
{
    m_numCOOCache.clear();
    QString o = obs;
    const QString prefixo = ChecaBitmap(o, indiceBMP);
    if (!PossuiMFD) {
        if (sangria)
            TFscECFClass::Sangria(valor, obs, descricaoCNF, descricaoFPG, indiceBMP);
        else
            TFscECFClass::Suprimento(valor, obs, descricaoCNF, descricaoFPG, indiceBMP);
        return;
    }
    Envia(QString(FS) + u'F' + comando + digits(cents(valor), 11) + (prefixo + o).left(619) + FFb);
}

void TFscECFDaruma::Sangria(Money valor, const QString& obs, const QString& cnf, const QString& fpg, int indiceBMP)
{
    SangriaSuprimento(QChar(0xE3), valor, obs, cnf, fpg, indiceBMP, true);
}

void TFscECFDaruma::Suprimento(Money valor, const QString& obs, const QString& cnf, const QString& fpg, int indiceBMP)
{
    SangriaSuprimento(QChar(0xEC), valor, obs, cnf, fpg, indiceBMP, false);
}

void TFscECFDaruma::ComprovanteNaoFiscalCompleto(const QString& codCNF, const QString& codFormaPagto, Money valor,
                                                 const QString& obs, int indiceBMP)
{
    QString o = obs;
    ChecaBitmap(o, indiceBMP);
    try {
        ECF()->AbreNaoFiscal(QString(), QString(), QString());
        ECF()->RegistraItemNaoFiscal(codCNF, valor, QString());
        try {
            ECF()->SubtotalizaNaoFiscal(Money(), QString());
        } catch (const EFscECFErro&) {
        }
        try {
            ECF()->EfetuaPagamentoNaoFiscal(codFormaPagto, valor, QString(), false);
        } catch (const EFscECFErro&) {
        }
        ECF()->FechaNaoFiscal(obs, indiceBMP);
    } catch (...) {
        try {
            ECF()->CancelaNaoFiscal();
        } catch (...) {
        }
        throw;
    }
}

QString TFscECFDaruma::LeituraLonga(const QString& c, int segundos)
{
    RespostaLonga = true;
    return RemoveSequenciasControle(Envia(c, segundos));
}

void TFscECFDaruma::LeituraXSerial(QStringList& linhas)
{
    m_numCOOCache.clear();
    linhas.clear();
    if (!PossuiMFD)
        ErroNaoImplementado(QStringLiteral("LeituraXSerial"));
    linhas = LeituraLonga(QString(FS) + u'F' + QChar(0xEB) + u'1', 10).split(QStringLiteral("\r\n"));
}

void TFscECFDaruma::AbreCupomVinculado(const QString& coo, const QString& codFormaPagto,
                                       const QString& codComprovanteNaoFiscal, Money valor)
{
    m_numCOOCache.clear();
    const QString c = coo.trimmed().rightJustified(6, u'0');
    const QString v = digits(cents(valor), 12);
    AguardaImpressao = true;
    if (PossuiMFD) {
        QString fpg = codFormaPagto.trimmed();
        bool letras = !fpg.isEmpty();
        for (QChar ch : fpg)
            letras = letras && ch.isLetter();
        if (letras)
            fpg = digits(fpg.at(0).toUpper().unicode() - 64, 2);
        const TFscECFConsumidor& k = Consumidor;
        Envia(QString(FS) + u'F' + QChar(0xD4) + fpg + QStringLiteral("01") + c + v + k.CPF_CNPJ.left(20) + FFb
              + k.Nome.left(30) + FFb + k.Endereco.left(79) + FFb);
        Consumidor.Enviado = true;
        m_tipoRelatorio = u'V';
        return;
    }
    if (Classico2000()) {
        Envia(cmd(ESC, 0xD5) + codFormaPagto + c + v, 8);
        return;
    }
    const TFscECFFormaPagamento* f = AchaFPGIndice(codFormaPagto);
    if (!f)
        throw EFscECFErro(QStringLiteral("Forma de Pagamento: ") + codFormaPagto + QStringLiteral(" não foi cadastrada."));
    const TFscECFComprovanteNaoFiscal* vinc = nullptr;
    if (!codComprovanteNaoFiscal.isEmpty()) {
        for (const auto& n : ListaVinculados)
            if (n.Indice == codComprovanteNaoFiscal)
                vinc = &n;
        if (!vinc)
            throw EFscECFErro(QStringLiteral("Comprovante NÃO Fiscal Vinculado: ") + codComprovanteNaoFiscal
                              + QStringLiteral(" não cadastrado."));
    } else {
        for (const auto& n : ListaVinculados)
            if (n.Descricao.trimmed().compare(f->Descricao.trimmed(), Qt::CaseInsensitive) == 0)
                vinc = &n;
        if (!vinc)
            throw EFscECFErro(QStringLiteral("Não existe nenhum Comprovante NÃO Fiscal Vinculado com a Descrição: ")
                              + f->Descricao);
    }
    Envia(cmd(ESC, 0xDB) + vinc->Indice + codFormaPagto + c + v, 8);
}

void TFscECFDaruma::SegundaViaVinculado()
{
    m_numCOOCache.clear();
    Envia(QString(FS) + u'F' + QChar(0xD8));
}

void TFscECFDaruma::ReimpressaoVinculado()
{
    m_numCOOCache.clear();
    Envia(QString(FS) + u'F' + QChar(0xD9));
}

namespace {
int mesesEntre(const QDateTime& a, const QDateTime& b)
{
    const QDate x = a.date(), y = b.date();
    return qAbs((y.year() - x.year()) * 12 + y.month() - x.month());
}
} // namespace

void TFscECFDaruma::LeituraMemoriaFiscal(const QDateTime& ini, const QDateTime& fim, bool simplificada)
{
    const QString datas = ini.toString(QStringLiteral("ddMMyy")) + fim.toString(QStringLiteral("ddMMyy"));
    const int segundos = 20 + 2 * mesesEntre(ini, fim);
    AguardaImpressao = true;
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xE9) + (simplificada ? u'2' : u'3') + datas, segundos);
    else
        Envia(cmd(ESC, Classico2000() ? 0xFB : 0xD1) + (simplificada ? u'X' : u'x') + datas, segundos);
}

void TFscECFDaruma::LeituraMemoriaFiscal(int ini, int fim, bool simplificada)
{
    const QString numeros = digits(ini, 6) + digits(fim, 6);
    const int segundos = 20 + 2 * qAbs(fim - ini);
    AguardaImpressao = true;
    if (PossuiMFD)
        Envia(QString(FS) + u'F' + QChar(0xE9) + (simplificada ? u'2' : u'3') + numeros, segundos);
    else
        Envia(cmd(ESC, Classico2000() ? 0xFB : 0xD1) + (simplificada ? u'X' : u'x') + numeros, segundos);
}

void TFscECFDaruma::LeituraMemoriaFiscalSerial(const QDateTime& ini, const QDateTime& fim, QStringList& linhas,
                                               bool simplificada)
{
    const QString datas = ini.toString(QStringLiteral("ddMMyy")) + fim.toString(QStringLiteral("ddMMyy"));
    const int segundos = 20 + 2 * mesesEntre(ini, fim);
    const QString c = PossuiMFD ? QString(FS) + u'F' + QChar(0xE9) + (simplificada ? u'0' : u'1') + datas
                                : cmd(ESC, 0xD1) + (simplificada ? u'S' : u's') + datas;
    linhas = LeituraLonga(c, segundos).split(QStringLiteral("\r\n"));
}

void TFscECFDaruma::LeituraMemoriaFiscalSerial(int ini, int fim, QStringList& linhas, bool simplificada)
{
    const QString numeros = digits(ini, 6) + digits(fim, 6);
    const int segundos = 20 + 2 * qAbs(fim - ini);
    const QString c = PossuiMFD ? QString(FS) + u'F' + QChar(0xE9) + (simplificada ? u'0' : u'1') + numeros
                                : cmd(ESC, 0xD1) + (simplificada ? u'S' : u's') + numeros;
    linhas = LeituraLonga(c, segundos).split(QStringLiteral("\r\n"));
}

QString TFscECFDaruma::FiltroDocumentos(TFscECFTipoDocumentoSet tipos)
{
    QString f;
    if (tipos & ~(1u << 18)) {
        for (int i = 0; i < 18; ++i)
            f += (tipos >> i & 1) ? u'1' : u'0';
    } else {
        f = QString(18, u'1');
    }
    return f.leftJustified(31, u'1');
}

void TFscECFDaruma::LeituraMFDSerial(const QDateTime& ini, const QDateTime& fim, QStringList& linhas,
                                     TFscECFTipoDocumentoSet tipos)
{
    linhas = LeituraLonga(QString(FS) + u'R' + C9 + QStringLiteral("024") + ini.toString(QStringLiteral("ddMMyy"))
                              + fim.toString(QStringLiteral("ddMMyy")) + QStringLiteral("11") + FiltroDocumentos(tipos),
                          20 + 30 * mesesEntre(ini, fim))
                 .split(QStringLiteral("\r\n"));
}

void TFscECFDaruma::LeituraMFDSerial(int ini, int fim, QStringList& linhas, TFscECFTipoDocumentoSet tipos)
{
    linhas = LeituraLonga(QString(FS) + u'R' + C9 + QStringLiteral("024") + digits(ini, 6) + digits(fim, 6)
                              + QStringLiteral("12") + FiltroDocumentos(tipos),
                          20 + 5 * qAbs(fim - ini))
                 .split(QStringLiteral("\r\n"));
}

void TFscECFDaruma::ArquivosMFD_DLL(const QDateTime& ini, const QDateTime& fim, const QString& pasta, const QString&)
{
    ArquivoMFD_DLL(ini, fim, pasta, 1u << 18, 6);
}

void TFscECFDaruma::ImprimeCheque(const QString& banco, Money valor, const QString& favorecido, const QString& cidade,
                                  const QDateTime& data, const QString& observacao)
{
    bool continuar = true;
    auto evento = [&](int estado) {
        if (OnChequeEstado)
            OnChequeEstado(estado, continuar);
    };
    evento(0);
    const QString b = digits(toInt(banco), 3), fav = favorecido.trimmed().left(65), cid = cidade.trimmed().left(25),
                  obs = observacao.trimmed().left(80), dt = data.toString(QStringLiteral("ddMMyyyy")),
                  v = digits(cents(valor.abs()), 12);
    Envia(cmd(ESC, 0xBE) + QStringLiteral("20"));
    Envia(QString(ESC) + u'b' + b);
    Envia(QString(ESC) + u'c' + cid + FFb);
    Envia(QString(ESC) + u'd' + dt);
    Envia(QString(ESC) + u'f' + fav + FFb);
    AguardaImpressao = true;
    evento(1);
    if (!continuar) {
        CancelaImpressaoCheque();
        return;
    }
    evento(2);
    Envia(QString(ESC) + u'v' + v);
    evento(4);
    if (!obs.isEmpty()) {
        AguardaImpressao = true;
        evento(5);
        if (continuar)
            Envia(QString(ESC) + u't' + obs + FFb);
        else
            CancelaImpressaoCheque();
    }
}

void TFscECFDaruma::CancelaImpressaoCheque() { Envia(QString(ESC) + QStringLiteral("mE")); }

// ------------------------------------------------------------ programming

void TFscECFDaruma::ProgramaAliquota(Money aliquota, QChar tipo, const QString& posicao)
{
    if (Classico2000())
        throw EFscECFErro(QStringLiteral("ProgramaAliquota ainda não implemenado na FS2000"));
    const QChar t = tipo.toUpper();
    if (PossuiMFD) {
        CarregaAliquotas();
        if (AchaAliquotaValor(t == u'S' ? u'S' : u'T', aliquota))
            throw EFscECFErro(QStringLiteral("Aliquota (") + aliquota.format(u"###,##0.00") + QStringLiteral(") já existe."));
        const int p = toInt(posicao);
        if (p < 1 || p > 16) {
            bool livre = false;
            for (int i = 1; i <= 16 && !livre; ++i)
                livre = !AchaAliquotaIndice(digits(i, 2));
            if (!livre)
                throw EFscECFErro(QStringLiteral("Não há espaço para programar novas Aliquotas !"));
        }
    }
    Envia(cmd(ESC, 0xDC) + (t == u'S' ? QStringLiteral("S") : QString()) + digits(cents(aliquota), 4));
    CarregaAliquotas();
}

void TFscECFDaruma::ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao)
{
    CarregaFormasPagamento();
    if (AchaFormaPagamentoDescricao(descricao, true))
        throw EFscECFErro(QStringLiteral("Forma de Pagamento já cadastrada"));
    if (Classico2000())
        throw EFscECFErro(QStringLiteral("ProgramaFormaPagamento ainda não implemenado na FS2000"));
    if (PossuiMFD) {
        QString indice;
        const int p = toInt(posicao, -1);
        if (p >= 2 && p <= 15) {
            indice = digits(p, 2);
        } else {
            for (int i = 2; i <= 20 && indice.isEmpty(); ++i)
                if (!AchaFPGIndice(digits(i, 2)))
                    indice = digits(i, 2);
        }
        if (indice.isEmpty())
            throw EFscECFErro(QStringLiteral("Não há espaço para programar novas Formas de Pagamento"));
        Envia(QString(FS) + u'C' + QChar(0xCB) + indice + padR(descricao, 15));
        CarregaFormasPagamento();
        return;
    }
    QString letra;
    const int p = toInt(posicao, -1);
    if (p >= 0 && p <= 15) {
        letra = QString(QChar(u'A' + p));
    } else {
        for (int i = 0; i < 16 && letra.isEmpty(); ++i)
            if (!AchaFPGIndice(QString(QChar(u'A' + i))))
                letra = QString(QChar(u'A' + i));
    }
    if (letra.isEmpty())
        throw EFscECFErro(QStringLiteral("Não há espaço para programar novas Formas de Pagamento"));
    Envia(cmd(ESC, 0xDA) + QStringLiteral("PG") + (permiteVinculado ? u'V' : u'X') + letra + padR(descricao, 17));
    TFscECFFormaPagamento f;
    f.Indice = letra;
    f.Descricao = descricao;
    f.PermiteVinculado = permiteVinculado;
    m_formas->push_back(f);
    if (permiteVinculado) {
        bool existe = false;
        for (const auto& n : ListaVinculados)
            existe = existe || n.Descricao.trimmed().compare(descricao.trimmed(), Qt::CaseInsensitive) == 0;
        if (!existe)
            ProgramaComprovanteNaoFiscal(descricao, QStringLiteral("V"), QString());
    }
}

void TFscECFDaruma::ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao)
{
    CarregaRelatoriosGerenciais();
    const QString d = descricao.trimmed();
    if (AchaRelatorioGerencialDescricao(d, true))
        throw EFscECFErro(QStringLiteral("Relatório Gerencial (") + d + QStringLiteral(") já existe."));
    QString indice;
    const int p = toInt(posicao, -1);
    if (p >= 2 && p <= 20) {
        indice = digits(p, 2);
    } else {
        for (int i = 2; i <= 20 && indice.isEmpty(); ++i)
            if (!AchaRelatorioGerencialIndice(digits(i, 2)))
                indice = digits(i, 2);
    }
    if (indice.isEmpty())
        throw EFscECFErro(QStringLiteral("Não há espaço para programar novos RGs"));
    Envia(QString(FS) + u'C' + QChar(0xCD) + indice + padR(d, 15));
    CarregaRelatoriosGerenciais();
}

void TFscECFDaruma::ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao)
{
    CarregaComprovantesNaoFiscais();
    const QString d = descricao.trimmed();
    if (Classico2000())
        throw EFscECFErro(QStringLiteral("ProgramaComprovanteNaoFiscal ainda não implemenado na FS2000"));
    const QString existe = QStringLiteral("Comprovante não fiscal (") + d + QStringLiteral(") já existe.");
    if (PossuiMFD) {
        if (AchaComprovanteNaoFiscalDescricao(d, true))
            throw EFscECFErro(existe);
        QString indice;
        const int p = toInt(posicao, -1);
        if (p >= 3 && p <= 20) {
            indice = digits(p, 2);
        } else {
            for (int i = 3; i <= 20 && indice.isEmpty(); ++i)
                if (!AchaCNFIndice(digits(i, 2)))
                    indice = digits(i, 2);
        }
        if (indice.isEmpty())
            throw EFscECFErro(QStringLiteral("Não há espaço para programar novas CNFs"));
        Envia(QString(FS) + u'C' + QChar(0xCC) + indice + padR(d, 15));
    } else {
        QString t = tipo.toUpper().trimmed();
        if (t.isEmpty())
            t = QStringLiteral("V");
        if (!QStringLiteral("V+-").contains(t.at(0)))
            throw EFscECFErro(QStringLiteral("Os Tipos válidos para Daruma são:\r\nV  Comprovante Vinculado\r\n"
                                             "+  Entrada de Recursos\r\n-  Saida de Recursos"));
        bool ja = false;
        if (t.at(0) == u'V') {
            for (const auto& n : ListaVinculados)
                ja = ja || n.Descricao.trimmed().compare(d, Qt::CaseInsensitive) == 0;
        } else {
            ja = AchaComprovanteNaoFiscalDescricao(d, true) != nullptr;
        }
        if (ja)
            throw EFscECFErro(existe);
        Envia(cmd(ESC, 0xE2) + t.at(0) + padR(d, 21));
    }
    CarregaComprovantesNaoFiscais();
}

void TFscECFDaruma::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TFscECFDaruma::MudaHorarioVerao(bool horarioVerao)
{
    const QChar v = horarioVerao ? u'1' : u'0';
    if (IndiceModelo < 3 && !PossuiMFD)
        Envia(cmd(ESC, 0xE4) + QString(5, u'X') + v + QString(34, u'X'));
    else
        Envia(QString(FS) + u'C' + C8 + v);
}

void TFscECFDaruma::MudaArredondamento(bool arredonda)
{
    Envia(cmd(ESC, 0xE4) + QString(4, u'X') + (arredonda ? u'1' : u'0') + QString(35, u'X'));
    m_arredondaCache = u' ';
}

void TFscECFDaruma::ImpactoAgulhas(int nivel)
{
    if (PossuiMFD)
        return;
    Envia(cmd(ESC, 0xE4) + QString(13, u'X') + (nivel < 3 ? u'0' : u'2') + QString(26, u'X'));
}

void TFscECFDaruma::DecodificaTexto(QChar operacao, const QString& texto, QString& resposta)
{
    if (!PossuiMFD)
        throw EFscECFErro(QStringLiteral("A Impressora não suporta este comando ! "));
    const int versao = toInt(CodigoVersao);
    const bool permitido = ((IndiceModelo == 3 || IndiceModelo == 5) && versao > 10400)
                           || ((IndiceModelo >= 6 && IndiceModelo <= 8) && versao >= 10001);
    if (!permitido)
        throw EFscECFErro(QStringLiteral("Versão do Firmeware da Impressora não suporta este comando ! "));
    const QString r = Envia(QString(FS) + u'F' + QChar(0xF4) + operacao + texto + FFb, 10);
    resposta = r.mid(9);
    resposta.chop(3);
    DecodificacaoValida = !(operacao == u'V' && resposta == QLatin1String("0"));
}

// ------------------------------------------------------------ totals by table

void TFscECFDaruma::LerTotaisFormaPagamento()
{
    FormasPagamento();
    ComprovantesNaoFiscais();
    m_respostaF4.clear();
    auto& formas = *m_formas;
    auto& cnfs = *m_cnfs;
    if (PossuiMFD) {
        for (size_t i = 0; i < formas.size(); ++i) {
            const QString r = Envia(QString(FS) + u'R' + C9 + QStringLiteral("009") + digits(int(i) + 1, 2));
            formas[i].Total = Valor(pos(r, 6).left(13));
        }
        for (size_t i = 0; i < cnfs.size(); ++i) {
            const QString idx = digits(int(i) + 1, 2);
            cnfs[i].Total = Valor(pos(Envia(QString(FS) + u'R' + C9 + QStringLiteral("010") + idx), 6).left(13));
            cnfs[i].Contador = toInt(pos(Envia(QString(FS) + u'R' + C9 + QStringLiteral("011") + idx), 6).left(4));
        }
        return;
    }
    if (Classico2000()) {
        const QString r = pos(Envia(cmd(ESC, 0xED)), 163);
        for (size_t i = 0; i < formas.size(); ++i)
            formas[i].Total = Valor(r.mid(int(i) * 14, 14));
        return;
    }
    if (!FS345OuNovo())
        return;
    const QString f4 = BlocoF4();
    const QString r = pos(f4, 50);
    for (size_t i = 0; i < formas.size(); ++i)
        formas[i].Total = Valor(r.mid(int(i) * 14, 14));
    for (size_t i = 0; i < cnfs.size(); ++i) {
        const QString e = pos(f4, 288 + int(i) * 18, 288 + int(i) * 18 + 17);
        cnfs[i].Total = Valor(e.left(14));
        cnfs[i].Contador = toInt(e.mid(14, 4));
    }
    for (size_t i = 0; i < ListaVinculados.size(); ++i) {
        const QString e = pos(f4, 618 + int(i) * 18, 618 + int(i) * 18 + 17);
        ListaVinculados[i].Total = Valor(e.left(14));
        ListaVinculados[i].Contador = toInt(e.mid(14, 4));
    }
}

void TFscECFDaruma::LerTotaisComprovanteNaoFiscal() { LerTotaisFormaPagamento(); }

Money TFscECFDaruma::TotalNaoFiscal()
{
    LerTotaisComprovanteNaoFiscal();
    Money t;
    for (const auto& c : *m_cnfs)
        t += fscecf::Arredonda2(c.Total);
    for (const auto& c : ListaVinculados)
        t += fscecf::Arredonda2(c.Total);
    return t;
}

void TFscECFDaruma::LerTotaisRelatoriosGerenciais() { CarregaRelatoriosGerenciais(); }

QString TFscECFDaruma::DadosUltimaReducaoZ()
{
    if (!PossuiMFD)
        return {};
    IniciaDadosReducaoZ();
    TFscECFDadosRZ& z = DadosRZ;
    Aliquotas();
    ComprovantesNaoFiscais();
    RelatoriosGerenciais();
    z.DataHoraEmissao = ECF()->DataHoraUltimaReducaoZ();
    const QString r = Registrador(140);
    auto v = [&](int de, int ate) { return Valor(pos(r, de, ate)); };
    auto n = [&](int de, int ate) { return toInt(pos(r, de, ate)); };
    const QDate mov = QDate::fromString(pos(r, 1, 4) + QStringLiteral("20") + pos(r, 7, 8), QStringLiteral("ddMMyyyy"));
    if (mov.isValid())
        z.DataMovimento = mov;
    z.GrandeTotal = v(9, 26);
    z.VendaBruta = z.GrandeTotal - v(27, 44);
    z.TotalDescontos = v(45, 58);
    z.TotalDescontosISSQN = v(59, 72);
    z.TotalCancelamentos = v(73, 86);
    z.TotalCancelamentosISSQN = v(87, 100);
    z.TotalAcrescimos = v(101, 114);
    z.TotalAcrescimosISSQN = v(115, 128);
    const QString totais = pos(r, 129, 352);
    for (size_t i = 0; i < m_aliquotas->size(); ++i) {
        TFscECFAliquota a = (*m_aliquotas)[i];
        a.Total = Valor(totais.mid(int(i) * 14, 14));
        z.AdicionaAliquota(a);
    }
    z.TotalSubstituicaoTributaria = v(353, 366) + v(367, 380);
    z.TotalIsencao = v(381, 394) + v(395, 408);
    z.TotalNaoTributado = v(409, 422) + v(423, 436);
    z.TotalSubstituicaoTributariaISSQN = v(437, 450) + v(451, 464);
    z.TotalIsencaoISSQN = v(465, 478) + v(479, 492);
    z.TotalNaoTributadoISSQN = v(493, 506) + v(507, 520);
    z.TotalDescontosOPNF = v(801, 814);
    z.TotalCancelamentosOPNF = v(815, 828);
    z.TotalAcrescimosOPNF = v(829, 842);
    z.NumCRO = n(923, 926);
    z.NumCRZ = n(927, 930);
    z.NumCOO = n(935, 940);
    z.NumGNF = n(941, 946);
    z.NumCCF = n(947, 952);
    z.NumGRG = n(959, 964);
    z.NumCFD = n(965, 970);
    z.NumCFC = n(985, 988);
    z.NumNCN = n(997, 1000);
    z.NumCDC = n(1001, 1004);
    for (size_t i = 0; i < m_cnfs->size(); ++i) {
        TFscECFComprovanteNaoFiscal c = (*m_cnfs)[i];
        c.Total = Valor(pos(r, 521 + int(i) * 14, 534 + int(i) * 14));
        c.Contador = n(1005 + int(i) * 4, 1008 + int(i) * 4);
        z.NaoFiscais.push_back(c);
    }
    for (size_t i = 0; i < m_relatorios->size(); ++i) {
        TFscECFRelatorioGerencial g = (*m_relatorios)[i];
        g.Contador = n(1085 + int(i) * 4, 1088 + int(i) * 4);
        z.RelatoriosGerenciais.push_back(g);
    }
    z.CompletaValores();
    return z.TextoReducaoZ();
}
