/*
 * Builds the blank document a new order or quote starts from, and the title texts for whatever
 * state a document is in. Starting anew replaces the whole document, then puts back the two values
 * that outlive it and fills the defaults from configuration, session and clock. The titles are
 * read from that same document: its operation and whether it has items choose between altering,
 * including and ready. The title code changes nothing in the document, so it can run again
 * whenever the document changes.
 */
#include "sales/orders/NovoDocumento.h"

#include "platform/Relogio.h"
#include "sales/orders/ConsumidorPedido.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

// Values to keep must be copied out before the reset and put back after it. A new field that has
// to survive needs both steps, or it falls back to its default.
void Prepara_Novo_Documento(DocumentoPedido& documento)
{
    // The payment mode is the screen's, read when it opens and after each save; the last document saved
    // on the screen survives the new one.
    const QString modoPagamento = documento.fechamento.sModoPagamento;
    const int ultimo = documento.iChaveUltimoDocumento;
    documento = DocumentoPedido {};
    documento.fechamento.sModoPagamento = modoPagamento;
    documento.iChaveUltimoDocumento = ultimo;
    const bool pedido = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-Comecar_Foco_Tipo_Doc")).trimmed()
        == QLatin1String("PED");
    // Any setting other than "PED", blank included, starts a quote.
    documento.TipoDoc = pedido ? TipoDocumento::Pedido : TipoDocumento::Orcamento;
    documento.Operacao = OperacaoDocumento::Incluindo;
    documento.operacaoItem = OperacaoItem::Navegando;
    documento.iFilialVenda = sessao().iCodigoFilial;
    documento.iFilialEstoque = sessao().iCodigoFilial;
    documento.bSugerirPagamento
        = Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-SUGERIR_PAGAMENTO_NO_FECHAMENTO"))
        == QLatin1String("S");
    documento.cliente.C_Data_Ped = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    // Code and name are set together so that they name the same client; the other client fields
    // keep the defaults of the blank document.
    documento.cliente.C_CodigoClienteB = QString::number(CodigoClienteConsumidor);
    documento.cliente.C_NomeB = Nome_Cliente_Consumidor();
}

bool Tipo_Documento_Fixo()
{
    const QString tipo = Le_Config(QStringLiteral("NUM"), QStringLiteral("Pedido-Tipo_Documento")).trimmed();
    return tipo == QLatin1String("1") || tipo == QLatin1String("2");
}

TitulosPedido Titulos_Do_Pedido(const DocumentoPedido& documento)
{
    TitulosPedido t;
    // User 7 is shown as "007".
    t.operador = QStringLiteral("Operador : ") + Completa_Zeros_Esquerda(QString::number(sessao().iCodigoUsuario), 3);
    // In Qt formats "MM" is the month and "mm" the minutes, so the case of these letters matters.
    t.dataHora = plataforma::agora().toString(QStringLiteral("dd/MM/yy   hh:mm:ss"));
    const QString tipo
        = documento.TipoDoc == TipoDocumento::Pedido ? QStringLiteral("PEDIDO") : QStringLiteral("ORÇAMENTO");
    QString cliente;
    Decimal valor;
    if (documento.Operacao == OperacaoDocumento::Alterando) {
        t.alterando = true;
        t.estado = QStringLiteral("ESTADO: VOCÊ ESTÁ ALTERANDO O ") + tipo + QStringLiteral(" DE NR ")
            + documento.NrDocEmEdicao;
        bool ok = false;
        // A blank or non-numeric key skips the query, and the panel then shows an empty client and
        // a zero value.
        const qint64 chave = documento.ChaveTab_EM_EDICAO.trimmed().toLongLong(&ok);
        if (ok) {
            // The left join keeps the VEN_BASIC row when VEN_ORCA has none: the net value is still
            // shown, with the client blank.
            QSqlQuery q = Executa_Select(QStringLiteral("select VO.CLIENTE, VB.VR_TOTAL_LIQUIDO from VEN_BASIC VB "
                                                        "left join VEN_ORCA VO on VO.CHAVE_TABELA = VB.CHAVE_TABELA "
                                                        "where VB.CHAVE_TABELA = ?"),
                { chave });
            if (q.next()) {
                cliente = q.value(0).toString();
                valor = decimalDoCampo(q, 1);
            }
        }
    } else if (documento.temItens()) {
        t.estado = QStringLiteral("ESTADO: VOCÊ ESTÁ INCLUINDO UM NOVO ") + tipo;
        cliente = documento.cliente.C_NomeB;
        // The document being typed is worth what its items add up to, as the items' panel says.
        QList<Decimal> totais;
        for (const ItemPedido& item : documento.TabItens)
            totais << item.VR_TOTAL;
        valor = TotalProdutosPed(totais);
    } else {
        // Neither altering nor holding items: the panel text is fixed, so it returns before the
        // formatting below.
        t.estado = QStringLiteral("ESTADO: PRONTO PARA INCLUIR UM NOVO ") + tipo;
        t.clienteValor = QStringLiteral("CLIENTE:[ ] VR:[0,00]");
        return t;
    }
    // The name is cut to 32 characters for the panel; the document keeps it whole.
    t.clienteValor = QStringLiteral("CLIENTE:[") + cliente.left(32) + QStringLiteral("]") + QStringLiteral(" VR:[")
        + formatarComMascara(valor, QStringLiteral("###,##0.00")) + QStringLiteral("]");
    return t;
}

} // namespace pellurix
