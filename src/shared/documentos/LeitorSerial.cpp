/*
 * Keeps the serial ports this program holds open in one table indexed by port number, and opens,
 * reads and closes them through it. The reader routines sit on top: they turn the workstation's
 * configured port name into a number, remember it and hand it to the general port routines. The
 * table and the remembered number both last for the whole run, so a read by number returns digits
 * only between a successful open and the close.
 */
#include "shared/documentos/LeitorSerial.h"

#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <array>
#include <memory>

namespace pellurix {

namespace {
// Nine slots let the port number be the index itself; slot 0 is never filled.
std::array<std::unique_ptr<plataforma::PortaSerial>, 9>& portas()
{
    static std::array<std::unique_ptr<plataforma::PortaSerial>, 9> p;
    return p;
}

int& portaLeitor()
{
    static int porta = 0;
    return porta;
}
} // namespace

bool Abre_Porta_Serial(int porta, int velocidade, plataforma::Paridade paridade, int bitsDados, int bitsParada)
{
    const QString nome = QStringLiteral("COM") + QString::number(porta);
    // Opening a port this program already holds reopens it, instead of failing on our own exclusive use.
    Fecha_Porta_Serial(porta);
    auto serial = std::make_unique<plataforma::PortaSerial>();
    // A number outside 1..8 never reaches the device and counts as an opening failure, so port 0
    // gives the error box for COM0.
    const auto falha = (porta >= 1 && porta <= 8)
        ? serial->abrir(plataforma::dispositivoDaPorta(porta), { velocidade, bitsDados, paridade, bitsParada })
        : plataforma::PortaSerial::Falha::Abertura;
    if (falha == plataforma::PortaSerial::Falha::Abertura) {
        ExibeMsg(QStringLiteral("Erro na Abertura da ") + nome, QStringLiteral("ERRO ABERTURA PORTA SERIAL"), MsgErro);
        return false;
    }
    if (falha == plataforma::PortaSerial::Falha::Configuracao) {
        ExibeMsg(QStringLiteral(u"Erro na inicialização da ") + nome,
            QStringLiteral(u"ERRO INICIALIZAÇÃO PORTA SERIAL"), MsgErro);
        return false;
    }
    portas()[porta] = std::move(serial);
    return true;
}

void Fecha_Porta_Serial(int porta)
{
    if (porta >= 1 && porta <= 8)
        portas()[porta].reset();
}

plataforma::PortaSerial* Porta_Serial_Aberta(int porta)
{
    // The range test comes first because the later ones index the table.
    if (porta < 1 || porta > 8 || !portas()[porta] || !portas()[porta]->aberta())
        return nullptr;
    // The table keeps ownership: closing or reopening the port destroys this object.
    return portas()[porta].get();
}

QString Le_Porta_Serial(int porta)
{
    plataforma::PortaSerial* serial = Porta_Serial_Aberta(porta);
    if (!serial)
        return {};
    // A scanner sends one code in one burst: up to 25 bytes, of which the digits are the barcode.
    const QByteArray lidos = serial->ler(10).left(25);
    QString digitos;
    for (const char c : lidos)
        if (c >= '0' && c <= '9' && digitos.size() < 13)
            digitos += QLatin1Char(c);
    return digitos;
}

bool Abre_Leitor_Serial()
{
    const QString nome = maiusculas(aparar(sessao().ConfigLocalMaq.sPortaLeitor));
    if (nome.isEmpty())
        return false;
    for (int n = 1; n <= 8; ++n)
        if (nome == QStringLiteral("COM") + QString::number(n))
            portaLeitor() = n;
    return Abre_Porta_Serial(portaLeitor(), 9600, plataforma::Paridade::Nenhuma, 8, 2);
}

void Fecha_Leitor_Serial()
{
    if (portaLeitor() != 0)
        Fecha_Porta_Serial(portaLeitor());
}

int Porta_Leitor_Serial()
{
    return portaLeitor();
}

void Esquece_Leitor_Serial()
{
    // Closing comes first, since it needs the number that the next line clears.
    Fecha_Leitor_Serial();
    portaLeitor() = 0;
}

} // namespace pellurix
