/*
 * Builds and writes the header of an order or quote, split between a row in VEN_BASIC and one in
 * VEN_ORCA that share the key c.chave. camposVenBasic() and camposVenOrca() pair each column with
 * its tag and value; the inserts put their own key and fixed columns in front, while
 * AlteraCabecalho() applies such a list to an existing row. The writing functions work in the
 * caller's transaction and never commit, so an exception reaches the caller with the outcome still
 * open.
 */
#include "sales/orders/gravacao/CabecalhoPedido.h"

#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/data/EscritaLogada.h"

#include <QVariant>

namespace pellurix {

namespace {
// Turns an invalid date into a typed null, so the column gets NULL. InsereVenBasic() relies on
// this when it passes an empty date for a document that is not settled at once.
QVariant dataCabecalhoPedido(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// Wraps the Decimal itself, so the amount does not pass through a floating-point type here.
QVariant decimal(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

// User numbers start at 1 for this purpose: 7 is stored as 7, while 0 or a negative number becomes
// NULL, meaning that no user is recorded.
QVariant usuarioOuNulo(int usuario)
{
    return usuario > 0 ? QVariant(usuario) : QVariant(QMetaType(QMetaType::Int));
}
} // namespace

// The header columns an insert and an update both write, in the update's order, with the update's tags.
QList<CampoCabecalho> camposVenBasic(const ContextoGravacao& c)
{
    const PedidoParaGravar& p = c.pedido;
    // This S or N goes to DF here, and InsereVenBasic() computes the same value for VENDA. VENDA
    // is not in this list, so an update made with the list leaves it alone.
    const QString venda = c.pedido_() ? QStringLiteral("S") : QStringLiteral("N");
    // Tags are not unique, since HORA and DATA_EMISSAO share one, so they cannot serve as a key to
    // a column. A seller code that is empty or not numeric is stored as 0 by toInt().
    // DESCONTO_TOTAL_VR is calculated from the product total and both discounts, so it has to be
    // written together with DESCONTO_PERCENT and DESCONTO_VALOR to stay in step with them.
    return {
        { "HORA", "26042015123344", c.hora },
        { "DATA_EMISSAO", "26042015123344", dataCabecalhoPedido(p.data) },
        { "NR_PED_ORC_OS_INFORMADO", "26042015123346", p.pedidoInformado },
        { "CODIGO_VENDEDOR", "26042015123348", c.codigoVendedor.toInt() },
        { "ENTREGADOR", "26042015123350", c.codigoEntregador },
        { "DESCONTO_PERCENT", "26042015123352", decimal(p.descPerc) },
        { "DESCONTO_VALOR", "26042015123354", decimal(p.descVr) },
        { "ACRESC_W15", "13022018211337", decimal(p.acrescimo) },
        { "FRETE", "26042015123356", decimal(p.frete) },
        { "CODIGO_CLIENTE", "26042015123358", p.cliente.codigo },
        { "VR_TOTAL_LIQUIDO", "26042015123360", decimal(p.totalLiquido) },
        { "FILIAL", "26042015123402", p.filial },
        { "DF", "26042015123404", venda },
        { "VR_RECEBIDO", "26042015123406", decimal(p.vrDinheiro) },
        { "FILIAL_ESTOQUE", "26042015123408", p.filialEstoque },
        { "TROCO", "26042015123410", decimal(p.vrTroco) },
        { "JA_BAIXOU_ESTOQ_CONTROLE_MESA", "02082017103458", QStringLiteral("S") },
        { "DESCONTO_TOTAL_VR", "05082017220853", decimal(DescontoTotal_VrPed(p.totalProdutos, p.descPerc, p.descVr)) },
        { "USUARIO_DESCONTO", "14052026101501", usuarioOuNulo(p.descontoDadoPor) },
        { "AUTORIZADOR_DESCONTO", "14052026101502", usuarioOuNulo(p.descontoAutorizadoPor) },
    };
}

// Copies the client's data as it stands on this document, so the header keeps its own version
// apart from CLIENTES. The two observations are cut to 80 characters: a note of 95 loses its last
// 15. TIPO_ENDERECO is "E" when the delivery address is in use and "C" otherwise.
QList<CampoCabecalho> camposVenOrca(const ContextoGravacao& c)
{
    const ClienteParaGravar& k = c.pedido.cliente;
    return {
        { "CLIENTE", "26042015164826", k.nome },
        { "NOME_FANTASIA", "26042015164828", k.nomeFantasia },
        { "ENDERECO", "26042015164830", k.endereco },
        { "NUMERO_ENDE", "26042015164832", k.numero },
        { "COMPLE_ENDE", "26042015164834", k.complemento },
        { "CODIGO_CIDADE", "24032017102943", k.codigoCidade },
        { "CIDADE", "26042015164836", k.cidade },
        { "BAIRRO", "26042015164838", k.bairro },
        { "ESTADO", "26042015164840", k.estado },
        { "CEP", "26042015164842", k.cep },
        { "FONE1", "26042015164844", k.fone1 },
        { "FONE2", "26042015164846", k.fone2 },
        { "CGC_CPF", "26042015164848", k.cpfCnpj },
        { "INSC_EST_RG", "26042015164850", k.inscEstadual },
        { "PRAZO_ENTREGA", "26042015164852", k.prazoEntrega },
        { "PERIODO_ENTREGA", "26042015164852", k.periodoEntrega },
        { "DATA_ENTREGA", "26042015164854", dataCabecalhoPedido(k.dataEntrega) },
        { "VALIDADE", "26042015164856", k.validade },
        { "DATA_ANIVER", "26042015164858", dataCabecalhoPedido(k.dataAniversario) },
        { "OBSERV1", "26042015164860", k.obs1.left(80) },
        { "OBSERV2", "26042015164902", k.obs2.left(80) },
        { "PESQUISA1", "26042015164904", k.pesquisa },
        { "TIPO_ENDERECO", "26042015164906", k.enderecoEntrega ? QStringLiteral("E") : QStringLiteral("C") },
        { "VOLUMES", "26042015164907", decimal(c.pedido.totalVolumes) },
        { "EMAIL", "26042015164908", k.email1 },
        { "EMAIL2", "26042015164909", k.email2 },
    };
}

void InsereVenBasic(const ContextoGravacao& c, TDescTransacao& transacao)
{
    const PedidoParaGravar& p = c.pedido;
    // A net total of exactly zero means no items or a discount that consumed everything, such as
    // 200.00 off 200.00. The exception is thrown before the insert, so no VEN_BASIC row is written
    // by this call.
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
    // `colunas` and `valores` are matched by position only, so a column added to one needs its
    // value at the same place in the other. STATUS and DATA_QUITACAO move together: quitarAVista
    // gives "Q" with the document's date, otherwise "F" with NULL.
    QStringList colunas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("VENDA"),
        QStringLiteral("RECEBIDO"), QStringLiteral("CANCELADO"), QStringLiteral("TIPO_DOC"), QStringLiteral("STATUS"),
        QStringLiteral("BUSCA_GENERICA"), QStringLiteral("DATA_QUITACAO"), QStringLiteral("LOCAL_OS"),
        QStringLiteral("ANDA_OS"), QStringLiteral("VALOR_BONUS"), QStringLiteral("CONTROLAR_BONUS"),
        QStringLiteral("DESPACHADO"), QStringLiteral("TURNO"), QStringLiteral("REF_ORCAM_NR"),
        QStringLiteral("TRANSF_AUTO") };
    // The number is drawn at the end of the unit of work (until then the row carries none).
    QVariantList valores { c.chave, c.numero.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c.numero),
        venda, QStringLiteral("N"), QStringLiteral("N"), c.sigla,
        c.quitarAVista ? QStringLiteral("Q") : QStringLiteral("F"), p.cliente.pesquisa.left(15),
        c.quitarAVista ? dataCabecalhoPedido(p.data) : dataCabecalhoPedido({}), QStringLiteral("I"), 1, 0,
        QStringLiteral("N"), QStringLiteral("N"), c.turno, p.nrOrcamentoImportado,
        QVariant(QMetaType(QMetaType::Int)) };
    // The 20 shared columns follow the 17 fixed ones, making 37. No name may appear in both
    // groups, because SQL rejects an insert that names a column twice.
    for (const CampoCabecalho& campo : camposVenBasic(c)) {
        colunas << QString::fromLatin1(campo.coluna);
        valores << campo.valor;
    }
    c.log(QStringLiteral("28042015220454a"), QStringLiteral("Inicio I_nsereRegistro() de VEN_BASIC"));
    c.mostrar(QStringLiteral(
        "- Inicio inserindo registro tabela básica de vendas (VEN_BASIC) - I_nsereRegistro() - MSG-09052015133928x"));
    // The whole row goes in under a single tag; the tags of the individual fields are used only by
    // updates.
    InsereRegisto(c.tabela("28042015220530", QStringLiteral("VEN_BASIC")), colunas, valores, transacao);
    c.log(QStringLiteral("28042015220454b"), QStringLiteral("Fim I_nsereRegistro() de VEN_BASIC"));
}

// Uses the same c.chave as InsereVenBasic(), which is what ties the two rows together. The refusal
// of a zero total is not repeated here.
void InsereVenOrca(const ContextoGravacao& c, TDescTransacao& transacao)
{
    QStringList colunas { QStringLiteral("CHAVE_TABELA") };
    QVariantList valores { c.chave };
    for (const CampoCabecalho& campo : camposVenOrca(c)) {
        colunas << QString::fromLatin1(campo.coluna);
        valores << campo.valor;
    }
    c.log(QStringLiteral("21042015150259a"), QStringLiteral("Vai inserir registro em VEN_ORCA"));
    c.mostrar(QStringLiteral("- Vai inserir registro em VEN_ORCA - (MSG-09052015141221x)"));
    InsereRegisto(c.tabela("28042015220556", QStringLiteral("VEN_ORCA")), colunas, valores, transacao);
    c.log(QStringLiteral("21042015150259b"), QStringLiteral("Inseriu registro em VEN_ORCA"));
}

// Changes only the columns in `campos`, so values set just by the insert, such as STATUS or
// CANCELADO, stay as they are unless the caller lists them. The list must belong to `tabela`, as
// nothing here checks that they match.
void AlteraCabecalho(
    const ContextoGravacao& c, const QString& tabela, const QList<CampoCabecalho>& campos, TDescTransacao& transacao)
{
    const Condicao daChave(QStringLiteral("where CHAVE_TABELA = ?"), { c.chave });
    const auto mostrarColuna = [&](const QString& coluna) {
        c.mostrar(QStringLiteral("- Inicio alterando ") + coluna + QStringLiteral(" tabela ") + tabela
            + QStringLiteral(" - MSG-10052015212046x"));
    };
    // A log keeps one statement per column; without one the row is written in one round trip.
    if (campos.isEmpty() || EscritaDeixaLog(c.tabela(campos.first().tag, tabela), transacao)) {
        for (const CampoCabecalho& campo : campos) {
            const QString coluna = QString::fromLatin1(campo.coluna);
            mostrarColuna(coluna);
            AlteraRegistro(c.tabela(campo.tag, tabela), coluna, campo.valor, daChave, transacao);
        }
        return;
    }
    QList<std::pair<QString, QVariant>> colunas;
    // Progress messages are shown for each column here too, though all of them appear before the
    // one write that follows.
    for (const CampoCabecalho& campo : campos) {
        colunas.append({ QString::fromLatin1(campo.coluna), campo.valor });
        mostrarColuna(colunas.last().first);
    }
    // Takes the plain table name without a tag, since this path is reached only when the write
    // leaves no log.
    AlteraColunas(tabela, colunas, daChave, transacao);
}

} // namespace pellurix
