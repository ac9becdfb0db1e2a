#pragma once
// The EFD ICMS/IPI file component: owns one writer per block, hands them the
// common settings, starts a file, writes the blocks in the order of the
// layout, gathers the line count of every register into the 9900 list and
// closes the file with block 9. A file is written either whole
// (GenerateFile) or block by block as the program fills each one.

#include "sped/efd/Bloco0.h"
#include "sped/efd/Bloco1.h"
#include "sped/efd/Bloco9.h"
#include "sped/efd/BlocoB.h"
#include "sped/efd/BlocoC.h"
#include "sped/efd/BlocoD.h"
#include "sped/efd/BlocoE.h"
#include "sped/efd/BlocoG.h"
#include "sped/efd/BlocoH.h"
#include "sped/efd/BlocoK.h"

namespace sped {

class TFscSPEDFiscal;

#define SPED_HOOK_PROPERTY(Name)                                         \
    const TWriteRegistroEvent& Name() const { return m_##Name; }        \
    void Set##Name(TWriteRegistroEvent handler);                         \
                                                                         \
private:                                                                 \
    TWriteRegistroEvent m_##Name;                                        \
                                                                         \
public:

// Line hooks of block 0: setting one also sets the hook of the same name on
// the owner's block 0 writer.
class TEventsBloco_0 {
public:
    explicit TEventsBloco_0(TFscSPEDFiscal* owner) : m_owner(owner) {}
    ~TEventsBloco_0() { m_owner = nullptr; }
    TFscSPEDFiscal* Owner() const { return m_owner; }
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistro0000)
    SPED_HOOK_PROPERTY(OnWriteRegistro0000)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistro0000)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistro0200)
    SPED_HOOK_PROPERTY(OnWriteRegistro0200)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistro0200)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistro0206)
    SPED_HOOK_PROPERTY(OnWriteRegistro0206)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistro0206)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistro0500)
    SPED_HOOK_PROPERTY(OnWriteRegistro0500)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistro0500)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistro0600)
    SPED_HOOK_PROPERTY(OnWriteRegistro0600)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistro0600)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistro0990)
    SPED_HOOK_PROPERTY(OnWriteRegistro0990)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistro0990)
private:
    TFscSPEDFiscal* m_owner;
};

// Line hooks of block D, mirrored on the owner's block D writer.
class TEventsBloco_D {
public:
    explicit TEventsBloco_D(TFscSPEDFiscal* owner) : m_owner(owner) {}
    TFscSPEDFiscal* Owner() const { return m_owner; }
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistroD100)
    SPED_HOOK_PROPERTY(OnWriteRegistroD100)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistroD100)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistroD110)
    SPED_HOOK_PROPERTY(OnWriteRegistroD110)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistroD110)
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistroD510)
    SPED_HOOK_PROPERTY(OnWriteRegistroD510)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistroD510)
private:
    TFscSPEDFiscal* m_owner;
};

// Line hooks of block E, mirrored on the owner's block E writer.
class TEventsBloco_E {
public:
    explicit TEventsBloco_E(TFscSPEDFiscal* owner) : m_owner(owner) {}
    TFscSPEDFiscal* Owner() const { return m_owner; }
    SPED_HOOK_PROPERTY(OnBeforeWriteRegistroE990)
    SPED_HOOK_PROPERTY(OnWriteRegistroE990)
    SPED_HOOK_PROPERTY(OnAfterWriteRegistroE990)
private:
    TFscSPEDFiscal* m_owner;
};

#undef SPED_HOOK_PROPERTY

class TFscSPEDFiscal {
public:
    TFscSPEDFiscal();
    ~TFscSPEDFiscal();
    TFscSPEDFiscal(const TFscSPEDFiscal&) = delete;
    TFscSPEDFiscal& operator=(const TFscSPEDFiscal&) = delete;

    // Settings.
    const QString& Path() const { return m_path; }
    void SetPath(const QString& value);
    const QString& Arquivo() const { return m_arquivo; }
    void SetArquivo(const QString& value);
    int LinhasBuffer() const { return m_txt.LinhasBuffer(); }
    void SetLinhasBuffer(int value) { m_txt.SetLinhasBuffer(value); }
    const QString& Delimitador() const { return m_delimitador; }
    void SetDelimitador(const QString& value);
    bool TrimString() const { return m_trimString; }
    void SetTrimString(bool value);
    const QString& CurMascara() const { return m_curMascara; }
    void SetCurMascara(const QString& value);
    const TErrorEvent& OnError() const { return m_onError; }
    void SetOnError(TErrorEvent handler);
    const QDate& DT_INI() const { return m_dtIni; }
    void SetDT_INI(const QDate& value);
    const QDate& DT_FIN() const { return m_dtFin; }
    // Also sets COD_VER of 0000 to the layout version of the period.
    void SetDT_FIN(const QDate& value);

    TChecksBloco_C* ChecksBloco_C() const { return m_checksC.get(); }
    TEventsBloco_0* EventsBloco_0() const { return m_events0.get(); }
    TEventsBloco_B* EventsBloco_B() const { return m_eventsB.get(); }
    TEventsBloco_C* EventsBloco_C() const { return m_eventsC.get(); }
    TEventsBloco_D* EventsBloco_D() const { return m_eventsD.get(); }
    TEventsBloco_E* EventsBloco_E() const { return m_eventsE.get(); }

    TBloco_0* Bloco_0() const { return m_bloco0.get(); }
    TBloco_1* Bloco_1() const { return m_bloco1.get(); }
    TBloco_B* Bloco_B() const { return m_blocoB.get(); }
    TBloco_C* Bloco_C() const { return m_blocoC.get(); }
    TBloco_D* Bloco_D() const { return m_blocoD.get(); }
    TBloco_E* Bloco_E() const { return m_blocoE.get(); }
    TBloco_G* Bloco_G() const { return m_blocoG.get(); }
    TBloco_H* Bloco_H() const { return m_blocoH.get(); }
    TBloco_K* Bloco_K() const { return m_blocoK.get(); }
    TBloco_9* Bloco_9() const { return m_bloco9.get(); }

    // True once IniciaGeracao has run for the current file.
    bool Iniciado() const { return m_iniciado; }

    void IniciaGeracao();
    void GenerateFile();
    void WriteBlock0();
    void WriteBlockB();
    void WriteBlockC(bool close);
    void WriteBlockD();
    void WriteBlockE();
    void WriteBlockG();
    void WriteBlockH();
    void WriteBlockK();
    void WriteBlock1();
    void WriteBlock9();
    void ResetAllRecords();
    // Ends a file written block by block: the records are freed and the
    // component is no longer started, so the next IniciaGeracao begins a new
    // file.
    void EncerraGeracao();
    // A file started and not finished given up (its program's feeding
    // refused a document midway): the file is deleted, the records freed,
    // and the component is no longer started.
    void AbandonaGeracao();
    // A block write that raises (a value its field cannot hold, a failed
    // check of block K, a file error) deletes the file: nothing of it stays.

private:
    template <typename F>
    void forEachBlock(F f);
    // Runs a block write; an exception deletes the file and leaves the
    // component not started.
    template <typename F>
    void guarded(F body);
    void abandonFile();
    void add9900(const char* reg, int count);
    void addIfAny(const char* reg, int count);
    void finishBlock(TFscSPED& block);

    QString m_path;
    QString m_arquivo;
    QString m_delimitador;
    bool m_trimString = true;
    QString m_curMascara;
    TErrorEvent m_onError;
    QDate m_dtIni, m_dtFin;
    bool m_iniciado = false;
    TFscTXTClass m_txt;   // holds the file name and the buffer size handed to each block

    std::unique_ptr<TChecksBloco_C> m_checksC;
    std::unique_ptr<TEventsBloco_0> m_events0;
    std::unique_ptr<TEventsBloco_B> m_eventsB;
    std::unique_ptr<TEventsBloco_C> m_eventsC;
    std::unique_ptr<TEventsBloco_D> m_eventsD;
    std::unique_ptr<TEventsBloco_E> m_eventsE;

    std::unique_ptr<TBloco_0> m_bloco0;
    std::unique_ptr<TBloco_1> m_bloco1;
    std::unique_ptr<TBloco_B> m_blocoB;
    std::unique_ptr<TBloco_C> m_blocoC;
    std::unique_ptr<TBloco_D> m_blocoD;
    std::unique_ptr<TBloco_E> m_blocoE;
    std::unique_ptr<TBloco_G> m_blocoG;
    std::unique_ptr<TBloco_H> m_blocoH;
    std::unique_ptr<TBloco_K> m_blocoK;
    std::unique_ptr<TBloco_9> m_bloco9;
};

} // namespace sped
