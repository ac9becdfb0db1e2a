#pragma once
// The size grades (tbGrades) of the clothing edition, which the back
// office's purchase orders read too: a three-character code and up to twenty
// sizes in order; positions without a size stay empty.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace clothing {

struct SizeGrade {
    QString code;
    QStringList sizes;      // twenty entries, empty where there is no size
};

constexpr int kGradeSizes = 20;

// Every grade, by code.
QList<SizeGrade> ReadSizeGrades(QSqlDatabase db);
// The grade of that code, if there is one.
std::optional<SizeGrade> ReadSizeGrade(QSqlDatabase db, const QString& code);
// Inserts the grade (originalCode empty) or rewrites the grade that had
// originalCode. The sizes are kept in upper case. The database refuses an
// empty or repeated code.
void SaveSizeGrade(QSqlDatabase db, const QString& originalCode, const SizeGrade& grade);

// What the size-grid dialogs key by grade: a product line, its caption
// (name and, in brackets, its brand) or nothing for an unknown line.
std::optional<QString> LineCaption(QSqlDatabase db, const QString& line);
// The active model (Modelo.Codmod) of the line with that reference and
// colour, matched without regard to case and surrounding blanks.
std::optional<QString> FindModel(QSqlDatabase db, const QString& line, const QString& reference, const QString& colour);
// The bar code of the model's active product of that size (Prodto.Codtam,
// matched without regard to case and surrounding blanks).
std::optional<QString> SizeBarcode(QSqlDatabase db, const QString& model, const QString& size);

} // namespace clothing
