#pragma once
// The counter-scale component: the program sets the model and the port,
// then asks for one weight with a time-out (ReadWeight), or lets the
// component watch the port (MonitorarBalanca) and report each answer the
// scale sends on its own (OnLePeso). Each model's request, reading and
// reply parser are the model object's (TFscBALClass); the parsers
// themselves are the pure functions of FscBALParsers. Every read has a
// time limit, so a silent scale gives "no weight" instead of a hang.
#include "devices/FscBALParsers.h"
#include "devices/FscDevice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TFscBAL;

enum TFscBALModelo {
    balNenhum = 0, balFilizola, balToledo, balToledo2090, balToledo2180, balUrano, balLucasTec, balMagna, balDigitron,
    balMagellan, balUranoPOP, balLider, balRinnert, balMuller, balSaturno, balAFTS, balGenerica, balLibratek,
    balMicheletti, balAlfa, balToledo9091_8530_8540, balWeightechWT1000, balMarelCG62XL, balWeightechWT3000_ABS,
    balToledo2090N, balToledoBCS21, balPrecision, balDigitron_UL
};

// One scale model: the base gives the generic behaviour, a model sets how
// it asks, how it reads and which parser reads its replies.
class TFscBALClass {
public:
    enum class Request { Base, EnqOnly, SendP, SendW, None };
    enum class Reading { Base, Waiting, WaitingNoRequest, Series5, Series4, UranoPOP, Libratek };

    // model: the TFscBALModelo value (the model's class and its fields).
    TFscBALClass(TFscBAL& owner, int model);
    virtual ~TFscBALClass() = default;

    virtual double WaitForWeight(int timeoutMs, bool sendRequest);
    virtual void Activate();
    virtual void Deactivate();
    virtual void SendWeightRequest();
    virtual void ReadWeightResponse(int timeoutMs);
    virtual double ReadWeight(int timeoutMs);
    virtual double ParseWeightResponse(const QString& text);

    const QString& modelName() const { return m_name; }
    double lastWeight() const { return m_lastWeight; }
    const QString& lastResponse() const { return m_lastResponse; }
    QString ArqLOG;
    int& PosIni() { return m_state.posIni; }
    int& PosFim() { return m_state.posFim; }
    bool active() const { return m_active; }

    // The name of a model number in the log ("Generica" for none).
    static QString ModelName(int model);

protected:
    // What arrives within the time-out: up to the terminator when one is
    // given, else until the line goes quiet after the first bytes.
    QString receive(int timeoutMs, QChar terminator = QChar());
    void log(const QString& line);
    void logReply(const QString& separator);
    double readSeries(int count, int timeoutMs);

    TFscDevice& m_device;
    int m_model;
    QString m_name;
    Request m_request = Request::Base;
    Reading m_reading = Reading::Waiting;
    bool m_active = false;
    double m_lastWeight = 0;
    QString m_lastResponse;
    balparse::State m_state;
};

class TFscBAL : public QObject {
    Q_OBJECT
public:
    explicit TFscBAL(QObject* parent = nullptr);
    ~TFscBAL() override;

    TFscBALModelo Modelo() const { return m_modelo; }
    // Changing the model while active throws; the model object's log file
    // and positions carry over to the new one.
    void SetModelo(TFscBALModelo model);
    QString Porta() const { return m_device.Porta(); }
    void SetPorta(const QString& port) { m_device.SetPorta(port); }
    int Intervalo() const { return m_intervalo; }
    void SetIntervalo(int ms);
    bool MonitorarBalanca() const { return m_monitorar; }
    void SetMonitorarBalanca(bool on);
    QString ArqLOG() const { return m_class->ArqLOG; }
    void SetArqLOG(const QString& f) { m_class->ArqLOG = f; }
    int PosIni() const { return m_class->PosIni(); }
    void SetPosIni(int p) { m_class->PosIni() = p; }
    int PosFim() const { return m_class->PosFim(); }
    void SetPosFim(int p) { m_class->PosFim() = p; }
    TFscDevice& Device() { return m_device; }
    bool Ativo() const { return m_ativo; }

    void Activate();
    void Deactivate();
    void SetAtivo(bool on) { on ? Activate() : Deactivate(); }
    // One weight reading, firing OnLePeso; the active flag and the
    // monitoring are put back afterwards, also after an error.
    double ReadWeight(int timeoutMs);
    double GetLastWeightRead() const { return m_class->lastWeight(); }
    QString GetLastResponse() const { return m_class->lastResponse(); }
    double ParseWeightResponse(const QString& text) { return m_class->ParseWeightResponse(text); }

    // Peso, Resposta: after each reading.
    std::function<void(double, const QString&)> OnLePeso;

    // The monitoring timer's handler.
    void MonitorTimerTick();

private:
    void applyInterval();

    TFscDevice m_device;
    TFscBALModelo m_modelo = balNenhum;
    int m_intervalo = 200;
    bool m_monitorar = false;
    bool m_ativo = false;
    QTimer* m_timer = nullptr;
    std::unique_ptr<TFscBALClass> m_class;
};
