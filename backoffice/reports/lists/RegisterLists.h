#pragma once
// The register lists on A4 landscape: the customer list ("LISTAGEM DE
// CLIENTES") in general, by state, city, birthday window, delivery route,
// name or code, for active, inactive or all customers and optionally one
// category, with each customer's last purchase; and the supplier list
// ("LISTA DE FORNECEDORES") in general, by state, by city or the suppliers
// of a product.

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace registerlists {

enum class CustomerMode { General = 0, State, City, Birthdays, Route, Name, Code };
enum class Activity { Active = 0, Inactive, All };

struct CustomerFilter {
    CustomerMode mode = CustomerMode::General;
    Activity activity = Activity::All;
    std::optional<int> category;   // none: every customer with a category
    QString place;                 // the state (State) or the city's name (City)
    // Birthdays: "dd/mm" texts; Route: the route sequence limits.
    QString from, to;
    std::optional<QString> route;  // Route: the chosen route (none: without)
};

// The window "dd/mm" as month × 100 + day; a text whose day or month is not
// a number is refused (std::invalid_argument naming it).
int BirthdayKey(const QString& dayMonth);

// Every column of Clientes with nomcid, UF, NomeCategoria and Genero, and
// the last sale (issued coupon, not cancelled nor an exchange) as
// nmrPedido, dtaPedido and vlrPedido, in the mode's order. A customer
// without a category is never listed. The birthday window does not wrap
// around the year (20/12 to 10/01 selects nobody).
QList<QSqlRecord> CustomerListRows(QSqlDatabase db, const CustomerFilter& f);

// "LISTAGEM DE CLIENTES", or "LISTAGEM DE  CLIENTES - <category>".
QString CustomerListTitle(const QString& categoryName);
// TfrmRelListaClientes: grouped by city in the state and city modes, by
// route in the route mode; an inactive customer's code and name in red.
report::Document CustomerListDocument(const QList<QSqlRecord>& rows, CustomerMode mode, const QString& title, const QDateTime& printed);

enum class SupplierMode { General = 0, State, City, Product };
struct SupplierFilter {
    SupplierMode mode = SupplierMode::General;
    QString place;                 // the state or the city's name
    QString product, reference;    // Product mode: texts contained
};
// The warning of a state or city mode without a choice; nothing otherwise.
std::optional<QString> SupplierListRefusal(const SupplierFilter& f);
// Every column of tbDistribuidor with nomcid, UF, Genero and Doc (the CNPJ
// of a company, else the CPF), by state, city and legal name; in product
// mode the suppliers of entry notes having items of a line whose name and
// reference contain the texts.
QList<QSqlRecord> SupplierListRows(QSqlDatabase db, const SupplierFilter& f);
// TfrmRelListaFornecedor: grouped by city but in general mode.
report::Document SupplierListDocument(const QList<QSqlRecord>& rows, SupplierMode mode, const QDateTime& printed);

} // namespace registerlists
