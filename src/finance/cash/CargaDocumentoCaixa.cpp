/*
 * Fills the cashier's current document from a sale and hands it on for NFC-e emission. A local
 * sale is read from the database by its key; a remote one comes from one source object registered
 * at run time, which the checks and the remote loading share. The checks must pass before remote
 * loading, because they open the connection the order picker works over. Both loaders replace the
 * whole document, but only once a sale is found, and the hand-over relies on the key they set.
 */
#include "finance/cash/CargaDocumentoCaixa.h"

#include "platform/Relogio.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QSqlQuery>

namespace pellurix::caixa {

namespace {

const QString kTituloRemoto = QStringLiteral("CONSULTAR PEDIDO REMOTO");

// Holds the registered source in a function-local static, built on the first call, so registration
// does not depend on the initialisation order of other globals. The pointer stays empty until a
// source is registered.
std::unique_ptr<OrigemRemotaCaixa>& origemRemota()
{
    static std::unique_ptr<OrigemRemotaCaixa> origem;
    return origem;
}

QString valorTela(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("###0.00"));
}

} // namespace

// Takes ownership and destroys a source registered earlier. Passing an empty pointer brings back
// the state in which remote look-ups are refused.
void definirOrigemRemotaCaixa(std::unique_ptr<OrigemRemotaCaixa> origem)
{
    origemRemota() = std::move(origem);
}

bool Verifica_Consulta_Remota()
{
    // The question appears only when the passport setting is blank, since the && skips it
    // otherwise. A reply other than RespSim ends the look-up.
    if (Le_Config_Silencioso(
            QStringLiteral("TXT"), QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto"), false)
            .trimmed()
            .isEmpty()
        && ExibeMsg(
               QStringLiteral("Pode ocorrer erro, confirma entrar assim mesmo ? |MSG-07052016123115|Veja que não foi "
                              "definido ainda o PASSAPORTE PARA SISTEMA REMOTO|na configuração do sistema, veja este "
                              "campo na Guia Geral, |neste caso, talvez você não consiga ver os pedidos que foram|"
                              "enviados enviados para o caixa.|"),
               QStringLiteral("CONSULTAR PEDIDOS ENVIADOS PARA O CAIXA REMOTAMENTE"), MsgPergunta)
            != RespSim)
        return false;
    if (Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("FTP-CodigoClienteNorvadesk"), false).trimmed()
        == QLatin1String("0")) {
        ExibeMsg(
            QStringLiteral("Código cliente (I.D. Norvadesk) não cadastrado na configuração do seu sistema, veja Guia "
                           "FTP na configuração - Não será possível consultar pedido remoto"),
            kTituloRemoto, MsgErro);
        return false;
    }
    // Must come before the call to conectar below, which would otherwise go through an empty
    // pointer.
    if (!origemRemota()) {
        ExibeMsg(QStringLiteral("A consulta de pedidos remotos não está disponível nesta instalação."), kTituloRemoto,
            MsgErro);
        return false;
    }
    return origemRemota()->conectar();
}

bool Carrega_Documento_Local(DocumentoNoCaixa& doc, int chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select VB.NR_PED_ORC_OS, VB.TIPO_DOC, VB.VR_TOTAL_LIQUIDO, VO.CLIENTE "
                                                "from VEN_BASIC VB left join VEN_ORCA VO on VO.CHAVE_TABELA = "
                                                "VB.CHAVE_TABELA where VB.CHAVE_TABELA = ?"),
        { chave });
    // Leaving before doc is reset keeps the document already on the screen when the key matches no
    // sale.
    if (!q.next())
        return false;
    doc = {};
    doc.chave = chave;
    doc.origem = QStringLiteral("LOCAL");
    doc.numero = textoDoCampo(q, 0).trimmed();
    doc.cliente = textoDoCampo(q, 3).trimmed();
    // A service order ("OS") takes the sum of its items instead of the stored VR_TOTAL_LIQUIDO;
    // the other types use that column.
    const Decimal total
        = textoDoCampo(q, 1).trimmed() == QLatin1String("OS") ? Total_Itens_Documento(chave) : decimalDoCampo(q, 2);
    doc.total = valorTela(total);
    // The received amount starts as the same text as the total, so the sale opens as paid in full.
    doc.recebido = doc.total;
    doc.dataCaixa = Data_Caixa();
    return true;
}

bool Carrega_Documento_Remoto(DocumentoNoCaixa& doc)
{
    if (!origemRemota())
        return false;
    // A cancelled choice returns before doc is touched. The items and payments of the chosen sale
    // are not copied into doc.
    const std::optional<VendaRemotaCaixa> venda = origemRemota()->selecionar();
    if (!venda)
        return false;
    doc = {};
    doc.chave = venda->chave;
    doc.origem = QStringLiteral("REMOTO");
    doc.numero = venda->numero;
    doc.cliente = venda->cliente;
    doc.total = valorTela(venda->totalLiquido);
    doc.recebido = doc.total;
    doc.dataCaixa = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

bool Entrega_NFCe(const DocumentoNoCaixa& doc, bool gradeComLinhas)
{
    if (doc.chave <= 0) {
        ExibeMsg(QStringLiteral("Para emitir uma NFC-e primeiro selecione uma venda pressionando F5."),
            QStringLiteral("Gerenciador de Caixa"), MsgAviso);
        return false;
    }
    // A grid without rows ends the hand-over silently, unlike the missing key above, which is
    // explained to the user.
    if (!gradeComLinhas)
        return false;
    TIDDocVenda documento;
    // The type is read from the sale by its key, since the loaders above put none in the document.
    documento.TIPO_DOC = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
        QString::number(doc.chave), QStringLiteral("TIPO_DOC"))
                             .trimmed();
    documento.NR_PED_ORC_OS = doc.numero;
    documento.CHAVE_TABELA = QString::number(doc.chave);
    QStringList andamento; // the screen's hidden progress memo: the dispatch saves it in the NFC-e log folder
    // Only Erro is turned into a false result; an exception of another type goes on to the caller.
    try {
        Imprime_Documento_Venda(documento, &andamento);
    } catch (const Erro& e) {
        // The emission reports its own failures; a DANFC-e whose file is missing comes back here.
        if (!e.mensagem().isEmpty())
            ExibeMsg(e.mensagem(), QStringLiteral("Gerenciador de Caixa"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix::caixa
