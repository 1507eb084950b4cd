/*
 * Checks how the cash drawer is opened: a printer model name becomes a number, the number selects
 * the bytes, and the bytes go to the port named in the machine's ini file. An ordinary file takes
 * the printer's place, so the bytes sent can be read back.
 */
#include "sales/orders/GavetaPedido.h"

#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>

namespace pellurix {
namespace {

class GavetaPedido : public AmbienteTeste { };

TEST_F(GavetaPedido, ModelosEComandos)
{
    struct Caso {
        const char* nome;
        int modelo;
    };
    // An unknown or empty name gives 0, the model for which the command is empty.
    for (const Caso& c :
        { Caso { "ppEscTexto", 0 }, Caso { "ppEscPosEpson", 1 }, Caso { "ppEscBematech", 2 }, Caso { "ppEscDaruma", 3 },
            Caso { "ppEscVox", 4 }, Caso { "ppEscDiebold", 5 }, Caso { "ppEscEpsonP2", 6 }, Caso { "ppCustomPos", 7 },
            Caso { "ppEscPopStar", 8 }, Caso { "ppEscZjiang", 9 }, Caso { "IMPRESSORA X", 0 }, Caso { "", 0 } })
        EXPECT_EQ(Modelo_Gaveta(QString::fromLatin1(c.nome)), c.modelo) << c.nome;
    EXPECT_TRUE(Comando_Abre_Gaveta(0).isEmpty());
    EXPECT_EQ(Comando_Abre_Gaveta(2), QByteArray("\x1B\x76\x8C", 3));
    // The length is explicit because the third byte is zero, where a plain C string would end.
    EXPECT_EQ(Comando_Abre_Gaveta(1), QByteArray("\x1B\x70\x00\x19\xFA", 5));
}

// No port: nothing happens and nothing is said. A Bematech printer on a device gets the Bematech pulse.
TEST_F(GavetaPedido, AbreNaPortaConfigurada)
{
    const ResultadoGaveta nada = Abre_Gaveta_Pedido();
    EXPECT_FALSE(nada.enviado);
    EXPECT_TRUE(nada.erro.isEmpty());

    const QString dispositivo = pasta(QStringLiteral("impressora_gaveta"));
    QFile f(dispositivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Leaves an empty file behind; the same QFile is opened again below and must be closed first.
    f.close();
    const QString ini = Arquivo_Ini_Maquina_Local();
    Grava_Config_Ini(ini, QStringLiteral("GERAL"), QStringLiteral("PORTA_GAVETA"), dispositivo);
    Grava_Config_Ini(ini, QStringLiteral("GERAL"), QStringLiteral("MODELO_GAVETA"), QStringLiteral("ppEscBematech"));
    const ResultadoGaveta r = Abre_Gaveta_Pedido();
    EXPECT_TRUE(r.enviado) << r.erro.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x1B\x76\x8C", 3));
}

} // namespace
} // namespace pellurix
