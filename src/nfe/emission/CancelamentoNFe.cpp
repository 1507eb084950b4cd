#include "nfe/emission/CancelamentoNFe.h"

#include "config/ConfigNFE_DFX.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/OrigemGravacaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/UtilitariosItens.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/CancelamentoEnviado.h"
#include "shared/fiscal/CancelamentoXmlNFe.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

const QString kTituloCancelamento = QStringLiteral("CANCELAMENTO DE NF");

void andamento(EnvioNF& envio, const QString& texto, const QString& codigo = {})
{
    Adiciona_Msg_Andamento(envio, texto, codigo, plataforma::agora());
}

// The receivables of the document, one line each; `quitada` when some is settled.
QString listaDuplicatas(qint64 chave, bool& quitada, bool& existe)
{
    QStringList linhas;
    quitada = false;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_DUPLIC, SITUACAO, VALOR, DATA_VENCIMENTO FROM DUP_REC "
                                                "WHERE CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC"),
        { chave });
    while (q.next()) {
        const bool q1 = q.value(1).toString().trimmed() == QLatin1String("Q");
        quitada = quitada || q1;
        linhas << q.value(0).toString().trimmed() + QStringLiteral(" - ")
                + (q1 ? QStringLiteral("QUITADA") : QStringLiteral("ABERTA ")) + QStringLiteral(" - Vcto. ")
                + q.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - R$ ")
                + formatarComMascara(decimalDoCampo(q, 2), QStringLiteral("#,##0.00"));
    }
    existe = !linhas.isEmpty();
    return linhas.join(QLatin1Char('|'));
}

// The settled receivables of the note, one line each.
QStringList quitadasDaNota(qint64 chave, TDescTransacao& transacao)
{
    QStringList linhas;
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_DUPLIC, VALOR_RECEBIDO, DATA_PAGAMENTO FROM DUP_REC "
                                                "WHERE CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q' ORDER BY "
                                                "NUMERO_DUPLIC"),
        { chave });
    while (q.next())
        linhas << q.value(0).toString().trimmed() + QStringLiteral(" - R$ ")
                + formatarComMascara(decimalDoCampo(q, 1), QStringLiteral("#,##0.00")) + t(" recebidos em ")
                + q.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return linhas;
}

// The note's situation at the tax authority by its key (the cStat of the consultation); empty without an answer.
QString situacaoPelaChave(const QString& chave, const QString& cnpj)
{
    try {
        QString resposta;
        TConfigNFE_DFX::ConsultarNFeDFX(chave, QString(), cnpj, QString(), resposta);
        return Valor_Entre_Marcadores(
            resposta, QStringLiteral("<retConsSitNFe"), QStringLiteral("</retConsSitNFe>"), QStringLiteral("cStat"))
            .trimmed();
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

void caption_Ja_Pode_Clicar_OK(EnvioNF& envio)
{
    envio.aguardando = false;
}

} // namespace

void Avisa_Estoque_Do_Pedido(const QString& pedido)
{
    ExibeMsg(t("Sr. Usuário, Atenção!||O Estoque desta NF-e não foi estornado pois ele foi baixado no Pedido ") + pedido
            + QStringLiteral(".|Para estornar o estoque, será necessário cancelar o Pedido ") + pedido
            + QLatin1Char('.'),
        kTituloCancelamento, MsgInformacao);
}

void Marca_NF_Cancelada(qint64 chaveTabela, const QString& status, QString& pedidoEstoque)
{
    pedidoEstoque = QStringLiteral("0");
    const QString chave = QString::number(chaveTabela);
    const bool jaMarcada = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chave,
                               QStringLiteral("CANCELADO"))
                               .trimmed()
        == QLatin1String("S");
    QStringList quitadas;
    UnidadeDeTrabalho unidade(QStringLiteral("Cancelamento da NF-e ") + chave);
    Executa_SQL_Comando(
        QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE CHAVE_TABELA = ?"), unidade, { chaveTabela });
    Grava_Status_NF(unidade, chaveTabela, status);
    if (!jaMarcada) {
        // The order the note came from moved the stock itself: the user is told it stays until that order goes.
        if (Config_NF(QStringLiteral("Nota_Fiscal-Baixar_Estoque")).trimmed() == QLatin1String("S"))
            Pedido_Baixou_Estoque_NF(chave, pedidoEstoque);
        // The stock is part of the marking: a product that cannot take its stock back rolls the whole marking back
        // (the caller tells the user, and the manager's consultation completes it later). What comes back is what
        // the note's own save moved.
        const QString operacao = MostraCampo_Txt(
            QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("OPERACAO"));
        ExtornarItensNF(operacao.left(1), chave, unidade);
        Devolve_Contas_Aos_Pedidos_Da_NF(chaveTabela, unidade);
        // The authority holds the note cancelled, so the marking goes on whatever was settled meanwhile: only the
        // open receivables go. A settled one is the record of money received, kept and told.
        quitadas = quitadasDaNota(chaveTabela, unidade);
        Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"),
            Condicao(
                QStringLiteral("WHERE CHAVE_TABELA_VENDA = ? AND COALESCE(SITUACAO, 'A') <> 'Q'"), { chaveTabela }),
            unidade);
    }
    unidade.commit(QStringLiteral("NF-e ") + chave + QStringLiteral(" marcada como cancelada"));
    if (!quitadas.isEmpty())
        ExibeMsg(QStringLiteral("A NF-e ")
                + MostraCampo_Txt(
                    QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("NR_NF"))
                      .trimmed()
                + (quitadas.size() == 1 ? t(" foi cancelada. A conta a receber dela já baixada foi mantida, pois o "
                                            "valor recebido continua registrado nela:||")
                                        : t(" foi cancelada. As contas a receber dela já baixadas foram mantidas, pois "
                                            "o valor recebido continua registrado nelas:||"))
                + quitadas.join(QLatin1Char('|')),
            kTituloCancelamento, MsgAviso);
}

int Conclui_Cancelamentos_Enviados_NFe(QStringList& andamento)
{
    return Conclui_Cancelamentos_Enviados(QStringLiteral("NF"), [&andamento](const CancelamentoEnviado& n) {
        const QString numero = QString::number(n.chaveTabela);
        andamento << t("- Cancelamento enviado sem resposta gravada: consultando a NF-e pela chave ") + n.chaveAcesso;
        const QString situacao = situacaoPelaChave(
            n.chaveAcesso, Somente_Digitos(Config_NF_Filial(QStringLiteral("EMPRESA-CGC"), QString::number(n.filial))));
        if (!Status_Cancelada_Sefaz(situacao)) {
            andamento << (situacao.isEmpty() ? t("- A SEFAZ não respondeu: a NF-e será consultada de novo.")
                                             : t("- Situação na SEFAZ: ") + situacao);
            return situacao;
        }
        try {
            QString pedido;
            Marca_NF_Cancelada(n.chaveTabela, situacao, pedido);
            andamento << t("- A NF-e está CANCELADA na SEFAZ (status ") + situacao + t("): cancelamento gravado.");
            if (pedido.trimmed() != QLatin1String("0"))
                andamento << t("- O estoque desta NF-e foi baixado no Pedido ") + pedido
                        + t(": para estorná-lo, cancele o Pedido.");
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& e) {
            // Nothing written: the mark stays, and the next consultation marks it.
            andamento << t("- Não foi possível gravar o cancelamento da NF-e ") + numero + QStringLiteral(": ")
                    + textoDoErro(e);
            return QString();
        }
        return situacao;
    });
}

bool Cancela_NF(NotaEntrada& nota, EnvioNF& envio, qint64 chaveTabela)
{
    bool quitada = false;
    bool temDuplicatas = false;
    const QString duplicatas = listaDuplicatas(chaveTabela, quitada, temDuplicatas);
    if (quitada) {
        ExibeMsg(t("Não é possível cancelar pois existem duplicatas QUITADAS.||Estorne a baixa das quitadas para "
                   "prosseguir com o cancelamento:||")
                + duplicatas,
            QStringLiteral("Há Duplicata(s) Quitada(s)"), MsgAviso);
        return false;
    }
    if (temDuplicatas
        && ExibeMsg(t("ATENÇÃO! Confirma o cancelamento?||As Contas a Receber a seguir também serão canceladas:||")
                   + duplicatas,
               QString(), MsgPergunta)
            != RespSim)
        return false;

    envio.andamento.clear();
    const QString chaveNFe = Chave_Acesso_Valida(MostraCampo_Txt(QStringLiteral("VEN_NF"),
        QStringLiteral("CHAVE_TABELA"), QString::number(chaveTabela), QStringLiteral("CHAVE_NFE")));
    const int filial = MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
        QString::number(chaveTabela), QStringLiteral("FILIAL"))
                           .toInt();
    const QString arquivo = Escolhe_XML_Cancelamento_NFe(chaveNFe, filial);
    if (arquivo.isEmpty())
        return false;
    const QString xml = Le_XML_Escolhido(arquivo);
    const QString chave = Valor_Entre_Marcadores(
        xml, QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("chNFe"));
    const QString protocolo = Valor_Entre_Marcadores(
        xml, QStringLiteral("<protNFe"), QStringLiteral("</protNFe>"), QStringLiteral("nProt"));
    // Only the selected NF's own XML may be cancelled: another file would cancel another NF-e at the tax
    // authority while this one is marked here.
    if (!chave.isEmpty() && chave != chaveNFe) {
        ExibeMsg(t("O XML escolhido é de outra NF-e e não será cancelado.||Chave do XML: ") + chave
                + t("|Chave da NF selecionada: ") + (chaveNFe.isEmpty() ? t("(não informada)") : chaveNFe),
            kTituloCancelamento, MsgErro);
        return false;
    }
    if (!Confirma_Cancelamento_No_Prazo(xml))
        return false;

    QString justificativa;
    Exibe_DialogoBox(QStringLiteral("JUSTIFICATIVA DO CANCELAMENTO DA NF-E"),
        t("Digite uma justificativa (Mínimo de 15 caracteres):"), t("HÁ ERROS DE DIGITAÇÃO NA NF:"), 60, QString(),
        false, false, QString(), justificativa);
    if (estadoInterface().bDialogoCancelado)
        return false;
    justificativa = justificativa.left(60).toUpper().trimmed();
    if (justificativa.size() < 15) {
        ExibeMsg(QStringLiteral("ERRO! Justificativa tem que ter pelo menos 15 caracteres"),
            QStringLiteral("ERRO JUSTIFICATIVA"), MsgErro);
        return false;
    }
    if (chave.trimmed().isEmpty() || protocolo.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Todos os dados da NF-e tem que ser informados"),
            QStringLiteral("ERRO DADOS DE CANCELAMENTO NF-E"), MsgErro);
        return false;
    }

    bool marcada = false;
    QString cnpj;
    // Marked as the authority cancelled it; false (told) when the marking failed.
    const auto marcar = [&](const QString& cancelamento) {
        QString erro;
        QString pedido;
        for (int tentativa = 0; tentativa < 3 && !marcada; ++tentativa) {
            try {
                Marca_NF_Cancelada(chaveTabela, cancelamento, pedido);
                marcada = true;
            } catch (const std::exception& e) {
                erro = textoDoErro(e);
            }
        }
        // A marking that failed keeps the mark of the event sent for the consultation of such notes.
        if (!marcada) {
            ExibeMsg(erro
                    + QStringLiteral("|A Transação será cancelada , Não foi possível marcar esta NF como "
                                     "cancelada, de quaquer forma, a mesma foi cancelada com sucesso")
                    + t(" na SEFAZ.||Nada foi alterado no sistema (estoque, contas a receber, status): use o botão "
                        "Consultar no Gerenciador de NF para concluir a marcação desta NF."),
                kTituloCancelamento, MsgErro);
            return;
        }
        Esquece_Cancelamento_Enviado(chaveTabela);
        if (pedido.trimmed() != QLatin1String("0"))
            Avisa_Estoque_Do_Pedido(pedido);
    };
    try {
        Muda_Pagina(nota, PaginaEnvio);
        andamento(envio, t("- Enviando solicitação de cancelamento da NF-e..."), QStringLiteral("01112015181130"));
        const QString filial = MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(chaveTabela), QStringLiteral("FILIAL"));
        cnpj = Somente_Digitos(Config_NF_Filial(QStringLiteral("EMPRESA-CGC"), filial));
        // Known before it leaves: an answer the database never stores is looked for by the key later.
        Registra_Cancelamento_Enviado(chaveTabela);
        QString resposta;
        resposta = TConfigNFE_DFX::CancelarNFeDFX(
            QStringLiteral("1"), chave, protocolo, justificativa, 0, cnpj, QStringLiteral("NFE"), resposta);
        envio.andamento.clear();
        const QString status = Valor_Entre_Marcadores(
            resposta, QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), QStringLiteral("cStat"))
                                   .trimmed();
        const QString motivo = Valor_Entre_Marcadores(
            resposta, QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), QStringLiteral("xMotivo"));
        for (const QString& linha : Linhas_Andamento_Cancelamento_NFe(xml, resposta))
            andamento(envio, linha);

        // An answer that may hide a registered cancellation (573: this event was registered before; none at all):
        // what the authority holds decides, asked by the key.
        QString cancelamento = Desfecho_Evento(status) == DesfechoSefaz::Feito ? status : QString();
        if (Desfecho_Evento(status) == DesfechoSefaz::Incerto) {
            andamento(envio, t("- Resultado do cancelamento desconhecido: consultando a NF-e pela chave ") + chave);
            const QString situacao = situacaoPelaChave(chave, cnpj);
            if (Status_Cancelada_Sefaz(situacao))
                cancelamento = situacao;
        }
        // The event stands at the tax authority: the marking is tried again before giving up, and the manager's
        // consultation completes it should it still fail.
        if (!cancelamento.isEmpty())
            marcar(cancelamento);

        // A marking that failed was told above: no success box over it.
        // Found cancelled by the consultation: told as a note cancelled before.
        if (marcada || cancelamento.isEmpty())
            Mostra_Retorno_Cancelamento_NFe(marcada && cancelamento != status ? QStringLiteral("580") : status, motivo,
                t("NF já foi cancelada anteriormente, não é possível cancelar duas vezes."));
        caption_Ja_Pode_Clicar_OK(envio);
    } catch (const AbortoSilencioso&) {
        caption_Ja_Pode_Clicar_OK(envio);
    } catch (const std::exception& e) {
        andamento(envio, QStringLiteral("- ") + textoDoErro(e));
        // The request may have reached the authority: the note's key tells.
        const QString situacao = cnpj.isEmpty() ? QString() : situacaoPelaChave(chave, cnpj);
        if (Status_Cancelada_Sefaz(situacao)) {
            marcar(situacao);
            if (marcada)
                Mostra_Retorno_Cancelamento_NFe(QStringLiteral("580"), QString(),
                    t("NF já foi cancelada anteriormente, não é possível cancelar duas vezes."));
        } else {
            ExibeMsg(textoDoErro(e) + QStringLiteral(". Erro tentando cancelar NFe."),
                QStringLiteral("Cancelamento de NFe"), MsgErro);
        }
        caption_Ja_Pode_Clicar_OK(envio);
    }
    return marcada;
}

} // namespace pellurix::nfe
