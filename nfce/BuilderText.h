#pragma once
// The conversions the NF-e and NFC-e builders share when they copy the
// shop's texts into the document model: digits only, letters without
// accents, and whole numbers or layout codes that refuse what they cannot
// take (with the builder's exception type, made from the message text).

#include "core/TdtmSistema.h"
#include "dfe/component/FscNFeAvisos.h"

#include <QString>

#include <string>

namespace buildertext {

inline QString digitsOf(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// A registration number or code as typed, without its formatting (points,
// hyphens, slashes, blanks) but with any letter it holds: the document
// writer refuses what is not digits instead of writing part of it. The
// layout's "ISENTO" is taken in any case.
inline QString registrationOf(const QString& s)
{
    const QString clean = FscNFe::RemoveBlanks(FscNFe::RemoveSpecialChars(s.trimmed()));
    return clean.compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ISENTO") : clean;
}

// The accents the layout's texts are written without.
inline QString plainLetters(const QString& s)
{
    static const QString from = QStringLiteral("àâãáäÀÂÃÁÄêéèëÊÉÈËíìïîÍÌÏÎôõóòöÔÕÓÒÖûúùüÛÚÙÜçÇñÑ");
    static const QString to = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnN");
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype k = from.indexOf(out[i]);
        if (k >= 0)
            out[i] = to[k];
    }
    return out;
}

template <typename Error>
int intOf(const QString& text, const QString& what)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(what + QStringLiteral(" inválido: ") + text);
    return v;
}

// A layout code through the model's conversion; an empty or unknown code is
// refused, never taken as another value.
template <typename T, typename Error, typename F>
T codeOf(F convert, const QString& value, const QString& what)
{
    bool ok = true;
    const T v = convert(ok, value.trimmed().toStdString());
    if (!ok || value.trimmed().isEmpty())
        throw Error(what + QStringLiteral(" desconhecido: \"") + value + QLatin1Char('"'));
    return v;
}

// The issuing software's technical responsible of this installation into
// the document's infRespTec group; incomplete values are refused.
template <typename Error, typename RespTec>
void fillTechResponsible(const TdtmSistema& sys, RespTec& r)
{
    r.CNPJ = digitsOf(sys.GetTechResponsibleCnpj()).toStdString();
    r.xContato = sys.GetTechResponsibleContact().trimmed().toStdString();
    r.email = sys.GetTechResponsibleEmail().trimmed().toStdString();
    r.fone = digitsOf(sys.GetTechResponsiblePhone()).toStdString();
    if (r.CNPJ.size() != 14 || r.xContato.empty() || r.email.empty() || r.fone.size() < 6 || r.fone.size() > 14)
        throw Error(QStringLiteral("Dados do responsável técnico incompletos: informe CNPJ (14 dígitos), Contato, Email e "
                                   "Fone na seção ResponsavelTecnico do config.ini."));
    r.idCSRT = TdtmSistema::GetTechResponsibleCsrtId();
    r.hashCSRT = TdtmSistema::GetTechResponsibleCsrtHash().toStdString();
}

} // namespace buildertext
