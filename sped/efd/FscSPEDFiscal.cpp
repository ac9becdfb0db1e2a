/*
 * Drives the writing of the whole EFD file: it owns the ten blocks, hands them the shared settings
 * and writes them in file order. IniciaGeracao checks the settings and clears what an earlier file
 * left; each WriteBlock method then first makes sure the block before it is written, so asking for
 * a late block pulls in the earlier ones. Along the way every block adds its record counts to the
 * 9900 list, which WriteBlock9 writes at the end with the line total. An error inside a WriteBlock
 * method deletes the file and is raised again.
 */
#include "sped/efd/FscSPEDFiscal.h"

#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace sped {

// ---------------------------------------------------------------------------
// Event sub-components

#define SPED_HOOK_SETTER(Class, Block, Name)                  \
    void Class::Set##Name(TWriteRegistroEvent handler)         \
    {                                                          \
        m_##Name = std::move(handler);                         \
        if (m_owner)                                           \
            m_owner->Block()->Name = m_##Name;                 \
    }

// Each setter keeps the handler in the sub-component and copies it from there to the hook of the
// same name on the block, because the parameter has already been moved from. Without an owner the
// handler is only kept.
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0000)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnWriteRegistro0000)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0000)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0200)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnWriteRegistro0200)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0200)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0206)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnWriteRegistro0206)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0206)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0500)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnWriteRegistro0500)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0500)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0600)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnWriteRegistro0600)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0600)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnBeforeWriteRegistro0990)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnWriteRegistro0990)
SPED_HOOK_SETTER(TEventsBloco_0, Bloco_0, OnAfterWriteRegistro0990)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnBeforeWriteRegistroD100)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnWriteRegistroD100)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnAfterWriteRegistroD100)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnBeforeWriteRegistroD110)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnWriteRegistroD110)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnAfterWriteRegistroD110)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnBeforeWriteRegistroD510)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnWriteRegistroD510)
SPED_HOOK_SETTER(TEventsBloco_D, Bloco_D, OnAfterWriteRegistroD510)
SPED_HOOK_SETTER(TEventsBloco_E, Bloco_E, OnBeforeWriteRegistroE990)
SPED_HOOK_SETTER(TEventsBloco_E, Bloco_E, OnWriteRegistroE990)
SPED_HOOK_SETTER(TEventsBloco_E, Bloco_E, OnAfterWriteRegistroE990)

#undef SPED_HOOK_SETTER

// ---------------------------------------------------------------------------

namespace {

const QString kCampoVazio = QStringLiteral("Campo não pode ser vazio!");


} // namespace

TFscSPEDFiscal::TFscSPEDFiscal()
    : m_checksC(std::make_unique<TChecksBloco_C>(this)),
      m_events0(std::make_unique<TEventsBloco_0>(this)),
      m_eventsB(std::make_unique<TEventsBloco_B>(this)),
      m_eventsC(std::make_unique<TEventsBloco_C>(this)),
      m_eventsD(std::make_unique<TEventsBloco_D>(this)),
      m_eventsE(std::make_unique<TEventsBloco_E>(this)),
      m_bloco0(std::make_unique<TBloco_0>()),
      m_bloco1(std::make_unique<TBloco_1>()),
      m_blocoB(std::make_unique<TBloco_B>()),
      m_blocoC(std::make_unique<TBloco_C>(this)),
      m_blocoD(std::make_unique<TBloco_D>()),
      m_blocoE(std::make_unique<TBloco_E>()),
      m_blocoG(std::make_unique<TBloco_G>()),
      m_blocoH(std::make_unique<TBloco_H>()),
      m_blocoK(std::make_unique<TBloco_K>()),
      m_bloco9(std::make_unique<TBloco_9>())
{
    // The other blocks, except block 9, get a plain pointer to block 0, which stays owned by
    // m_bloco0.
    TBloco_0* b0 = m_bloco0.get();
    m_bloco1->Bloco_0 = b0;
    m_blocoB->Bloco_0 = b0;
    m_blocoC->Bloco_0 = b0;
    m_blocoD->Bloco_0 = b0;
    m_blocoE->Bloco_0 = b0;
    m_blocoG->Bloco_0 = b0;
    m_blocoH->Bloco_0 = b0;
    m_blocoK->Bloco_0 = b0;

    // These defaults go through the setters, and several of those pass the value on to the blocks,
    // so all ten blocks must exist before this point.
    SetPath(apppaths::dataFolder());
    SetLinhasBuffer(1000);
    SetDelimitador(QStringLiteral("|"));
    SetTrimString(true);
    SetCurMascara(QStringLiteral("#0.00"));
}

TFscSPEDFiscal::~TFscSPEDFiscal() = default;

// Calls f on every block. The settings, the dates, the reset of records and the clearing of
// buffers all go through here, so a block missing from this list would miss all of them.
template <typename F>
void TFscSPEDFiscal::forEachBlock(F f)
{
    // File order.
    f(*m_bloco0);
    f(*m_blocoB);
    f(*m_blocoC);
    f(*m_blocoD);
    f(*m_blocoE);
    f(*m_blocoG);
    f(*m_blocoH);
    f(*m_blocoK);
    f(*m_bloco1);
    f(*m_bloco9);
}

void TFscSPEDFiscal::SetPath(const QString& value)
{
    if (value.isEmpty())
        throw EFscSPEDFiscalException(kCampoVazio);
    // The path is kept with a closing slash because IniciaGeracao joins it to the file name as it
    // stands: "out" becomes "out/".
    QString p = value.trimmed();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    m_path = p;
}

void TFscSPEDFiscal::SetArquivo(const QString& value)
{
    if (value == m_arquivo)
        return;
    // A value with a folder is split at its last slash: "out/efd.txt" sets the name to "efd.txt"
    // and the path to "out/". A bare name leaves the path as it was.
    const qsizetype slash = value.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        m_arquivo = value;
        return;
    }
    m_arquivo = value.mid(slash + 1);
    SetPath(value.left(slash + 1));
}

void TFscSPEDFiscal::SetDelimitador(const QString& value)
{
    if (value.isEmpty())
        throw EFscSPEDFiscalException(kCampoVazio);
    m_delimitador = value;
    forEachBlock([&](TFscSPED& b) { b.SetDelimitador(value); });
}

void TFscSPEDFiscal::SetTrimString(bool value)
{
    m_trimString = value;
    forEachBlock([&](TFscSPED& b) { b.SetTrimString(value); });
}

void TFscSPEDFiscal::SetCurMascara(const QString& value)
{
    if (value.isEmpty())
        throw EFscSPEDFiscalException(QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    m_curMascara = value;
    forEachBlock([&](TFscSPED& b) { b.SetCurMascara(value); });
}

void TFscSPEDFiscal::SetOnError(TErrorEvent handler)
{
    // The handler is moved into the member first; the text writer and the blocks then get copies
    // of the member, not of the emptied parameter.
    m_onError = std::move(handler);
    m_txt.SetOnError(m_onError);
    forEachBlock([&](TFscSPED& b) { b.SetOnError(m_onError); });
}

void TFscSPEDFiscal::SetDT_INI(const QDate& value)
{
    m_dtIni = value;
    forEachBlock([&](TFscSPED& b) { b.DT_INI = value; });
    // Record 0000 has its own copy of the date, apart from the one each block holds, so both must
    // be set together.
    m_bloco0->Registro0000()->DT_INI = value;
}

void TFscSPEDFiscal::SetDT_FIN(const QDate& value)
{
    m_dtFin = value;
    forEachBlock([&](TFscSPED& b) { b.DT_FIN = value; });
    // Setting the end date also overwrites COD_VER, so a version chosen earlier by the caller is
    // lost. WriteBlock0 later refuses a version that does not match this date.
    m_bloco0->Registro0000()->DT_FIN = value;
    // The layout version is the one of the period.
    m_bloco0->Registro0000()->COD_VER = VersaoLeiautePorPeriodo(value);
}

void TFscSPEDFiscal::ResetAllRecords()
{
    forEachBlock([](TFscSPED& b) { b.ResetRecords(); });
}

void TFscSPEDFiscal::AbandonaGeracao()
{
    // Deletes the file if one is started. The records are reset in either case, so the caller has
    // to fill them again before another try.
    abandonFile();
    ResetAllRecords();
    m_txt.ClearBuffer();
}

void TFscSPEDFiscal::EncerraGeracao()
{
    // Ends the generation but keeps the file on disk, unlike AbandonaGeracao. The BlockWritten
    // flags stay as they are until IniciaGeracao clears them for the next file.
    ResetAllRecords();
    m_txt.ClearBuffer();
    m_iniciado = false;
}

// ---------------------------------------------------------------------------
// Generation

void TFscSPEDFiscal::IniciaGeracao()
{
    // A second call does nothing, so the caller may start the file early and still call
    // GenerateFile, which calls this method again.
    if (m_iniciado)
        return;
    // These checks come before ResetFile, so a missing date or name raises while the file on disk
    // is still untouched and nothing counts as started.
    if (!m_dtIni.isValid())
        throw EFscSPEDFiscalException(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (!m_dtFin.isValid())
        throw EFscSPEDFiscalException(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (m_arquivo.trimmed().isEmpty() || m_path.trimmed().isEmpty())
        throw EFscSPEDFiscalException(QStringLiteral("Caminho ou nome do arquivo não informado!"));

    m_txt.SetNomeArquivo(m_path + m_arquivo);
    m_txt.ResetFile();

    // The blocks write to the same file as m_txt and take its name and buffer size here, so a name
    // changed after this point does not reach them. Clearing BlockWritten lets every block be
    // written again.
    forEachBlock([&](TFscSPED& b) {
        b.SetNomeArquivo(m_txt.NomeArquivo());
        b.SetLinhasBuffer(m_txt.LinhasBuffer());
        b.BlockWritten = false;
        b.ClearBuffer();
    });

    // The period must run from the first day of a month to the last day of a month: 01/02/2024 to
    // 29/02/2024 meets all three conditions, while an end on 28/02/2024 fails the last one.
    m_txt.CheckCondition(m_dtIni.day() == 1,
                         QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"));
    m_txt.CheckCondition(m_dtFin >= m_dtIni,
                         QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    m_txt.CheckCondition(m_dtFin.day() == m_dtFin.daysInMonth(),
                         QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"));

    // Block 9 adds up these totals even for blocks the period leaves out, so a total kept from an
    // earlier file would inflate 9999. The 9900 list is emptied for the same reason, or its old
    // entries would be written again.
    m_bloco0->Registro0990()->QTD_LIN_0 = 0;
    m_bloco1->Registro1990()->QTD_LIN_1 = 0;
    m_blocoB->RegistroB990()->QTD_LIN_B = 0;
    m_blocoC->RegistroC990()->QTD_LIN_C = 0;
    m_blocoD->RegistroD990()->QTD_LIN_D = 0;
    m_blocoE->RegistroE990()->QTD_LIN_E = 0;
    m_blocoG->RegistroG990()->QTD_LIN_G = 0;
    m_blocoK->RegistroK990()->QTD_LIN_K = 0;
    m_blocoH->RegistroH990()->QTD_LIN_H = 0;
    m_bloco9->Registro9990()->QTD_LIN_9 = 0;
    m_bloco9->Registro9999()->QTD_LIN = 0;
    m_bloco9->Registro9900()->Clear();

    // Set last, so an exception in any step above leaves the generation not started.
    m_iniciado = true;
}

template <typename F>
void TFscSPEDFiscal::guarded(F body)
{
    // Runs the body of a WriteBlock method. These calls nest, as each block calls the one before
    // it: the innermost guard deletes the file and clears m_iniciado, and the outer ones then find
    // nothing started and only pass the exception on. A return inside the body leaves the body
    // alone.
    try {
        body();
    } catch (...) {
        abandonFile();
        throw;
    }
}

void TFscSPEDFiscal::abandonFile()
{
    // A file cut short by an error is never left behind to pass for a whole
    // one: it is deleted and the next file has to start again. Before a
    // file is started there is nothing of it to delete.
    if (!m_iniciado)
        return;
    // Buffered lines are dropped along with the file, and the flags are cleared so that no block
    // passes for written when there is no file.
    forEachBlock([](TFscSPED& b) {
        b.ClearBuffer();
        b.BlockWritten = false;
    });
    m_txt.ResetFile();
    m_iniciado = false;
}

void TFscSPEDFiscal::add9900(const char* reg, int count)
{
    // The entry waits in block 9 until WriteBlock9 writes the list, so blocks can add theirs long
    // before their 9900 lines appear.
    TRegistro9900* r = m_bloco9->Registro9900()->AddRegistro9900();
    r->REG_BLC = QString::fromLatin1(reg);
    r->QTD_REG_BLC = count;
}

void TFscSPEDFiscal::addIfAny(const char* reg, int count)
{
    // A record type with no lines gets no 9900 entry at all, rather than one with a count of 0.
    if (count > 0)
        add9900(reg, count);
}

void TFscSPEDFiscal::finishBlock(TFscSPED& block)
{
    // The lines go to the file before the buffer is cleared. The flag comes last, so a flush that
    // raises does not leave the block marked as written.
    block.FlushToFile();
    block.ClearBuffer();
    block.BlockWritten = true;
}

void TFscSPEDFiscal::GenerateFile()
{
    // The destructor runs on success and on error alike, and because it is declared before
    // IniciaGeracao it also covers refused settings: the records are reset in every case. On an
    // error in a block, guarded has already deleted the file by then; it needs m_iniciado still
    // set for that.
    struct Cleanup {
        TFscSPEDFiscal* self;
        ~Cleanup()
        {
            self->ResetAllRecords();
            self->m_txt.ClearBuffer();
            self->m_iniciado = false;
        }
    } cleanup{this};
    IniciaGeracao();
    WriteBlock0();
    WriteBlockB();
    WriteBlockC(true);
    WriteBlockD();
    WriteBlockE();
    WriteBlockG();
    WriteBlockH();
    WriteBlockK();
    WriteBlock1();
    WriteBlock9();
}

void TFscSPEDFiscal::WriteBlock0()
{
    guarded([&] {
        TBloco_0& b = *m_bloco0;
        // Leaving early when the block is written is what lets every later block call its
        // predecessor without writing anything twice.
        if (b.BlockWritten)
            return;
        // The later blocks reach this check through their chain of calls, so any of them asked for
        // before IniciaGeracao raises here.
        if (!m_iniciado)
            throw EFscSPEDFiscalException(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
        // Every record follows the version 0000 declares, and the validator
        // takes only the version of the period: a file declaring another one
        // would be refused whole.
        const TVersaoLeiaute declared = b.Registro0000()->COD_VER;
        // A period ending on 31/01/2024 needs version 018; a record set to 017 after SetDT_FIN
        // raises here, before any line of the file is written.
        const TVersaoLeiaute ofPeriod = VersaoLeiautePorPeriodo(m_dtFin);
        if (declared != ofPeriod)
            throw EFscSPEDCampoInvalido(QStringLiteral("Registro 0000, campo COD_VER: a versão %1 não é a do período (%2)")
                                            .arg(CodVerToStr(declared), CodVerToStr(ofPeriod)));
        add9900("0000", 1);
        b.WriteRegistro0000();
        b.WriteRegistro0001();
        add9900("0001", 1);
        // The counters are read after WriteRegistro0001, since they count lines already written.
        if (b.Registro0001()->IND_MOV == imComDados) {
            addIfAny("0005", b.Count0005);
            addIfAny("0015", b.Count0015);
            // Record 0100 is listed with a fixed count of 1 whenever the block has data; no
            // counter is read for it.
            add9900("0100", 1);
            addIfAny("0150", b.Count0150);
            addIfAny("0175", b.Count0175);
            addIfAny("0190", b.Count0190);
            addIfAny("0200", b.Count0200);
            addIfAny("0205", b.Count0205);
            addIfAny("0206", b.Count0206);
            addIfAny("0210", b.Count0210);
            addIfAny("0220", b.Count0220);
            // The counters hold exactly the lines written, whatever the period.
            addIfAny("0300", b.Count0300);
            addIfAny("0305", b.Count0305);
            addIfAny("0400", b.Count0400);
            addIfAny("0450", b.Count0450);
            addIfAny("0460", b.Count0460);
            addIfAny("0500", b.Count0500);
            addIfAny("0600", b.Count0600);
        }
        add9900("0990", 1);
        b.WriteRegistro0990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlockB()
{
    guarded([&] {
        TBloco_B& b = *m_blocoB;
        if (b.BlockWritten)
            return;
        WriteBlock0();
        // The start of the period decides: from 01/01/2019 on the block is written, before that it
        // is left out with no lines and no 9900 entries. It is still marked as written, so block C
        // does not ask for it again.
        if (m_dtIni < QDate(2019, 1, 1)) {
            b.BlockWritten = true;
            return;
        }
        b.WriteRegistroB001();
        add9900("B001", 1);
        if (b.RegistroB001()->IND_MOV == imComDados) {
            addIfAny("B020", b.CountB020);
            addIfAny("B025", b.CountB025);
            addIfAny("B030", b.CountB030);
            addIfAny("B035", b.CountB035);
            addIfAny("B350", b.CountB350);
            addIfAny("B420", b.CountB420);
            addIfAny("B440", b.CountB440);
            addIfAny("B460", b.CountB460);
            addIfAny("B470", b.CountB470);
            addIfAny("B500", b.CountB500);
            addIfAny("B510", b.CountB510);
        }
        add9900("B990", 1);
        b.WriteRegistroB990();
        finishBlock(b);
    });
}

// Block C can be written in parts. With close false the lines go to the file and the block stays
// open for another call; with close true the 9900 entries and C990 follow and the block is
// finished.
void TFscSPEDFiscal::WriteBlockC(bool close)
{
    guarded([&] {
        TBloco_C& b = *m_blocoC;
        if (b.BlockWritten)
            return;
        if (!m_blocoB->BlockWritten)
            WriteBlockB();
        b.WriteRegistroC001();
        // Without data there are no further parts to wait for, so the block is closed even if the
        // caller asked to keep it open.
        if (b.RegistroC001()->IND_MOV == imSemDados)
            close = true;
        // Counts are listed only on the closing call; listing them on each part would give the
        // same record several 9900 entries.
        if (close) {
            add9900("C001", 1);
            if (b.RegistroC001()->IND_MOV == imComDados) {
                const std::pair<const char*, int> counts[] = {
                    {"C100", b.CountC100}, {"C101", b.CountC101}, {"C105", b.CountC105}, {"C110", b.CountC110},
                    {"C111", b.CountC111}, {"C112", b.CountC112}, {"C113", b.CountC113}, {"C114", b.CountC114},
                    {"C115", b.CountC115}, {"C116", b.CountC116}, {"C120", b.CountC120}, {"C130", b.CountC130},
                    {"C140", b.CountC140}, {"C141", b.CountC141}, {"C160", b.CountC160}, {"C165", b.CountC165},
                    {"C170", b.CountC170}, {"C171", b.CountC171}, {"C172", b.CountC172}, {"C173", b.CountC173},
                    {"C174", b.CountC174}, {"C175", b.CountC175}, {"C176", b.CountC176}, {"C177", b.CountC177},
                    {"C178", b.CountC178}, {"C179", b.CountC179}, {"C190", b.CountC190}, {"C191", b.CountC191},
                    {"C195", b.CountC195}, {"C197", b.CountC197}, {"C300", b.CountC300}, {"C310", b.CountC310},
                    {"C320", b.CountC320}, {"C321", b.CountC321}, {"C350", b.CountC350}, {"C370", b.CountC370},
                    {"C390", b.CountC390}, {"C400", b.CountC400}, {"C405", b.CountC405}, {"C410", b.CountC410},
                    {"C420", b.CountC420}, {"C425", b.CountC425}, {"C460", b.CountC460}, {"C465", b.CountC465},
                    {"C470", b.CountC470}, {"C490", b.CountC490}, {"C495", b.CountC495}, {"C500", b.CountC500},
                    {"C510", b.CountC510}, {"C590", b.CountC590}, {"C600", b.CountC600}, {"C601", b.CountC601},
                    {"C610", b.CountC610}, {"C690", b.CountC690}, {"C700", b.CountC700}, {"C790", b.CountC790},
                    {"C791", b.CountC791}, {"C800", b.CountC800}, {"C850", b.CountC850}, {"C860", b.CountC860},
                    {"C890", b.CountC890},
                };
                // Pairing each code with its counter keeps the table order as the order of the
                // 9900 entries. A new record type has to be added to the table to be listed.
                for (const auto& [reg, count] : counts)
                    addIfAny(reg, count);
            }
            add9900("C990", 1);
            b.WriteRegistroC990();
        }
        // Done here instead of through finishBlock, because BlockWritten must take the value of
        // close: true would stop the next part from being written.
        b.FlushToFile();
        b.ClearBuffer();
        b.BlockWritten = close;
    });
}

void TFscSPEDFiscal::WriteBlockD()
{
    guarded([&] {
        TBloco_D& b = *m_blocoD;
        if (b.BlockWritten)
            return;
        // Passing true closes a block C that earlier calls left open, so C990 comes before the
        // first line of block D.
        WriteBlockC(true);
        b.WriteRegistroD001();
        add9900("D001", 1);
        if (b.RegistroD001()->IND_MOV == imComDados) {
            const std::pair<const char*, int> counts[] = {
                {"D100", b.CountD100}, {"D101", b.CountD101}, {"D110", b.CountD110}, {"D120", b.CountD120},
                {"D130", b.CountD130}, {"D140", b.CountD140}, {"D150", b.CountD150}, {"D160", b.CountD160},
                {"D161", b.CountD161}, {"D162", b.CountD162}, {"D170", b.CountD170}, {"D180", b.CountD180},
                {"D190", b.CountD190}, {"D195", b.CountD195}, {"D197", b.CountD197}, {"D300", b.CountD300},
                {"D301", b.CountD301}, {"D310", b.CountD310}, {"D350", b.CountD350}, {"D355", b.CountD355},
                {"D360", b.CountD360}, {"D365", b.CountD365}, {"D370", b.CountD370}, {"D390", b.CountD390},
                {"D400", b.CountD400}, {"D410", b.CountD410}, {"D411", b.CountD411}, {"D420", b.CountD420},
                {"D500", b.CountD500}, {"D510", b.CountD510}, {"D530", b.CountD530}, {"D590", b.CountD590},
                {"D600", b.CountD600}, {"D610", b.CountD610}, {"D690", b.CountD690}, {"D695", b.CountD695},
                {"D696", b.CountD696}, {"D697", b.CountD697},
            };
            for (const auto& [reg, count] : counts)
                addIfAny(reg, count);
        }
        add9900("D990", 1);
        b.WriteRegistroD990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlockE()
{
    guarded([&] {
        TBloco_E& b = *m_blocoE;
        if (b.BlockWritten)
            return;
        WriteBlockD();
        b.WriteRegistroE001();
        add9900("E001", 1);
        if (b.RegistroE001()->IND_MOV == imComDados) {
            // E100 and E110 skip addIfAny, so they are listed whenever the block has data,
            // whatever their counters hold.
            add9900("E100", b.CountE100);
            add9900("E110", b.CountE110);
            const std::pair<const char*, int> counts[] = {
                {"E111", b.CountE111}, {"E112", b.CountE112}, {"E113", b.CountE113}, {"E115", b.CountE115},
                {"E116", b.CountE116}, {"E200", b.CountE200}, {"E210", b.CountE210}, {"E220", b.CountE220},
                {"E230", b.CountE230}, {"E240", b.CountE240}, {"E250", b.CountE250}, {"E300", b.CountE300},
                {"E310", b.CountE310}, {"E311", b.CountE311}, {"E312", b.CountE312}, {"E313", b.CountE313},
                {"E316", b.CountE316}, {"E500", b.CountE500}, {"E510", b.CountE510}, {"E520", b.CountE520},
                {"E530", b.CountE530}, {"E531", b.CountE531},
            };
            for (const auto& [reg, count] : counts)
                addIfAny(reg, count);
        }
        add9900("E990", 1);
        b.WriteRegistroE990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlockG()
{
    guarded([&] {
        TBloco_G& b = *m_blocoG;
        if (b.BlockWritten)
            return;
        WriteBlockE();
        // A period starting before 2011 leaves the block out in the same way as block B: marked as
        // written, with its line total still 0.
        if (m_dtIni < QDate(2011, 1, 1)) {
            b.BlockWritten = true;
            return;
        }
        b.WriteRegistroG001();
        add9900("G001", 1);
        if (b.RegistroG001()->IND_MOV == imComDados) {
            addIfAny("G110", b.CountG110);
            addIfAny("G125", b.CountG125);
            addIfAny("G126", b.CountG126);
            addIfAny("G130", b.CountG130);
            addIfAny("G140", b.CountG140);
        }
        add9900("G990", 1);
        b.WriteRegistroG990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlockH()
{
    guarded([&] {
        TBloco_H& b = *m_blocoH;
        if (b.BlockWritten)
            return;
        WriteBlockG();
        b.WriteRegistroH001();
        add9900("H001", 1);
        if (b.RegistroH001()->IND_MOV == imComDados) {
            addIfAny("H005", b.CountH005);
            addIfAny("H010", b.CountH010);
            addIfAny("H020", b.CountH020);
        }
        add9900("H990", 1);
        b.WriteRegistroH990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlockK()
{
    guarded([&] {
        TBloco_K& b = *m_blocoK;
        if (b.BlockWritten)
            return;
        WriteBlockH();
        // The same rule with 2016 as the first year: a start on 01/12/2015 skips the block, one on
        // 01/01/2016 writes it.
        if (m_dtIni < QDate(2016, 1, 1)) {
            b.BlockWritten = true;
            return;
        }
        b.WriteRegistroK001();
        add9900("K001", 1);
        if (b.RegistroK001()->IND_MOV == imComDados) {
            const std::pair<const char*, int> counts[] = {
                {"K100", b.CountK100}, {"K200", b.CountK200}, {"K210", b.CountK210}, {"K215", b.CountK215},
                {"K220", b.CountK220}, {"K230", b.CountK230}, {"K235", b.CountK235}, {"K250", b.CountK250},
                {"K255", b.CountK255}, {"K260", b.CountK260}, {"K265", b.CountK265}, {"K270", b.CountK270},
                {"K275", b.CountK275}, {"K280", b.CountK280}, {"K290", b.CountK290}, {"K291", b.CountK291},
                {"K292", b.CountK292}, {"K300", b.CountK300}, {"K301", b.CountK301}, {"K302", b.CountK302},
            };
            for (const auto& [reg, count] : counts)
                addIfAny(reg, count);
        }
        add9900("K990", 1);
        b.WriteRegistroK990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlock1()
{
    guarded([&] {
        TBloco_1& b = *m_bloco1;
        if (b.BlockWritten)
            return;
        // Block 1 comes after block K in the file, despite its number, and is the last one before
        // the totals.
        WriteBlockK();
        b.WriteRegistro1001();
        add9900("1001", 1);
        if (b.Registro1001()->IND_MOV == imComDados) {
            const std::pair<const char*, int> counts[] = {
                {"1010", b.Count1010}, {"1100", b.Count1100}, {"1105", b.Count1105}, {"1110", b.Count1110},
                {"1200", b.Count1200}, {"1210", b.Count1210}, {"1300", b.Count1300}, {"1310", b.Count1310},
                {"1320", b.Count1320}, {"1350", b.Count1350}, {"1360", b.Count1360}, {"1370", b.Count1370},
                {"1390", b.Count1390}, {"1391", b.Count1391}, {"1400", b.Count1400}, {"1500", b.Count1500},
                {"1510", b.Count1510}, {"1600", b.Count1600}, {"1700", b.Count1700}, {"1710", b.Count1710},
                {"1800", b.Count1800}, {"1900", b.Count1900}, {"1910", b.Count1910}, {"1920", b.Count1920},
                {"1921", b.Count1921}, {"1922", b.Count1922}, {"1923", b.Count1923}, {"1925", b.Count1925},
                {"1926", b.Count1926}, {"1960", b.Count1960}, {"1970", b.Count1970}, {"1975", b.Count1975},
                {"1980", b.Count1980},
            };
            for (const auto& [reg, count] : counts)
                addIfAny(reg, count);
        }
        add9900("1990", 1);
        b.WriteRegistro1990();
        finishBlock(b);
    });
}

void TFscSPEDFiscal::WriteBlock9()
{
    guarded([&] {
        TBloco_9& b = *m_bloco9;
        if (b.BlockWritten)
            return;
        WriteBlock1();
        // Added before the count below is taken, so that 9001 is part of it.
        add9900("9001", 1);
        b.WriteRegistro9001();
        // The 9900 record counts its own lines: the entries so far, plus this one, plus those of
        // 9990 and 9999. With 12 entries in the list the value is 12 + 1 + 2 = 15, which is the
        // size of the list after the next two calls.
        add9900("9900", b.Registro9900()->Count() + 1 + 2);
        add9900("9990", 1);
        add9900("9999", 1);
        // The list must be complete before it is written, so no add9900 call may come after this
        // line.
        b.WriteRegistro9900();
        // Comes before the sum, which reads QTD_LIN_9. The sum is added to QTD_LIN, so it relies
        // on IniciaGeracao having set that field to 0.
        b.WriteRegistro9990();
        // Blocks not written in this file hold a count of 0.
        b.Registro9999()->QTD_LIN += m_bloco0->Registro0990()->QTD_LIN_0 + m_bloco1->Registro1990()->QTD_LIN_1
                                     + m_blocoB->RegistroB990()->QTD_LIN_B + m_blocoC->RegistroC990()->QTD_LIN_C
                                     + m_blocoD->RegistroD990()->QTD_LIN_D + m_blocoE->RegistroE990()->QTD_LIN_E
                                     + m_blocoG->RegistroG990()->QTD_LIN_G + m_blocoH->RegistroH990()->QTD_LIN_H
                                     + m_blocoK->RegistroK990()->QTD_LIN_K + b.Registro9990()->QTD_LIN_9;
        b.WriteRegistro9999();
        finishBlock(b);
    });
}

} // namespace sped
