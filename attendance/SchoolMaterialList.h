#pragma once
// The school material lists of the attendance: the schools found by part
// of their name (tbEscolas), the lists of one school (one a grade,
// tbListaMaterialEscolar01), and the printout of one list: its items
// (tbListaMaterialEscolar02) with their material and price
// (tbProdutosMaterialEscolar), grouped by the material's group (Grupos),
// each line a box to tick, the quantity ("*" when none is fixed) and the
// material, the price of one unit, the list's total and its notes.

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace attendance::schoollist {

// Codcli, Nomcli, End1, Baidados, Fon1, Fon2 of the schools whose name holds
// the text (as typed: its wildcards are plain characters), by name.
QList<QSqlRecord> FindSchools(QSqlDatabase db, const QString& text);
// Serie and Descricao of the school's lists, by grade.
QList<QSqlRecord> ListsOf(QSqlDatabase db, const QString& school);
// The combo's text of a list: grade + " - " + description.
QString ListCaption(const QSqlRecord& list);

// The year a list is for: the next one from July on.
int ListYear(const QDate& today);
// "LISTA DE MATERIAL ESCOLAR - " + the year.
QString ListTitle(const QDate& today);
// "[   ] " + the quantity ("*" for 0) + " - " + the material.
QString ItemText(int quantity, const QString& material);

struct ListItem {
    QString group, material;
    int quantity = 0;
    Money price;
};
// The items of the school's list of the grade, by group and material.
QList<ListItem> ListItems(QSqlDatabase db, const QString& school, const QString& grade);
// The sum of price times quantity.
Money ListTotal(const QList<ListItem>& items);

// One list as it prints: the school's name, address, district and
// phones, the list's header and notes, its items.
struct ListData {
    QString name, address, district, phone1, phone2;
    QString grade, description, typist, copies;
    QStringList notes;   // Obs1 to Obs8
    QList<ListItem> items;
    // address + " - " + district + " Fone(s):" + phone 1 + " " + phone 2
    QString subtitle() const;
};
ListData ReadList(QSqlDatabase db, const QString& school, const QString& grade);

// The printout of one list (A4 portrait); a null logo prints none.
report::Document ListReport(QSqlDatabase db, const QString& school, const QString& grade, const QDate& today,
                            const QImage& logo = {});
// The text-printer form (print type 0), 80 columns: the lines without
// their ends; and the file Temp/LISTAESC.Txt written with them (its path).
QStringList ListTextLines(const ListData& list, const QString& title);
QString WriteListFile(const ListData& list, const QString& title);

} // namespace attendance::schoollist
