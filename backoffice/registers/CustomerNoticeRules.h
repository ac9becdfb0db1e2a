#pragma once
// The small windows around the customer choice, without widgets: the
// birthday notice's texts and the prescribing-doctors search.
#include "core/RowSet.h"

#include <QString>

class TNucleo;

namespace birthdaynotice {
// The notice shown when the picture of the parameter GeralImagemAniversario
// cannot be read.
QString missingPictureText(const QString& path);
// The clothing edition shows the picture "Image/LogoAniv.Bmp" of the
// program's folder instead, with its own text when it is missing.
bool& editionPicture();
QString editionPicturePath();
QString editionMissingPictureText(const QString& programFolder);
inline const QString kGreeting1 = QStringLiteral("PARABENIZE-O EM NOME DA EMPRESA");
inline const QString kGreeting2 = QStringLiteral("E DE TODOS OS NOSSOS FUNCIONÁRIOS");
} // namespace birthdaynotice

// "PESQUISA MÉDICOS": doctors by CRM or name.
class TfrmPesquisaMedicosRules {
public:
    explicit TfrmPesquisaMedicosRules(TNucleo& nucleo);

    // Every doctor with the specialty, by name.
    int FormShow();
    // The CRM box filters by CRM; a name, when typed, filters by name
    // instead. Both empty list every doctor.
    void SetFilter(const QString& crm, const QString& name);
    // The doctors that pass the filter.
    const RowSet& rows() const { return m_shown; }
    // Enter on a row (its CRM; empty for none) or Esc: ChosenDoctorCrm.
    void Choose(int row);
    void Cancel();

private:
    RowSet m_all, m_shown;
    TNucleo& m_nucleo;
    QString m_column, m_text;
};
