/*
 * Saves a typed NF in one unit of work under the order-saving lock, retrying on the user's word,
 * then offers to send or mirror it. GravarNF spreads the discounts and calls tentar in a loop;
 * each call takes the lock, settles key and number, writes the rows and commits. The attempts
 * share one ContextoGravacaoNF, which refers to the caller's nota, so a number raised during an
 * attempt is seen there at once. Expected refusals and unexpected errors leave tentar as different
 * exceptions, and only the latter lead to the retry question. Follow-up notices, the forced number
 * sequence and the client's mark are handled after the commit, so they cannot undo the NF.
 */
#include "nfe/emission/GravacaoNF.h"

#include "nfe/emission/LinhasGravacaoNF.h"
#include "nfe/emission/OrigemGravacaoNF.h"
#include "nfe/emission/PlanosReceberNF.h"
#include "nfe/emission/RateioDescontosNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "sales/orders/gravacao/NumeracaoPedido.h"
#include "sales/orders/gravacao/PassosGravacao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/Numeracao.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {
// The one dialog holder for the whole program, built at its first use. It starts as an empty
// function, which Escolhe_Envio_NF tests before calling.
DialogoEnvioNF& dialogoEnvio()
{
    static DialogoEnvioNF dialogo;
    return dialogo;
}

// Compares the CFOP as the items carry it, with a comma: " 5,933 " matches after the trim, while
// "5.933" or "5933" does not.
bool servicos(const ItemNF& item)
{
    const QString cfop = item.CFOP_ITENS.trimmed();
    return cfop == QLatin1String("5,933") || cfop == QLatin1String("6,933");
}

// One attempt in one unit of work holding the lock; raises on any failure (the unit then rolls back).
void tentar(ContextoGravacaoNF& c, TravaGravacaoPedido& trava, AvisosGravacaoNF& avisos, const OpcoesGravacaoNF& opcoes)
{
    NotaEntrada& nota = c.nota;
    // Only a lost race for the lock brings the loop round again; success returns and everything
    // else leaves as an exception for GravarNF to sort out.
    for (;;) {
        // The wait happens before the unit of work is opened, so no transaction stays open while
        // another workstation saves. Giving up the wait raises AbortoSilencioso, which GravarNF
        // answers without a message.
        if (!trava.tomada() && !trava.aguardarVez())
            throw AbortoSilencioso();
        fecharAvisoAguarde();
        UnidadeDeTrabalho unidade(QStringLiteral("GravarNF"));
        // A lock this object already holds is confirmed in the new unit instead of being taken
        // again; either way the rows below are written only once the lock is held in this very
        // unit.
        if (trava.tomada() ? !trava.manterNa(unidade) : !trava.tomarNa(unidade))
            continue; // another workstation was quicker: this unit rolls back, wait again
        const TransacaoEmUso emUso(unidade);
        c.log.gravar(t("MSG-240220220812008.011 #### TRANSAÇÃO CONFIGURADA, ID: ")
            + QString::number(unidade.transacao().IdTransacao));
        // The notices belong to one attempt. Without this reset, numbers found occupied in an
        // attempt that rolled back would still be announced after a later one succeeds.
        avisos = {};
        c.serie = Serie_NF();
        // The origin key plays two parts. With origin 500 and mode ALTERANDO, the NF is rewritten
        // under key 500; in another mode a new key is generated and 500 only names the source
        // document. A clone keeps its origin out of origemExiste.
        const qint64 origem = Chave_Guardada_NF(nota.iChaveTabelaOrigemNF);
        c.origemExiste = origem != 0 && !nota.bClonandoNF;
        const bool alterando = nota.cab.modoEdicao == QLatin1String("ALTERANDO");
        if (alterando) {
            if (origem == 0)
                throw Erro(t("A NF que estava sendo alterada não existe mais no banco de dados."));
            c.chave = origem;
        } else {
            // A new key is asked for in each attempt, so a retry does not reuse the one held in
            // c.chave from the failed attempt. Zero or a negative value counts as failure.
            c.chave = GeraProximaChaveTab_NovoPed();
            if (c.chave <= 0)
                throw Erro(t("Erro criando Chave Tabela de NF MSG-28042015145624"));
        }
        c.log.gravar(t("MSG-240220220812008.013 #### DEFINIU CHAVE NFE: ") + QString::number(c.chave));
        QString chaveAcessoGuardada;
        if (alterando) {
            // A note the authority may hold is never altered, and the key an earlier send left is kept: it is what
            // the next send consults first.
            const TransacaoEmUso lendo(unidade);
            QSqlQuery guardada = Executa_Select(
                QStringLiteral("select STATUS_NF, CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { c.chave });
            if (guardada.next()) {
                const QString status = guardada.value(0).toString().trimmed();
                if (status == QLatin1String("103") || Status_Da_Nota(status))
                    throw Erro(t("Esta NF não pode ser alterada: a SEFAZ pode tê-la (status ") + status
                        + t("). Consulte-a no Gerenciador de NF."));
                chaveAcessoGuardada = Chave_Acesso_Valida(guardada.value(1).toString());
            }
        }
        if (alterando) {
            // The stored quantities come back here and the new ones are taken below, in this same unit.
            Estorna_Estoque_Alteracao_NF(c.chave, unidade);
            c.log.gravar(t("MSG-240220220812008.014 #### INICIO EXCLUSÃO REGISTROS"));
            Exclui_Linhas_NF(c.chave, unidade);
            c.log.gravar(t("MSG-240220220812008.014 #### FIM EXCLUSÃO REGISTROS"));
        }
        // One sale, one live note of any kind: an order another workstation cancelled, or made into an NF-e, an
        // NFC-e or a coupon since this one took it over, is refused here, on its stored row taken by its door. An NF
        // that covers a coupon's goods (5.929 / 6.929) stands beside the coupon or the NFC-e it references, and
        // leaves the order's link to it.
        c.origensComVinculo.clear();
        const bool deCupom = NF_Referente_Cupom_Fiscal(nota);
        // An altered NF can find its own key among the source documents. It is skipped, since it
        // must not be tested as a sale that already has a note.
        for (const qint64 origem : Documentos_Origem_NF(nota)) {
            if (origem == c.chave)
                continue;
            NotaAFazer feita;
            // Tells the check which note is this one, so an order already tied to the NF being
            // altered can be told apart from one tied to another note. A new NF passes 0.
            feita.propria = alterando ? c.chave : 0;
            if (deCupom)
                feita.substitui = QStringList { QStringLiteral("ECF"), QStringLiteral("NFC") };
            try {
                const VendaGuardada venda = Trava_Venda_Para_Nota(unidade, origem, feita);
                if (deCupom && !venda.vinculo.isEmpty())
                    c.origensComVinculo << origem;
            } catch (const VendaRecusada& recusa) {
                // The refusal changes type so that GravarNF shows it and stops. Left as it was, it
                // would miss the handler for refusals, which is the one that opens the closing
                // page.
                throw RecusaGravacaoNF(recusa.mensagem(), t("RECUPERAR PEDIDO"));
            }
        }
        // The series is taken before the number is checked free: a voiding recorded meanwhile, or another save, is
        // seen by the check, not written beside it.
        if (!alterando)
            Registra_Numero_NF_Tomado(c.filial, c.numero().toLongLong(), unidade);
        Numero_Livre_NF(c, avisos);
        // Numero_Livre_NF may have raised the number, and numero() reads the current one, so the
        // registration is repeated. If 1200 was typed and found occupied, the first call
        // registered 1200 and this one registers 1201. An altered NF registers nothing.
        if (!alterando)
            Registra_Numero_NF_Tomado(c.filial, c.numero().toLongLong(), unidade);
        Marca_Origem_NF(c, unidade);
        Insere_VenBasic_NF(c, unidade);
        Insere_VenNF_NF(c, unidade);
        // The stored key was read before the old rows were removed, and it can only be put back
        // now that Insere_VenNF_NF has created the row this update looks for.
        if (!chaveAcessoGuardada.isEmpty())
            Executa_SQL_Comando(QStringLiteral("update VEN_NF set CHAVE_NFE = ? where CHAVE_TABELA = ?"), unidade,
                { chaveAcessoGuardada, c.chave });
        Insere_Itens_NF(c, avisos, unidade);
        GravaPlanosReceberNF(c, unidade);
        // The release is written inside the unit, so it takes effect together with the NF's rows.
        // The lock object is told by liberada() only after the commit; if the commit raises, that
        // call is skipped and GravarNF's handler deals with the lock.
        trava.liberarNa(unidade);
        if (opcoes.antesDoCommit)
            opcoes.antesDoCommit();
        c.log.gravar(t("MSG-240220220812008.046 #### VAI COMMITAR TRANSAÇÃO ID: ")
            + QString::number(unidade.transacao().IdTransacao));
        unidade.commit(QStringLiteral("GravarNF"));
        trava.liberada();
        c.log.gravar(t("MSG-240220220812008.046 #### COMMITOU TRANSAÇÃO"));
        return;
    }
}

void avisarDepoisDaGravacao(const AvisosGravacaoNF& avisos)
{
    // Shows one message for each number passed over: with 1200 and 1201 occupied, the user sees
    // two. This runs after the commit, so an unanswered message holds neither the lock nor a
    // transaction.
    for (const QString& numero : avisos.numerosOcupados)
        ShowMessage(t("Não se preocupe, clique OK, \restamos apenas incrementando o Nr da sua NF em +1 \rpois "
                      "enquanto você digitava, algum outro \rusuário da rede já havia gravado uma NF \rcom o Nr ")
            + numero
            + t(" .\r\rSe este processo repetir por mais que dez \rvezes então já não é normal e você terá \rque "
                "derrubar o sistema com a combinação de \rteclas Control + Alt + Delete. \r\rE se seu sistemas for "
                "remoto então peça seu \rsuporte do servidor para derrubar(logoff) seu \rusuário."));
    if (!avisos.pedidoQueBaixouEstoque.isEmpty())
        ExibeMsg(t("Sr. Usuário, Atenção!||O estoque desta NF-e já foi baixado no pedido recuperado ")
                + avisos.pedidoQueBaixouEstoque + QStringLiteral(".|"),
            t("ESTOQUE NF-E"), MsgInformacao);
}

// The forced number sequence follows the numbers saved; a failure here is only logged.
void atualizarSequenciaForcada(ContextoGravacaoNF& c)
{
    c.log.gravar(
        t("MSG-280520241639123 #### verifica e atualiza config seq. numérica especial: NF_NR_FORCA_SEQUENCIA"));
    const QString numero = c.numero();
    try {
        const QString forcada = Config_NF(QStringLiteral("NF_NR_FORCA_SEQUENCIA")).trimmed();
        // An empty setting means no forced sequence is in force, so there is nothing to follow.
        if (forcada.isEmpty())
            return;
        qint64 f = forcada.toLongLong();
        // The NF just committed is counted in this maximum. IS NOT DISTINCT FROM lets a null
        // series match rows whose series is null, which a plain equals sign would not.
        const qint64 maior = Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(MAX(NR_NF), 0) FROM VEN_BASIC WHERE "
                                                               "FILIAL = ? AND TIPO_DOC = 'NF' AND SERIE_NF IS NOT "
                                                               "DISTINCT FROM ?"),
            { c.filial, c.serie })
                                 .toLongLong();
        const QString filial = QString::number(sessao().iCodigoFilial);
        // With 5000 forced and 5001 just saved as the highest number, 5001 <= 5001 empties the
        // setting, and f becomes 5001 so the next test does not fill it again. If an older NF 8000
        // exists, the setting is kept and moves on to 5001.
        if (maior <= f + 1) {
            ConfigGrava_Filial(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString(), QStringLiteral("N"), filial);
            f = numero.toLongLong();
        }
        if (numero.toLongLong() > f) {
            ConfigGrava_Filial(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), numero, QStringLiteral("N"), filial);
            c.log.gravar(t("MSG-280520241645133 #### atualizou NF_NR_FORCA_SEQUENCIA com NR_NF gravado ") + numero);
        }
    } catch (const std::exception& erro) {
        c.log.gravar(t("MSG-280520241646233 #### erro ao atualizar NF_NR_FORCA_SEQUENCIA com NR_NF gravado ") + numero
            + QStringLiteral(": ") + textoDoErro(erro));
    }
}

// The client register's consumer/resale mark, when the form says otherwise, changed on the user's word.
void perguntarIndicadorFinal(ContextoGravacaoNF& c)
{
    const CabecalhoNF& cab = c.nota.cab;
    const QString codigo = cab.codigoCliente.trimmed();
    if (codigo.isEmpty())
        return;
    const QString gravado = MostraCampo_Txt(
        QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo, QStringLiteral("OPERACAO_INDFINAL"))
                                .trimmed();
    const bool revenda = cab.indiceMotivo == 0;
    // Asks only when the register holds one of the two known marks and the form disagrees: REVENDA
    // with index 1 asks, REVENDA with index 0 does not. A blank or different mark in the register
    // asks nothing.
    if (!((gravado == QLatin1String("REVENDA") && cab.indiceMotivo != 0)
            || (gravado == QLatin1String("CONSUMIDOR") && cab.indiceMotivo != 1)))
        return;
    c.log.gravar(t("MSG-240220220812008.046A1 #### VAI PERGUNTAR SE DESEJA GRAVAR INDFINAL NO CADASTRO DO CLIENTE"));
    const QString motivo = revenda ? QStringLiteral("REVENDER/OUTROS") : QStringLiteral("CONSUMIDOR FINAL");
    if (ExibeMsg(t("IMPORTANTE! Você alterou os seguintes dados do cliente||Cliente: ") + codigo + QStringLiteral(" - ")
                + cab.nomeCliente + t("|Tipo: ") + gravado + t(" para ") + motivo
                + t("||Deseja que o sistema aplique também essas alterações para o cadastro deste |cliente "
                    "?||IMPORTANTE! "
                    "ANTES DE CONFIRMAR, VERIFIQUE SE ESTE NOME DO CLIENTE ESTÁ CORRETO."),
            t("Cliente: ") + cab.nomeCliente.left(20), MsgPergunta)
        != RespSim)
        return;
    c.log.gravar(t("MSG-240220220812008.046A2 #### RESPONDEU SIM PARA GRAVAR INDFINAL NO CADASTRO DO CLIENTE"));
    try {
        // The client's mark has its own unit of work, opened after the user answered. A failure
        // here is logged and leaves the saved NF as it is.
        UnidadeDeTrabalho unidade(QStringLiteral("OPERACAO_INDFINAL"));
        AlteraRegistro(QStringLiteral("CLIENTES"), QStringLiteral("OPERACAO_INDFINAL"),
            revenda ? QStringLiteral("REVENDA") : QStringLiteral("CONSUMIDOR"),
            Condicao(QStringLiteral("WHERE CODIGO_CLIENTE = ?"), { codigo.toInt() }), unidade);
        unidade.commit();
        c.log.gravar(t("MSG-240220220812008.046A2 #### GRAVOU INDFINAL NO CADASTRO DO CLIENTE"));
    } catch (const std::exception&) {
        c.log.gravar(t("MSG-240220220812008.046A4 #### ERRO AO GRAVAR INDFINAL NO CADASTRO DO CLIENTE"));
    }
}

void liberarTrava(TravaGravacaoPedido& trava, LogGravacaoNFe& log)
{
    // Called from GravarNF's exception handlers, so an error while releasing must not escape: it
    // would replace the refusal message or the retry question still to be shown.
    try {
        if (trava.tomada())
            trava.liberar();
    } catch (const std::exception& falha) {
        // The next save takes a lock left behind over after its wait.
        log.gravar(t("MSG-240220220812008.048 #### ERRO LIBERANDO A TRAVA: ") + textoDoErro(falha));
    }
}

bool avisoServicosDF(const NotaEntrada& nota, bool servicosNaNF)
{
    // True means go on. The question appears only when the NF has a service item and the company
    // is in DF; the state is not even looked up when there is no service item.
    if (!servicosNaNF || UF_Empresa(nota).trimmed() != QLatin1String("DF"))
        return true;
    return ExibeMsg(
               t("IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE SERVIÇOS.|Utilize o modelo "
                 "NFS-e específico para esta operação.||Deseja realmente continuar assim mesmo ?||Caso você "
                 "continue mesmo assim, a NF não terá validade e ainda pode haver multa para sua empresa.|Este item "
                 "tem o CFOP 5,933/6,933 e é considerado como PRESTAÇÃO DE SERVIÇOS pela SEFAZ/DF.|Você não pode "
                 "mais utilizar NFe / NFCe para prestação de serviços no DF."),
               t("ATENÇÃO!"), MsgPergunta)
        == RespSim;
}
} // namespace

void definirDialogoEnvioNF(DialogoEnvioNF dialogo)
{
    // Replaces whatever was installed before; installing an empty function brings back the
    // "Nenhum" answer.
    dialogoEnvio() = std::move(dialogo);
}

EscolhaEnvioNF Escolhe_Envio_NF(const QString& mensagem, bool espelho, const QString& titulo)
{
    return dialogoEnvio() ? dialogoEnvio()(mensagem, espelho, titulo) : EscolhaEnvioNF::Nenhum;
}

bool GravarNF(NotaEntrada& nota, bool ofereceEnvio, LogGravacaoNFe& log,
    const std::function<void(qint64 chave)>& imprimirEspelho, const OpcoesGravacaoNF& opcoes)
{
    // Cleared first so that an earlier choice to send does not survive into this save; only the
    // "Enviar" answer below can set it again.
    nota.bEmitirNFe = false;
    if (nota.cab.transportadora.trimmed().isEmpty())
        nota.cab.transportadora = QStringLiteral("1");
    // Runs once, ahead of the retry loop, so a second attempt writes the discounts already spread
    // instead of spreading them again.
    RateiaDescontosNF(nota, log);
    // A setting of the form, kept whether or not the NF is saved.
    const QString imprimePlaca = nota.totais.imprimePlaca ? QStringLiteral("S") : QStringLiteral("N");
    if (Config_NF(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP")).trimmed() != imprimePlaca)
        ConfigGrava(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP"), imprimePlaca, QStringLiteral("N"));
    ContextoGravacaoNF c { nota, log };
    c.filial = nota.cab.filialEmitente;
    // The lock object lives outside the loop and serves all the attempts. The callbacks given in
    // opcoes win; the program's own wait notice and question stand in for the empty ones.
    TravaGravacaoPedido trava(TextoDetentorTrava(sessao().iCodigoUsuario), opcoes.tempos,
        opcoes.aviso ? opcoes.aviso : TravaGravacaoPedido::Aviso([](const QString& detentor) {
            mostrarAvisoAguarde(detentor + QStringLiteral(" (Tem que ter FB neste PC) - MSG-22042017102610"));
        }),
        opcoes.continuar ? opcoes.continuar : TravaGravacaoPedido::Continuar(continuarAguardandoTrava));
    AvisosGravacaoNF avisos;
    log.gravar(t("MSG-240220220812008.010.01 ########## INICIO PRIMEIRO LAÇO DE GRAVAÇÃO"));
    // Used only in the retry message and the log: the first failure announces 2. The key itself is
    // chosen in tentar.
    int incremento = 1;
    for (int contador = 1;; ++contador) {
        log.gravar(
            t("MSG-240220220812008.010 #### PRIMEIRO LAÇO DE GRAVAÇÃO - CONTADOR: ") + QString::number(contador));
        // An attempt may raise the number before failing, and its rollback frees what it had
        // registered. Putting the shown number back, say 1200 after a failed 1201, makes the next
        // attempt check from 1200 again.
        const QString numeroMostrado = nota.cab.numeroNF;
        try {
            tentar(c, trava, avisos, opcoes);
            break;
        } catch (const AbortoSilencioso&) {
            // tentar raises this while waiting for its turn, before the lock is taken or the
            // number touched, so there is nothing to release or restore.
            fecharAvisoAguarde();
            Muda_Pagina(nota, PaginaItens);
            return false;
        } catch (const RecusaGravacaoNF& recusa) {
            // RecusaGravacaoNF derives from std::exception, so its handler has to stand before the
            // general one; after it, a refusal would turn into a retry question. The lock is
            // released before the message waits for the user.
            fecharAvisoAguarde();
            liberarTrava(trava, log);
            nota.cab.numeroNF = numeroMostrado;
            log.gravar(t("MSG-240220220812008.048 #### GRAVAÇÃO RECUSADA: ") + recusa.mensagem());
            ExibeMsg(recusa.mensagem(), recusa.titulo(), MsgErro);
            Muda_Pagina(nota, PaginaFechamento);
            return false;
        } catch (const std::exception& erro) {
            fecharAvisoAguarde();
            const QString texto = textoDoErro(erro);
            Largar_Conexao_Perdida(erro);
            log.gravar(t("MSG-240220220812008.047 #### EXCEPTION PRIMEIRO LAÇO DE GRAVAÇÃO, ERRO: ") + texto);
            log.gravar(t("MSG-240220220812008.048 #### DEU ROLLBACK TRANSAÇÃO "));
            // The question waits for the user with nothing open: the unit rolled back, the lock freed.
            liberarTrava(trava, log);
            nota.cab.numeroNF = numeroMostrado;
            if (ExibeMsg(t("Tentar novamente gravar a NF nr ") + nota.cab.numeroNF
                        + t("? Pois ocorreu erro tentando gravar. Obs: Chave Tabela=") + QString::number(c.chave)
                        + t(". MSG-201411241844 . ") + texto
                        + t("|. Caso confirme SIM, será incrementado CHAVE_TABELA em mais ")
                        + QString::number(incremento + 1) + QStringLiteral(" . "),
                    t("ERRO GRAVANDO NF "), MsgPergunta)
                != RespSim) {
                log.gravar(t("MSG-240220220812008.049 #### DECIDIU INTERROMPER GRAVAÇÃO"));
                Muda_Pagina(nota, PaginaItens);
                return false;
            }
            log.gravar(t("MSG-240220220812008.049 #### DECIDIU TENTAR GRAVAR NOVAMENTE, INCREMENTOU CHAVE "
                         "iContIncrementoChave=")
                + QString::number(incremento));
            ++incremento;
        }
    }
    // Reached only after a commit. From here on the result is true whatever the user answers,
    // because the NF is stored.
    nota.chaveVendaNFe = c.chave;
    avisarDepoisDaGravacao(avisos);
    atualizarSequenciaForcada(c);
    perguntarIndicadorFinal(c);
    log.gravar(t("MSG-240220220812008.010.02 ########## FIM PRIMEIRO LAÇO DE GRAVAÇÃO"));

    if (ofereceEnvio) {
        const bool servicosNaNF = std::any_of(nota.itens.cbegin(), nota.itens.cend(), servicos);
        log.gravar(t("MSG-240220220812008.050 #### INICIO EMISSÃO IMPRESSÃO"));
        switch (Escolhe_Envio_NF(t("NF-e de Número ") + c.numero() + t(" foi gravado com sucesso!"), true,
            nota.politica.tituloEscolhaEnvio)) {
        case EscolhaEnvioNF::Espelho:
            log.gravar(t("MSG-240220220812008.051 #### VAI GERAR ESPELHO"));
            if (!avisoServicosDF(nota, servicosNaNF))
                return true; // the nature of operation stays selected
            if (imprimirEspelho)
                imprimirEspelho(c.chave);
            log.gravar(t("MSG-240220220812008.052 #### GEROU ESPELHO"));
            break;
        case EscolhaEnvioNF::Enviar:
            log.gravar(t("MSG-240220220812008.053 #### VAI EMITIR NFE"));
            // Declining the DF warning leaves the flag false, but the function still goes on to
            // clear the nature of operation, unlike the declined mirror above, which returns
            // early.
            nota.bEmitirNFe = avisoServicosDF(nota, servicosNaNF);
            break;
        case EscolhaEnvioNF::Nenhum:
            log.gravar(t("MSG-240220220812008.054 #### DECIDIU NÃO ENVIAR NEM IMPRIMIR"));
            break;
        }
    }
    // An index of -1 leaves no nature of operation selected, so the next NF does not start with
    // this one's choice.
    nota.cab.indiceNatureza = -1;
    return true;
}

} // namespace pellurix::nfe
