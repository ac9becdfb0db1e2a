#pragma once
// Shared vocabulary of the EFD ICMS/IPI blocks: the owning record lists, the
// base of the block-opening records, the layout-version table with the rule
// that picks a version by period, the enumerations that more than one block
// uses and their conversions to the codes of the layout.

#include "sped/efd/FscTXTClass.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace sped {

// Exception of the file component: invalid settings, generation not started.
class EFscSPEDFiscalException : public EFscSPEDException {
public:
    using EFscSPEDException::EFscSPEDException;
};

// Raised by a list asked for a record it does not hold.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// An owning list of records: clearing or destroying it frees its records;
// New() creates a record, appends it and returns it.
template <typename T>
class TRegistroList {
public:
    TRegistroList() = default;
    TRegistroList(const TRegistroList&) = delete;
    TRegistroList& operator=(const TRegistroList&) = delete;

    T* New()
    {
        m_items.push_back(std::make_unique<T>());
        return m_items.back().get();
    }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T* Items(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(index));
        return m_items[size_t(index)].get();
    }
    T* operator[](int index) const { return Items(index); }
    T* Last() const { return Items(Count() - 1); }
    void Clear() { m_items.clear(); }

    class const_iterator {
    public:
        explicit const_iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : m_it(it) {}
        T& operator*() const { return **m_it; }
        T* operator->() const { return m_it->get(); }
        const_iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator& o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }

    private:
        typename std::vector<std::unique_ptr<T>>::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

// Movement indicator of the block-opening records.
enum TIndicadorMovimento : uint8_t {
    imComDados = 0,   // the block has data, written "0"
    imSemDados = 1,   // the block has no data, written "1"
};

// Base of the opening records 0001, B001, C001, D001, E001, G001, H001,
// K001, 1001 and 9001.
class TOpenBlocos {
public:
    virtual ~TOpenBlocos() = default;
    TIndicadorMovimento IND_MOV = imSemDados;
};

// Layout version, field COD_VER of register 0000. The published table goes
// on past "013": one version a year from 2020 on.
enum TVersaoLeiaute : uint8_t {
    vlVersao001, vlVersao002, vlVersao003, vlVersao004, vlVersao005, vlVersao006, vlVersao007,
    vlVersao008, vlVersao009, vlVersao010, vlVersao011, vlVersao012, vlVersao013, vlVersao014,
    vlVersao015, vlVersao016, vlVersao017, vlVersao018, vlVersao019, vlVersao020,
};
constexpr int kVersoesLeiaute = vlVersao020 + 1;

// "001" to "020"; any other ordinal gives an empty code.
QString CodVerToStr(TVersaoLeiaute versao);
// The version of a file whose period ends on dtFin: each threshold of the
// table overrides the previous when dtFin is strictly later than its date.
TVersaoLeiaute VersaoLeiautePorPeriodo(const QDate& dtFin);

// Document situation (COD_SIT), codes "00" to "08" in member order.
enum TSituacaoDocto : uint8_t {
    sdRegular, sdExtempRegular, sdCancelado, sdCanceladoExtemp, sdDoctoDenegado,
    sdDoctoNumInutilizada, sdDoctoComplementar, sdComplementarExtemp, sdRegimeEspecNEsp,
};
// "00" to "08"; any other ordinal gives an empty code.
QString SituacaoDoctoToStr(TSituacaoDocto situacao);
// Cancelled, cancelled late, denied or voided number ("02" to "05").
bool SituacaoDoctoAnulado(TSituacaoDocto situacao);

// Operation indicator (IND_OPER), written as its ordinal.
enum TIndicadorOperacao : uint8_t { tpEntradaAquisicao = 0, tpSaidaPrestacao = 1 };
// Issuer indicator (IND_EMIT), written as its ordinal.
enum TIndicadorEmitente : uint8_t { edEmissaoPropria = 0, edTerceiros = 1 };

// Payment indicator (IND_PGTO of C100).
enum TIndicadorPagamento : uint8_t { tpVista, tpPrazo, tpOutros, tpSemPagamento, tpNenhum };
// Freight indicator (IND_FRT of C100 and D100).
enum TIndicadorFrete : uint8_t {
    tfPorContaEmitente, tfPorContaDestinatario, tfPorContaTerceiros, tfProprioPorContaRemetente,
    tfProprioPorContaDestinatario, tfSemCobrancaFrete, tfNenhum,
};

// Taxpayer profile (IND_PERFIL of 0000): "A", "B", "C".
enum TPerfil : uint8_t { pfPerfilA, pfPerfilB, pfPerfilC };

// Movement type of the asset-credit control (TIPO_MOV of G125).
enum TTipoMovimentoBem : uint8_t { mbSI, mbIM, mbIA, mbCI, mbMC, mbBA, mbAT, mbPE, mbOT };
QString TipoMovimentoBemToStr(TTipoMovimentoBem tipo);

// Reason of the ICMS-ST refund (COD_MOT_RES of C176): "1" to "6", then "9".
enum TMotivoRessarcimento : uint8_t { mrSaidaOutraUF, mrSaidaIsenta, mrPerdaDeterioracao, mrFurtoRoubo,
                                      mrExportacao, mrVendaSimplesNacional, mrOutros };
QString MotivoRessarcimentoToStr(TMotivoRessarcimento motivo);

// Indicators of B460.
enum TIndDedB460 : uint8_t { idCompensacao, idBeneficio, idDecisaoJudicial, idOutros };
enum TIndProcB460 : uint8_t { ipSefaz, ipJusticaFederal, ipJusticaEstadual, ipOutros };
enum TIndObrB460 : uint8_t { ioIssProprio, ioIssSubstituto, ioIssUniprofissionais };
QString IndDedToStr(TIndDedB460 v);
QString IndProcB460ToStr(TIndProcB460 v);
QString IndObrToStr(TIndObrB460 v);

// Two-digit code of an ordinal ("00", "01", ...).
QString TwoDigits(int ordinal);

} // namespace sped
