/*
 * Answers, for one sales document looked up in VEN_BASIC by its key, whether the chosen layout may
 * be used and whether the print may go on. The functions do not call one another and keep no
 * state: what a check needs from the document is read again at that moment, so the answer follows
 * the database and not a copy held by the screen. Two senses of the result are in use: the NFC-e
 * and quote guards return true to refuse, while Conclui_Impressao_Permitida returns true to
 * proceed.
 */
#include "sales/consultation/impressao/RegrasEscolhaLayout.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Acesso.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// A column of the document in hand; empty for a missing row or a null value.
QString campo(int chave, const char* coluna)
{
    // A placeholder cannot stand for a column name, so it is put into the SQL as text and must be
    // a literal of this code; only the key is bound.
    return aparar(Consulta_Valor_SQL(
        QStringLiteral("SELECT %1 FROM VEN_BASIC WHERE CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave })
                      .toString());
}

bool layoutNFCe(const QString& arquivo)
{
    // Looked for inside the upper-cased text, not compared with the whole of it, because the
    // argument may be a full path: one ending in "Dados\nfc-e.lay" matches as well as the bare
    // name.
    return arquivo.toUpper().contains(QLatin1String("NFC-E.LAY"));
}

} // namespace

std::optional<QString> Valida_Layout_Marcado(const QStringList& layouts, const QList<int>& marcados)
{
    // Tested before the marks: with no layouts nothing can be marked, and the warning below would
    // block the user. The empty text is a valid result, different from nullopt.
    if (layouts.isEmpty())
        return QString();
    const QString titulo = QStringLiteral("ARQUIVO DE LAY-OUT");
    if (marcados.isEmpty()) {
        ExibeMsg(QStringLiteral("Você deve marcar um arquivo de lay-out|para isto clique sobre o arquivo ou pressione "
                                "barra de espaços"),
            titulo, MsgAviso);
        return std::nullopt;
    }
    if (marcados.size() > 1) {
        ExibeMsg(QStringLiteral("Você deve marcar apenas um arquivo de lay-out"), titulo, MsgAviso);
        return std::nullopt;
    }
    // The mark is a zero-based index into the list and must lie within it: with layouts A.lay and
    // B.lay, a mark of 1 gives "Dados\B.lay" after the program folder. No separator is added, so
    // the folder text must bring its own.
    return sessao().sPastaSistema + QStringLiteral("Dados\\") + layouts.at(marcados.first());
}

bool NFCe_Do_Pedido_Cancelada(int chaveDocumento, const QString& arquivoLayout)
{
    if (!layoutNFCe(arquivoLayout))
        return false;
    const QString numero = campo(chaveDocumento, "NR_PED_ORC_OS");
    // The NFC-e is found through ORIGEM_DOC, which holds the number of the order and not its key.
    // The LEFT JOIN keeps a document without a VEN_NF row, so its cancellation is still seen and
    // the note's fields are just shown empty.
    QSqlQuery nfce
        = Executa_Select(QStringLiteral("SELECT FIRST 1 VB.CHAVE_TABELA, VB.CANCELADO, NF.CHAVE_NFE, "
                                        "NF.STATUS_NF, NF.NR_RECIBO_NF FROM VEN_BASIC VB LEFT JOIN VEN_NF NF "
                                        "ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.ORIGEM_DOC = ?"),
            { numero });
    // No NFC-e at all and one that is not cancelled both let the layout through. The numbers
    // passed to value() here and in the message follow the SELECT list, so a column added in its
    // middle would shift them.
    if (!nfce.next() || aparar(nfce.value(1).toString()) != QLatin1String("S"))
        return false;
    const QString linha = Repete_Texto(QStringLiteral("-"), 57) + QLatin1Char('|');
    ExibeMsg(QStringLiteral("Desculpe, você está tentando visualizar ou emitir uma NFC do pedido de nr \"") + numero
            + QStringLiteral(
                "\", já existe uma NFC para este pedido, porém já foi CANCELADA - MSG-08102016182431. Uma "
                "NFC cancelada não pode ser mais impressa nem utilizada. O correto também é que este pedido "
                "seja cancelado. Tente importar este pedido para um novo.|")
            + linha + QStringLiteral("ID da NFC ......:") + nfce.value(2).toString() + QLatin1Char('|')
            + QStringLiteral("Status NFC .....:") + nfce.value(3).toString() + QLatin1Char('|')
            + QStringLiteral("Recibo NFC .....:") + nfce.value(4).toString() + QLatin1Char('|')
            + QStringLiteral("Chave Tab NFC ..:") + nfce.value(0).toString() + QLatin1Char('|')
            + QStringLiteral("Chave Tab Pedido:") + QString::number(chaveDocumento) + QLatin1Char('|') + linha,
        QStringLiteral("NFC CANCELADA"), MsgErro);
    return true;
}

bool NFCe_De_Orcamento(int chaveDocumento, const QString& arquivoLayout)
{
    // The layout is tested first, so the document is read only when the NFC-e layout was chosen.
    if (!layoutNFCe(arquivoLayout) || campo(chaveDocumento, "TIPO_DOC") != QLatin1String("ORC"))
        return false;
    ExibeMsg(QStringLiteral("Desculpe, você está tentando emitir uma NFC do ORÇAMENTO de |Nr \"")
            + campo(chaveDocumento, "NR_PED_ORC_OS")
            + QStringLiteral(
                "\", porém não é possível emitir NFC apartir de um orçamento.|MSG-09102016115456. Converta "
                "este orçamento em um pedido e tente novamente."),
        QStringLiteral("NFC DE ORÇAMENTO"), MsgErro);
    return true;
}

bool Orcamento_Sem_Cupom(int chaveDocumento)
{
    if (campo(chaveDocumento, "TIPO_DOC") != QLatin1String("ORC"))
        return false;
    const QString permitir
        = aparar(Consulta_Valor_SQL(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = ? "
                                                   "AND FILIAL = ?"),
            { QStringLiteral("PEDIDO-PERMITIR_EMITIR_CUPOM_FISCAL_DE_ORCAMENTO"), sessao().iCodigoFilial })
                     .toString());
    // Only an exact "N" refuses: a missing setting reads as empty text and allows the coupon. The
    // setting is the one of the session's branch, not of the document's.
    if (permitir != QLatin1String("N"))
        return false;
    ExibeMsg(QStringLiteral("Seu sistema não está configurado para emitir cupom fiscal de um orçamento - "
                            "MSG-29082016095249. Veja configuração / guia pedido."),
        QStringLiteral("Impressão de Cupom Fiscal"), MsgInformacao);
    return true;
}

bool Conclui_Impressao_Permitida(int chaveDocumento, const QString& acao, bool cupomMarcado)
{
    const QString tipo = campo(chaveDocumento, "TIPO_DOC");
    if (tipo == QLatin1String("ORC") && !Verifica_Acesso(QStringLiteral("ORC_IMPRIMIR"), true))
        return false;
    // ENVIAR_CF_REMOTO is let through without the CF_EMITIR right; the checks below still apply to
    // it.
    if ((tipo == QLatin1String("NFC") || tipo == QLatin1String("ECF")) && acao != QLatin1String("ENVIAR_CF_REMOTO")
        && !Verifica_Acesso(QStringLiteral("CF_EMITIR"), true))
        return false;
    // The order inside the condition matters: the user confirms the reprint first, and the
    // CF_RE-EMITIR right is checked only after a yes. A document with no link, or a print without
    // the coupon marked, skips both.
    if (!campo(chaveDocumento, "VINCULO_DOC").isEmpty() && cupomMarcado
        && (!Confirma_Reimpressao_Cupom(chaveDocumento) || !Verifica_Acesso(QStringLiteral("CF_RE-EMITIR"), true)))
        return false;
    // A remote print needs no printer on this computer, so PRINT_REMOTO passes here.
    if (acao != QLatin1String("PRINT_REMOTO") && !Existe_Impressora_Instalada()) {
        ExibeMsg(
            QStringLiteral("Não há impressora instalada neste computador."), QStringLiteral("IMPRESSORA"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
