/*
 * Tests the database connection, tries one silent reconnection, and then asks the user up to five
 * times before ending the program. verificaConexao therefore returns only with true.
 */
#include "shell/TF_Recon.h"

#include "platform/Encerramento.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/logs/LogDiversos.h"
#include "shared/ui/ExibeMsg.h"

namespace pellurix {

TF_Recon::TF_Recon(bool servidorLocal) : m_servidorLocal(servidorLocal) {}

// A test that throws is treated like one that answers false: both lead to the reconnection.
bool TF_Recon::testar()
{
    try {
        if (Testa_Conexao_Banco())
            return true;
    } catch (const std::exception&) {
        // reconnect below
    }
    return Conecta_Banco_Dados(QStringLiteral("Database"), false);
}

bool TF_Recon::verificaConexao()
{
    Grava_Log_Diversos(QString(), QStringLiteral("Iniciou verificaConexao "));
    if (testar())
        return true;
    const QString titulo = m_servidorLocal ? QStringLiteral("Conexão Perdida - Banco de Dados (FireBird)")
                                           : QStringLiteral("Conexão Perdida - Rede Local");
    for (int tentativa = 1; tentativa <= 5; ++tentativa) {
        const int resposta = ExibeMsg(QStringLiteral("A conexão com o banco de dados foi perdida.|( Tentativa %1 de 5 )||"
                                                     "Deseja tentar reconectar? (Não fecha o sistema)")
                                          .arg(tentativa),
                                      titulo, MsgPergunta);
        // Any answer but Yes ends the program, including a dismissed question.
        if (resposta != RespSim)
            plataforma::encerrarPrograma(1);
        if (Conecta_Banco_Dados(QStringLiteral("Database"), false))
            return true;
    }
    // Reached after the fifth failed retry; no value is returned because this call is relied on
    // not to come back.
    plataforma::encerrarPrograma(1);
}

} // namespace pellurix
