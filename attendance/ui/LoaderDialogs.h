#pragma once
// The product loader's dialogs of the attendance programs' sale screens:
// the price-table choice, the base-price dialog of base-price, service and formula products, the
// sale-unit choice of a product found by another code, and the prescriber
// of a product that needs one (the doctor chosen for the sale serves its
// later lines).

class QWidget;
class TNucleo;

namespace attendance {
class ProductLoader;
struct AttendanceState;
} // namespace attendance

namespace attendanceui {

void InstallLoaderDialogs(TNucleo& nucleo, attendance::ProductLoader& loader, attendance::AttendanceState& state, QWidget* parent);

} // namespace attendanceui
