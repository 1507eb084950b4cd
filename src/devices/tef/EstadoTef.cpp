/*
 * Holds the TEF module's one state record for the session, the three-digit numbering of its files
 * and the timed operator message.
 */
#include "devices/tef/EstadoTef.h"

#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/MensagemTef.h"
#include "devices/tef/TelasTef.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"

namespace pellurix::tef {

EstadoTef& estadoTef()
{
    return estadoDaSessao<EstadoTef>();
}

int transacaoValida(int n)
{
    return n <= 0 ? 1 : n;
}

// 7 becomes "007", while 0 and negative numbers become "001".
QString numeroArquivo(int n)
{
    return QStringLiteral("%1").arg(transacaoValida(n), 3, 10, QLatin1Char('0'));
}

void TEF_ExibeMensagem(const QString& linha1, const QString& linha2, const QString& linha3, const QString& linha4)
{
    fecharAguardeTef();
    // The setting counts half seconds: 4 keeps the message up for 2000 ms.
    const int tempo = configNum(QStringLiteral("TEF-TempoExibeMsg")) * 500;
    const QStringList linhas = linha1.toUpper().contains(QLatin1String("STATUS"))
        ? QStringList { linha1, QString(), QString(), QString() }
        : QStringList { linha1, linha2, linha3, linha4 };
    telasTef().exibirMensagem(linhas, tempo);
}

} // namespace pellurix::tef
