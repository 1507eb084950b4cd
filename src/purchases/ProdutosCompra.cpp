/*
 * Brings what the registers know of a product or sub-product into a purchase line, along with its
 * group prices, last purchases, NCM and the dollar rate. Chama_Produto turns the typed text into a
 * code, through the look-up window if need be, and hands it to Carrega_Produto_Painel.
 * Atualiza_Itens_Pelo_Cadastro uses the same loading for lines already entered, but copies back
 * only some fields. Sub-products take a path of their own, through SUB_PRODUTO and their last
 * purchase. The loading functions return a new line and leave the one they were given alone.
 */
#include "purchases/ProdutosCompra.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/produtos/InsercaoNCM.h"

#include <QSqlQuery>

namespace pellurix::compras {

namespace {
// The code chosen in a register's look-up; empty when it was cancelled.
QString codigoEscolhido(const char* formulario, const char* campo)
{
    const QString nomeCampo = QString::fromLatin1(campo);
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(formulario), {}, { nomeCampo } });
    // The field name asked for is also the key the answer is read by, so both uses must stay the
    // same text.
    return r.resultado == ResultadoOK ? r.campos.value(nomeCampo).toString().trimmed() : QString();
}

Decimal duasCasas(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}
} // namespace

void Precos_Grupos(const QString& codigoProduto, Decimal (&precos)[kGruposPreco])
{
    // Cleared first, because a group without a row in PCO_PROD is not touched by the loop and must
    // read 0.
    for (Decimal& p : precos)
        p = Decimal();
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT GRUPO_DE_PRECO, PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? "
                                        "AND GRUPO_DE_PRECO BETWEEN 1 AND 5"),
            { codigoProduto });
    while (q.next()) {
        const int grupo = q.value(0).toInt();
        // Groups count from 1 and the array from 0. The BETWEEN 1 AND 5 of the select is what
        // keeps this index in range, so it has to change together with kGruposPreco.
        precos[grupo - 1] = decimalDoCampo(q, 1);
    }
}

QString Rotulo_Preco_Anterior(const Decimal& preco)
{
    return QStringLiteral("Anterior: ") + formatarComMascara(preco, QStringLiteral(",0.00"));
}

int Quantidade_Grupos_Preco(const QString& codigoProduto)
{
    // This is the highest group number, not a count of rows: a product with prices in groups 1 and
    // 3 gives 3.
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT MAX(GRUPO_DE_PRECO) FROM PCO_PROD WHERE CODIGO_PRODUTO = ?"), { codigoProduto })
        .toInt();
}

std::optional<ProdutoPainel> Carrega_Produto_Painel(const QString& codigo, const ItemCompra& atual)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME, MEDIDA, CODIGO_MERCOSUL, CODIGO_BARRA, PCO_CUSTO, "
                                                "CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = ?"),
        { codigo });
    if (!q.next())
        return std::nullopt;
    ProdutoPainel p;
    ItemCompra& i = p.item;
    // Starts from the current line, so that what the register does not hold, such as the quantity,
    // survives the loading.
    i = atual;
    i.codigo = codigo;
    i.nome = textoDoCampo(q, 0);
    i.unidade = textoDoCampo(q, 1);
    i.ncm = textoDoCampo(q, 2).trimmed();
    i.codigoBarra = textoDoCampo(q, 3).trimmed();
    // Kept unrounded for the unit price below, while the unit cost on the line is rounded to two
    // places.
    const Decimal pcoCusto = decimalDoCampo(q, 4);
    i.custoUnitario = duasCasas(pcoCusto);
    i.custoMedio = duasCasas(decimalDoCampo(q, 5));
    Precos_Grupos(codigo, p.anteriores);
    for (int g = 0; g < kGruposPreco; ++g)
        i.precoVenda[g] = duasCasas(p.anteriores[g]);
    // A unit price already on the line wins; the register's cost only fills a zero.
    if (i.valorUnitario.isZero())
        i.valorUnitario = pcoCusto;
    // Has to come after the unit price is settled, or a line that had none would get a total of 0.
    i.valorTotal = i.valorUnitario * i.qtde;
    // Uses the rounded price and cost: 13.00 over 10.00 gives 30. The sign is kept here, so a
    // price below the cost gives a negative markup. When either is not positive, the markup of the
    // current line stays.
    if (i.precoVenda[0] > Decimal() && i.custoUnitario > Decimal())
        i.markup = (i.precoVenda[0] * Decimal(100)).dividido(i.custoUnitario, 8, Arredondamento::MeioParaCima)
            - Decimal(100);
    return p;
}

void Atualiza_Itens_Pelo_Cadastro(QList<ItemCompra>& itens)
{
    for (ItemCompra& item : itens) {
        // The code of a sub-product belongs to SUB_PRODUTO and must not be looked up in PRODUTOS.
        if (item.subProduto())
            continue;
        const std::optional<ProdutoPainel> p = Carrega_Produto_Painel(item.codigo, item);
        // A line whose product is no longer in the register stays just as it was.
        if (!p)
            continue;
        // Copied field by field and not as a whole line, so the markup and the sale prices after
        // the first keep what the line had.
        item.nome = p->item.nome;
        item.unidade = p->item.unidade;
        item.ncm = p->item.ncm;
        item.codigoBarra = p->item.codigoBarra;
        item.custoUnitario = p->item.custoUnitario;
        item.custoMedio = p->item.custoMedio;
        item.precoVenda[0] = p->item.precoVenda[0];
        if (item.valorUnitario.isZero())
            item.valorUnitario = p->item.custoUnitario;
        // Worked out again even when the unit price did not change, so a total that differed from
        // quantity times price is replaced.
        item.valorTotal = item.qtde * item.valorUnitario;
    }
}

std::optional<ProdutoPainel> Chama_Produto(const QString& digitado, const ItemCompra& atual)
{
    QString codigo = Localiza_CodigoProduto(digitado.trimmed().toUpper());
    // A text that leads to no product opens the look-up window, and cancelling it leaves the
    // caller without a product.
    if (codigo.isEmpty()) {
        codigo = codigoEscolhido("TF_Cons_Produtos_PC", "TabProdutosConsCODIGO");
        if (codigo.isEmpty())
            return std::nullopt;
    }
    return Carrega_Produto_Painel(codigo, atual);
}

std::optional<ItemCompra> Chama_SubProduto(const QString& digitado, const ItemCompra& atual, bool usaSintegra)
{
    QString codigo = digitado.trimmed().toUpper();
    // An empty text ends here, without opening the look-up.
    if (codigo.isEmpty())
        return std::nullopt;
    QSqlQuery sub = Executa_Select(
        QStringLiteral("SELECT NOME, PCO_COMPRA, PCO_CUSTO, CUSTO_MEDIO FROM SUB_PRODUTO WHERE CODIGO = ?"),
        { codigo });
    bool pelaConsulta = false;
    if (!sub.next()) {
        codigo = codigoEscolhido("TF_Cons_SubProduto", "TabSubProdutoCODIGO");
        if (codigo.isEmpty())
            return std::nullopt;
        // Remembered because a sub-product picked in the window starts without a sale price, while
        // one found by its typed code keeps the price of the current line.
        pelaConsulta = true;
        sub = Executa_Select(
            QStringLiteral("SELECT NOME, PCO_COMPRA, PCO_CUSTO, CUSTO_MEDIO FROM SUB_PRODUTO WHERE CODIGO = ?"),
            { codigo });
        // The chosen code is read again from the table, and a row that is not there gives no line.
        if (!sub.next())
            return std::nullopt;
    }
    ItemCompra i = atual;
    i.tipoItem = QStringLiteral("S");
    i.codigo = codigo;
    i.nome = textoDoCampo(sub, 0);
    i.unidade = QStringLiteral("UND");
    // With Sintegra the rates start at zero and are filled only by a last purchase; without it,
    // those of the current line stay.
    if (usaSintegra) {
        i.aliquotaIcms = i.aliquotaIpi = Decimal();
        i.situacaoTrib = QStringLiteral("000");
    }
    // Without Sintegra the tax columns cannot be typed: a line left without a tax situation could never pass
    // the checks before closing.
    if (i.situacaoTrib.trimmed().isEmpty())
        i.situacaoTrib = QStringLiteral("000");
    i.custoMedio = decimalDoCampo(sub, 3);
    if (pelaConsulta)
        i.precoVenda[0] = Decimal();
    // The sub-product's last purchase: the save keeps its code in CODIGO_SUB_PRODUTO of an "SP" line.
    QSqlQuery ultima = Executa_Select(
        QStringLiteral("SELECT FIRST 1 VR_UNITARIO_NF, MARKUP, CUSTO_MEDIO, ALIQUOTA_ICMS, ALIQUOTA_IPI FROM COM_ITENS "
                       "WHERE TIPO = 'SP' AND CODIGO_SUB_PRODUTO = ? ORDER BY CHAVE_COMPRA DESC, ORDEM DESC"),
        { codigo });
    if (ultima.next()) {
        i.valorUnitario = decimalDoCampo(ultima, 0);
        i.markup = decimalDoCampo(ultima, 1);
        i.custoMedio = decimalDoCampo(ultima, 2);
        if (usaSintegra) {
            i.aliquotaIcms = decimalDoCampo(ultima, 3);
            i.aliquotaIpi = decimalDoCampo(ultima, 4);
        }
    } else {
        // Never bought before: price and cost come from the register, and the markup stays that of
        // the current line.
        i.valorUnitario = decimalDoCampo(sub, 1);
        i.custoMedio = decimalDoCampo(sub, 2);
    }
    i.valorTotal = i.qtde * i.valorUnitario;
    // Needs the unit price and the IPI rate settled above. A price of 50 with 10% IPI gives a unit
    // cost of 55.
    i.custoUnitario
        = i.valorUnitario + (i.valorUnitario * i.aliquotaIpi).dividido(Decimal(100), 8, Arredondamento::MeioParaCima);
    return i;
}

QList<UltimaCompra> Ultimas_Compras(const QString& codigoProduto, int filial)
{
    QList<UltimaCompra> compras;
    if (codigoProduto.trimmed().isEmpty())
        return compras;
    QSqlQuery q = Abre_Query(QStringLiteral("SELECT FIRST 6 C.DATA, I.VR_UNITARIO_NF FROM COM_BASIC C JOIN COM_ITENS I "
                                            "ON I.CHAVE_COMPRA = C.CHAVE_COMPRA WHERE I.CODIGO_PRODUTO = ? AND "
                                            "C.FILIAL = ? ORDER BY C.DATA DESC"),
        { codigoProduto.trimmed(), filial });
    // A query that is not active skips the loop, and the list comes back empty.
    while (q.isActive() && q.next())
        compras.append({ q.value(0).toDate(), decimalDoCampo(q, 1) });
    return compras;
}

bool NCM_Cadastrado(const QString& ncm)
{
    // The code is looked up by itself, so getting any text back means it is registered.
    return !MostraCampo_Txt(QStringLiteral("NCM"), QStringLiteral("COD_NCM"), ncm.trimmed(), QStringLiteral("COD_NCM"))
                .isEmpty();
}

bool Cadastra_NCM(const QString& ncm)
{
    // Registered by another workstation since the purchase found it missing, it is there for the line all the same.
    return Executa_Unidade_De_Trabalho(QStringLiteral("CADASTRO DE NCM"), [&](TDescTransacao& t) {
        // Trimmed just as in NCM_Cadastrado, so the code stored here is the one looked up there.
        // Passing `t` ties the insertion to this unit of work.
        Insere_NCM(ncm.trimmed(), QStringLiteral("CADASTRADO PELO USUARIO PELO MÓDULO DE COMPRAS"),
            QStringLiteral("NCM CADASTRADO PELA COMPRA: ") + ncm.trimmed(), t);
    });
}

Decimal Fator_Dolar_Compras()
{
    // Without a quotation the factor is 1, which leaves an amount multiplied by it unchanged.
    return Cotacao_Dolar_Atual().value_or(Decimal(1));
}

} // namespace pellurix::compras
