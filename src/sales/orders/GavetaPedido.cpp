/*
 * Opens the cash drawer by turning the workstation's INI settings into a byte command and a route
 * to the printer. The model name becomes a number, the number becomes a command, and the port text
 * then picks the route: print queue, serial port or a device named as written. Each route's
 * outcome ends up in the same result type.
 */
#include "sales/orders/GavetaPedido.h"

#include "platform/PortaSerial.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/ini/ArquivoIni.h"

#include <QStringList>
#include <QThread>

namespace pellurix {

int Modelo_Gaveta(const QString& nome)
{
    // The position in this list is the model number that Comando_Abre_Gaveta switches on, so the
    // order must stay: "ppEscBematech" gives 2.
    static const QStringList modelos = { QStringLiteral("ppEscTexto"), QStringLiteral("ppEscPosEpson"),
        QStringLiteral("ppEscBematech"), QStringLiteral("ppEscDaruma"), QStringLiteral("ppEscVox"),
        QStringLiteral("ppEscDiebold"), QStringLiteral("ppEscEpsonP2"), QStringLiteral("ppCustomPos"),
        QStringLiteral("ppEscPopStar"), QStringLiteral("ppEscZjiang") };
    const int indice = int(modelos.indexOf(nome.trimmed()));
    return indice < 0 ? 0 : indice;
}

QByteArray Comando_Abre_Gaveta(int modelo)
{
    switch (modelo) {
    case 0:
        return {};
    case 2:
        return QByteArray("\x1B\x76\x8C", 3); // ESC v 140: the pulse of the Bematech command set
    default:
        // The explicit length keeps the zero byte in the middle; without it the text would end
        // after two bytes.
        return QByteArray("\x1B\x70\x00\x19\xFA", 5); // ESC p 0 25 250: pin 2, 50 ms on, 500 ms off
    }
}

ResultadoGaveta Abre_Gaveta_Pedido()
{
    const QString ini = Arquivo_Ini_Maquina_Local();
    const QString porta = Le_Config_Ini(ini, QStringLiteral("GERAL"), QStringLiteral("PORTA_GAVETA")).trimmed();
    // Neither sent nor failed: an empty erro lets the caller tell this case from a refused
    // command.
    if (porta.isEmpty())
        return {};
    const int modelo = Modelo_Gaveta(Le_Config_Ini(ini, QStringLiteral("GERAL"), QStringLiteral("MODELO_GAVETA")));
    const QByteArray comando = Comando_Abre_Gaveta(modelo);
    if (comando.isEmpty())
        return { false, QStringLiteral("O modelo de impressora da gaveta não tem comando de abertura.") };

    ResultadoGaveta resultado;
    if (porta.startsWith(QLatin1String("RAW:"), Qt::CaseInsensitive)) {
        const ResultadoSaida saida = Envia_Fila_Impressao(comando, porta.mid(4), QStringLiteral("Gaveta"));
        resultado = { saida.ok, saida.erro };
    } else if (porta.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        plataforma::PortaSerial serial;
        if (serial.abrir(plataforma::dispositivoDaPorta(porta.mid(3).toInt()), {})
            != plataforma::PortaSerial::Falha::Nenhuma)
            return { false, QStringLiteral("Não foi possível abrir a porta ") + porta + QStringLiteral(" da gaveta.") };
        // A partial write counts as a failure, since a cut command is no drawer pulse.
        resultado.enviado = serial.escrever(comando) == comando.size();
        if (!resultado.enviado)
            resultado.erro = QStringLiteral("A porta ") + porta + QStringLiteral(" não aceitou o comando da gaveta.");
    } else {
        const ResultadoSaida saida = Envia_Dispositivo_Impressao(comando, porta);
        resultado = { saida.ok, saida.erro };
    }
    // The drawer's pulse takes its time before the printer is let go.
    QThread::msleep(500);
    return resultado;
}

} // namespace pellurix
