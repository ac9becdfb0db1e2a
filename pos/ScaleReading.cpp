#include "pos/ScaleReading.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"

#include <QEventLoop>
#include <QTimer>

namespace scale {

QString ScalePortName(int index)
{
    return QStringLiteral("COM") + QString::number(index + 1);
}

int GetBaudRate(int index)
{
    static const int rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600};
    return index >= 0 && index < int(std::size(rates)) ? rates[index] : 0;
}

int GetDataBits(int index)
{
    return index >= 0 && index <= 3 ? 5 + index : 0;
}

Device*& installedDevice()
{
    static Device* d = nullptr;
    return d;
}

QString ReadingErrorText(double code)
{
    if (code == kOverload)
        return QStringLiteral("Sobrepeso!\r\nTente Nova Leitura.");
    if (code == kNegative)
        return QStringLiteral("Peso Negativo!\r\nTente Nova Leitura.");
    if (code == kUnstable)
        return QStringLiteral("Peso Instavel! \r\nTente Nova Leitura.");
    if (code == kNoWeight)
        return QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!\r\nTente Nova Leitura.");
    return QStringLiteral("Erro de Leitura. Verifique a Balança (") + QString::number(code) + QStringLiteral(")\r\nTente Nova Leitura.");
}

WeightDialog& installedWeightDialog()
{
    static WeightDialog d;
    return d;
}

bool ShowWeightDialog(const QString& text)
{
    if (installedWeightDialog())
        return installedWeightDialog()(text);
    Prompt p;
    p.icon = Prompt::Icon::Information;
    p.buttons = Prompt::Buttons::OkCancel;
    p.caption = Tmsn::defaultCaption();
    p.text = text;
    return prompts::ask(p).button == PromptAnswer::Button::Ok;
}

std::function<void(int)>& pause()
{
    static std::function<void(int)> p = [](int ms) {
        // the window keeps processing its messages meanwhile
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    return p;
}

} // namespace scale
