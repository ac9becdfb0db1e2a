#pragma once
// The printer's programmed tables (rates, non-taxed totalisers, payment
// forms, management reports, non-fiscal vouchers, units), the consumer of
// the next coupon, the coupon footer data and the Z-reduction record.
// Amounts and rates are Money; an unset amount is -1, an unset counter -1,
// an unset date a null QDateTime, an unset text empty.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace fscecf {
// Two decimals, halves to the even neighbour: what every amount goes through
// before it reaches a printer.
inline Money Arredonda2(Money v) { return v.rounded(2, Money::Rounding::HalfEven); }
// Shortest decimal text of a value with the program's decimal separator
// (10, 1,5, -5, 0,0001).
QString FloatToStr(Money v);
// Accented letters to plain ones; other bytes outside 32..126, except
// backspace, line feed and carriage return, to blanks.
QString TiraAcentos(const QString& s);
// Word-wraps to a width; line feeds end lines; at most maxLines lines
// (0: all). Lines are joined by line feeds.
QString QuebraLinhas(const QString& text, int columns, int maxLines = 0);
} // namespace fscecf

struct TFscECFAliquota {
    quint8 Sequencia = 0;
    QString Indice;
    Money Aliquota;
    QChar Tipo = QLatin1Char('T');
    Money Total;

    void SetTipo(QChar t);   // upper case; blank gives T; other than S or T refused
    QString AsString() const;
    void SetAsString(const QString& text);
};

struct TFscECFTotalizadorNaoTributado {
    QString Indice;
    QChar Tipo = QLatin1Char('T');
    Money Total;
    void SetTipo(QChar t);
};

struct TFscECFFormaPagamento {
    QString Indice;
    QString Descricao;
    bool PermiteVinculado = true;
    Money Total;
    QDateTime Data;
    QString Complemento;

    QString AsString() const;
    void SetAsString(const QString& text);
};

struct TFscECFRelatorioGerencial {
    QString Indice;
    QString Descricao;
    int Contador = 0;

    QString AsString() const;
    void SetAsString(const QString& text);
};

struct TFscECFComprovanteNaoFiscal {
    QString Indice;
    QString Descricao;
    bool PermiteVinculado = true;
    QString FormaPagamento;
    Money Total;
    int Contador = 0;

    QString AsString() const;
    void SetAsString(const QString& text);
};

struct TFscECFUnidadeMedida {
    QString Indice;
    QString Descricao;
};

// Adding a rate sets its Sequencia to the new count.
class TFscECFAliquotas : public std::vector<TFscECFAliquota> {
public:
    TFscECFAliquota& Add(TFscECFAliquota a);
};
using TFscECFTotalizadoresNaoTributados = std::vector<TFscECFTotalizadorNaoTributado>;
using TFscECFFormasPagamento = std::vector<TFscECFFormaPagamento>;
using TFscECFRelatoriosGerenciais = std::vector<TFscECFRelatorioGerencial>;
using TFscECFComprovantesNaoFiscais = std::vector<TFscECFComprovanteNaoFiscal>;
using TFscECFUnidadesMedida = std::vector<TFscECFUnidadeMedida>;

class TFscECFConsumidor {
public:
    QString Nome, Endereco, CPF_CNPJ;
    bool Enviado = false;

    void AtribuiConsumidor(const QString& cpfCnpj, const QString& nome, const QString& endereco);
    void Zera();
    bool Atribuido() const;
    bool SemPendencia() const { return Enviado || !Atribuido(); }
};

struct TFscECFRodapeRestaurante {
    int ECF = 0, CER = 0, COO = 0;
    QString Mesa;
    bool Imprimir = false, ContaCliente = false;
};
struct TFscECFRodapeNotaLegalDF {
    bool ProgramaDeCredito = false;
    Money ValorICMS, ValorISS;
    bool Imprimir = false;
};
struct TFscECFRodapeImposto {
    Money ValorAproximado, ValorAproximadoFederal, ValorAproximadoEstadual, ValorAproximadoMunicipal;
    QString Fonte, Texto;
    bool ModoCompacto = false;
    QString Chave;
};

// One fuelling of a filling station's coupon: the pump totaliser before
// and after it (litres), the nozzle and the volume, and how the pump ran.
struct TFscRodapeAbastecimento {
    Money EncerranteInicial;
    int Bico = 0;
    Money Volume;
    Money EncerranteFinal;
    bool Automatico = false, Manual = false;
};
// The fuellings of the coupon being closed; printed when Imprimir is set
// (false when created).
class TFscRodapeAbastecimentos : public std::vector<TFscRodapeAbastecimento> {
public:
    bool Imprimir = false;
};

class TFscECFRodape {
public:
    TFscECFRodape() { Zera(); }
    QString PreVenda, DavOs, Dav, DavFarm, NF, Placa, QtdeKM;
    TFscECFRodapeRestaurante Restaurante;
    bool MinasLegal = false, CupomMania = false;
    TFscECFRodapeNotaLegalDF NotaLegalDF;
    bool ParaibaLegal = false;
    TFscECFRodapeImposto Imposto;
    // emptied when the coupon's footer is built, not by Zera
    TFscRodapeAbastecimentos PostoCombustivel;

    QString MD5() const { return m_md5; }
    void SetMD5(const QString& value);
    void Zera();

private:
    QString m_md5;
};

// Counters and totals of one Z reduction, written as an INI-style text.
class TFscECFDadosRZ {
public:
    TFscECFDadosRZ() { Zera(); }
    static Money Unset() { return Money::fromUnits(-1); }

    int NumCOO, NumCFD, NumGNFC, NumCRO, NumCRZ, NumGRG, NumGNF, NumCFC, NumCCF, NumCDC, NumCCDC, NumNCN;
    Money TotalCancelamentosISSQN, VendaBruta, TotalAcrescimos, TotalDescontos, TotalNaoTributado,
        GrandeTotal, TotalAcrescimosISSQN, TotalNaoTributadoISSQN, TotalIsencao,
        TotalSubstituicaoTributaria, TotalNaoFiscal, TotalDescontosISSQN, TotalCancelamentosOPNF,
        TotalAcrescimosOPNF, TotalDescontosOPNF, TotalCancelamentos, TotalIsencaoISSQN,
        TotalSubstituicaoTributariaISSQN, VendaLiquida, TotalISSQN, TotalICMS, TotalTroco;
    QDateTime DataECF, DataHoraEmissao;
    QDate DataMovimento;
    QString NumCOOInicial, NumECF, NumSerie, NumSerieMFD, NumLoja;

    TFscECFComprovantesNaoFiscais NaoFiscais;
    TFscECFAliquotas Aliquotas;           // owns every rate of the record
    std::vector<int> AliquotasICMS;       // positions in Aliquotas of the T rates
    std::vector<int> AliquotasISSQN;      // positions in Aliquotas of the S rates
    TFscECFRelatoriosGerenciais RelatoriosGerenciais;
    TFscECFFormasPagamento MeiosDePagamento;

    void Zera();
    void DefineDataMovimento(const QDateTime& dt);
    void AdicionaAliquota(const TFscECFAliquota& a);
    void CompletaValores();
    QString TextoReducaoZ() const;
};
