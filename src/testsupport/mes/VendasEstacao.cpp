/*
 * Plays the shop's counter for a simulated day: registers clients and stock, builds orders from a
 * seeded generator, saves them, issues their NFC-e and turns the outcome into text and back. The
 * sales draw on clients and goods already in the database, so cadastrarClientesEEstoque belongs
 * before them. Both venderNoDia and pedidoDoBalcao read those lists and pass them to montarPedido;
 * the first then saves and issues, the second returns the order unsaved. Failures are collected as
 * text while the work moves on to the next item.
 */
#include "testsupport/mes/VendasEstacao.h"

#include "nfce/InstalacaoNFCe.h"
#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "registry/products/NCM.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "stock/AjusteRapido.h"

#include <QSqlQuery>

namespace pellurix::mes {

namespace {

// Payment plans of the demo installation.
constexpr int kPlanoDinheiro = 1;
constexpr int kPlanoCartaoCredito = 4;
constexpr int kPlanoChequePre = 5;
constexpr int kPlanoBoleto = 8;

struct ProdutoVenda {
    QString codigo;
    QString nome;
    QString ncm;
    Decimal preco;
};

// Appends the two modulo 11 check digits to the base and formats the result. The base must be
// non-negative and have at most nine digits, since digits are used by position.
QString cpfValido(int base)
{
    QList<int> d;
    const QString nove = QStringLiteral("%1").arg(base, 9, 10, QLatin1Char('0'));
    for (const QChar c : nove)
        d << c.digitValue();
    // The first pass weighs nine digits from 10 down to 2; the second weighs ten, the new one
    // included, from 11 down to 2. For base 529982247 the sums are 295 and 347: 2950 mod 11 gives
    // 2 and 3470 mod 11 gives 5, so the text ends in -25.
    for (int tamanho : { 9, 10 }) {
        int soma = 0;
        for (int i = 0; i < tamanho; ++i)
            soma += d[i] * (tamanho + 1 - i);
        // A remainder of 10 does not fit in one digit and becomes 0.
        const int resto = soma * 10 % 11;
        d << (resto == 10 ? 0 : resto);
    }
    QString digitos;
    for (int v : d)
        digitos += QString::number(v);
    return digitos.left(3) + QLatin1Char('.') + digitos.mid(3, 3) + QLatin1Char('.') + digitos.mid(6, 3)
        + QLatin1Char('-') + digitos.mid(9);
}

// The catalogue's goods; with `estoqueMinimo`, only those stocked at least so much.
QList<ProdutoVenda> produtosAVenda(int estoqueMinimo = 0)
{
    QList<ProdutoVenda> produtos;
    // Products are later drawn by their position in this list, so a seed repeats its goods only
    // while the order is fixed. A null stock counts as 0: it passes the default minimum but no
    // higher one.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE TIPO = 'P' AND DESATIVADO = 'N' AND "
                                        "PCO_VENDA > 0 AND COALESCE(ESTOQUE_ATUAL_FILIAL1, 0) >= ? ORDER BY CODIGO"),
            { estoqueMinimo });
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        const estoque::ProdutoAjusteRapido p = estoque::Le_Produto_Ajuste_Rapido(codigo, 1);
        produtos << ProdutoVenda { codigo, p.nome, p.ncm, p.preco };
    }
    return produtos;
}

// Only clients in SP are taken, which fits the in-state CFOP 5.102 that montarPedido puts on the
// items. They are sorted because the client is also drawn by position.
QList<int> clientesDaLoja()
{
    QList<int> codigos;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT CODIGO_CLIENTE FROM CLIENTES WHERE ESTADO = 'SP' AND DESATIVADO = 'N' ORDER BY CODIGO_CLIENTE"));
    while (q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

// The client step fills the recipient from the register, its state registration too.
ClienteParaGravar clienteDoPedido(int codigo)
{
    ClienteParaGravar c;
    c.codigo = codigo;
    // A client missing from the register leaves the order with just the code.
    if (const auto r = Le_Cliente(codigo)) {
        c.nome = r->nome;
        c.endereco = r->endereco;
        c.numero = r->numero;
        c.bairro = r->bairro;
        c.codigoCidade = r->codigoCidade;
        c.cidade = r->cidade;
        c.estado = r->estado;
        c.cep = r->cep;
        c.cpfCnpj = r->cgcCpf;
        c.inscEstadual = r->inscEstRg;
    }
    return c;
}

// The closing tab of the payment form: the plan, how many instalments and when the first falls due.
QList<LinhaPagamento> planosDaForma(FormaPagamento forma, const Decimal& total, const QDate& dia)
{
    PedidoParcelas p;
    p.totalLiquido = total;
    p.dataDocumento = dia;
    p.hoje = dia;
    switch (forma) {
    case FormaPagamento::Dinheiro:
        p.planoParcelas = kPlanoDinheiro;
        p.inicio = dia;
        break;
    case FormaPagamento::Cartao:
        p.planoParcelas = kPlanoCartaoCredito;
        p.inicio = dia.addDays(30);
        break;
    case FormaPagamento::Boleto:
        // Three instalments, the first 30 days on: a sale of 5 March starts falling due on 4
        // April.
        p.planoParcelas = kPlanoBoleto;
        p.quantidade = 3;
        p.inicio = dia.addDays(30);
        break;
    case FormaPagamento::ChequePre:
        p.planoParcelas = kPlanoChequePre;
        p.inicio = dia.addDays(15);
        break;
    }
    return GeraParcelas(p);
}

// Both lists must be non-empty, as a draw from 0 to size minus 1 has no valid range otherwise; the
// two callers check this first. The draws follow a fixed order (client, number of lines, then
// product and quantity per line), so moving one changes the orders a seed yields.
PedidoParaGravar montarPedido(const QDate& dia, std::mt19937& sorteio, const QList<ProdutoVenda>& produtos,
    const QList<int>& clientes, FormaPagamento forma)
{
    PedidoParaGravar p;
    p.tipo = TipoPedido::Pedido;
    p.data = dia;
    p.vendedor = 1;
    p.entregador = 1;
    p.cliente = clienteDoPedido(clientes[std::uniform_int_distribution<int>(0, int(clientes.size()) - 1)(sorteio)]);
    const int linhas = std::uniform_int_distribution<int>(1, 3)(sorteio);
    Decimal total;
    for (int i = 0; i < linhas; ++i) {
        const ProdutoVenda& produto
            = produtos[std::uniform_int_distribution<int>(0, int(produtos.size()) - 1)(sorteio)];
        ItemParaGravar item;
        item.ordem = i + 1;
        item.codigo = produto.codigo;
        item.nome = produto.nome;
        item.qtde = Decimal(std::uniform_int_distribution<int>(1, 4)(sorteio));
        item.vrUnit = produto.preco;
        // Each line is rounded before it is summed, so the order's total matches its lines to the
        // cent: 3 at 1.335 makes 4.005, stored as 4.01.
        item.vrTotal = (item.qtde * item.vrUnit).arredondado(2, Arredondamento::MeioParaCima);
        item.ncm = produto.ncm;
        item.cfop = QStringLiteral("5.102");
        item.csosn = QStringLiteral("102");
        item.situacaoTrib = QStringLiteral("000");
        total += item.vrTotal;
        p.itens << item;
    }
    p.totalProdutos = total;
    p.totalLiquido = total;
    // Boleto and post-dated cheque have no total of their own set here; they appear only in the
    // instalments below.
    if (forma == FormaPagamento::Dinheiro)
        p.vrDinheiro = total;
    else if (forma == FormaPagamento::Cartao)
        p.vrCartaoCred = total;
    p.planos = planosDaForma(forma, total, dia);
    return p;
}

// MAX over no rows gives null, which toInt turns into 0, the value that means no note. The search
// uses the order's number, not its key.
int notaDoPedido(const QString& numeroPedido)
{
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT MAX(CHAVE_TABELA) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC' AND ORIGEM_DOC = ?"),
        { numeroPedido })
        .toInt();
}

} // namespace

QString nomeForma(FormaPagamento forma)
{
    switch (forma) {
    case FormaPagamento::Dinheiro:
        return QStringLiteral("dinheiro");
    case FormaPagamento::Cartao:
        return QStringLiteral("cartão");
    case FormaPagamento::Boleto:
        return QStringLiteral("boleto em 3 parcelas");
    case FormaPagamento::ChequePre:
        return QStringLiteral("cheque pré-datado");
    }
    return {};
}

QStringList cadastrarClientesEEstoque(int clientes, int estoqueInicial)
{
    QStringList falhas;
    for (int i = 0; i < clientes; ++i) {
        RegistroCliente c;
        c.nome = QStringLiteral("CLIENTE %1 DO MÊS").arg(i + 1);
        // Stepping the base by 1000 keeps the CPFs distinct: the third client (i = 2) gets base
        // 529984247.
        c.cgcCpf = cpfValido(529982247 + 1000 * i);
        c.endereco = QStringLiteral("RUA A");
        c.numero = QString::number(10 + i);
        c.bairro = QStringLiteral("CENTRO");
        c.cidade = QStringLiteral("SAO PAULO");
        c.codigoCidade = QStringLiteral("3550308");
        c.estado = QStringLiteral("SP");
        c.cep = QStringLiteral("01002-000");
        c.indicadorFinal = 1;
        c.limiteCredito = Decimal(1000000);
        c.limiteCheqPre = Decimal(1000000);
        c.dataCadastro = plataforma::hoje();
        try {
            Grava_Cliente(c);
        } catch (const std::exception& e) {
            falhas << QStringLiteral("cliente %1 não cadastrado: %2").arg(c.nome, textoDoErro(e));
        }
    }
    for (const ProdutoVenda& produto : produtosAVenda()) {
        // The shop's products name NCM codes the new installation's table does not have yet.
        if (!produto.ncm.isEmpty() && !Descricao_NCM(produto.ncm)) {
            // A failure here is reported, but the product still goes on to its stock adjustment.
            try {
                Grava_NCM(produto.ncm, Descricao_NCM_Gravavel(produto.nome), true);
            } catch (const std::exception& e) {
                falhas << QStringLiteral("NCM %1 não cadastrado: %2").arg(produto.ncm, textoDoErro(e));
            }
        }
        estoque::PedidoAjusteRapido ajuste;
        ajuste.codigo = produto.codigo;
        ajuste.filial = 1;
        ajuste.entrada = true;
        ajuste.quantidade = QString::number(estoqueInicial);
        // The price goes in as text with a decimal comma: 12.5 becomes 12,50.
        ajuste.preco = produto.preco.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
        ajuste.ncm = produto.ncm;
        ajuste.nome = produto.nome;
        ajuste.codigoBarras = estoque::Le_Produto_Ajuste_Rapido(produto.codigo, 1).codigoBarras;
        if (const auto falha = estoque::Verifica_Ajuste_Rapido(ajuste)) {
            falhas << QStringLiteral("estoque de %1 recusado: %2").arg(produto.codigo, falha->texto);
            continue;
        }
        const auto gravado = estoque::Grava_Ajuste_Rapido(ajuste);
        if (const auto* falha = std::get_if<estoque::FalhaAjusteRapido>(&gravado))
            falhas << QStringLiteral("estoque de %1 não gravado: %2").arg(produto.codigo, falha->texto);
    }
    return falhas;
}

std::optional<PedidoParaGravar> pedidoDoBalcao(
    const QDate& dia, std::mt19937& sorteio, FormaPagamento forma, int estoqueMinimo)
{
    const QList<ProdutoVenda> produtos = produtosAVenda(estoqueMinimo);
    const QList<int> clientes = clientesDaLoja();
    if (produtos.isEmpty() || clientes.isEmpty())
        return std::nullopt;
    return montarPedido(dia, sorteio, produtos, clientes, forma);
}

// The offset counts steps of five seconds. One workstation's sales are 15 seconds apart, so
// offsets 0, 1 and 2 keep three workstations from sharing a moment. Offset 1 and sale 2 give 5 *
// (1 + 6) = 35 seconds, that is 09:00:35.
QDateTime momentoDaVenda(const QDate& dia, int inicioMinuto, int venda)
{
    return QDateTime(dia, QTime(9, 0).addSecs(5 * (inicioMinuto + 3 * venda)));
}

QDateTime horaDasVendas(const QDate& dia)
{
    return QDateTime(dia, QTime(9, 2));
}

ResultadoVendas venderNoDia(const QDate& dia, std::mt19937& sorteio, int quantas, int inicioMinuto)
{
    ResultadoVendas r;
    // The counter sells the shelves day 0 stocked: a line a supplier brought in a few dozen of would run out
    // between three workstations, and the sale be refused for want of stock, as it should.
    constexpr int kEstoqueDoBalcao = 1000;
    // Read once for the whole run, so goods are not checked against the minimum again as their
    // stock falls.
    const QList<ProdutoVenda> produtos = produtosAVenda(kEstoqueDoBalcao);
    const QList<int> clientes = clientesDaLoja();
    if (produtos.isEmpty() || clientes.isEmpty()) {
        r.falhas << QStringLiteral("sem produtos ou clientes para vender");
        return r;
    }
    for (int i = 0; i < quantas; ++i) {
        // Set before the save and the emission, so both run at the sale's simulated moment.
        plataforma::fixarRelogio(momentoDaVenda(dia, inicioMinuto, i));
        VendaFeita venda;
        // The number drawn is cast straight to the enumeration, so its values must stay
        // consecutive from 0 and kFormasPagamento must equal their count.
        venda.forma = FormaPagamento(std::uniform_int_distribution<int>(0, kFormasPagamento - 1)(sorteio));
        const PedidoParaGravar pedido = montarPedido(dia, sorteio, produtos, clientes, venda.forma);
        venda.total = pedido.totalLiquido;
        const CronometroEstrada gravacao;
        const ResultadoGravacaoPedido gravado = GravarPed(pedido);
        r.gravacao += gravacao.medida();
        // An unsaved order adds no sale, so the list can be shorter than `quantas`. Its draws are
        // already spent, so the orders after it do not shift.
        if (!gravado.gravado()) {
            r.falhas
                << QStringLiteral("pedido %1 de %2 não gravado").arg(i + 1).arg(dia.toString(QStringLiteral("dd/MM")));
            continue;
        }
        venda.pedido = gravado.chave;
        QStringList andamento;
        const CronometroEstrada emissao;
        venda.emitida = Emite_NFCe_Pedido(gravado.chave, 0, 0, andamento);
        r.emissao += emissao.medida();
        // Looked up whatever the emission answered; a sale whose note was not issued is still
        // listed, with emitida false.
        venda.nfc = notaDoPedido(gravado.numero);
        if (!venda.emitida)
            r.falhas << QStringLiteral("NFC-e do pedido %1 não emitida: %2")
                            .arg(gravado.numero, andamento.join(QStringLiteral(" / ")));
        r.vendas << venda;
    }
    return r;
}

// The letter opening each line gives its kind, and semicolons part the fields: a boleto sale of
// 59.90 can read V;120;121;2;59.90;1.
QByteArray serializarVendas(const ResultadoVendas& r)
{
    QByteArray texto;
    for (const VendaFeita& v : r.vendas)
        texto += QStringLiteral("V;%1;%2;%3;%4;%5\n")
                     .arg(v.pedido)
                     .arg(v.nfc)
                     .arg(int(v.forma))
                     .arg(v.total.toString(2))
                     .arg(v.emitida ? 1 : 0)
                     .toUtf8();
    texto += "I;" + QByteArray::number(r.impressoes) + '\n';
    // These two lines carry no label, so lerVendas tells them apart by their order alone.
    for (const MedidaEstrada& m : { r.gravacao, r.emissao })
        texto += "T;" + QByteArray::number(m.ms) + ';' + QByteArray::number(m.travaMs) + ';'
            + QByteArray::number(m.parMs) + '\n';
    // A line break inside a message would split it into two records when read back, hence the
    // spaces.
    for (const QString& f : r.falhas)
        texto += "F;" + QString(f).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n';
    return texto;
}

// Lines of an unknown kind, and V or T lines with the wrong number of fields, are skipped without
// a failure.
ResultadoVendas lerVendas(const QByteArray& texto)
{
    ResultadoVendas r;
    int tempos = 0;
    for (const QString& linha : QString::fromUtf8(texto).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList campos = linha.split(QLatin1Char(';'));
        if (campos[0] == QLatin1String("V") && campos.size() == 6) {
            VendaFeita v;
            v.pedido = campos[1].toInt();
            v.nfc = campos[2].toInt();
            v.forma = FormaPagamento(campos[3].toInt());
            v.total = Decimal::fromString(campos[4]);
            v.emitida = campos[5] == QLatin1String("1");
            r.vendas << v;
        } else if (campos[0] == QLatin1String("I")) {
            r.impressoes += campos.value(1).toInt();
        } else if (campos[0] == QLatin1String("T") && campos.size() == 4) {
            // The save's line, then the emission's.
            const MedidaEstrada m { campos[1].toLongLong(), campos[2].toLongLong(), campos[3].toLongLong() };
            (++tempos == 1 ? r.gravacao : r.emissao) += m;
        } else if (campos[0] == QLatin1String("F")) {
            // Taken whole after the prefix rather than from the split fields, because a message
            // may contain semicolons itself.
            r.falhas << linha.mid(2);
        }
    }
    return r;
}

} // namespace pellurix::mes
