#include "nfce/ConsultaNFCe.h"

#include "nfce/ContingenciaOffline.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "services/OSPelaNFCe.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/CancelamentoEnviado.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/ListaArquivosPasta.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QFileInfo>
#include <QSaveFile>

namespace pellurix {

namespace {

constexpr int kTentativasPorArquivo = 3;

bool pedidoCancelado(int pedido)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido })
               .toString()
               .trimmed()
        == QLatin1String("S");
}

// The note the authority holds cancelled whose cancellation could not be stored with its order's: marked as a
// cancellation on its way, so that the consultation of those (the NFC-e manager's opening) or one by its key stores
// both once they can be. A failure to mark is let go: the user was told to consult it again.
void marcaParaConsultarDeNovo(int chaveVenda)
{
    try {
        Registra_Cancelamento_Enviado(chaveVenda);
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const std::exception&) {
    }
}

QString doisDigitos(int filial)
{
    return QStringLiteral("%1").arg(filial, 2, 10, QLatin1Char('0'));
}

QString entreConsultaNFCe(const QString& texto, const QString& grupo, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QLatin1Char('<') + grupo, QStringLiteral("</") + grupo + QLatin1Char('>'),
        QLatin1Char('<') + elemento + QLatin1Char('>'), QStringLiteral("</") + elemento + QLatin1Char('>'), texto, v);
    return v;
}

bool existe(const QString& caminho)
{
    return QFileInfo::exists(plataforma::caminhoLocal(caminho));
}

// The note the consultation of a sent batch gave back, written as the key's "-nfce.xml" when it is the
// authorised note of that key; false otherwise (a batch of another attempt: its key or digest differs).
bool recriarXml(const QString& resposta, const QString& chave, const QString& arquivo)
{
    if (resposta.contains(QLatin1String("difere")) || !resposta.contains(QLatin1String("<protNFe"))
        || !resposta.contains(QStringLiteral("<chNFe>") + chave + QStringLiteral("</chNFe>")))
        return false;
    QSaveFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::WriteOnly))
        throw Erro(
            QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") + f.errorString());
    f.write(resposta.toUtf8());
    if (!f.commit())
        throw Erro(
            QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") + f.errorString());
    return true;
}

// The batch files sent with that key ("<...key...env-sinc-lot...>" under the NFC-e log folder).
QStringList lotesEnviadosDaChave(const QString& chave)
{
    QStringList lotes;
    for (const QString& arquivo : Lista_Arquivos_Pasta(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20"), chave))
        if (QFileInfo(QString(arquivo).replace(QLatin1Char('\\'), QLatin1Char('/')))
                .fileName()
                .contains(QLatin1String("env-sinc-lot"), Qt::CaseInsensitive))
            lotes << arquivo;
    return lotes;
}

QString pastaNFCeDaFilial(int filial)
{
    return sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial") + doisDigitos(filial);
}

} // namespace

QString Arquivo_XML_NFCe(const QString& chaveAcesso, int filial)
{
    return pastaNFCeDaFilial(filial) + QLatin1Char('\\') + chaveAcesso + QStringLiteral("-nfce.xml");
}

bool Recria_XML_NFCe_Dos_Lotes(const QString& chaveAcesso, int filial)
{
    const QString chave = chaveAcesso.trimmed();
    const QString cnpj
        = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(filial));
    for (const QString& lote : lotesEnviadosDaChave(chave)) {
        QString recriada;
        servicosSefazNFCe().consultarXML(lote, cnpj, recriada);
        if (recriarXml(recriada, chave, Arquivo_XML_NFCe(chave, filial)))
            return true;
    }
    return false;
}

bool Status_Autorizada_Ou_Cancelada(const QString& status)
{
    return Status_Autorizada_Sefaz(status) || Status_Cancelada_Sefaz(status);
}

void Consulta_Situacao_NFCe(QString& status, QString& motivo, QString& resposta, const QString& chaveAcesso,
    const QString& filial, bool mostrar)
{
    const QString cnpj = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), filial);
    resposta = servicosSefazNFCe().consultar(chaveAcesso, QString(), cnpj, QString(), resposta);
    status = entreConsultaNFCe(resposta, QStringLiteral("retConsSitNFe"), QStringLiteral("cStat"));
    motivo = entreConsultaNFCe(resposta, QStringLiteral("retConsSitNFe"), QStringLiteral("xMotivo"));
    if (mostrar)
        ExibeMsg(QStringLiteral("Resultado da consulta de NFC-e:|NFC-e CHAVE...: ") + chaveAcesso
                + QStringLiteral("|Status (SEFAZ): ") + status + QStringLiteral("|Motivo (SEFAZ): ") + motivo,
            QStringLiteral("CONSULTA DE NFC-E (SEFAZ)"), MsgInformacao);
}

int Chave_Pedido_Da_NFCe(int chaveNFCe)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 P.CHAVE_TABELA FROM VEN_BASIC N JOIN VEN_BASIC P ON "
                                             "P.NR_PED_ORC_OS = N.ORIGEM_DOC WHERE N.CHAVE_TABELA = ? ORDER BY "
                                             "P.CHAVE_TABELA"),
        { chaveNFCe })
        .toInt();
}

bool Consulta_NFCe_Pela_Chave(const QString& chaveAcesso, int chaveVenda, QString& resposta,
    const QString& statusSistema, bool mostrar, bool* statusAlterado)
{
    if (statusAlterado)
        *statusAlterado = false;
    bool achou = false;
    const int filial
        = Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveVenda })
              .toInt();
    const QString filialTexto = QString::number(filial);
    const QString pasta = pastaNFCeDaFilial(filial);
    const QString chave = chaveAcesso.trimmed();
    if (chave.isEmpty()) {
        if (mostrar)
            ExibeMsg(QStringLiteral("Este registro não possui uma chave de NFC-e válido. Para realizar a consulta "
                                    "escolha uma NFC-e que possua uma chave válida."),
                QStringLiteral("CONSULTAR NFC-E"), MsgInformacao);
        return false;
    }

    const QStringList lotes = lotesEnviadosDaChave(chave);
    QString status, motivo, ultima;
    const QString arquivoNota = Arquivo_XML_NFCe(chave, filial);
    if (lotes.isEmpty()) {
        Consulta_Situacao_NFCe(status, motivo, ultima, chave, filialTexto, mostrar);
        achou = status != QLatin1String("217");
    } else {
        bool consultado = false;
        int tentativas = 0;
        for (int i = 0; i < lotes.size();) {
            try {
                if (!consultado) {
                    Consulta_Situacao_NFCe(status, motivo, ultima, chave, filialTexto, mostrar);
                    consultado = true;
                }
                if (Status_Autorizada_Ou_Cancelada(status)) {
                    if (existe(arquivoNota)) {
                        achou = true;
                        break;
                    }
                    const QString cnpj
                        = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), filialTexto);
                    QString recriada;
                    servicosSefazNFCe().consultarXML(lotes.at(i), cnpj, recriada);
                    if (!recriarXml(recriada, chave, arquivoNota)) {
                        ++i; // a batch of another attempt: the next one, without consulting again
                        tentativas = 0;
                        continue;
                    }
                    achou = false;
                    if (mostrar)
                        ExibeMsg(QStringLiteral("O arquivo: ")
                                + plataforma::caminhoExibido(
                                    pasta + QLatin1Char('\\') + chave + QStringLiteral("-NFCE.xml"))
                                + QStringLiteral(" de NFC foi criado com sucesso!"),
                            QStringLiteral("Recriar XML de NFC-e"), MsgInformacao);
                    break;
                }
                achou = status != QLatin1String("217");
                break;
            } catch (const AbortoSilencioso&) {
                throw;
            } catch (const std::exception&) {
                // The same file again, a bounded number of times; then nothing is written.
                if (++tentativas >= kTentativasPorArquivo)
                    return false;
            }
        }
    }

    QString protocolo;
    Le_nProt(ultima, protocolo);
    // Only a status of the note is written: an answer about the request (217 not found, 656, 613 ...) leaves the
    // stored one, so a pending contingency note ("-50") is still sent later. A note whose send went unanswered
    // ("103") and that the authority does not know never arrived there: the mark goes, and it may be issued again.
    const bool nuncaChegou = statusSistema == QLatin1String("103") && status == QLatin1String("217");
    const int pedido = Chave_Pedido_Da_NFCe(chaveVenda);
    // Cancelled at the authority is cancelled here with its order, in one unit: the order's cancellation checked
    // first (its register day, another live note), with no right asked, as the authority's fact is not the user's.
    // An order that cannot follow now leaves both as they were, the note marked to be consulted again.
    const bool canceladaLa = Status_Cancelada_Sefaz(status);
    std::optional<CancelamentoComANota> doPedido;
    bool pendente = false;
    if (canceladaLa && pedido > 0 && !pedidoCancelado(pedido)) {
        doPedido = CancelamentoComANota::preparar(pedido, chaveVenda, false);
        pendente = !doPedido;
    }
    const bool daNota = Status_Da_Nota(status) && !pendente;
    const bool alterado = daNota && !statusSistema.isEmpty() && status != statusSistema;
    bool acertarAbandonada = false;
    try {
        // A unit that lost a conflict with another workstation runs again, the order's register day taken anew.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade;
            if (doPedido)
                doPedido->tomarCaixa(unidade);
            if (daNota) {
                Grava_Status_NF(unidade, chaveVenda, status);
                if (Situacao_Nota(QStringLiteral("NFC"), {}, {}, status, {}) == SituacaoNota::Denegada)
                    Acompanha_Vinculo_Pedido_NFCe(unidade, chaveVenda); // the sale may be issued anew
                if (!protocolo.isEmpty())
                    RodaSqlGenerico(QStringLiteral("UPDATE VEN_NF SET NR_RECIBO_NF = ? WHERE CHAVE_TABELA = ?"),
                        unidade, { protocolo, chaveVenda });
            }
            // A note abandoned for its contingency copy stays abandoned though the authority holds it: the copy is
            // the sale's note, and this one is cancelled there as a duplicate right after the commit, not left
            // authorised beside the copy until a contingency send settles it.
            acertarAbandonada = Status_Autorizada_Sefaz(status)
                && Consulta_Valor_SQL(
                       QStringLiteral("SELECT NFE_ENVIADA FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveVenda })
                        .toString()
                    == QLatin1String("A");
            if (Status_Autorizada_Sefaz(status) && !acertarAbandonada) {
                RodaSqlGenerico(QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'S' WHERE CHAVE_TABELA = ?"), unidade,
                    { chaveVenda });
                // Authorised is linked too, as the storing of an authorisation links it; the order settled only when
                // it is still a sale (one cancelled meanwhile just names the note).
                const int numero = Consulta_Valor_SQL(
                    QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveVenda })
                                       .toInt();
                if (Vincula_Pedido_NFCe(unidade, pedido, chaveVenda, numero, false)
                    && !Conclui_OS_Pela_NFCe(unidade, pedido))
                    RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q', DATA_QUITACAO = COALESCE("
                                                   "DATA_QUITACAO, DATA_EMISSAO, CAST(? AS DATE)), DATA_FECHAMENTO = "
                                                   "COALESCE(DATA_QUITACAO, DATA_EMISSAO, CAST(? AS DATE)) WHERE "
                                                   "CHAVE_TABELA = ?"),
                        unidade, { plataforma::hoje(), plataforma::hoje(), pedido });
            }
            // Cancelled at the authority is cancelled here, as a cancellation marks it: the note's document and its
            // order.
            if (canceladaLa && daNota) {
                RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'S', ORIGEM_TIPO_DOC = NULL WHERE "
                                               "CHAVE_TABELA = ?"),
                    unidade, { chaveVenda });
                if (doPedido)
                    doPedido->cancelar(unidade);
            }
            if (nuncaChegou)
                Grava_Status_NF(unidade, QVariant(),
                    Condicao(QStringLiteral("WHERE CHAVE_TABELA = ? AND STATUS_NF = '103'"), { chaveVenda }));
            unidade.commit();
        });
        if (status == QLatin1String("613"))
            achou = false;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Erro ao tentar gravar CHAVE/PROTOCOLO/STATUS na tabela.|MSG-15112016154153|")
                + textoDoErro(e),
            QStringLiteral("ERRO GRAVANDO CHAVE/PROTOCOLO/STATUS"), MsgErro);
        if (canceladaLa)
            marcaParaConsultarDeNovo(chaveVenda);
        return false;
    }
    if (pendente) {
        marcaParaConsultarDeNovo(chaveVenda);
        ExibeMsg(QStringLiteral("A NFC-e está CANCELADA na SEFAZ, mas o pedido vinculado a ela não pôde ser cancelado "
                                "agora (veja o aviso anterior).|A nota e o pedido continuam como estavam no sistema: "
                                "resolva o aviso (abra o caixa) e consulte esta NFC-e pela chave (Gerenciador de "
                                "NFC-e ou consulta de pedidos) para concluir: a nota e o pedido serão marcados "
                                "cancelados."),
            QStringLiteral("NFC-e CANCELADA - GRAVAÇÃO PENDENTE"), MsgAviso);
    }
    // Told after the commit: no box while the rows are locked.
    if (alterado) {
        ExibeMsg(QStringLiteral("O Status da Nota na SEFAZ está diferente do sistema.|O sistema atualizará o status "
                                "em seguida para que fiquem iguais. |MSG-311221090755"),
            QStringLiteral("ATUALIZAR STATUS NF"), MsgInformacao);
        if (statusAlterado)
            *statusAlterado = true;
    }
    if (doPedido)
        doPedido->concluir();
    if (acertarAbandonada)
        Acerta_NFCe_Abandonada(chaveVenda);
    resposta = ultima;
    if (ultima == QLatin1String("Falha"))
        achou = false;
    return achou;
}

} // namespace pellurix
