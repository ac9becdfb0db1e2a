#pragma once
// The reply parsers of the counter scales: pure functions from a reply text
// to a weight. A weight above zero is in kilograms; the codes are 0 (no
// weight), -1 (unstable), -2 (negative), -9 (the reading failed) and -10
// (overload). Replies are Latin-1 text as the line delivers it.
#include <QString>

namespace balparse {

inline constexpr double kNoWeight = 0, kUnstable = -1, kNegative = -2, kFailed = -9, kOverload = -10;

// What a parser keeps from one reply to the next (the Toledo and Magellan
// divisors) and hands back besides the weight.
struct State {
    int divisor = 1000;
    int posIni = 0, posFim = 0;
    // set by the parsers that cut a frame out of the reply (the frame
    // becomes the last response) and by the Toledo's protocol detection
    QString frame;
    bool frameSet = false;
    QString protocol = QStringLiteral("Não Definido");
};

// The model numbers of TFscBALModelo.
double Generic(const QString& r, State& s);
double Filizola(const QString& r);
double Toledo(const QString& r, State& s);
double Toledo2090(const QString& r);
double Toledo2180(const QString& r);
double Urano(const QString& r);
double LucasTec(const QString& r);
double LucasTecValueBefore(const QString& text, const QString& marker);
double Magna(const QString& r);
double Digitron(const QString& r);
double Magellan(const QString& r, State& s);
double UranoPOP(const QString& r);
double Lider(const QString& r);
double Rinnert(const QString& r);
double Muller(const QString& r);
double Saturno(const QString& r);
double AFTS(const QString& r);
double Libratek(const QString& reply, int posIni, int posFim, QString* text = nullptr);
double Micheletti(const QString& r);
double Alfa(const QString& r);
double Toledo9091(const QString& r);
double WeightechWT1000(const QString& r);
double MarelCG62XL(const QString& r, State& s);
double WeightechWT3000(const QString& r);
double Toledo2090N(const QString& r, State& s);
double ToledoBCS21(const QString& r);
double Precision(const QString& r);
double DigitronUL(const QString& r);

// The parser of a model number (0 and 16 the generic one); Libratek's is
// its reply reading's, with the state's positions.
double Parse(int model, const QString& r, State& s);

} // namespace balparse
