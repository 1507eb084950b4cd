#include "sped/Documentos.h"

#include "shared/fiscal/ChavesNFePorNumero.h"
#include "sped/CalculoItens.h"
#include "sped/PastaSped.h"

#include <algorithm>

namespace pellurix::sped {

namespace {

QString formata3(const Decimal& valor)
{
    return valor.toString(3, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString codigoParticipanteFornecedor(int codigo)
{
    return QStringLiteral("F") + QString::number(codigo);
}

QString codigoParticipanteCliente(int codigo)
{
    return QStringLiteral("C") + QString::number(codigo);
}

QString Tipo_Pagamento_Compra(const QString& tipoPgto)
{
    const QString t = tipoPgto.trimmed().toUpper();
    return (t == QLatin1String("C") || t == QLatin1String("P") || t == QLatin1String("F")) ? QStringLiteral("1")
                                                                                           : QStringLiteral("0");
}

QString Tipo_Pagamento_Venda(const QStringList& naturezasPlanos)
{
    static const QStringList aPrazo { QStringLiteral("CARTAO DEB"), QStringLiteral("ACUMULATIVO"),
        QStringLiteral("BOLETO"), QStringLiteral("CHEQ PRE"), QStringLiteral("CARTAO CRE"),
        QStringLiteral("PROMISSORIA"), QStringLiteral("CARNE"), QStringLiteral("CHQ C/CONS.") };
    for (const QString& natureza : naturezasPlanos) {
        if (aPrazo.contains(natureza.trimmed().toUpper()))
            return QStringLiteral("1");
    }
    return QStringLiteral("0");
}

QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Compr(const MovimentoSped& movimento)
{
    QList<DocumentoC100> documentos;
    documentos.reserve(movimento.compras.size());
    for (const CompraLida& c : movimento.compras) {
        DocumentoC100 d;
        d.documento = { Operacao::Entrada, c.chave };
        d.naturezaOp = formata3(c.naturezaOp);
        d.tipoOperacao = QStringLiteral("0");
        d.emitente = QStringLiteral("1");
        d.codigoCadastro = c.fornecedor;
        d.codigoParticipante = codigoParticipanteFornecedor(c.fornecedor);
        d.serie = c.serie;
        d.numero = c.numero;
        d.chaveNFe = c.chaveNFe;
        d.emissao = d.entradaSaida = c.data;
        d.valorTotalNF = c.valorTotalNF;
        d.tipoPagamento = Tipo_Pagamento_Compra(c.tipoPagamento);
        d.desconto = d.abatimentoNaoTributado = c.desconto;
        d.totalProdutos = c.totalProdutos;
        d.frete = c.frete;
        d.seguro = c.seguro;
        d.despesasAcessorias = c.despesas;
        d.baseIcmsSt = c.baseSt;
        d.icmsSt = c.icmsSt;
        d.valorIpi = c.ipi;
        // The document's ICMS base and value are its items' (discount share included), so that the C100
        // equals the sum of its C190.
        for (const ItemCompraLido& item : c.itens) {
            const CalculoItem& calculo = item.calculo;
            d.baseIcms += calculo.base;
            d.valorIcms += calculo.icms;
        }
        documentos.append(std::move(d));
    }
    return documentos;
}

QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Vendas(const MovimentoSped& movimento, ChavesNFePorNumero& chaves)
{
    const bool valorLiquido = movimento.valorLiquido;
    QList<DocumentoC100> documentos;
    documentos.reserve(movimento.vendas.size());
    for (const VendaLida& v : movimento.vendas) {
        const QString chaveNFe = chaves.chave(v.emissao, v.numero, movimento.periodo.inicio, movimento.periodo.fim);
        if (chaveNFe.isEmpty()) {
            Anota_Erro_Pellu({ QStringLiteral(" "),
                QStringLiteral("NF-e %1 do dia %2 (CHAVE_TABELA NR %3) ficou fora do SPED: não foi encontrado o XML "
                               "autorizado dela na pasta NFe\\Log20.")
                    .arg(v.numero, v.emissao.toString(QStringLiteral("dd/MM/yyyy")), QString::number(v.chave)) });
            continue;
        }
        DocumentoC100 d;
        d.documento = { Operacao::Saida, v.chave };
        if (v.cancelada) {
            // A cancelled note is written as such, with no values: its ICMS is no debit of the period.
            d.situacao = QStringLiteral("02");
            d.tipoOperacao = QStringLiteral("1");
            d.emitente = QStringLiteral("0");
            d.serie = v.serie;
            d.numero = v.numero;
            d.chaveNFe = chaveNFe;
            documentos.append(std::move(d));
            continue;
        }
        d.naturezaOp = formata3(v.naturezaOp);
        d.tipoOperacao = QStringLiteral("1");
        d.emitente = QStringLiteral("0");
        d.codigoCadastro = v.cliente;
        d.codigoParticipante = codigoParticipanteCliente(v.cliente);
        d.serie = v.serie;
        d.numero = v.numero;
        d.chaveNFe = chaveNFe;
        d.emissao = d.entradaSaida = v.emissao;
        d.tipoPagamento = Tipo_Pagamento_Venda(v.naturezasPagamento);
        Decimal bruto;
        Decimal desconto;
        for (const ItemVendaLido& item : v.itens) {
            bruto += item.vrTotal;
            desconto += item.vrTotal - item.vrTotalComDesconto;
            const CalculoItem& calculo = item.analitico;
            d.baseIcms += calculo.base;
            d.valorIcms += calculo.icms;
        }
        d.desconto = desconto.arredondado(4, Arredondamento::MeioParaCima);
        d.totalProdutos = bruto.arredondado(4, Arredondamento::MeioParaCima);
        d.valorTotalNF = valorLiquido ? v.totalLiquido : v.totalLiquido + d.desconto;
        d.frete = v.frete;
        d.seguro = v.seguro;
        d.despesasAcessorias = v.despesas;
        d.baseIcmsSt = v.baseSt;
        d.icmsSt = v.icmsSt;
        d.valorIpi = v.ipi;
        documentos.append(std::move(d));
    }
    return documentos;
}

QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Unificado(
    const QList<DocumentoC100>& compras, const QList<DocumentoC100>& vendas)
{
    // Each row went in before the one inserted just before it: the newest first, sales ahead of purchases.
    QList<DocumentoC100> unificado;
    unificado.reserve(compras.size() + vendas.size());
    for (auto it = vendas.crbegin(); it != vendas.crend(); ++it)
        unificado.append(*it);
    for (auto it = compras.crbegin(); it != compras.crend(); ++it)
        unificado.append(*it);
    return unificado;
}

} // namespace pellurix::sped
