/*
 * Turns the ordinals of the shared enumerations into layout codes and picks the layout version
 * from the end of the period. The conversions either pad the ordinal with zeros or use it to index
 * a table of codes, so the order of the enumeration members decides what is written. The
 * enumerations are unsigned, so one upper bound is enough to keep an index inside its table.
 */
#include "sped/efd/FscEFDBlocos.h"

namespace sped {

QString CodVerToStr(TVersaoLeiaute versao)
{
    if (int(versao) >= kVersoesLeiaute)
        return QString();
    return QStringLiteral("%1").arg(int(versao) + 1, 3, 10, QLatin1Char('0'));
}

TVersaoLeiaute VersaoLeiautePorPeriodo(const QDate& dtFin)
{
    struct Threshold {
        int year, month, day;
        TVersaoLeiaute versao;
    };
    static const Threshold table[] = {
        {2008, 1, 1, vlVersao001},   {2009, 1, 1, vlVersao002},   {2010, 1, 1, vlVersao003},
        {2011, 1, 1, vlVersao004},   {2012, 1, 1, vlVersao005},   {2012, 7, 1, vlVersao006},
        {2013, 7, 1, vlVersao007},   {2014, 7, 1, vlVersao008},   {2015, 7, 1, vlVersao009},
        {2015, 12, 31, vlVersao010}, {2016, 12, 31, vlVersao011}, {2017, 12, 31, vlVersao012},
        {2018, 12, 31, vlVersao013}, {2019, 12, 31, vlVersao014}, {2020, 12, 31, vlVersao015},
        {2021, 12, 31, vlVersao016}, {2022, 12, 31, vlVersao017}, {2023, 12, 31, vlVersao018},
        {2024, 12, 31, vlVersao019}, {2025, 12, 31, vlVersao020},
    };
    // Kept for dates up to 01/01/2009 and for an invalid date, which compares earlier than every
    // threshold.
    TVersaoLeiaute result = vlVersao001;
    // The rows must stay in date order, since the last match wins: 31/12/2015 gives version 009
    // and 01/01/2016 gives 010.
    for (const Threshold& t : table)
        if (dtFin > QDate(t.year, t.month, t.day))
            result = t.versao;
    return result;
}

QString SituacaoDoctoToStr(TSituacaoDocto situacao)
{
    return int(situacao) <= int(sdRegimeEspecNEsp) ? TwoDigits(situacao) : QString();
}

bool SituacaoDoctoAnulado(TSituacaoDocto s)
{
    return s == sdCancelado || s == sdCanceladoExtemp || s == sdDoctoDenegado || s == sdDoctoNumInutilizada;
}

QString TipoMovimentoBemToStr(TTipoMovimentoBem tipo)
{
    static const char* const codes[] = {"SI", "IM", "IA", "CI", "MC", "BA", "AT", "PE", "OT"};
    return int(tipo) < 9 ? QString::fromLatin1(codes[tipo]) : QString();
}

QString MotivoRessarcimentoToStr(TMotivoRessarcimento motivo)
{
    // The last member has ordinal 6 but code "9", so the ordinal cannot be written directly.
    static const char* const codes[] = {"1", "2", "3", "4", "5", "6", "9"};
    return int(motivo) < 7 ? QString::fromLatin1(codes[motivo]) : QString();
}

QString IndDedToStr(TIndDedB460 v)
{
    static const char* const codes[] = {"0", "1", "2", "9"};
    return int(v) < 4 ? QString::fromLatin1(codes[v]) : QString();
}

QString IndProcB460ToStr(TIndProcB460 v)
{
    static const char* const codes[] = {"0", "1", "2", "9"};
    return int(v) < 4 ? QString::fromLatin1(codes[v]) : QString();
}

QString IndObrToStr(TIndObrB460 v)
{
    static const char* const codes[] = {"0", "1", "2"};
    return int(v) < 3 ? QString::fromLatin1(codes[v]) : QString();
}

QString TwoDigits(int ordinal)
{
    // Pads but never cuts: 7 gives "07" and 100 stays "100".
    return QStringLiteral("%1").arg(ordinal, 2, 10, QLatin1Char('0'));
}

} // namespace sped
