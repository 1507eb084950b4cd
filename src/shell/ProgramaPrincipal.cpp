/*
 * Takes the program through its database start-up and formats its version text. Start-up connects,
 * registers the reconnection check, calls for reconnection if the connection failed, and then
 * compares the Firebird versions. A refused version stops the program, while an error during these
 * checks leaves the choice to the user.
 */
#include "shell/ProgramaPrincipal.h"

#include "platform/Sistema.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ui/ExibeMsg.h"
#include "shell/TF_Recon.h"


namespace pellurix {

QString Texto_Versao(const QString& versaoArquivo)
{
    const QStringList partes = versaoArquivo.split(QLatin1Char('.'));
    // Missing parts count as "0", so "1.2" gives "12.000.000".
    auto parte = [&](int i) { return i < partes.size() ? partes[i] : QStringLiteral("0"); };
    return parte(0) + parte(1) + QLatin1Char('.') + parte(2).rightJustified(3, QLatin1Char('0')) + QLatin1Char('.')
        + parte(3).rightJustified(3, QLatin1Char('0'));
}

bool Versao_Firebird_Aceita(const QString& versao)
{
    const QString v = versao.trimmed();
    // The dot in "2.1.7." keeps a version such as "2.1.70" out while letting build numbers
    // through.
    return v == QLatin1String("2.1.7") || v.startsWith(QLatin1String("2.1.7.")) || v.startsWith(QLatin1Char('3'));
}

namespace {
bool interruptorLigado(const QString& chave)
{
    // Only an exact "N" switches off; an empty value leaves the switch on.
    return MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), chave, QStringLiteral("CONTEUDO"),
                           Condicao(QStringLiteral(" AND FILIAL = 1 ")))
        != QLatin1String("N");
}
} // namespace

bool Inicia_Conexao_Sistema(TF_Recon& recon)
{
    const QString chave = Le_ConfigIB(QStringLiteral("Database")).isEmpty() ? QStringLiteral("Database1")
                                                                           : QStringLiteral("Database");
    const bool conectou = Conecta_Banco_Dados(chave, false);
    // The lambda holds `recon` by reference, so `recon` must outlive every use of the check. It is
    // registered before the reconnection call below.
    definirVerificadorConexao([&recon] { return recon.verificaConexao(); });
    if (!conectou)
        Verifica_Reconexao();
    try {
        QSqlQuery versao = Executa_Select(
            QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') as version from rdb$database"));
        const QString versaoServidor = versao.next() ? versao.value(0).toString() : QString();
        const QString versaoCliente = plataforma::versaoClienteFirebird();
        // Server and client library must both pass. If the query returns no row, the server
        // version is empty and is refused.
        if (!Versao_Firebird_Aceita(versaoServidor) || !Versao_Firebird_Aceita(versaoCliente)) {
            ExibeMsg(QStringLiteral("Versão do Firebird não suportada.|Servidor: ") + versaoServidor
                         + QStringLiteral("|Biblioteca cliente: ") + versaoCliente
                         + QStringLiteral("||O sistema aceita a versão 2.1.7 ou 3.x e será fechado."),
                     QStringLiteral("VERSÃO DO FIREBIRD"), MsgErro);
            return false;
        }
        recon.testes.leitura = interruptorLigado(QStringLiteral("GERAL-RECON_LER_INI"));
        recon.testes.gravacao = interruptorLigado(QStringLiteral("GERAL-RECON_GRAVAR_ARQUIVO"));
        recon.testes.ping = interruptorLigado(QStringLiteral("GERAL-RECON_PING"));
    } catch (const std::exception& erro) {
        const int resposta = ExibeMsg(textoDoErro(erro) + QStringLiteral("||Deseja continuar assim mesmo ? "),
                                      QStringLiteral("ERRO SQLconnection ao abrir sistema"), MsgPergunta);
        // Anything but an explicit No lets the program go on.
        return resposta != RespNao;
    }
    return true;
}

} // namespace pellurix
