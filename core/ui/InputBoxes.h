#pragma once
// The boxes of Brazilian documents, phones, postal codes and dates, alike in
// every register: the same mask while typing, the same digits stored.
//
//   CPF                  000.000.000-00
//   CNPJ                 00.000.000/0000-00 (letters allowed where the
//                        alphanumeric CNPJ has them)
//   state registration   digits, or the word ISENTO (capitals)
//   CEP                  00000-000
//   phone                (00) 0000-0000 or (00) 00000-0000, as typed
//   date                 00/00/0000: "19122026" and "19/12/2026" both
//                        give 19/12/2026
//   amount               1.000,00 (the field's decimals)
//   day, month, year     three boxes of one date (a birthday)
//
// What the registers store is the box's digits (the CNPJ's letters kept),
// unless a register keeps the text as shown.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace inputboxes {

void cpf(QLineEdit* box);
void cnpj(QLineEdit* box);
void stateRegistration(QLineEdit* box);
void cep(QLineEdit* box);
void phone(QLineEdit* box);
void date(QLineEdit* box);
// True for a box date() made.
bool isDate(const QLineEdit* box);
// An amount with `decimals` places: shown with the thousands point and
// the decimal comma; what is typed is taken as typed and checked below.
void amount(QLineEdit* box, int decimals = 2);
// Three boxes of one date; the year may stay empty (a birthday without
// one). `caption` names the date in the refusals.
void dateParts(QLineEdit* day, QLineEdit* month, QLineEdit* year, const QString& caption);

// A box holding what it may not keep: a date box with a date that does
// not exist or is not complete, an amount box with what is not an amount,
// a part of a date that makes no date with the parts before it. The text
// names the field (coreui::boxCaption); empty when the box may keep what
// it has (an empty box always may).
QString refusal(const QLineEdit* box);
// Enter does not leave a box with a refusal (core/ui/FormKeys.h); a save
// calls this first: the first box of the window (on any page) with a
// refusal has it shown and gets the focus, and false comes back: nothing
// is to be written.
bool checkBoxes(QWidget* window);

// The amount of an amount box (zero when empty); nullopt when it holds what
// is not an amount.
std::optional<Money> amountOf(const QLineEdit* box);
// The decimals of an amount box; -1 for a box that is no amount box.
int decimalsOf(const QLineEdit* box);
// Shows an amount in an amount box ("1.175,00"); a null value empties it.
void showAmount(QLineEdit* box, const std::optional<Money>& value);
// The amount in the one Brazilian form: thousands point, decimal comma,
// the given decimals.
QString formatAmount(Money value, int decimals = 2);

// A key typed in a money box of the workstation's own number form (the
// till's and the attendance's value boxes): a digit goes in as typed, "."
// and "," as the workstation's decimal separator (the point where usFormat,
// else the comma), an `extra` character (a discount's "%") as typed; any
// other character is refused. True when the key was dealt with here;
// false for the editing keys (Backspace, Delete, arrows, Home, End) the box
// takes, and for what the window takes (Enter, Esc, Tab, function keys, a
// key with Ctrl or Alt).
bool moneyKey(QLineEdit* box, const QKeyEvent* key, bool usFormat, const QString& extra = QString());
// A money box whose value was refused: it shows `shown` (zero, or the value
// it may keep) and has the focus back with its text selected, so what is
// typed next replaces it.
void refuseMoney(QLineEdit* box, const QString& shown);

// The digits (and capital letters) typed, without the mask's punctuation:
// what a register stores.
QString stored(const QLineEdit* box);
// Shows a stored value (digits, or a text with its punctuation) in the box.
void show(QLineEdit* box, const QString& value);
// What was typed in a masked box, the mask's punctuation included; empty
// when nothing was typed at all.
QString typed(const QLineEdit* box);

// A phone's digits shown "(11) 3333-4444" or "(11) 98765-4321"; fewer
// digits as far as they go.
QString formatPhone(const QString& digits);

// A typed date: "dd/mm/yyyy" or its eight digits "ddmmyyyy" (blanks and
// the mask's underscores ignored); an invalid QDate otherwise.
QDate dateOf(const QString& text);
// The date box's text as "dd/mm/yyyy" when it holds a date; what was typed
// otherwise (empty when nothing was).
QString dateText(const QLineEdit* box);

} // namespace inputboxes
