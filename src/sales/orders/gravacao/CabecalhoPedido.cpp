#include "sales/orders/gravacao/CabecalhoPedido.h"

#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/data/EscritaLogada.h"

#include <QVariant>

namespace pellurix {

namespace {
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant decimal(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}
} // namespace

void InsereVenBasic(const ContextoGravacao& c, TDescTransacao& transacao)
{
    const PedidoParaGravar& p = c.pedido;
    if (p.totalLiquido.isZero()) {
        const QString texto = QStringLiteral(
            "ERRO Inesperado, o sistema não detectou itens a serem gravados, ou você concedeu um desconto de 100% "
            "zerando o campo VALOR TOTAL LÍQUIDO, operação será abortada - MSG-25042017215407");
        c.log(QStringLiteral("25042017215407"), texto);
        c.mostrar(texto);
        throw FalhaGravacao(QStringLiteral("Erro ao tentar gravar VEN_BASIC - MSG-22042017130834||") + texto,
            QStringLiteral("ERRO AO GRAVAR VEN_BASIC"));
    }
    const QString venda = c.pedido_() ? QStringLiteral("S") : QStringLiteral("N");
    const QStringList colunas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("NR_PED_ORC_OS"),
        QStringLiteral("VENDA"), QStringLiteral("RECEBIDO"), QStringLiteral("CANCELADO"), QStringLiteral("TIPO_DOC"),
        QStringLiteral("DATA_EMISSAO"), QStringLiteral("NR_PED_ORC_OS_INFORMADO"), QStringLiteral("CODIGO_VENDEDOR"),
        QStringLiteral("DESCONTO_PERCENT"), QStringLiteral("DESCONTO_VALOR"), QStringLiteral("ACRESC_W15"),
        QStringLiteral("FRETE"), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("VR_TOTAL_LIQUIDO"),
        QStringLiteral("STATUS"), QStringLiteral("HORA"), QStringLiteral("BUSCA_GENERICA"), QStringLiteral("FILIAL"),
        QStringLiteral("DATA_QUITACAO"), QStringLiteral("LOCAL_OS"), QStringLiteral("ANDA_OS"),
        QStringLiteral("VALOR_BONUS"), QStringLiteral("CONTROLAR_BONUS"), QStringLiteral("DF"),
        QStringLiteral("VR_RECEBIDO"), QStringLiteral("FILIAL_ESTOQUE"), QStringLiteral("TROCO"),
        QStringLiteral("DESPACHADO"), QStringLiteral("ENTREGADOR"), QStringLiteral("TURNO"),
        QStringLiteral("DESCONTO_TOTAL_VR"), QStringLiteral("JA_BAIXOU_ESTOQ_CONTROLE_MESA"),
        QStringLiteral("REF_ORCAM_NR"), QStringLiteral("TRANSF_AUTO") };
    const QVariantList valores { c.chave, c.numero, venda, QStringLiteral("N"), QStringLiteral("N"), c.sigla,
        data(p.data), p.pedidoInformado, c.codigoVendedor.toInt(), decimal(p.descPerc), decimal(p.descVr),
        decimal(p.acrescimo), decimal(p.frete), p.cliente.codigo, decimal(p.totalLiquido),
        c.quitarAVista ? QStringLiteral("Q") : QStringLiteral("F"), c.hora, p.cliente.pesquisa.left(15), p.filial,
        c.quitarAVista ? data(p.data) : data({}), QStringLiteral("I"), 1, 0, QStringLiteral("N"), venda,
        decimal(p.vrDinheiro), p.filialEstoque, decimal(p.vrTroco), QStringLiteral("N"), c.codigoEntregador, c.turno,
        decimal(DescontoTotal_VrPed(p.totalProdutos, p.descPerc, p.descVr)), QStringLiteral("S"),
        p.nrOrcamentoImportado, QVariant(QMetaType(QMetaType::Int)) };
    c.log(QStringLiteral("28042015220454a"), QStringLiteral("Inicio I_nsereRegistro() de VEN_BASIC"));
    c.mostrar(QStringLiteral(
        "- Inicio inserindo registro tabela básica de vendas (VEN_BASIC) - I_nsereRegistro() - MSG-09052015133928x"));
    InsereRegisto(c.tabela("28042015220530", QStringLiteral("VEN_BASIC")), colunas, valores, transacao);
    c.log(QStringLiteral("28042015220454b"), QStringLiteral("Fim I_nsereRegistro() de VEN_BASIC"));
}

void InsereVenOrca(const ContextoGravacao& c, TDescTransacao& transacao)
{
    const ClienteParaGravar& k = c.pedido.cliente;
    const QStringList colunas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("CLIENTE"),
        QStringLiteral("NOME_FANTASIA"), QStringLiteral("ENDERECO"), QStringLiteral("NUMERO_ENDE"),
        QStringLiteral("COMPLE_ENDE"), QStringLiteral("CIDADE"), QStringLiteral("BAIRRO"), QStringLiteral("ESTADO"),
        QStringLiteral("CEP"), QStringLiteral("FONE1"), QStringLiteral("FONE2"), QStringLiteral("CGC_CPF"),
        QStringLiteral("INSC_EST_RG"), QStringLiteral("PRAZO_ENTREGA"), QStringLiteral("DATA_ENTREGA"),
        QStringLiteral("VALIDADE"), QStringLiteral("DATA_ANIVER"), QStringLiteral("OBSERV1"), QStringLiteral("OBSERV2"),
        QStringLiteral("PESQUISA1"), QStringLiteral("VOLUMES"), QStringLiteral("TIPO_ENDERECO"),
        QStringLiteral("CODIGO_CIDADE"), QStringLiteral("EMAIL"), QStringLiteral("EMAIL2"),
        QStringLiteral("PERIODO_ENTREGA") };
    const QVariantList valores { c.chave, k.nome, k.nomeFantasia, k.endereco, k.numero, k.complemento, k.cidade,
        k.bairro, k.estado, k.cep, k.fone1, k.fone2, k.cpfCnpj, k.inscEstadual, k.prazoEntrega, data(k.dataEntrega),
        k.validade, data(k.dataAniversario), k.obs1.left(80), k.obs2.left(80), k.pesquisa,
        decimal(c.pedido.totalVolumes), k.enderecoEntrega ? QStringLiteral("E") : QStringLiteral("C"), k.codigoCidade,
        k.email1, k.email2, k.periodoEntrega };
    c.log(QStringLiteral("21042015150259a"), QStringLiteral("Vai inserir registro em VEN_ORCA"));
    c.mostrar(QStringLiteral("- Vai inserir registro em VEN_ORCA - (MSG-09052015141221x)"));
    InsereRegisto(c.tabela("28042015220556", QStringLiteral("VEN_ORCA")), colunas, valores, transacao);
    c.log(QStringLiteral("21042015150259b"), QStringLiteral("Inseriu registro em VEN_ORCA"));
}

} // namespace pellurix
