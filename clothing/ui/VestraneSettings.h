#pragma once
// The clothing edition's settings: config.ini beside the executable (or
// the one given with --config), read once at start-up into the back
// office's general settings, which the shared screens read, and into the
// keys only the edition has. The file is never written.

#include "core/Money.h"

#include <QString>

class IniFile;
class TNucleo;
struct GeneralSettings;

namespace vestrane {

struct Settings {
    QString store = QStringLiteral("01"), salesStore = QStringLiteral("01"), branch = QStringLiteral("01"), ecf;
    int quoteCopies = 1, pageLines = 62;
    bool usesPassword = false;
    QString receiptPicture, quotePicture, schoolListFooterPicture;
    QString itemDiscountKind = QStringLiteral("P"), stateSaleCfop = QStringLiteral("5.102");
    int quantityDecimals = 0;
    int noteModel = 1;
    QString bonusCode, instalmentCode, agreement, eventCode = QStringLiteral("999");
    int product = 1;                 // 0: the edition does not run here
    int priceTable = 0;
    bool changePriceOnPurchase = false, pricePerCustomer = false, updateStockAtDestination = true;
    QString sqlVersion = QStringLiteral("SQL7");
    // fixed in the edition
    QString editionWord = QStringLiteral("VESTRANE");
    int productSearchKind = 1;
    int segment = 3;

    static Settings& instance();
};

// Sets the module name by mode (1 "WJX", 2 "ATENDIMENTO", 3 "CAIXA"; any
// other leaves it), then reads the file's keys (defaults where a key is
// missing or an integer key is not a number).
void LoadConfigIniSettings(int mode, GeneralSettings& general, Settings& s);
void ReadIniSettings(const IniFile& ini, GeneralSettings& general, Settings& s);
// The company of the workstation's store and the workstation's till and
// terminal, into the general settings.
void LoadCompanyParameters(TNucleo& nucleo, GeneralSettings& general);

} // namespace vestrane
