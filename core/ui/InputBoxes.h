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
//
// What the registers store is the box's digits (the CNPJ's letters kept),
// unless a register keeps the text as shown.

#include <QDate>
#include <QString>

class QLineEdit;

namespace inputboxes {

void cpf(QLineEdit* box);
void cnpj(QLineEdit* box);
void stateRegistration(QLineEdit* box);
void cep(QLineEdit* box);
void phone(QLineEdit* box);
void date(QLineEdit* box);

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
