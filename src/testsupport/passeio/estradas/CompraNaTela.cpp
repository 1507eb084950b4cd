#include "testsupport/passeio/estradas/CompraNaTela.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "purchases/ChecagemCompra.h"
#include "purchases/LinhasCompra.h"
#include "purchases/PagamentosCompra.h"
#include "purchases/PainelItem.h"
#include "purchases/ProdutosCompra.h"
#include "purchases/TotaisCompra.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "testsupport/mes/compras/NotaFornecedorMes.h"

#include <QSqlQuery>

namespace pellurix::passeio {

using namespace compras;

namespace {

// The invoices of the first supplier whose keys the buyers of several workstations may type: numbers of a small
// set, each always with the same key.
constexpr int kNotasRepetidas = 3;
constexpr int kPrimeiraNotaRepetida = 7001;
constexpr int kUfSaoPaulo = 35;
constexpr int kModeloNFe = 55;
constexpr int kDiasEntreParcelas = 30;
constexpr int kQuantidadeMaxima = 20;

int entre(std::mt19937& sorteio, int de, int ate)
{
    return std::uniform_int_distribution<int>(de, std::max(de, ate))(sorteio);
}

bool chance(std::mt19937& sorteio, int porCento)
{
    return entre(sorteio, 1, 100) <= porCento;
}

Decimal duasCasas(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

QStringList codigos(const QString& sql)
{
    QStringList r;
    QSqlQuery q = Executa_Select(sql);
    while (q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

QString codigoDoFornecedor(const FornecedorPasseio& f)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CODIGO FROM FORNECE WHERE CGC_CPF = ? ORDER BY CODIGO"),
        { Formata_CPF_CNPJ(f.cnpj) })
        .toString()
        .trimmed();
}

const FornecedorPasseio* fornecedorDoCodigo(const QString& codigo)
{
    for (const FornecedorPasseio& f : fornecedoresDoPasseio()) {
        if (codigoDoFornecedor(f) == codigo.trimmed())
            return &f;
    }
    return nullptr;
}

// The key the supplier's system gave its invoice (series 1, issued normally).
QString chaveDaNota(const FornecedorPasseio& f, int numero, const QDate& emissao)
{
    return dfe::GerarChaveAcesso(kUfSaoPaulo, emissao, f.cnpj, 1, numero, 1, 20260000 + numero % 10000, kModeloNFe);
}

// The supplier's invoice as the buyer reads it off the paper: its kind, number, key and how it is paid.
void sortearNota(std::mt19937& sorteio, const QDate& dia, bool notasRepetidas, CompraDigitada& d)
{
    d.tipoDoc = chance(sorteio, 90) ? QStringLiteral("NF") : QStringLiteral("PED");
    const FornecedorPasseio* fornecedor = fornecedorDoCodigo(d.fornecedor);
    const bool doConjunto = notasRepetidas && fornecedor == &fornecedoresDoPasseio().first() && chance(sorteio, 40);
    const int numero
        = doConjunto ? kPrimeiraNotaRepetida + entre(sorteio, 0, kNotasRepetidas - 1) : entre(sorteio, 100000, 999999);
    d.numero = QString::number(numero);
    // The repeated invoices were all issued on the first of the month: the same number, the same key.
    if (fornecedor && (doConjunto || chance(sorteio, 90)))
        d.chaveNFe = chaveDaNota(*fornecedor, numero, doConjunto ? QDate(dia.year(), dia.month(), 1) : dia);
    const int pagamento = entre(sorteio, 1, 100);
    d.tipoPgto = pagamento <= 70 ? QStringLiteral("P") : pagamento <= 85 ? QStringLiteral("F") : QStringLiteral("D");
    d.parcelas = entre(sorteio, 1, 3);
}

// The supplier's price over the cost the panel proposes, in hundredths.
Decimal fatorSorteado(std::mt19937& sorteio)
{
    return Decimal::fromUnidades(entre(sorteio, 85, 120), 2);
}

bool usaSintegra()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-UsarSintegra"), false)
        == QLatin1String("S");
}

QString ncmDaMateriaPrima(const QString& nome)
{
    for (const MateriaPrimaPasseio& m : materiasPrimasDoPasseio()) {
        if (m.nome == nome.trimmed())
            return m.ncm;
    }
    return materiasPrimasDoPasseio().first().ncm;
}

// The unit price typed into the panel: the line's total and, on leaving the field, its final cost.
void digitarPreco(ItemCompra& i, const Decimal& unitario)
{
    i.valorUnitario = unitario > Decimal() ? unitario : Decimal::fromUnidades(1, 2);
    i.valorTotal = i.valorUnitario * i.qtde;
    ComponentesCusto c;
    c.pcoCompra = i.valorUnitario;
    c.icmsSubst = i.vrIcmsSubst;
    c.ipi = i.ipi;
    c.frete = i.frete;
    c.outrasDesp = i.despesas;
    c.icmsDif = i.icmsDif;
    c.seguro = i.seguro;
    c.desconto = Desconto_Por_Unidade(i.desconto, i.qtde);
    i.custoUnitario = Calcula_Custo_Final(c);
}

// A line typed as the screen takes it: a product through the item panel (code, Enter, quantity, price, "Gravar
// Item"), a raw material on a grid row of type "S" with the CFOP and NCM of its invoice. Nothing when the panel
// refused it (told).
std::optional<ItemCompra> linhaDigitada(const LinhaDigitada& l, const QString& tipoRegistro)
{
    const bool ordem = tipoRegistro == kTipoOrdemCompra;
    ItemCompra atual;
    atual.cfop = QStringLiteral("1,102");
    atual.qtde = l.qtde;
    std::optional<ItemCompra> i;
    if (l.subProduto) {
        i = Chama_SubProduto(l.codigo, atual, usaSintegra());
        if (i)
            i->ncm = ncmDaMateriaPrima(i->nome);
    } else if (const std::optional<ProdutoPainel> p = Chama_Produto(l.codigo, atual)) {
        i = p->item;
        // An order's line keeps no cost or price of its own: the goods have not come.
        if (ordem) {
            i->custoMedio = i->markup = i->precoVenda[0] = Decimal();
        }
    }
    if (!i)
        return std::nullopt;
    i->qtde = l.qtde;
    digitarPreco(*i, duasCasas(i->valorUnitario * l.fator));
    if (!Valida_Item(*i, tipoRegistro, nullptr))
        return std::nullopt;
    ItemCompra linha = Prepara_Item_Gravacao(*i);
    linha.tipoItem = l.subProduto ? QStringLiteral("S") : QStringLiteral("P");
    return linha;
}

// The header's totals as the lines make them (each field showing two places), and the invoice's total.
void totalizar(DocumentoCompra& d)
{
    if (const std::optional<TotaisCabecalho> t = Totaliza_Itens(d.itens, d.cabecalho.totais, Decimal()))
        d.cabecalho.totais = *t;
    TotaisCabecalho& t = d.cabecalho.totais;
    for (Decimal* campo : { &t.produtos, &t.icmsSubst, &t.freteFob, &t.freteCif, &t.seguro, &t.despesas, &t.ipi,
             &t.desconto, &t.icmsDif, &t.icms })
        *campo = duasCasas(*campo);
    t.totalNF = duasCasas(Calcula_Total_NF(t));
}

bool prosseguir(DocumentoCompra& d, EstadoTela estado, QString& parada)
{
    if (Prosseguir_Compra(d, estado).acao != AcaoProsseguir::Parar)
        return true;
    parada = QStringLiteral("a tela parou em Prosseguir");
    return false;
}

// The closing tab's payables typed anew for the document's total: the rows the tab opens on and the ones the user
// adds, each filled by Enter on its cost centre, then its value and due date typed over.
void digitarDuplicatas(DocumentoCompra& d, int parcelas)
{
    if (Tipo_Pagamento(d.cabecalho.tipoPgto) != TipoPagamento::Duplicatas)
        return;
    const CabecalhoCompra& c = d.cabecalho;
    parcelas = std::max(1, parcelas);
    const Decimal total = c.totais.totalNF;
    const Decimal parte = total.dividido(Decimal(parcelas), 2, Arredondamento::Truncar);
    d.duplicatas.clear();
    for (int k = 0; k < parcelas; ++k) {
        DuplicataCompra p;
        if (k == 0)
            Prepara_Duplicata_Fechamento(p, c);
        else
            p.centroCusto = QStringLiteral("2");
        p.centroCusto = centroNaCelula(p.centroCusto);
        Padroes_Duplicata(p, k, c);
        p.valor = k == 0 ? total - parte * Decimal(parcelas - 1) : parte;
        p.vencimento = c.data.addDays(kDiasEntreParcelas * (k + 1));
        d.duplicatas << p;
    }
}

void aplicarNota(const CompraDigitada& nota, CabecalhoCompra& c)
{
    c.tipoDoc = nota.tipoDoc;
    c.numeroDoc = nota.numero;
    c.chaveNFe = nota.chaveNFe;
    c.tipoPgto = nota.tipoPgto;
    if (!nota.numero.isEmpty()) {
        c.serieDoc = QStringLiteral("1");
        c.modeloNF = QString::number(kModeloNFe);
    }
}

LinhaDigitada linhaSorteada(std::mt19937& sorteio, const QString& codigo, bool subProduto)
{
    return { codigo, subProduto, quantidadeSorteada(sorteio, kQuantidadeMaxima), fatorSorteado(sorteio) };
}

} // namespace

QString centroNaCelula(const QString& proposto)
{
    if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM CCUSTOS WHERE CODIGO = ?"), { proposto }).toInt() > 0)
        return proposto;
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CODIGO FROM CCUSTOS ORDER BY CODIGO")).toString();
}

Decimal quantidadeSorteada(std::mt19937& sorteio, int maxima)
{
    if (chance(sorteio, 10))
        return Decimal::fromUnidades(entre(sorteio, 1000, 1000 * maxima - 1), 3);
    return Decimal(entre(sorteio, 1, maxima));
}

const QList<FornecedorPasseio>& fornecedoresDoPasseio()
{
    static const QList<FornecedorPasseio> lista {
        { mes::Cnpj_Com_Digitos(QStringLiteral("739104650001")), QStringLiteral("PAPELARIA ATACADISTA CENTRAL LTDA") },
        { mes::Cnpj_Com_Digitos(QStringLiteral("846215370001")),
            QStringLiteral("DISTRIBUIDORA ESCOLAR PAULISTA LTDA") },
    };
    return lista;
}

const QList<MateriaPrimaPasseio>& materiasPrimasDoPasseio()
{
    static const QList<MateriaPrimaPasseio> lista {
        { QStringLiteral("ESTOJO ESCOLAR DE TECIDO"), QStringLiteral("42022220") },
        { QStringLiteral("REGUA PLASTICA 30 CM"), QStringLiteral("90172000") },
    };
    return lista;
}

QStringList produtosDoPasseio()
{
    return codigos(QStringLiteral(
        "SELECT CODIGO FROM PRODUTOS WHERE TIPO = 'P' AND COALESCE(DESATIVADO, 'N') = 'N' ORDER BY CODIGO"));
}

QStringList subProdutosDoPasseio()
{
    return codigos(QStringLiteral(
        "SELECT CODIGO FROM SUB_PRODUTO WHERE CODIGO <> '1' AND COALESCE(DESATIVADO, 'N') = 'N' ORDER BY CODIGO"));
}

CompraDigitada compraSorteada(std::mt19937& sorteio, const QDate& dia, Documento documento, bool notasRepetidas)
{
    CompraDigitada d;
    d.documento = documento;
    // Mostly one of the walk's suppliers; now and then the screen's "DIVERSOS" is left as it came.
    const QList<FornecedorPasseio>& fornecedores = fornecedoresDoPasseio();
    if (!chance(sorteio, 10))
        d.fornecedor = codigoDoFornecedor(fornecedores[entre(sorteio, 0, int(fornecedores.size()) - 1)]);
    if (d.fornecedor.isEmpty())
        d.fornecedor = QStringLiteral("1");
    if (documento == Documento::Ordem) {
        d.tipoDoc = QStringLiteral("PED");
        d.tipoPgto = QStringLiteral("F");
    } else {
        sortearNota(sorteio, dia, notasRepetidas, d);
    }
    QStringList produtos = produtosDoPasseio();
    std::shuffle(produtos.begin(), produtos.end(), sorteio);
    const int quantos = std::min(int(produtos.size()), entre(sorteio, 1, 3));
    for (int k = 0; k < quantos; ++k)
        d.linhas << linhaSorteada(sorteio, produtos[k], false);
    const QStringList materias = subProdutosDoPasseio();
    if (documento == Documento::Compra && !materias.isEmpty() && chance(sorteio, 20))
        d.linhas << linhaSorteada(sorteio, materias[entre(sorteio, 0, int(materias.size()) - 1)], true);
    return d;
}

std::optional<DocumentoCompra> novaCompraDigitada(const CompraDigitada& digitada, const QDate& dia, QString& parada)
{
    DocumentoCompra d;
    CabecalhoCompra& c = d.cabecalho;
    c.tipoRegistro = digitada.documento == Documento::Ordem ? kTipoOrdemCompra : kTipoCompra;
    c.codigoFornecedor = digitada.fornecedor;
    c.nomeFornecedor = MostraCampo_Txt(
        QStringLiteral("FORNECE"), QStringLiteral("CODIGO"), digitada.fornecedor, QStringLiteral("NOME"))
                           .toUpper();
    aplicarNota(digitada, c);
    c.data = dia;
    c.filial = sessao().iCodigoFilial;
    c.filialEstoque = c.filial;
    for (const LinhaDigitada& l : digitada.linhas) {
        if (const std::optional<ItemCompra> linha = linhaDigitada(l, c.tipoRegistro))
            d.itens << *linha;
    }
    totalizar(d);
    if (!prosseguir(d, EstadoTela::Insercao, parada))
        return std::nullopt;
    digitarDuplicatas(d, digitada.parcelas);
    return d;
}

bool ordemEfetivada(std::mt19937& sorteio, DocumentoCompra& ordem, QString& parada)
{
    CabecalhoCompra& c = ordem.cabecalho;
    c.tipoRegistro = kTipoCompra;
    // Every line brought up to date from the product register, as "Efetivar" does.
    Atualiza_Itens_Pelo_Cadastro(ordem.itens);
    // The goods arrived with the supplier's invoice: its number, key and payment typed over the order.
    CompraDigitada nota;
    nota.fornecedor = c.codigoFornecedor;
    sortearNota(sorteio, c.data, true, nota);
    aplicarNota(nota, c);
    totalizar(ordem);
    if (!prosseguir(ordem, EstadoTela::Edicao, parada))
        return false;
    digitarDuplicatas(ordem, nota.parcelas);
    return true;
}

bool compraAlterada(std::mt19937& sorteio, DocumentoCompra& compra, QString& parada)
{
    CabecalhoCompra& c = compra.cabecalho;
    const bool ordem = c.tipoRegistro == kTipoOrdemCompra;
    // Lines changed in the item panel: a quantity, a price (the cost follows when the field is left).
    for (ItemCompra& i : compra.itens) {
        if (chance(sorteio, 60)) {
            i.qtde = quantidadeSorteada(sorteio, kQuantidadeMaxima);
            i.valorTotal = i.valorUnitario * i.qtde;
        }
        if (chance(sorteio, 30))
            digitarPreco(i, duasCasas(i.valorUnitario * fatorSorteado(sorteio)));
    }
    if (compra.itens.size() > 1 && chance(sorteio, 15))
        compra.itens.removeAt(entre(sorteio, 0, int(compra.itens.size()) - 1));
    if (chance(sorteio, 20)) {
        const QStringList produtos = produtosDoPasseio();
        const QString codigo = produtos.isEmpty() ? QString() : produtos[entre(sorteio, 0, int(produtos.size()) - 1)];
        if (!codigo.isEmpty() && !Produto_Ja_Lancado(compra.itens, codigo)) {
            if (const std::optional<ItemCompra> linha
                = linhaDigitada(linhaSorteada(sorteio, codigo, false), c.tipoRegistro))
                compra.itens << *linha;
        }
    }
    int parcelas = entre(sorteio, 1, 3);
    if (!ordem && chance(sorteio, 20)) {
        CompraDigitada nota;
        nota.fornecedor = c.codigoFornecedor;
        sortearNota(sorteio, c.data, true, nota);
        c.tipoPgto = nota.tipoPgto;
        parcelas = nota.parcelas;
    }
    totalizar(compra);
    if (!prosseguir(compra, EstadoTela::Edicao, parada))
        return false;
    digitarDuplicatas(compra, parcelas);
    return true;
}

} // namespace pellurix::passeio
