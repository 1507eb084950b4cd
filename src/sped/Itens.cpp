/*
 * Turns the items of a purchase already in memory into C170 rows, and only checks the items of the
 * branch's own notes. No amount is computed here: the rows copy the CalculoItem that each purchase
 * item already carries. A CFOP of the wrong direction is shown to the user at once, while the
 * other problems are gathered per document and written to the error list together, followed by the
 * line that names the document.
 */
#include "sped/Itens.h"

#include "shared/mensagens/ExibeMsg.h"
#include "sped/Analitico.h"
#include "sped/CalculoItens.h"
#include "sped/PastaSped.h"

namespace pellurix::sped {

namespace {

// Rounds half up to four places and shows a decimal comma: 1.23445 becomes 1,2345.
QString formata4(const Decimal& valor)
{
    return valor.toString(4, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A document without problems writes nothing, not even its reference. The reference has to come
// last, because its text speaks of the error above it.
void anotaProblemas(const DocumentoC100& documento, const QStringList& problemas)
{
    if (problemas.isEmpty())
        return;
    QStringList linhas { QStringLiteral(" ") };
    linhas << problemas << referenciaNFErroPellu(documento);
    Anota_Erro_Pellu(linhas);
}

void avisaCfopInvalido(const DocumentoC100& documento, const QString& cfop, bool entrada)
{
    const QString operacao = entrada ? QStringLiteral("entrada") : QStringLiteral("saída");
    const QString primeiros = entrada ? QStringLiteral("1, 2 ou 3") : QStringLiteral("5, 6 ou 7");
    const QString nf = entrada ? QStringLiteral("NF de compra") : QStringLiteral("NF de venda");
    ExibeMsg(QStringLiteral("CFOP %1 é inválido para operações de %2, |seu primeiro caracter deveria ser %3. |"
                            "%4 analisada é de Nr:%5  e  Valor:%6| |Você terá que corrigir esta informação e gerar |"
                            "novamente o SPED antes de valida-lo")
                 .arg(cfop, operacao, primeiros, nf, documento.numero, formata4(documento.valorTotalNF)),
        entrada ? QStringLiteral("CFOP DE ENTRADA INVÁLIDO") : QStringLiteral("CFOP DE SAÍDA INVÁLIDO"), MsgErro);
}

// Fields not set here keep the defaults of ItemC170, such as "0" in indMov and "99" in the PIS and
// COFINS CSTs.
ItemC170 linha(const DocumentoC100& documento, int ordem, const ProdutoDoItem& produto, const QString& cst,
    const QString& cfop, const CalculoItem& c, const Decimal& aliquotaIpi, bool entrada)
{
    ItemC170 i;
    i.documento = documento.documento;
    i.numItem = QString::number(ordem);
    i.codItem = produto.codigo;
    i.descricao = produto.nome;
    i.qtd = c.qtde;
    i.unidade = produto.medida;
    i.vlItem = c.valor;
    i.vlDesc = c.desconto;
    i.cst = cst;
    i.cfop = cfop;
    i.codNat = i.codCta = entrada ? QStringLiteral("001") : QStringLiteral("002");
    i.vlBcIcms = c.base;
    i.aliqIcms = c.aliquotaIcms;
    i.vlIcms = c.icms;
    i.vlBcIcmsSt = c.baseSt;
    i.vlIcmsSt = c.icmsSt;
    i.vlBcIpi = c.baseIpi;
    i.aliqIpi = aliquotaIpi;
    i.vlIpi = c.ipi;
    return i;
}

// An empty CFOP gives false, which also keeps front() off an empty string. A character outside
// Latin-1 becomes a zero byte, which is not among the listed digits, so it fails the test too.
bool comecaCom(const QString& cfop, const char* primeiros)
{
    return !cfop.isEmpty() && QByteArray(primeiros).contains(cfop.front().toLatin1());
}

} // namespace

QString referenciaNFErroPellu(const DocumentoC100& documento)
{
    return QStringLiteral("               erro acima refere-se a NF-e %1 do dia %2  (%3 NR %4)")
        .arg(documento.numero, documento.emissao.toString(QStringLiteral("dd/MM/yyyy")),
            documento.documento.operacao == Operacao::Entrada ? QStringLiteral("CHAVE_COMPRA")
                                                              : QStringLiteral("CHAVE_TABELA"),
            QString::number(documento.documento.chave));
}

QList<ItemC170> SpedFisc_CriaTab_RC170_ItensDoc_Compr(const DocumentoC100& documento, const MovimentoSped& movimento)
{
    QList<ItemC170> itens;
    const CompraLida* compra = movimento.compra(documento.documento.chave);
    if (!compra)
        return itens;
    for (const ItemCompraLido& item : compra->itens) {
        const CalculoItem& c = item.calculo;
        anotaProblemas(documento, c.problemas);
        if (!comecaCom(item.cfop, "123"))
            avisaCfopInvalido(documento, item.cfop, true);
        // The items arrive in ascending ORDEM, so putting each one in front gives the descending
        // order: 1, 2, 3 comes out as 3, 2, 1.
        itens.prepend(linha(documento, item.ordem, movimento.produto(item.codigoProduto), item.cst, item.cfop, c,
            item.aliquotaIpi, true));
    }
    return itens;
}

void SpedFisc_CriaTab_RC170_ItensDoc_Vend(const DocumentoC100& documento, const MovimentoSped& movimento)
{
    const VendaLida* venda = movimento.venda(documento.documento.chave);
    // A cancelled or voided sale is kept without its XML, so it has no items to check.
    if (!venda || !venda->nota)
        return;
    // The branch also issues entry notes, so the expected direction follows the note's own type:
    // CFOP 1202 is right under "0" and is reported under any other type.
    const bool entrada = documento.tipoOperacao == QLatin1String("0");
    QStringList problemas;
    for (const ItemNotaPropria& item : venda->nota->itens) {
        // Only the last two digits tell the taxation, the first being the origin of the goods: 000
        // and 100 both count as taxed, 060 does not.
        const bool tributada = item.cst.endsWith(QLatin1String("00"));
        if ((item.cfop == QLatin1String("5102") || item.cfop == QLatin1String("6102")) && tributada
            && item.pICMS.isZero())
            problemas << QStringLiteral("Alíquota de ICMS 0,00 não é permitida para os CFOP 5102 e 6102, a não ser que "
                                        "a empresa seja optante do SIMPLES NACIONAL.");
        if (!comecaCom(item.cfop, entrada ? "123" : "567"))
            avisaCfopInvalido(documento, item.cfop, entrada);
        Verifica_CFOP_CST_Aliquota(QStringLiteral("NF-E DE SAIDA"), documento.numero, item.codigoProduto,
            QStringLiteral("MOSTRAR_MENSAGEM"), item.pICMS, item.cst, item.cfop);
    }
    // Written once after the loop, so two faulty items give two lines but a single reference to
    // the note.
    anotaProblemas(documento, problemas);
}

} // namespace pellurix::sped
