#pragma once
// Registers with the dispatcher every screen of the back office that is
// part of the program.

class ScreenDispatcher;
class TNucleo;

void RegisterBuiltScreens(ScreenDispatcher& dispatcher, TNucleo& nucleo);
