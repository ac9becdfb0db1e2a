#pragma once
// The state-registration judge the NF-e entry consults, under the name and
// the entry point of the library the entry calls for it ("DllInscE32.Dll",
// "ConsisteInscricaoEstadual": the registration and the state abbreviation
// as zero-terminated 8-bit texts, a 32-bit result). That library is a
// Windows one and no Linux system holds it, so this layer answers in its
// place with the suite's own judgement of each state's registration rules
// (core/TaxIds.h); the entry sees the library's results unchanged.

namespace dllinsce32 {

// 0 valid, 1 invalid for the state, 2 the parameters refused (no text, or a
// state that is no Brazilian state's abbreviation).
int ConsisteInscricaoEstadual(const char* ie, const char* uf);

} // namespace dllinsce32
