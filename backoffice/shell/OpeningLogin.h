#pragma once
// The opening login of the back office: the login dialog for "Abertura do
// Sistema", shown modally; its result and the logged-in user go to the
// program-wide values.

class TNucleo;
class TfrmMenu;

bool RunOpeningLogin(TNucleo& nucleo, TfrmMenu& menu);
