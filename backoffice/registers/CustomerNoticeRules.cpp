/*
 * Supplies the birthday notice's texts and picture path, and the search that stores a doctor's CRM
 * in the current sale. FormShow reads the doctors from the database once, SetFilter narrows that
 * copy in memory, and Choose or Cancel writes the result to the shared sale. FormShow has to run
 * first, as the filter has no rows to work on before it.
 */
#include "backoffice/registers/CustomerNoticeRules.h"

#include "backoffice/general/CurrentSale.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

QString birthdaynotice::missingPictureText(const QString& path)
{
    // the breaks are written "\n\r", except the one after "ARQUIVO "
    return u"AVISO\n\r \n\rIMAGEM CONTENDO O LOGO DE AVISO DE\n\rCLIENTES ANIVERSARIANTES ESTÁ AUSENTE.\n\r \n\r"
           u"VERIFIQUE SE EXISTE O ARQUIVO \r\n"_s
        + path + u"\n\r \n\rEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

bool& birthdaynotice::editionPicture()
{
    // The caller switches the edition by assigning through the returned reference; the setting
    // lasts for the whole run.
    static bool on = false;
    return on;
}

QString birthdaynotice::editionPicturePath()
{
    const QString folder = apppaths::findCaseInsensitive(apppaths::programFolder(), u"Image"_s);
    return apppaths::findCaseInsensitive(folder, u"LogoAniv.Bmp"_s);
}

QString birthdaynotice::editionMissingPictureText(const QString& programFolder)
{
    // "/app" and "/app/" both end up as "/app/Image/" in the text.
    const QString folder = programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    return u"AVISO\n\r \n\rIMAGEM CONTENDO O LOGO DE AVISO DE\n\rCLIENTES ANIVERSARIANTES ESTÁ AUSENTE.\n\r \n\rVERIFIQUE SE EXISTE O DIRETÓRIO "_s
        + folder + u"Image/"_s + u"\n\r"_s + u" "_s + u"\n\r"_s + u"E SE O ARQUIVO LOGOANIV.BMP, ENCONTRA-SE NO MESMO."_s + u"\n\r"_s + u" "_s
        + u"\n\r"_s + u"EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

TfrmPesquisaMedicosRules::TfrmPesquisaMedicosRules(TNucleo& nucleo) : m_nucleo(nucleo) {}

int TfrmPesquisaMedicosRules::FormShow()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // The left join keeps doctors whose specialty is missing; an inner join would drop them from
    // the search.
    m_all.rows = db::fetchAll(d, u"select M.*, E.Especialidade from tbMedico M left join tbMedicoEspecialidade E "
                                 u"on (E.idEspecialidade = M.idEspecialidade) order by "_s
                                     + db::Dialect::of(d).ciOrder(u"M.Nome"_s));
    m_shown = m_all;
    m_shown.first();
    return m_shown.count();
}

void TfrmPesquisaMedicosRules::SetFilter(const QString& crm, const QString& name)
{
    // A typed name wins over a typed CRM; the two are never combined.
    if (!name.isEmpty()) {
        m_column = u"Nome"_s;
        m_text = name;
    } else if (!crm.isEmpty()) {
        m_column = u"CRM"_s;
        m_text = crm;
    } else {
        m_column.clear();
    }
    // Rebuilding from m_all lets a shorter text bring rows back without another query.
    m_shown.rows.clear();
    for (const QSqlRecord& r : m_all.rows)
        if (m_column.isEmpty() || r.value(m_column).toString().contains(m_text, Qt::CaseInsensitive))
            m_shown.rows << r;
    m_shown.first();
}

void TfrmPesquisaMedicosRules::Choose(int row)
{
    // The row counts within the filtered list, so it must come from the rows now shown; -1 or a
    // row past the end stores an empty CRM.
    currentSale().ChosenDoctorCrm = row >= 0 && row < m_shown.count() ? m_shown.rows[row].value(u"CRM"_s).toString() : QString();
}

void TfrmPesquisaMedicosRules::Cancel()
{
    currentSale().ChosenDoctorCrm.clear();
}
