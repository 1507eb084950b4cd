/*
 * Carries out, on the entry form, the operation the manager sends back as marked text. The answer
 * is first split into a key and an operation name; the name then selects one branch, and the work
 * goes to the entry services or the send routine. Nothing runs until the operation is recognised
 * and the loss of the form's present data is confirmed. The plan flags of the NF are set beside
 * each load, because an edited NF may have settled instalments.
 */
#include "nfe/entry/GerenciadorNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {
bool TemParcelaQuitada(qint64 chave)
{
    return Executa_Select(
        QStringLiteral("SELECT FIRST 1 NUMERO_DUPLIC FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q'"),
        { chave })
        .next();
}
} // namespace

bool Confirma_Servico_No_DF(qint64 chave)
{
    const QString filial = MostraCampo_Num(
        QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), QString::number(chave), QStringLiteral("FILIAL"))
                               .trimmed();
    // A branch outside DF, or one with no state configured, passes here without its items being
    // read.
    if (Config_NF_Filial(QStringLiteral("EMPRESA-UF"), filial).trimmed().toUpper() != QLatin1String("DF"))
        return true;
    // CFOPs are compared in their stored form, with a comma; one matching item is enough to raise
    // the question.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM VEN_ITENS WHERE CHAVE_TABELA = ? AND "
                                                "(CFOP_ITENS = '5,933' OR CFOP_ITENS = '6,933')"),
        { chave });
    if (!q.next())
        return true;
    return ExibeMsg(t("IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE SERVIÇOS.|Utilize o modelo "
                      "NFS-e específico para esta operação.||Deseja realmente continuar assim mesmo ?||Caso você "
                      "continue mesmo assim, a NF não terá validade e ainda pode haver multa para sua empresa.|Este "
                      "item tem o CFOP 5,933/6,933 e é considerado como PRESTAÇÃO DE SERVIÇOS pela SEFAZ/DF.|Você não "
                      "pode mais utilizar NFe / NFCe para prestação de serviços no DF."),
               t("ATENÇÃO!"), MsgPergunta)
        == RespSim;
}

RespostaGerenciador Le_Resposta_Gerenciador(const QString& resposta)
{
    // "|CHAVE_TAB=123=CHAVE_TAB|" gives 123; text that is not a number gives 0. The operation
    // keeps its case, and the later comparison is case-sensitive.
    RespostaGerenciador r;
    r.chave = Copia_Apos_Marcador(resposta, QStringLiteral("|CHAVE_TAB="), QStringLiteral("=CHAVE_TAB|"))
                  .trimmed()
                  .toLongLong();
    r.operacao = Copia_Apos_Marcador(resposta, QStringLiteral("|OPERACAO="), QStringLiteral("=OPERACAO|")).trimmed();
    return r;
}

bool Executa_Operacao_Gerenciador(
    NotaEntrada& nota, EnvioNF& envio, ServicosEntradaNF& servicos, const RespostaGerenciador& resposta)
{
    static const QStringList operacoes { QStringLiteral("ENVIAR_NF"), QStringLiteral("CANCELAR_NF"),
        QStringLiteral("ALTERAR_NF"), QStringLiteral("ESPELHO_NF"), QStringLiteral("CLONAR_NF") };
    const QString& op = resposta.operacao;
    // The name is tested first, so an unknown operation never raises the data loss question.
    if (!operacoes.contains(op) || !Confirma_Perda_Dados_NF(nota))
        return false;
    if (op == QLatin1String("CANCELAR_NF"))
        return servicos.cancelarNF(nota, resposta.chave);
    if (op == QLatin1String("ALTERAR_NF")) {
        if (!servicos.editarClonarNF(nota, QStringLiteral("EDITAR"), resposta.chave))
            return false;
        // Set only after the load succeeds: one receivable with SITUACAO 'Q' is enough to lock the
        // plans.
        nota.bPlanoBloqueado = TemParcelaQuitada(resposta.chave);
        nota.bPlanoAlterado = false;
        Sincroniza_Assistente_Com_NF(nota);
        return true;
    }
    if (op == QLatin1String("ENVIAR_NF")) {
        // The service question comes before the check for an earlier send, and either one stops
        // before the page changes.
        if (!Confirma_Servico_No_DF(resposta.chave)
            || NF_Ja_EnviadaComSucesso_ouDenegada(QString::number(resposta.chave), QStringLiteral("ENVIAR")))
            return false;
        Muda_Pagina(nota, PaginaEnvio);
        Inicializa_Variaveis_DaFuncao_Enviar_NF(envio);
        LogGravacaoNFe log(QString(), QString::number(resposta.chave), false);
        EnviarNFeDFX(envio, resposta.chave, servicos.passosEmissao(), log);
        // True says that the send page was taken over, not that the NF was authorised.
        return true;
    }
    if (op == QLatin1String("ESPELHO_NF")) {
        // The manager made the mirror itself: only the send page is cleared.
        Inicializa_Variaveis_DaFuncao_Enviar_NF(envio);
        return true;
    }
    // Only CLONAR_NF gets this far. A copy starts with its plans unlocked, whatever was settled on
    // the source NF.
    nota.bPlanoBloqueado = false;
    if (!servicos.editarClonarNF(nota, QStringLiteral("CLONAR"), resposta.chave))
        return false;
    Sincroniza_Assistente_Com_NF(nota);
    return true;
}

} // namespace pellurix::nfe
