#include "sped/Documentos.h"

#include "shared/core/Erros.h"
#include "shared/fiscal/ChaveNFeCompra.h"
#include "sped/Analitico.h"
#include "sped/CalculoItens.h"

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

namespace {

// An NF-e is entered with its access key; a purchase without one is entered as the model it recorded (paper: 01). An
// NF-e or an NFC-e without its key cannot be entered at all, nor one whose key names no NF-e (a mistyped digit, a
// CT-e's key): the generation stops, naming the purchase.
QString modeloDaCompra(const CompraLida& c)
{
    const QString modelo = c.modelo.trimmed();
    const bool eletronico = modelo.isEmpty() || modelo == QLatin1String("55") || modelo == QLatin1String("65");
    if (!c.chaveNFe.trimmed().isEmpty()) {
        const QString defeito = Defeito_Chave_NFe_Compra(c.chaveNFe);
        if (!defeito.isEmpty())
            throw Erro(QStringLiteral("A compra %1 (documento %2 do fornecedor %3) tem a Chave NF-e %4. %5 Corrija a "
                                      "chave na compra e gere o SPED de novo.")
                           .arg(c.chave)
                           .arg(c.numero)
                           .arg(c.fornecedor)
                           .arg(c.chaveNFe.trimmed(), defeito));
        return QStringLiteral("55");
    }
    if (!eletronico)
        return modelo;
    throw Erro(
        QStringLiteral("A compra %1 (documento %2 do fornecedor %3) está sem a Chave NF-e. Informe a chave da NF-e "
                       "na compra, ou o modelo do documento se ele não for uma NF-e, e gere o SPED de novo.")
            .arg(c.chave)
            .arg(c.numero)
            .arg(c.fornecedor));
}

} // namespace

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
        d.modelo = modeloDaCompra(c);
        d.emissao = d.entradaSaida = c.data;
        d.valorTotalNF = c.valorTotalNF;
        d.tipoPagamento = Tipo_Pagamento_Compra(c.tipoPagamento);
        d.desconto = c.desconto;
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

QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Vendas(const MovimentoSped& movimento)
{
    QList<DocumentoC100> documentos;
    documentos.reserve(movimento.vendas.size());
    for (const VendaLida& v : movimento.vendas) {
        DocumentoC100 d;
        d.documento = { Operacao::Saida, v.chave };
        d.modelo = v.modelo;
        d.tipoOperacao = QStringLiteral("1");
        d.emitente = QStringLiteral("0");
        d.serie = v.serie;
        d.numero = v.numero;
        if (v.inutilizada || v.cancelada) {
            // Only its identification: a voided number has no key, a cancelled note no values (its ICMS is no
            // debit of the period).
            d.situacao = v.inutilizada ? QStringLiteral("05") : QStringLiteral("02");
            d.chaveNFe = v.chaveNFe;
            documentos.append(std::move(d));
            continue;
        }
        const NotaPropria& nota = *v.nota;
        // An NF-e of entry the branch issued itself (a return from its customer) is an entry of its own.
        d.tipoOperacao = nota.tipo == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
        d.codigoCadastro = v.cliente;
        // The NFC-e names no participant.
        if (v.modelo == QLatin1String("55"))
            d.codigoParticipante = codigoParticipanteCliente(v.cliente);
        d.serie = nota.serie;
        d.numero = nota.numero;
        d.chaveNFe = nota.chave;
        d.emissao = d.entradaSaida = nota.emissao;
        d.tipoPagamento = Tipo_Pagamento_Venda(v.naturezasPagamento);
        d.valorTotalNF = nota.vNF;
        d.desconto = nota.vDesc;
        d.totalProdutos = nota.vProd;
        d.fretePorConta = nota.modalidadeFrete.isEmpty() ? QStringLiteral("9") : nota.modalidadeFrete;
        d.frete = nota.vFrete;
        d.seguro = nota.vSeg;
        d.despesasAcessorias = nota.vOutro;
        d.pis = nota.vPIS;
        d.cofins = nota.vCOFINS;
        // The taxes are their analytic records' sums, so that the C100 is what its C190 add up to.
        for (const LinhaC190& linha : analiticoDaNota(nota)) {
            d.baseIcms += linha.vlBcIcms;
            d.valorIcms += linha.vlIcms;
            d.baseIcmsSt += linha.vlBcIcmsSt;
            d.icmsSt += linha.vlIcmsSt;
            d.valorIpi += linha.vlIpi;
        }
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
