#pragma once
// The printouts of one purchase note, shared by the note's editors and the
// notes list.

#include "backoffice/purchasing/PurchasePrintouts.h"
#include "backoffice/stock/TdtmProduto.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

class QWidget;
class TNucleo;
namespace report {
class Document;
}

// The print variants of "&Imprimir".
// Summary: the note's lines grouped by product line (the clothing
// edition's "Nota Resumida"); Department: the lines with their department.
enum class PurchasePrint { Cost, Sale, CostAndSale, Summary, Department };

// The sheet printouts of a note ("&Imprimir" of the editors, F7 of the
// list): the print type asked first; the 40-column type prints the roll
// (the grain dealers' layout prints nothing then), any other the sheet in
// the preview on the printer chosen.
namespace purchaseui {
void PrintNote(QWidget* parent, TNucleo& nucleo, PurchasePrint variant, const TdtmProduto::DocKey& key);

// The clothing edition's spreadsheet print type: the note opened for
// printing goes to "NOTA DE COMPRA - <number>.xlsx" in a folder the user
// chooses (nothing when none), headed by "NOTA DE COMPRA - <number>", and
// the file is opened. The path written, or empty.
struct NoteSheetHooks {
    std::function<QString(QWidget* parent)> chooseFolder;
    std::function<void(const QString& path)> open;
    static NoteSheetHooks& instance();
};
QString NoteSheet(QWidget* parent, const QList<QSqlRecord>& rows, const QString& number);

// A printout's preview, maximised, on the printer chosen first in
// "Seleciona Impressora".
void PreviewMaximised(QWidget* parent, const report::Document& doc, const QString& name);
} // namespace purchaseui
