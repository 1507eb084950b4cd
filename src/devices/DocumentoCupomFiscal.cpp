#include "devices/DocumentoCupomFiscal.h"

#include "devices/AliquotasDaruma.h"
#include "devices/ImpressoraFiscal.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/Numeracao.h"
#include "shared/vendas/OperacoesDocumento.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace pellurix {

namespace {
const QString kTituloErro = QStringLiteral("ERRO AO GERAR DOC. CUPOM FISCAL");

// The order's rows of a detail table, the columns copied in this order.
struct Copia {
    QString tabela;
    QStringList colunas;
    QList<QVariantList> linhas;
};

Copia lerCopia(const QString& tabela, const QStringList& colunas, int chave, const QString& ordem = {})
{
    Copia copia { tabela, colunas, {} };
    QSqlQuery q = Executa_Select(QStringLiteral("select ") + colunas.join(QStringLiteral(", "))
            + QStringLiteral(" from ") + tabela + QStringLiteral(" where CHAVE_TABELA = ?") + ordem,
        { chave });
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < colunas.size(); ++i)
            linha << q.value(i);
        copia.linhas << linha;
    }
    return copia;
}

void gravarCopia(const Copia& copia, int chave, TDescTransacao& transacao)
{
    const QStringList colunas = QStringList { QStringLiteral("CHAVE_TABELA") } + copia.colunas;
    for (const QVariantList& linha : copia.linhas)
        InsereRegisto(copia.tabela, colunas, QVariantList { chave } + linha, transacao);
}

// The order's header, as the coupon document and the link need it.
struct Pedido {
    QSqlRecord campos;
    QVariant valor(const char* coluna) const { return campos.value(QLatin1String(coluna)); }
    QString texto(const char* coluna) const { return valor(coluna).toString().trimmed(); }
};

std::optional<Pedido> lerPedido(int chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select NR_PED_ORC_OS, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, "
                                                "DESCONTO_PERCENT, DESCONTO_VALOR, FRETE, CODIGO_CLIENTE, "
                                                "VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO, VINCULO_DOC, VINCULO_TIPO_DOC "
                                                "from VEN_BASIC where CHAVE_TABELA = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    return Pedido { q.record() };
}

void gravarDocumento(const Pedido& pedido, const QList<Copia>& copias, int chave, const QString& cupom,
    const QString& numero, qint64 conexao, TDescTransacao& transacao)
{
    // The printer's serial number tells this till's coupons from another till's of the same number.
    QString serie;
    ECF_NumeroSerie(serie);
    const QVariant vendedor = pedido.valor("CODIGO_VENDEDOR").isNull() ? QVariant(1) : pedido.valor("CODIGO_VENDEDOR");
    const QDateTime agora = plataforma::agora();
    InsereRegisto(QStringLiteral("VEN_BASIC"),
        { "CHAVE_TABELA", "VENDA", "RECEBIDO", "CANCELADO", "TIPO_DOC", "DATA_EMISSAO", "NR_PED_ORC_OS_INFORMADO",
            "CODIGO_VENDEDOR", "DESCONTO_PERCENT", "DESCONTO_VALOR", "FRETE", "CODIGO_CLIENTE", "VR_TOTAL_LIQUIDO",
            "STATUS", "HORA", "BUSCA_GENERICA", "FILIAL", "DATA_QUITACAO", "LOCAL_OS", "ANDA_OS", "DF", "VR_RECEBIDO",
            "NR_PED_ORC_OS", "NR_CUPOM_FISCAL", "ORIGEM_DOC", "ORIGEM_TIPO_DOC", "FILIAL_ESTOQUE", "TROCO", "SERIE_ECF",
            "CONEXAO_RECEBIMENTO" },
        { chave, "N", "N", "N", "ECF", agora.date(), " ", vendedor, pedido.valor("DESCONTO_PERCENT"),
            pedido.valor("DESCONTO_VALOR"), pedido.valor("FRETE"), pedido.valor("CODIGO_CLIENTE"),
            pedido.valor("VR_TOTAL_LIQUIDO"), "F", agora.time(), " ", pedido.valor("FILIAL"), QVariant(), "I", 1, "N",
            pedido.valor("VR_RECEBIDO"), numero, cupom, pedido.valor("NR_PED_ORC_OS"), pedido.valor("TIPO_DOC"),
            pedido.valor("FILIAL"), pedido.valor("TROCO"), serie,
            conexao > 0 ? QVariant(conexao) : QVariant(QMetaType(QMetaType::LongLong)) },
        transacao);
    // The key is new and its detail rows cannot exist (they hang on VEN_BASIC): nothing to clear first.
    for (const Copia& copia : copias)
        gravarCopia(copia, chave, transacao);
}

// The document made (its key), linked to the order in the same unit when asked.
int criar(int chavePedido, bool vincular, qint64 conexao)
{
    if (chavePedido == 0)
        return 0;
    const std::optional<Pedido> pedido = lerPedido(chavePedido);
    Copia cliente = lerCopia(QStringLiteral("VEN_ORCA"),
        { "CLIENTE", "NOME_FANTASIA", "ENDERECO", "CIDADE", "BAIRRO", "ESTADO", "CEP", "FONE1", "FONE2", "CGC_CPF",
            "INSC_EST_RG", "PRAZO_ENTREGA", "DATA_ENTREGA", "VALIDADE", "DATA_ANIVER", "OBSERV1", "OBSERV2",
            "PESQUISA1", "NUMERO_ENDE", "COMPLE_ENDE" },
        chavePedido);
    // The coupon document always has its client row, empty when the order had none.
    if (cliente.linhas.isEmpty())
        cliente.linhas << QVariantList(cliente.colunas.size());
    const QList<Copia> copias {
        cliente,
        lerCopia(QStringLiteral("VEN_ITENS"),
            { "ORDEM", "CODIGO_PRODUTO", "QTDE", "SITUACAO_TRIB", "ALIQUOTA_ICMS", "ALIQUOTA_IPI", "CLASSIFIC_FISCAL",
                "VALOR_UNITARIO", "VALOR_TOTAL", "VALOR_TOTAL_COM_DESCONTO", "LUCRO", "GR_PRECO_PROD" },
            chavePedido, QStringLiteral(" order by ORDEM")),
        lerCopia(QStringLiteral("VEN_PLANO"),
            { "ORDEM", "CODIGO_PLANO", "VENCIMENTO", "VALOR", "VR_DESCONTO", "VALOR_BRUTO", "VR_LIQ_PECAS",
                "VR_LIQ_SERV", "VR_PRODUTO_GENERICO", "ADMINISTRADORA_TEF" },
            chavePedido, QStringLiteral(" order by CODIGO_PLANO")),
    };
    if (Retorna_TipoImpressoraFiscal() == EcfDaruma && !Modo_Apresentacao_ECF()
        && !ExisteTodosTributos_NoECF_Daruma(chavePedido))
        return 0;
    if (!pedido)
        return 0;

    const int chave = Nova_Chave_VenBasic();
    if (chave == 0)
        return 0;
    const int numeroCupom = ECF_NumeroCupom();
    if (numeroCupom <= 0) {
        // A document numbered with coupon 0 would link the order to a coupon that does not exist.
        ExibeMsg(QStringLiteral("A impressora fiscal não informou o número do cupom.|O documento do cupom fiscal não "
                                "foi gerado."),
            kTituloErro, MsgErro);
        return 0;
    }
    const QString cupom = QString::number(numeroCupom);
    const QString numero = QStringLiteral("ECF%1-%2-%3")
                               .arg(pedido->valor("FILIAL").toInt(), 2, 10, QLatin1Char('0'))
                               .arg(cupom)
                               .arg(chave);
    try {
        UnidadeDeTrabalho unidade;
        // A sale has one live note of any kind: one made since the till loaded the order (an NF-e, an NFC-e), or
        // its cancellation, stops the coupon; an earlier coupon of its own is replaced.
        NotaAFazer cupomNovo;
        cupomNovo.substitui = QStringList { QStringLiteral("ECF") };
        Trava_Venda_Para_Nota(unidade, chavePedido, cupomNovo);
        gravarDocumento(*pedido, copias, chave, cupom, numero, conexao, unidade);
        if (vincular)
            Vincula_Doc_Cupom_Fiscal(chavePedido, chave, cupom, unidade);
        unidade.commit();
        return chave;
    } catch (const AbortoSilencioso&) {
        return 0;
    } catch (const VendaRecusada& recusa) {
        ExibeMsg(recusa.mensagem(), kTituloErro, MsgAviso);
        return 0;
    } catch (const std::exception& erro) {
        // The unit of work has rolled back: nothing of the document remains.
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transaçao será cancelada"), kTituloErro, MsgErro);
        return 0;
    }
}
} // namespace

int Gera_Doc_Cupom_Fiscal(int chavePedido)
{
    return criar(chavePedido, true, 0);
}

int Cria_Doc_Cupom_Fiscal(int chavePedido, qint64 conexao)
{
    return criar(chavePedido, false, conexao);
}

void Vincula_Doc_Cupom_Fiscal(int chavePedido, int chaveCupom, const QString& cupom, TDescTransacao& transacao)
{
    QString vinculo, tipoVinculo, numero;
    QVariant filial;
    {
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(QStringLiteral("select VINCULO_DOC, VINCULO_TIPO_DOC, NR_PED_ORC_OS, FILIAL from "
                                                    "VEN_BASIC where CHAVE_TABELA = ?"),
            { chavePedido });
        if (q.next()) {
            vinculo = textoDoCampo(q, 0).trimmed();
            tipoVinculo = textoDoCampo(q, 1).trimmed();
            numero = textoDoCampo(q, 2).trimmed();
            filial = q.value(3);
        }
    }
    if (!vinculo.isEmpty() && tipoVinculo == QLatin1String("ECF")) {
        // The order's earlier coupon document: the order links the coupon number, which the document carries
        // in NR_CUPOM_FISCAL; rows linked by their whole number are taken too. Each is cancelled as a coupon is, its
        // money leaving the till by the till's door (a closed shift keeps it).
        QList<int> anteriores;
        {
            const TransacaoEmUso emUso(transacao);
            QSqlQuery q = Executa_Select(
                QStringLiteral("select CHAVE_TABELA from VEN_BASIC where TIPO_DOC = 'ECF' and CHAVE_TABELA <> ? and "
                               "COALESCE(CANCELADO, 'N') <> 'S' and (NR_PED_ORC_OS = ? or (NR_CUPOM_FISCAL = ? and "
                               "ORIGEM_DOC = ? and FILIAL = ?))"),
                { chaveCupom, vinculo, vinculo, numero, filial });
            while (q.next())
                anteriores << q.value(0).toInt();
        }
        for (const int anterior : anteriores)
            Cancela_Documento_Venda(anterior, transacao);
    }
    // The order's save count moves with its link: a screen that loaded it before its coupon is refused when it saves.
    RodaSqlGenerico(
        QStringLiteral("update VEN_BASIC set VINCULO_DOC = ?, VINCULO_TIPO_DOC = 'ECF', VERSAO = VERSAO + 1 "
                       "where CHAVE_TABELA = ?"),
        transacao, { cupom, chavePedido });
}

void Cancela_Doc_Cupom_Nao_Impresso(int chaveCupom, const QString& registro)
{
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Documento do cupom fiscal nao impresso"));
        Cancela_Documento_Venda(chaveCupom, unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        Grava_Log_Diversos(registro,
            QStringLiteral("Documento do cupom ") + QString::number(chaveCupom) + QStringLiteral(" não cancelado: ")
                + textoDoErro(erro));
    }
}

} // namespace pellurix
