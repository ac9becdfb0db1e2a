#pragma once
// Records of the Sintegra magnetic file (Convênio ICMS 57/95): every line is
// exactly 126 characters followed by CR LF, written in Latin-1. Numeric
// fields are right-aligned and zero-filled, text fields left-aligned and
// blank-filled; amounts and quantities carry the layout's implied decimals.
//
// A value a field cannot hold (negative, wider than the field, a text that
// Latin-1 cannot write) is refused with a LayoutError naming the record and
// the field; nothing is cut into a neighbouring field. The few text fields
// a shop's register may hold longer than the layout (taxpayer name,
// municipality, complement, contact, product description) are shortened to
// their width, as the tax office's own validator accepts.
//
// The writers of the sales export and of the stock inventory share these
// routines; the file is written by SintegraFile.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <stdexcept>

namespace sintegra {

inline constexpr int kLineLength = 126;

class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Builds one record field by field; text() refuses a line that is not 126
// characters.
class Line {
public:
    explicit Line(const QString& record) : m_record(record) {}
    // Digits only, zero-filled on the left.
    Line& num(qint64 value, int width, const QString& field);
    // A text of digits as it stands (leading zeros kept), zero-filled.
    Line& digits(const QString& value, int width, const QString& field);
    // An amount with `decimals` implied decimals (rounded half away from
    // zero); never negative.
    Line& amount(Money value, int width, int decimals, const QString& field);
    // Left-aligned text; refused when longer than the field.
    Line& text(const QString& value, int width, const QString& field);
    // Left-aligned text, shortened to the field.
    Line& textCut(const QString& value, int width, const QString& field);
    Line& date(const QDate& d, const QString& field);
    Line& blanks(int width);
    QString finish() const;

private:
    [[noreturn]] void refuse(const QString& field, const QString& why) const;
    QString m_record;
    QString m_line;
};

// The ICMS tax situation of a fiscal-printer total ("1700", "F", "I", "N")
// from the product's CST (two digits, or three with the origin's digit
// before it) or CSOSN (three digits) and its rate.
// An unknown code, or a taxed code without a rate, is refused; an empty code
// takes the rate when there is one and is refused without one.
QString TaxSituation(const QString& cst, Money rate, const QString& product);
// True when the situation bears ICMS (a rate code).
bool IsTaxed(const QString& situation);

struct Company {
    QString cnpj, stateRegistration, name, municipality, uf, phone;
    QString street, number, complement, district, postalCode, contact;
};

// Record 10 (master) and 11 (address) of a file for the period.
QString Record10(const Company& c, const QDate& from, const QDate& to, QChar purpose = u'1');
QString Record11(const Company& c);

struct Record60M {
    QDate day;
    QString serial;       // fiscal-printer serial number
    int order = 1;        // order number of the printer in the establishment
    qint64 firstCoo = 0, lastCoo = 0;
    qint64 crz = 0, cro = 0;
    Money grossSales;     // the day's sales
    Money grandTotal;     // the printer's GT at the end of the day
};
QString Format60M(const Record60M& r);
QString Format60A(const QDate& day, const QString& serial, const QString& situation, Money value);
struct ItemTotals {
    Money quantity, value, base, icms;
};
QString Format60D(const QDate& day, const QString& serial, const QString& product, const QString& situation, const ItemTotals& t);
struct CouponItem {
    QDate day;
    QString serial;
    qint64 coo = 0;
    int item = 0;
    QString product;
    Money quantity, unitPrice, base, icms;
    QString situation;
};
QString Format60I(const CouponItem& r);
QString Format60R(int month, int year, const QString& product, const QString& situation, const ItemTotals& t);
struct Product {
    QString code, ncm, description, unit;
    Money ipiRate, icmsRate, baseReduction, stBase;
};
QString Format75(const QDate& from, const QDate& to, const Product& p);
// Record 74 (inventory): possession "1" own goods in own power.
QString Format74(const QDate& day, const QString& product, Money quantity, Money total, QChar possession = u'1',
                 const QString& ownerCnpj = {}, const QString& ownerStateRegistration = {}, const QString& ownerUf = {});

// The file: lines are counted per record type as they are written; Finish
// writes the type-90 records (as many as the totals need) and renames the
// temporary file onto the final one. Nothing of a refused file is left.
class SintegraFile {
public:
    explicit SintegraFile(const QString& path);
    ~SintegraFile();
    void write(const QString& line);
    // The count of lines written of a record type ("10", "60", "75", ...).
    int count(const QString& type) const { return m_counts.value(type); }
    int lines() const { return m_lines; }
    void finish(const QString& cnpj, const QString& stateRegistration);

private:
    std::unique_ptr<QSaveFile> m_file;
    QMap<QString, int> m_counts;
    int m_lines = 0;
};

} // namespace sintegra
