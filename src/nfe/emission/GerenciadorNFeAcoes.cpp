/*
 * Holds the rules behind the NF manager's buttons. Most of them look at the status of the chosen
 * row, several rereading it from the database, and answer with an operation for the caller to
 * carry out or with an empty operation and a flag to rebuild the list. Deleting a pending RPS and
 * consulting an NF-e by its key do their work here: the first in one transaction after asking the
 * municipality, the second by asking the tax authority and storing what it answered. The manager's
 * window is reached through a registered function, guarded by a mutex.
 */
#include "nfe/emission/GerenciadorNFeAcoes.h"

#include "config/ConfigNFE_DFX.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/NotaSemEfeito.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfse/NFSe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/caixa/ExclusaoDaVenda.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <mutex>

namespace pellurix::nfe {

namespace {

// Guards g_abrirGerenciador, which is set and read by separate functions.
std::mutex g_travaGerenciadorNFeAcoes;
std::function<QString(const OrigemGerenciadorNF&)> g_abrirGerenciador;

// The program's own wording for a status code, asked for with an empty original reason.
QString textoSefaz(const QString& codigo)
{
    QString texto;
    Mensagem_Status_Sefaz(QString(), codigo, texto);
    return texto;
}

// Rereads the status from the table, because another workstation may have changed it since the
// list was loaded. An NFS-e keeps its status in VEN_NFS_T1 and an NF-e in VEN_NF; the result is
// trimmed so it can be compared with plain codes.
QString statusGravado(const LinhaGerenciadorNF& linha, bool nfse)
{
    const QString chave = QString::number(linha.chaveTabela);
    return nfse
        ? MostraCampo_Txt(
            QStringLiteral("VEN_NFS_T1"), QStringLiteral("CHAVE_TABELA_T1C1"), chave, QStringLiteral("STATUS_T1C44"))
              .trimmed()
        : MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("STATUS_NF"))
              .trimmed();
}

// The list is rebuilt when the stored status moved on since it was read.
ResultadoBotaoGerenciador recusa(const LinhaGerenciadorNF& linha, const QString& gravado)
{
    // Example: the row still shows an empty status and the table now holds 100, so the flag is
    // true; with 100 in both, the list is left alone.
    return { QString(), gravado != linha.statusNF };
}

void msgGerenciador(EnvioNF& envio, const QString& texto, const QString& codigo)
{
    Adiciona_Msg_Andamento(envio, QStringLiteral("|GERENCIADOR|") + texto, codigo, plataforma::agora());
}

// Support instructions when the tax authority holds an NF-e whose file the program did not receive.
void caixaSuporte(const LinhaGerenciadorNF& linha, const QString& status, const QString& motivo)
{
    const QString filial = QString::number(linha.filial);
    // Padded to two digits to match the folder name: branch 3 gives XmlDestinatario_Filial03.
    const QString b = QString::number(linha.filial).rightJustified(2, QLatin1Char('0'));
    const QString uf = Config_NF_Filial(QStringLiteral("EMPRESA-UF"), filial).trimmed().toUpper();
    const QString pasta
        = QStringLiteral("- Baixar XML da Nota e salvar na pasta Quorvane\\NFe\\Log20\\XmlDestinatario_Filial") + b;
    const QString renomear = QStringLiteral("- Renomear XML, acrescentando o sufixo \"-nfe\" no final.|");
    QStringList linhas;
    // GO and DF have their own portals for fetching the XML, so their steps are spelled out; other
    // states get the general text. All three ask for the file in the branch's folder with the
    // "-nfe" suffix, the name the consultation looks for.
    if (uf == QLatin1String("GO")) {
        linhas << QStringLiteral("Para resolver, contate o suporte e informe o seguinte texto:")
               << QStringLiteral("- Ir ao site https://nfeweb.sefaz.go.gov.br/nfeweb/sites/nfe/consulta-completa")
               << QStringLiteral("- Clicar em \"Acesso por Certificado Digital\" e selecionar o certificado")
               << QStringLiteral("- Filtrar pela data em que a Nota foi emitida e pelo Modelo 55 NF-e") << pasta
               << renomear << QStringLiteral("- Clicar no botão Consultar no Gerenciador novamente");
    } else if (uf == QLatin1String("DF")) {
        linhas << QString() << QStringLiteral("Para resolver, contate o suporte e informe o seguinte texto:")
               << QStringLiteral("- Ir ao site https://ww1.receita.fazenda.df.gov.br/")
               << t("- Logar com Certificado Digital, ir em Serviços >> Outros >> Chaves de Acesso / Arquivos XML")
               << t("- Filtrar por CNPJ do Emitente, Tipo (NF-e), Data de Autorização ou Numeração, e clicar em "
                    "Solicitar Arquivo XML")
               << t("- Fazer a solicitação e aguardar a \"Situação Concluído\" do lado direito da tela (pode demorar "
                    "até 24 horas, mas geralmente é rápido) ")
               << pasta << renomear << t("- Clicar no botão Consultar no Gerenciador");
    } else {
        linhas << QStringLiteral("Para resolver, contate o suporte e informe o seguinte texto:")
               << QStringLiteral("- Baixar XML da Nota Autorizada e salvar na pasta "
                                 "Quorvane\\NFe\\Log20\\XmlDestinatario_Filial")
                + b
               << renomear << t("- Clicar no botão Consultar no Gerenciador novamente");
    }
    ExibeMsg(t("Atenção! A NF-e já foi enviada para a SEFAZ, porém o arquivo não foi recebido pelo sistema.|")
            + QStringLiteral("\r\n") + status + QLatin1Char('-') + motivo.toUpper() + QStringLiteral("||")
            + linhas.join(QLatin1Char('|')),
        t("NF-e Enviada, porém requer atenção"), MsgInformacao);
}

// Writes the status the tax authority gave into the row when it is a status of the note; a cancellation completes the
// local marking. True when stored.
bool alinhaStatus(LinhaGerenciadorNF& linha, const QString& status)
{
    // An answer about the query itself, rather than about the note, must not overwrite the note's
    // status, so it leaves both row and table untouched.
    if (!Status_Da_Nota(status))
        return false;
    linha.statusNF = status;
    if (status == QLatin1String("100"))
        linha.statusNome = QStringLiteral("ENVIADA");
    else if (status == QLatin1String("101"))
        linha.statusNome = QStringLiteral("CANCELADA");
    else if (status == QLatin1String("102"))
        linha.statusNome = QStringLiteral("INUTILIZADA");
    else if (Grupo_Status_NF(status) == GrupoStatusNF::Denegada)
        linha.statusNome = QStringLiteral("DENEGADA");
    // A cancellation completes the marking; an authorisation (a send whose answer was lost or not stored) settles
    // the order taken over, as the send stores it; a denial gives the goods back.
    std::function<void()> gravar;
    // The three ways of storing differ in what else they change, so the kind of status chooses
    // one. The lambdas hold references to the row and the status, so they must run before this
    // function returns.
    if (Status_Cancelada_Sefaz(status))
        gravar = [&linha, &status] {
            QString pedido;
            Marca_NF_Cancelada(linha.chaveTabela, status, pedido);
            // An order of "0" stands for none, and then there is no stock to give notice of.
            if (pedido.trimmed() != QLatin1String("0"))
                Avisa_Estoque_Do_Pedido(pedido);
        };
    else if (Status_Autorizada_Sefaz(status))
        gravar = [&linha, &status] {
            // The authorisation is written in a transaction of its own; an exception before the
            // commit leaves through Alinha_Status_NF without committing.
            UnidadeDeTrabalho unidade(QStringLiteral("Autorizacao da NF pela consulta"));
            Grava_Autorizacao_NF(unidade, linha.chaveTabela, status, QString());
            unidade.commit();
        };
    else
        gravar = [&linha, &status] { Grava_Status_Consultado_NF(linha.chaveTabela, status); };
    return Alinha_Status_NF(linha.chaveTabela, status, gravar);
}

} // namespace

// Builds the text the manager answers with, each value between its own marks. Key 12 with
// ALTERAR_NF gives "|CHAVE_TAB=12=CHAVE_TAB| |OPERACAO=ALTERAR_NF=OPERACAO|"; a blank key becomes
// 0, so the field is never empty.
QString Resposta_Gerenciador(const QString& chaveTabela, const QString& operacao)
{
    const QString chave = chaveTabela.trimmed().isEmpty() ? QStringLiteral("0") : chaveTabela.trimmed();
    return QStringLiteral("|CHAVE_TAB=") + chave + QStringLiteral("=CHAVE_TAB|") + QLatin1Char(' ')
        + QStringLiteral("|OPERACAO=") + operacao + QStringLiteral("=OPERACAO|");
}

namespace {

// A send whose outcome is unknown (103): the authority may hold the NF-e, so it is neither altered nor sent again
// before a consultation settles it. True when refused (told).
bool recusaResultadoDesconhecido(const QString& status, const QString& acao)
{
    if (status != QLatin1String("103"))
        return false;
    ExibeMsg(t("Não é possível ") + acao
            + t(" esta NF agora: o resultado do último envio não é conhecido (status 103) e a SEFAZ pode tê-la "
                "autorizado.||Use antes o botão Consultar: ele traz da SEFAZ a situação desta NF."),
        t("RESULTADO DO ENVIO DESCONHECIDO"), MsgErro);
    return true;
}

} // namespace

// Judges by the status shown in the row, without rereading the table. An NFS-e passes straight
// through; an NF-e is refused when its last send is unresolved, when the authority has already
// registered it or when it was denied. An empty status, that of a note not yet sent, passes.
ResultadoBotaoGerenciador BtnAlterarNFe(const LinhaGerenciadorNF& linha, bool nfse)
{
    const QString s = linha.statusNF.trimmed();
    if (!nfse && recusaResultadoDesconhecido(s, QStringLiteral("alterar")))
        return {};
    // The list covers cancelled notes as well as authorised ones: in both cases the authority
    // already knows the number, and an altered note could not be sent under it.
    if (!nfse && Status_Na_Lista(s, QStringLiteral("|100|101|104|105|135|136|150|151|155|"))) {
        ExibeMsg(t("Não é possível alterar esta NF, pois a mesma já foi enviada para a SEFAZ, pois seu status é:|") + s
                + QLatin1Char('(') + textoSefaz(s) + QStringLiteral(")|")
                + t("MSG-19112015102242, até mesmo por que você não conseguiria envia-la novamente após a alteração.||"
                    "Se você não está conseguindo imprimir a NF, tente antes ATUALIZAR esta NF para eliminar possíveis "
                    "PENDÊNCIAS da mesma, em seguida será possível a impressão do DANFE da NF."),
            t("ALTERAR NF JÁ FOI ENVIADA PARA SEFAZ"), MsgErro);
        return {};
    }
    if (!nfse && Grupo_Status_NF(s) == GrupoStatusNF::Denegada) {
        ExibeMsg(t("Não é possível alterar esta NF, pois a mesma já foi enviada/DENEGADA pelaSEFAZ - "
                   "MSG-19112015102847, até mesmo por que você não conseguiria envia-la novamente após a alteração. "
                   "Também não é permitido imprimir uma NF DENEGADA.||IMPORTANTE! Isto não depende do nosso sistema, "
                   "pois uma NF é DENEGADA PELA SEFAZ quando o Emitente ou Destinatário tem problemas cadastrais ou "
                   "dívidas junto a órgãos estaduais e/ou federais, sugerimos que o CONTADOR do destinatário "
                   "verifique a situação da empresa. Lamentamos, más se você já fez outras NFs para este mesmo "
                   "destinatário, foi antes da SEFAZ começar a fazer este tipo de verificação ou esse destinatário não "
                   "tinha problemas na ocasião."),
            QStringLiteral("ALTERAR NF ENVIADA/DENEGADA PELA SEFAZ"), MsgErro);
        return {};
    }
    return { QStringLiteral("ALTERAR_NF"), false };
}

// Decides on the status reread from the table, since sending again a note that another workstation
// has just sent would be answered as a duplicate. Refusals go through recusa for an NF-e, so the
// list is rebuilt only if the stored status differs from the row's.
ResultadoBotaoGerenciador BtnEnviarNFe(const LinhaGerenciadorNF& linha, bool nfse)
{
    const QString gravado = statusGravado(linha, nfse);
    if (nfse) {
        // For an NFS-e the stored letters decide: A is already authorised and C already cancelled.
        // Both refusals ask for the list to be rebuilt; other values go on to the send.
        if (gravado == QLatin1String("A")) {
            ExibeMsg(QStringLiteral("A NFS-e selecionada já foi enviada anteriormente para a SEFAZ."),
                QStringLiteral("Enviar NFS-e"), MsgInformacao);
            return { QString(), true };
        }
        if (gravado == QLatin1String("C")) {
            ExibeMsg(QStringLiteral("A NFS-e selecionada já foi cancelada anteriormente."),
                QStringLiteral("Enviar NFS-e"), MsgInformacao);
            return { QString(), true };
        }
        return { QStringLiteral("ENVIAR_NF"), false };
    }
    // Tested before the lists below because 103 is in none of them and would otherwise reach the
    // send.
    if (recusaResultadoDesconhecido(gravado, QStringLiteral("enviar de novo")))
        return recusa(linha, gravado);
    if (Status_Na_Lista(gravado, QStringLiteral("|100|104|105|150|"))) {
        ExibeMsg(t("NF já foi enviada anteriormente para SEFAZ, pois seu status é :|") + gravado + QLatin1Char('(')
                + textoSefaz(gravado) + QStringLiteral(")|")
                + t("MSG-13122015105301, não é possível enviar novamente, daria erro de duplicidade. ||Caso não "
                    "consiga imprimir o DANFE da NF, tente antes atualizar esta NF para eliminar suas PENDÊNCIAS, ser "
                    "recriado o XML e sem seguida ser possível a impressão do DANFE."),
            t("ENVIAR NF (JÁ ENVIADA)"), MsgErro);
        return recusa(linha, gravado);
    }
    // Either source is enough to refuse: the status in the row or the one in the table. The
    // cancellation test below follows the same rule.
    if (Grupo_Status_NF(linha.statusNF) == GrupoStatusNF::Denegada
        || Grupo_Status_NF(gravado) == GrupoStatusNF::Denegada) {
        ExibeMsg(t("NF já foi enviada(PORÉM DENEGADA) anteriormente para SEFAZ, pois seu status é :|205 (")
                + textoSefaz(QStringLiteral("205")) + QStringLiteral(")|")
                + t("MSG-13122015105252, não é possível enviar novamente, daria erro de duplicidade. ||IMPORTANTE: Não "
                    "é possível imprimir uma NF denegada, POR GENTILEZA entenda que isto não depende do nosso sistema, "
                    "peça ao destinatário que consulte o contador do mesmo para sanar quais são as irregularidades que "
                    "existe no cadastro do destinatário junto a SEFAZ."),
            t("ENVIAR NF (JA ENVIADA PORÉM DENEGADA)"), MsgErro);
        return recusa(linha, gravado);
    }
    const QString canceladas = QStringLiteral("|101|135|136|151|155|");
    if (Status_Na_Lista(linha.statusNF, canceladas) || Status_Na_Lista(gravado, canceladas)) {
        ExibeMsg(QStringLiteral("Esta NF-e encontra-se CANCELADA, não é possível enviar novamente."),
            t("ENVIAR NF (JA ENVIADA PORÉM CANCELADA)"), MsgErro);
        return recusa(linha, gravado);
    }
    return { QStringLiteral("ENVIAR_NF"), false };
}

// An NFS-e is judged by its stored status, an NF-e by the one in the row. For an NF-e only an
// empty status is a firm refusal; an unexpected one becomes a question the user may answer with
// yes.
ResultadoBotaoGerenciador BtnCancelarNFe(const LinhaGerenciadorNF& linha, bool nfse)
{
    if (nfse) {
        const QString gravado = statusGravado(linha, true);
        if (gravado == QLatin1String("P")) {
            ExibeMsg(t("Não é possível cancelar uma NFS-e pendente, pois ainda não foi enviada à SEFAZ."),
                QStringLiteral("Cancelamento de NFS-e"), MsgInformacao);
            return { QString(), true };
        }
        if (gravado == QLatin1String("C")) {
            ExibeMsg(QStringLiteral("A NFS-e selecionada já foi cancelada anteriormente."),
                QStringLiteral("Cancelamento de NFS-e"), MsgInformacao);
            return { QString(), true };
        }
        return { QStringLiteral("CANCELAR_NF"), false };
    }
    const QString s = linha.statusNF.trimmed();
    // A note never sent has nothing to cancel at the authority, but its number is already
    // reserved, so the user is directed to voiding the number.
    if (s.isEmpty()) {
        ExibeMsg(
            t("Não é possível cancelar uma NF pendente, pois não foi enviada à SEFAZ.|Como o Número desta NF já foi "
              "reservado pelo sistema,|o correto é INUTILIZAR a NF.||Caso deseje prosseguir, use o botão "
              "INUTILIZAR NR no Gerenciador."),
            QStringLiteral("Cancelamento de NF"), MsgInformacao);
        return {};
    }
    // The short circuit skips the question for the listed statuses. With 100 the operation is
    // returned at once; with 999 the user is asked, and only RespSim goes on to the cancellation.
    if (!Status_Na_Lista(s, QStringLiteral("|100|110|205|301|302|303|"))
        && ExibeMsg(t("Só é possível cancelar NF que seu STATUS seja 100 (AUTORIZADA)|ou 110,205,301,302,303 "
                      "(DENEGADA) - MSG-13122015131005||       Veja que o STATUS da sua NF é ")
                   + s + QStringLiteral("||Status 100 = (") + textoSefaz(QStringLiteral("100"))
                   + QStringLiteral(")||Status 110,205,301,302,303 = (") + textoSefaz(QStringLiteral("205"))
                   + t(")||Se você deseja renovar o STATUS da sua NF, tente fazer uma ATUALIZAÇÃO da mesma retirando "
                       "assim suas PENDÊNCIAS. Pode ocorrer de você está tentando cancelar uma NF que nem foi ENVIADA "
                       "COM SUCESSO (STATUS 100).|Deseja assim mesmo tentar cancelar esta NF ?"),
               QStringLiteral("CANCELAR NF"), MsgPergunta)
            != RespSim)
        return {};
    return { QStringLiteral("CANCELAR_NF"), false };
}

// Pending and cancelled documents are refused with the list rebuilt, as the row that allowed the
// click may be out of date.
ResultadoBotaoGerenciador BtnImprimirNFSe(const LinhaGerenciadorNF& linha)
{
    const QString gravado = statusGravado(linha, true);
    if (gravado == QLatin1String("P")) {
        ExibeMsg(t("Não é possível imprimir uma NFS-e pendente,|pois ainda não foi autorizada pela SEFAZ."),
            QStringLiteral("Imprimir NFS-e"), MsgInformacao);
        return { QString(), true };
    }
    if (gravado == QLatin1String("C")) {
        ExibeMsg(t("A NFS-e selecionada está cancelada,|não é possível imprimir."), QStringLiteral("Imprimir NFS-e"),
            MsgInformacao);
        return { QString(), true };
    }
    return { QStringLiteral("IMPRIMIR_NF"), false };
}

ResultadoBotaoGerenciador BtnConsultarNFSe(const LinhaGerenciadorNF& linha, const QString& motivoExibido)
{
    // Both conditions are needed: a pending row showing a different reason may have been sent
    // already, and then a consultation is worthwhile.
    if (linha.statusNF == QLatin1String("P") && motivoExibido == t("NF NÃO ENVIADA")) {
        ExibeMsg(QStringLiteral("RPS/NFS-e ainda não foi enviado para emissão."), QStringLiteral("Consulta NFS-e"),
            MsgInformacao);
        return {};
    }
    return { QStringLiteral("CONSULTA_NF"), false };
}

namespace {

// The RPS number stored for the document; a null column reads as 0, which the deletion takes as
// not sent.
qint64 rpsGuardado(qint64 chave)
{
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT NR_RPS_T1C3 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave })
        .toLongLong();
}

// The municipality asked about the RPS the document sent: true when it holds no note of it (the document may go);
// otherwise the user is told what it holds, or that it could not be asked, and the document stays.
bool rpsSemNota(const LinhaGerenciadorNF& linha, qint64 rps)
{
    const QString numero = QString::number(rps);
    // Starts as unknown so that a failed query, logged below, ends in the last message and keeps
    // the document.
    nfse::DestinoRps destino = nfse::DestinoRps::Desconhecido;
    try {
        destino = nfse::NFSe::Consulta_RPS_Enviado(int(linha.chaveTabela));
    } catch (const AbortoSilencioso&) {
        // A silent abort keeps the document and shows nothing further.
        return false;
    } catch (const std::exception& e) {
        Grava_Log_Diversos(
            QStringLiteral("NFS-E"), t("Consulta do RPS ") + numero + t(" antes da exclusão: ") + textoDoErro(e));
    }
    switch (destino) {
    case nfse::DestinoRps::NaoEnviado:
    case nfse::DestinoRps::NaoEmitida:
        return true;
    case nfse::DestinoRps::Autorizada:
    case nfse::DestinoRps::Cancelada:
        // The number of the NFS-e is read from the table after the query, so that a note stored by
        // the query itself appears in the message.
        ExibeMsg(t("O RPS ") + numero + t(" deste documento já virou a NFS-e ")
                + MostraCampo_Txt(QStringLiteral("VEN_NFS_T1"), QStringLiteral("CHAVE_TABELA_T1C1"),
                    QString::number(linha.chaveTabela), QStringLiteral("NR_NF_T1C5"))
                      .trimmed()
                + (destino == nfse::DestinoRps::Autorizada ? t(", autorizada pela prefeitura") : t(", já cancelada"))
                + t(".|Ela foi guardada neste documento, que não foi excluído.")
                + (destino == nfse::DestinoRps::Autorizada ? t("|Se o serviço não foi prestado, cancele a NFS-e.")
                                                           : QString()),
            t("Excluir RPS"), MsgAviso);
        return false;
    case nfse::DestinoRps::Desconhecido:
        break;
    }
    ExibeMsg(t("O RPS ") + numero
            + t(" deste documento já foi enviado à prefeitura, e não foi possível saber se ele "
                "virou NFS-e: a prefeitura não respondeu à consulta.||O RPS não foi excluído. "
                "Tente de novo quando a prefeitura responder, ou use o botão Consultar."),
        t("Excluir RPS"), MsgAviso);
    return false;
}

} // namespace

// Deletes a pending RPS with its whole document. The cheap refusals come first (stored status,
// register day), then the user's confirmation, then the question to the municipality, and only
// then the transaction. Since time passes between these steps, the state of the document and the
// register are checked again inside the transaction.
ResultadoBotaoGerenciador BtnExcluirRPS(const LinhaGerenciadorNF& linha)
{
    const QString gravado = statusGravado(linha, true);
    if (gravado == QLatin1String("A")) {
        ExibeMsg(t("A NFS-e selecionada já foi validada, não é possível excluir."), QStringLiteral("Excluir RPS"),
            MsgInformacao);
        return { QString(), true };
    }
    if (gravado == QLatin1String("C")) {
        ExibeMsg(t("A NFS-e selecionada já foi cancelada anteriormente, não é possível excluir."),
            QStringLiteral("Excluir RPS"), MsgInformacao);
        return { QString(), true };
    }
    // Only P may be deleted. Any other status, including an empty one when the row is gone, ends
    // here without a message.
    if (gravado != QLatin1String("P"))
        return {};
    // Its money and its receipts leave their register days: a closed one never changes. The note can still be sent and,
    // once authorised, cancelled, its money then going back through today's register.
    const QString depoisDoCaixa = t("|O RPS não foi excluído.|Envie o RPS e, autorizada a NFS-e, cancele-a: o valor "
                                    "volta pelo caixa aberto de hoje.");
    // Asked before the confirmation, so the user is not led through a deletion that the register
    // would refuse. Toma_Caixa_Da_Venda_Excluida repeats the check in the transaction, because the
    // day may be closed in between.
    if (const std::optional<QString> recusaDoCaixa = Recusa_Caixa_Da_Venda_Excluida(linha.chaveTabela)) {
        ExibeMsg(*recusaDoCaixa + depoisDoCaixa, t("Excluir RPS"), MsgAviso);
        return {};
    }
    if (ExibeMsg(t("Prezado usuário, ATENÇÃO!||Deseja realmente excluir o RPS Pendente selecionado?"),
            t("ATENÇÃO! Excluir RPS"), MsgPergunta)
        != RespSim)
        return {};
    // An RPS that left may already be an NFS-e: the municipality is asked first, and what it holds is kept.
    const qint64 rps = rpsGuardado(linha.chaveTabela);
    // Without an RPS number nothing was sent and the municipality is not asked. After a refusal
    // the list is rebuilt, because the query may have brought a new status into the table.
    if (rps > 0 && !rpsSemNota(linha, rps))
        return { QString(), true };
    try {
        // The RPS and every row of its document go together: a document left without its NFS-e row (or the
        // reverse) would stand in the lists as a half-deleted sale.
        UnidadeDeTrabalho unidade(QStringLiteral("Excluir RPS pendente"));
        const QVariantList chave { linha.chaveTabela };
        // The document as it was asked about: one sent meanwhile elsewhere (another RPS, or its note stored) stays.
        const bool comoConsultado = [&] {
            // Makes the SELECT run in this unit's transaction, so the lock it takes lasts until
            // that transaction ends. The scope of the lambda bounds its use.
            const TransacaoEmUso emUso(unidade);
            // Finds the row only if it is still pending and still has the RPS number read earlier.
            // IS NOT DISTINCT FROM lets the null bound for "no number" match a null column, which
            // an ordinary equality would not. With 57 read before and 58 stored now, no row comes
            // back and the deletion stops.
            return Executa_Select(QStringLiteral("SELECT 1 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ? AND "
                                                 "STATUS_T1C44 = 'P' AND NR_RPS_T1C3 IS NOT DISTINCT FROM ? WITH LOCK"),
                { linha.chaveTabela, rps > 0 ? QVariant(rps) : QVariant(QMetaType(QMetaType::LongLong)) })
                .next();
        }();
        if (!comoConsultado) {
            ExibeMsg(t("O RPS foi enviado ou alterado em outra estação enquanto era excluído.|O RPS não foi excluído: "
                       "consulte-o no gerenciador."),
                t("Excluir RPS"), MsgAviso);
            return { QString(), true };
        }
        // Comes before the deletions, while the sale's rows can still be read. A register closed
        // since the first check ends in the CaixaFechado handler, and the commit is not reached.
        Toma_Caixa_Da_Venda_Excluida(linha.chaveTabela, unidade);
        Exclui_Duplicatas_Receber(
            QStringLiteral("DUP_REC"), Condicao(QStringLiteral("WHERE CHAVE_TABELA_VENDA = ?"), chave), unidade);
        Executa_SQL_Comando(QStringLiteral("DELETE FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), unidade, chave);
        for (const char* tabela :
            { "VEN_GRADE", "VEN_ITENS", "VEN_SERV", "VEN_PLANO", "VEN_EXTRAS", "VEN_ORCA", "VEN_NF" })
            Executa_SQL_Comando(
                QStringLiteral("DELETE FROM %1 WHERE CHAVE_TABELA = ?").arg(QLatin1String(tabela)), unidade, chave);
        // VEN_BASIC goes last, after the rows of the other tables that carry its key.
        Executa_SQL_Comando(QStringLiteral("DELETE FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), unidade, chave);
        unidade.commit();
    } catch (const DuplicataBaixadaNaoSai& recusa) {
        // This refusal and the closed register have handlers of their own because they are
        // expected outcomes: the user reads their message as a notice, not as an error to take to
        // support.
        ExibeMsg(recusa.mensagem() + QStringLiteral("|O RPS não foi excluído."), t("Excluir RPS"), MsgAviso);
        return {};
    } catch (const CaixaFechado& fechado) {
        ExibeMsg(fechado.mensagem() + depoisDoCaixa, t("Excluir RPS"), MsgAviso);
        return {};
    } catch (const std::exception& e) {
        ExibeMsg(t("Erro ao excluir RPS.|Entre em contato com o suporte e mostre a mensagem:||") + textoDoErro(e),
            QStringLiteral("ERRO EXCLUIR RPS"), MsgPergunta);
        return {};
    }
    return { QString(), true };
}

// Asks the tax authority about the NF-e by its access key and brings the answer into the row and
// the database. It needs a valid stored key and an existing XML folder for the branch; without
// either it returns an untouched result. The exchange and its retries are left to
// Consulta_Chave_NF, which is given the callbacks below. An answer is logged, shown and then, when
// it is a status of the note, stored. `r` tells the caller whether the row changed.
ResultadoConsultaGerenciador Consulta_NFe_Pela_Chave(LinhaGerenciadorNF& linha, EnvioNF& envio)
{
    ResultadoConsultaGerenciador r;
    const QString chaveTabela = QString::number(linha.chaveTabela);
    const QString chave = Chave_Acesso_Valida(MostraCampo_Txt(
        QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chaveTabela, QStringLiteral("CHAVE_NFE")));
    const QString titulo = QStringLiteral("CONSULTA PELA CHAVE DA NF");
    if (chave.isEmpty()) {
        ExibeMsg(t("Não será possível fazer a consulta pela CHAVE da NF, pois o sistema não conseguiu obter esta CHAVE "
                   "no momento do envio da NF para a SEFAZ MSG-29012016165746||"),
            titulo, MsgErro);
        return r;
    }
    QString pasta = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, linha.filial);
    // Drops the final separator, so the folder can be tested and shown without it; it is put back
    // when the file name is added further down.
    pasta.chop(1);
    if (!QFileInfo(plataforma::caminhoLocal(pasta)).isDir()) {
        ExibeMsg(
            t("Não será possível fazer a consulta pela CHAVE da NF, pois o sistema não conseguiu encontrar o local "
              "de destino \"")
                + plataforma::caminhoExibido(pasta) + t("\"do XML Destinatário MSG-30052016223351||"),
            titulo, MsgErro);
        return r;
    }
    envio.andamentoGerenciador.clear();
    // Reset for this run: a cancellation left from an earlier consultation would stop this one at
    // once.
    envio.cancelarTentativas = false;
    ConsultaChaveNF consulta;
    consulta.tentativas = kTentativasConsulta;
    consulta.cancelado = [&envio] { return envio.cancelarTentativas; };
    // One attempt: it finds the local XML, pauses and asks. It captures local variables by
    // reference, which holds because Consulta_Chave_NF finishes before they go out of scope.
    consulta.trocar = [&](QString& resposta) {
        msgGerenciador(envio, t("- Executando configurações iniciais do componente"), QStringLiteral("29012016170637"));
        QString caminho;
        QString statusXml;
        Status_XML_NFe(caminho, chaveTabela, statusXml);
        // A local XML that already has status 100 is not passed on; the consultation then gets an
        // empty path instead of that file.
        if (statusXml == QLatin1String("100"))
            caminho.clear();
        // One second before each attempt, with the windows kept alive so the user can still
        // cancel.
        Espera_NF(1000);
        msgGerenciador(envio, QStringLiteral("- Executando consulta pela CHAVE DA NF, CHAVE: ") + chave,
            QStringLiteral("29012016170801"));
        const QString cnpj
            = Somente_Digitos(Config_NF_Filial(QStringLiteral("EMPRESA-CGC"), QString::number(linha.filial)));
        TConfigNFE_DFX::ConsultarNFeDFX(
            chave, QString(), cnpj, caminho.isEmpty() ? QString() : plataforma::caminhoLocal(caminho), resposta);
        // Set again by each attempt. The text "Falha" counts as an answer here, yet is a failed
        // exchange in the line below; an empty answer is neither.
        r.concluido = !resposta.isEmpty();
        return resposta == QLatin1String("Falha") || resposta.isEmpty() ? TrocaConsultaNF::Falhou
                                                                        : TrocaConsultaNF::Respondida;
    };
    consulta.aoErro = [&](const std::exception& e) {
        msgGerenciador(envio, QStringLiteral("- Ocorreu o seguinte erro ao tentar consultar NF pela CHAVE:") + chave,
            QStringLiteral("30012016080944"));
        msgGerenciador(envio, textoDoErro(e), QString());
        ExibeErroSuporte(textoDoErro(e), QStringLiteral("MSG-30012016080947"),
            QStringLiteral("BtnConsultarNFeClickClick"), QStringLiteral("ERRO CONSULTANDO NF PELA CHAVE"), MsgErro);
        return true;
    };
    RespostaConsultaChaveNF resposta;
    try {
        resposta = Consulta_Chave_NF(consulta);
    } catch (const AbortoSilencioso&) {
        // A silent abort is treated as no answer: the status handling is skipped, but the closing
        // line is still logged.
        resposta.respondida = false;
    }
    if (resposta.respondida) {
        const QString& status = resposta.cStat;
        const QString& motivo = resposta.xMotivo;
        msgGerenciador(envio, QStringLiteral("- Status obtido através da consulta pela CHAVE:") + status,
            QStringLiteral("30012016081237"));
        msgGerenciador(envio, QStringLiteral("- MOTIVO ORIGINAL obtido através da consulta pela CHAVE:") + motivo,
            QStringLiteral("30012016081354"));
        QString personalizado;
        Mensagem_Status_Sefaz(motivo, status, personalizado);
        msgGerenciador(envio,
            QStringLiteral("- MOTIVO PERSONALIZADO :") + personalizado
                + (personalizado.isEmpty() ? QString() : QStringLiteral("|")),
            QStringLiteral("30012016081514"));
        // Set when the answer corrected the key instead of giving the note's status; the alignment
        // with the stored status is then skipped.
        bool terminar = false;
        if (status == QLatin1String("562")) {
            // This answer can carry the key the authority holds after "chNFe:". The digits from
            // there to the end must come to exactly 44; with fewer or more, the result is empty
            // and the stored key stays.
            const int inicio = motivo.indexOf(QLatin1String("chNFe:"));
            const QString correta = inicio >= 0 ? Chave_Acesso_Valida(Somente_Digitos(motivo.mid(inicio))) : QString();
            if (!correta.isEmpty()) {
                try {
                    UnidadeDeTrabalho unidade(QStringLiteral("Chave da NF pela consulta"));
                    // The key the tax authority holds replaces the wrong one.
                    Grava_Consulta_NF(unidade, linha.chaveTabela, QString(), correta, false);
                    unidade.commit();
                    // The row takes the new key only after the commit, so a failed write leaves
                    // row and table with the same old key. The support instructions follow in
                    // either case.
                    linha.chaveNFe = correta;
                    r.linhaAlterada = true;
                } catch (const std::exception& e) {
                    ExibeMsg(QStringLiteral("Erro!|") + textoDoErro(e) + QStringLiteral("|A Transação será cancelada"),
                        QStringLiteral("ATUALIZANDO CHAVE DA NF"), MsgErro);
                }
                caixaSuporte(linha, status, motivo);
                terminar = true;
            }
        } else if (status == QLatin1String("100")
            && !QFileInfo::exists(
                plataforma::caminhoLocal(pasta + QLatin1Char('\\') + chave + QStringLiteral("-nfe.xml")))) {
            // Authorised, but the branch folder has no file named after the key with "-nfe.xml":
            // the user is told how to obtain it. The status is still aligned below.
            caixaSuporte(linha, status, motivo);
        } else {
            ExibeMsg(QStringLiteral("Status: [") + status + QStringLiteral("]|Motivo: [") + motivo
                    + QStringLiteral("]|MSG-30012016082031||") + personalizado,
                QStringLiteral("CONSULTA SIMPLES PELA CHAVE DA NF"), MsgInformacao);
        }
        // Only a difference is written. A row with an empty status and an answer of 100 is stored
        // as authorised; a row already at 100 is not written again.
        if (!terminar && !status.isEmpty() && status != linha.statusNF) {
            // The call stands on the left of the "or" so that it runs whatever the flag already
            // holds.
            r.linhaAlterada = alinhaStatus(linha, status) || r.linhaAlterada;
        } else if (!terminar && Status_Cancelada_Sefaz(status)
            && MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chaveTabela,
                   QStringLiteral("CANCELADO"))
                    .trimmed()
                != QLatin1String("S")) {
            // Cancelled at the tax authority, status stored, marking missing: completed now.
            alinhaStatus(linha, status);
            r.linhaAlterada = true;
        }
    }
    msgGerenciador(envio, t("- CONCLUÍDO a consulta pela CHAVE da NF"), QStringLiteral("30012016082507"));
    return r;
}

// Prepares what the voiding screen starts from. Without a chosen row the table key is 0 and the
// number empty.
OrigemInutilizacao Origem_Inutilizacao_Gerenciador(const OrigemGerenciadorNF& origem, const LinhaGerenciadorNF* linha)
{
    // A number the authority already holds a note under (authorised, cancelled or denied) cannot be voided: the
    // range then starts empty for the user to type, instead of proposing that note's own number.
    const bool numeroLivre = linha && !Status_Da_Nota(linha->statusNF.trimmed());
    // A row with number 120 and no status proposes 120; the same row at status 100 proposes
    // nothing. The status is trimmed first, so blanks around a code do not make a used number look
    // free.
    OrigemInutilizacao o { QString(), linha ? linha->chaveTabela : 0,
        numeroLivre ? QString::number(linha->nrNF) : QString() };
    // Only the assistant fixes the issuing branch in advance; otherwise it stays empty.
    if (origem.assistente())
        o.filial = origem.filialEmitente;
    // The policy comes from the send page when there is one; without it the default one stays.
    if (origem.envio)
        o.politica = origem.envio->politica;
    return o;
}

void definirAberturaGerenciadorNF(std::function<QString(const OrigemGerenciadorNF&)> abrir)
{
    const std::lock_guard trava(g_travaGerenciadorNFeAcoes);
    // A later registration replaces the earlier one, and an empty function takes the window away
    // again.
    g_abrirGerenciador = std::move(abrir);
}

QString Abre_Gerenciador_NF_Modal(const OrigemGerenciadorNF& origem)
{
    std::function<QString(const OrigemGerenciadorNF&)> abrir;
    {
        // The function is copied under the lock and called outside it. The window is modal and may
        // stay open for long; holding the mutex meanwhile would block a new registration, or
        // deadlock one made from the window itself.
        const std::lock_guard trava(g_travaGerenciadorNFeAcoes);
        abrir = g_abrirGerenciador;
    }
    // With no window registered the answer has key 0 and kSemOperacao, so callers read it like any
    // other reply.
    return abrir ? abrir(origem) : Resposta_Gerenciador(QString(), kSemOperacao);
}

void BtnImprimirDanfe(const LinhaGerenciadorNF& linha, const PoliticaFamiliaNF& politica)
{
    Imprime_NF(QString::number(linha.chaveTabela), linha.codigoCliente, politica);
}

void BtnEspelhoNFe(const LinhaGerenciadorNF& linha, const PoliticaFamiliaNF& politica)
{
    // The mirror is not opened unless this confirmation is given for the sale.
    if (!Confirma_Servico_No_DF(linha.chaveTabela))
        return;
    Imprime_EspelhoNF(QString::number(linha.chaveTabela), linha.codigoCliente, politica);
}

} // namespace pellurix::nfe
