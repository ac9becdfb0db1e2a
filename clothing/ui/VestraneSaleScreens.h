#pragma once
// The clothing edition's own builds of the sale and report screens: the
// time-clock sheet (screen 39), the coupon of a stored note from the
// sale-notes list (F12), and the agreement export by the edition's
// agreement payment form.

class ScreenDispatcher;
class TNucleo;

namespace vestrane {

void RegisterSaleScreens(ScreenDispatcher& dispatcher, TNucleo& nucleo);

} // namespace vestrane
