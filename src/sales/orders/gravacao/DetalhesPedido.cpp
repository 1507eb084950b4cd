/*
 * Writes the detail rows of a document: items with their stock movements, payment plans, grade
 * complements and audit lines. The item writer has to run first, because it fills the context's
 * complementosItens and auditoriaItens, which the grade and audit writers read. The audit writer
 * also needs the document's number to be in the context by then. Around the inserts, concurrency
 * clashes and taken keys are rethrown as they came, while other database errors become
 * FalhaGravacao with a text for the user.
 */
#include "sales/orders/gravacao/DetalhesPedido.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "sales/orders/fechamento/RateioAcrescimo.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "sales/orders/gravacao/EstoqueSuficiente.h"
#include "sales/orders/gravacao/ProdutosEmLotes.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/logs/LogDiversos.h"

#include <QHash>
#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {
QVariant decimalDetalhesPedido(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

QString texto(const Decimal& valor)
{
    return valor.normalizado().toString();
}

// "PROD=<code> ANT=<before> VENDA=<sold> ATU=<after>": a stock movement as the audit and the refusal tell it.
QString movimento(const QString& codigo, const Decimal& anterior, const Decimal& qtde, const Decimal& atual)
{
    return QStringLiteral("PROD=") + codigo + QStringLiteral(" ANT=") + texto(anterior) + QStringLiteral(" VENDA=")
        + texto(qtde) + QStringLiteral(" ATU=") + texto(atual);
}

// What the item writer reads of a product, once per product of the document.
struct DadosProduto {
    QString nome;
    QString tipo;
    // Empty when the cost column is null or the product was not found, which is kept apart from a
    // cost of zero: CalculaLucroItemPed then receives a null pointer, while CUSTO_UNITARIO is
    // stored as 0.
    std::optional<Decimal> custo;
};

// The products of the document, read in one statement (codes in chunks bound as values).
QHash<QString, DadosProduto> lerProdutos(const QList<ItemParaGravar>& itens, bool custoMedio)
{
    // Blank lines are left out and a code used on several lines is asked for once, so the result
    // has one entry per product.
    QStringList codigos;
    for (const ItemParaGravar& item : itens)
        if (!item.codigo.isEmpty() && !codigos.contains(item.codigo))
            codigos << item.codigo;
    QHash<QString, DadosProduto> produtos;
    // The setting swaps the cost column but not its position, so the reader below finds the cost
    // at index 3 either way.
    lerProdutosEmLotes(QStringLiteral("select CODIGO, NOME, TIPO, ")
            + (custoMedio ? QStringLiteral("CUSTO_MEDIO") : QStringLiteral("PCO_CUSTO"))
            + QStringLiteral(" from PRODUTOS"),
        codigos, [&](const QSqlQuery& q) {
            DadosProduto d;
            d.nome = q.value(1).toString();
            d.tipo = q.value(2).toString().trimmed();
            if (!q.value(3).isNull())
                d.custo = decimalDoCampo(q, 3);
            produtos.insert(q.value(0).toString(), d);
        });
    return produtos;
}

// Turns the error of an item's insert into the text the user sees, and always leaves by throwing.
// The two marked errors, a barcode typed into a field and an invalid value, name the field and the
// item; anything else shows the raw reason.
[[noreturn]] void falhaItem(const ContextoGravacao& c, const ItemParaGravar& item, const std::exception& erro)
{
    const QString motivo = textoDoErro(erro);
    c.mostrar(
        QStringLiteral("- Erro inserindo itens tabela VEN_ITENS - MSG-09052015193508x- Produto : ") + item.codigo);
    c.mostrar(QStringLiteral("  Erro : ") + motivo);
    // The field's name is the second part of a reason split by "|":
    // "ERRO_BANCO_VALOR_INVALIDO|QTDE|..." gives "QTDE". Without a separator it comes out empty.
    const QString campo = motivo.section(QLatin1Char('|'), 1, 1);
    const QString sufixo = QStringLiteral("||Item ") + QString::number(item.ordem) + QStringLiteral(" - ") + item.codigo
        + QStringLiteral("||A Transação será cancelada.");
    if (motivo.contains(QStringLiteral("ERRO_BANCO_CODIGO_BARRAS")))
        throw FalhaGravacao(QStringLiteral("Você informou um código de barras no campo ") + campo
                + QStringLiteral(". Por favor, informe novamente.") + sufixo,
            QStringLiteral("ERRO GRAVAR PRODUTO"));
    if (motivo.contains(QStringLiteral("ERRO_BANCO_VALOR_INVALIDO")))
        throw FalhaGravacao(QStringLiteral("Valor inválido para o campo ") + campo
                + QStringLiteral(". Por favor, informe novamente.") + sufixo,
            QStringLiteral("ERRO GRAVAR PRODUTO"));
    throw FalhaGravacao(
        QStringLiteral("Erro InsereRegistro VEN_ITENS MSG-21042015150916 : ||") + motivo, QStringLiteral("ERRO"));
}

// Records a refused movement in a text file named by the document's key. Being a file and not a
// row, it stays after the save rolls back. The number is written as not assigned because the items
// are stored before the document gets one, so the key is what identifies the try.
void relatarEstoqueNegativo(const ContextoGravacao& c, const QString& codigo, const Decimal& qtde,
    const Decimal& anterior, const Decimal& atual)
{
    const QString linha(69, QLatin1Char('-'));
    const QString crlf = QStringLiteral("\r\n");
    const QString relato = linha + crlf + QStringLiteral("Data e Hora:")
        + plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + crlf + QStringLiteral("Pedido: ")
        + QStringLiteral("(não numerado)") + QStringLiteral(" Chave Tabela: ") + QString::number(c.chave) + crlf
        + QStringLiteral("Vendedor: ") + c.codigoVendedor + QStringLiteral(" - ") + c.pedido.nomeVendedor + crlf
        + QStringLiteral("Usuário Logado: ") + QString::number(sessao().iCodigoUsuario) + crlf
        + QStringLiteral("Produto: ") + codigo + crlf + QStringLiteral("ANT: ") + texto(anterior)
        + QStringLiteral(" VENDA: ") + texto(qtde) + QStringLiteral(" ATU: ") + texto(atual) + crlf
        + QStringLiteral("Computador: ") + plataforma::nomeComputador() + QStringLiteral(" Usuário Windows:")
        + plataforma::usuarioSistema() + crlf + linha + crlf;
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\Estoque\\");
    plataforma::criarPastas(pasta);
    Acrescenta_Texto_Arquivo(
        pasta + QStringLiteral("ESTOQUE_NEGATIVO_CHAVE") + QString::number(c.chave) + QStringLiteral(".txt"), relato);
}

// The product's own row, with its audit line; answers whether the row moved (a product not registered has none).
bool baixarEstoqueProprio(
    const ContextoGravacao& c, const ItemParaGravar& item, TDescTransacao& transacao, std::optional<QSqlQuery>& baixa)
{
    const QString& coluna = c.colunaEstoque;
    c.mostrar(QStringLiteral("- Inicio atualizando estoque - MSG-09052015193937x - Produto : ") + item.codigo);
    // One statement takes the stock and, where negative stock is forbidden, refuses to pass zero: the
    // check and the movement cannot be split by another workstation's sale.
    QVariantList valores { decimalDetalhesPedido(item.qtde), item.codigo };
    // The guard has its own placeholder, so the quantity is bound a second time, after the code:
    // quantity, code, quantity. The list must follow the same condition as the text of the
    // statement.
    if (c.proibirEstoqueNegativo)
        valores << decimalDetalhesPedido(item.qtde);
    const TransacaoEmUso emUso(transacao);
    // Prepared at the first movement and kept by the caller for the next items. This works because
    // the text depends only on the stock column and the guard setting, which stay the same for the
    // whole document.
    if (!baixa) {
        const QString guarda
            = c.proibirEstoqueNegativo ? QStringLiteral(" AND COALESCE(%1, 0) - ? >= 0").arg(coluna) : QString();
        // COALESCE makes a null balance count as 0, in the movement as in the guard, so the first
        // sale of a product without a balance is still subtracted. RETURNING brings back the new
        // balance without a second read.
        baixa = Cria_Query(QStringLiteral("UPDATE PRODUTOS SET %1 = COALESCE(%1, 0) - ? WHERE CODIGO = ?").arg(coluna)
            + guarda + QStringLiteral(" RETURNING %1").arg(coluna));
    }
    executar(*baixa, valores);
    // The balance before the sale is worked back from the one returned: 7 left after selling 3
    // means 10 before. Both come from the same update, so the audit line cannot mix in another
    // sale.
    if (baixa->numRowsAffected() == 1 && baixa->next()) {
        const Decimal atual = decimalDoCampo(*baixa, 0);
        const Decimal anterior = atual + item.qtde;
        c.auditoriaItens << movimento(item.codigo, anterior, item.qtde, atual);
        return true;
    }
    if (!c.proibirEstoqueNegativo)
        return false; // a product that is not registered has no stock to take
    // With the guard on, no row means either a shortage or an unregistered code. With 2 in stock
    // and 3 sold, 2 - 3 is below 0, the WHERE fails and nothing moves. The balance is read again
    // here only to explain the refusal.
    const Decimal anterior = Estoque_Produto_Filial(item.codigo, c.pedido.filialEstoque);
    const Decimal atual = anterior - item.qtde;
    relatarEstoqueNegativo(c, item.codigo, item.qtde, anterior, atual);
    // A shortage is the user's to solve (another sale may have taken the last units meanwhile): told with the
    // product, as the check before the save tells it. The document gets no number.
    const FaltaEstoque falta = Mensagem_Falta_Estoque(item.codigo, item.qtde, anterior, c.pedido.filialEstoque);
    throw FalhaGravacao(falta.texto + QStringLiteral("|Nada foi gravado."), falta.titulo);
}

// Takes the item from stock by the stock rule: the holder's row or the components' (no guard, no audit, as that
// stock belongs to another product) plainly, the product's own row with its guard and audit line; each recorded in
// the ledger under the order's line.
void baixarEstoque(const ContextoGravacao& c, const RegraEstoque& regra, RazaoEstoque& razao,
    const ItemParaGravar& item, std::optional<QSqlQuery>& baixa)
{
    // Ties each ledger record to the sale's key and the item's ORDEM, so the movements of a line
    // can be traced back to it, components included.
    const OrigemEstoque origem { { TipoDocEstoque::Venda, c.chave }, item.ordem, MotivoEstoque::Venda };
    for (const LinhaEstoque& linha : regra.linhas(item.codigo, item.qtde, SentidoEstoque::SaidaAoCliente)) {
        // The update has already taken the stock of the product's own row, so the ledger is only
        // told of it, and only when a row really moved. The lines of other products are handed
        // whole to the ledger's mover instead.
        if (linha.doProprio) {
            if (baixarEstoqueProprio(c, item, razao.transacao(), baixa))
                razao.anotar(linha, c.pedido.filialEstoque, origem);
            continue;
        }
        c.mostrar(QStringLiteral("- Inicio atualizando estoque do vinculado tabela ") + linha.tabela
            + QStringLiteral(" MSG-09052015195149x - Produto : ") + linha.codigo);
        razao.mover(linha, c.pedido.filialEstoque, origem);
    }
}
} // namespace

// Writes the items one by one and, for an order that takes stock, moves the stock of each right
// after its row. Costs, complements and audit texts are left in the context on the way. A failure
// at any item throws, and the rows and movements already made depend on the caller's rollback to
// be undone.
void inserePed_Itens(const ContextoGravacao& c, TDescTransacao& transacao)
{
    const PedidoParaGravar& p = c.pedido;
    // One coded line is enough to go on; blank lines among the others are skipped later. A
    // document without any is refused before anything is written.
    bool algum = false;
    for (const ItemParaGravar& item : p.itens)
        algum = algum || !item.codigo.isEmpty();
    if (!algum) {
        c.log(QStringLiteral("ERRO"),
            QStringLiteral("ERRO inesperado, o sistema não detectou itens a serem gravados, operação será abortada"));
        throw FalhaGravacao(
            QStringLiteral("Erro inesperado ao tentar gravar ítens MSG-07112016172015|Não há itens a ser gravado."),
            QStringLiteral("Erro inesperado ao tentar gravar ítens"));
    }
    c.log(QStringLiteral("INICIO"),
        QStringLiteral("Inicio inserePed_Iten s() (NR_TRANSACAO=") + QString::number(transacao.IdTransacao));
    // The order of these names is the order of the values bound for each item below; a column
    // added or moved here has to change in both lists.
    const QStringList colunas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"),
        QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("QTDE"), QStringLiteral("SITUACAO_TRIB"),
        QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("ALIQUOTA_IPI"), QStringLiteral("CLASSIFIC_FISCAL"),
        QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL"), QStringLiteral("VALOR_TOTAL_COM_DESCONTO"),
        QStringLiteral("LUCRO"), QStringLiteral("CUSTO_UNITARIO"), QStringLiteral("GR_PRECO_PROD"),
        QStringLiteral("CFOP_ITENS"), QStringLiteral("CST_PIS_COFINS"), QStringLiteral("ALIQ_PIS"),
        QStringLiteral("ALIQ_COFINS"), QStringLiteral("REDUCAO_BASE_CALC_ICMS"), QStringLiteral("NCM"),
        QStringLiteral("CODIGO_BARRA"), QStringLiteral("CSOSN"), QStringLiteral("ACRESC_I17A") };
    // The document's discount as a fraction of its products, applied alike to every item, whether
    // it was given as a percentage or as an amount.
    const Decimal fracaoDesconto = TotDescPercent(p.totalProdutos, p.descPerc, p.descVr);
    // The surcharge is shared over all the lines of the list, blank ones included, so the position
    // given with each share must count them too.
    RateioAcrescimo rateio(p.acrescimo, p.totalProdutos, int(p.itens.size()));
    const QHash<QString, DadosProduto> produtos = lerProdutos(p.itens, c.custoMedio);
    // One statement for every item row, and one for every stock movement: prepared once for the document.
    InsercaoLogada itens(c.tabela("28042015220748", QStringLiteral("VEN_ITENS")), colunas, transacao);
    std::optional<QSqlQuery> baixa;
    // Filled only for an order whose setting takes stock. Whether it holds a rule is the switch
    // tested after each insert, so a quote never reaches the stock code.
    std::optional<RegraEstoque> regra;
    RazaoEstoque razao(transacao);
    if (c.pedido_() && c.baixarEstoque) {
        QStringList codigos;
        for (const ItemParaGravar& item : p.itens)
            codigos << item.codigo;
        regra.emplace(transacao, codigos);
    }
    int posicao = 0;
    for (const ItemParaGravar& item : p.itens) {
        // Counted before the blank test to agree with the line count given to the surcharge split:
        // of three lines with the second blank, the positions passed are 1 and 3.
        ++posicao;
        if (item.codigo.isEmpty())
            continue;
        // An unregistered code gives an empty record: no name, no type, no cost. The item is still
        // written.
        const DadosProduto produto = produtos.value(item.codigo);
        c.custosItens.insert(item.ordem, produto.custo);
        // The complement typed after the registered name (VEN_GRADE), cut by the name's length.
        const int tamanhoNome = int(produto.nome.size());
        // Skips the registered name and the one character after it. With "CAMISA" registered (6
        // characters) and "CAMISA AZUL" typed, the cut starts at 7 and keeps "AZUL". Name and
        // complement share 60 characters, so a longer name leaves less room. An unchanged name
        // gives an empty complement, which the grade writer skips.
        c.complementosItens.insert(item.ordem, item.nome.mid(tamanhoNome + 1, 60 - tamanhoNome));
        // With a fraction of 0.05, an item of 20.00 becomes 20.00 - 1.00 = 19.00. It stays
        // unrounded here and is rounded to 8 places, half up, only when bound.
        const Decimal comDesconto = item.vrTotal - item.vrTotal * fracaoDesconto;
        const Decimal lucro
            = CalculaLucroItemPed(item.vrTotal, item.qtde, fracaoDesconto, produto.custo ? &*produto.custo : nullptr);
        // An empty CFOP is stored as "0", as the screen always did.
        const QString cfop = item.cfop.trimmed().isEmpty() ? QStringLiteral("0") : item.cfop.trimmed();
        // Follows the column list position by position. ALIQUOTA_IPI and CLASSIFIC_FISCAL take
        // fixed values, 0 and a blank, and a product without a cost is stored with 0.
        const QVariantList valores { c.chave, item.ordem, item.codigo, decimalDetalhesPedido(item.qtde), item.situacaoTrib,
            decimalDetalhesPedido(item.aliquotaIcms), 0, QStringLiteral(" "), decimalDetalhesPedido(item.vrUnit), decimalDetalhesPedido(item.vrTotal),
            decimalDetalhesPedido(comDesconto.arredondado(8, Arredondamento::MeioParaCima)),
            decimalDetalhesPedido(lucro.arredondado(8, Arredondamento::MeioParaCima)), decimalDetalhesPedido(produto.custo.value_or(Decimal())),
            item.grPreco, cfop, item.cstPisCofins, decimalDetalhesPedido(item.aliqPis), decimalDetalhesPedido(item.aliqCofins),
            decimalDetalhesPedido(item.reducaoBaseIcms), item.ncm, item.codigoBarra, item.csosn,
            decimalDetalhesPedido(rateio.parte(item.vrTotal, posicao)) };
        c.mostrar(QStringLiteral("- Inicio inserindo itens tabela VEN_ITENS - MSG-09052015193143x - Produto : ")
            + item.codigo);
        try {
            itens.inserir(valores);
        } catch (const ErroBanco& erro) {
            // These two must leave with their own type and codes: wrapped in FalhaGravacao, the
            // save could no longer recognise them and start over.
            if (conflitoDeConcorrencia(erro) || chaveRepetida(erro))
                throw;
            falhaItem(c, item, erro);
        }
        // Stock moves only after the row is in, and only for products that hold stock; services
        // and the waiter's charge are passed over by the product's type and code.
        if (regra && Produto_Move_Estoque(produto.tipo, item.codigo, c.produtoGorjeta))
            baixarEstoque(c, *regra, razao, item, baixa);
    }
    c.log(QStringLiteral("FIM"),
        QStringLiteral("Fim    inserePed_Iten s() (NR_TRANSACAO=") + QString::number(transacao.IdTransacao));
}

// Turns the movements gathered by the item writer into audit lines, now that the number is known:
// "INC PED 123, PROD=7 ANT=10 VENDA=3 ATU=7". A quote, or an order that moved no stock of its own
// products, has no lines and writes nothing.
void InserePed_Auditoria(const ContextoGravacao& c, TDescTransacao& transacao)
{
    if (c.auditoriaItens.isEmpty())
        return;
    QStringList linhas;
    for (const QString& movimentoItem : c.auditoriaItens)
        linhas << QStringLiteral("INC PED ") + c.numero + QStringLiteral(", ") + movimentoItem;
    c.mostrar(QStringLiteral("- Inicio Auditoria MSG-09052015194447x - Itens : ") + QString::number(linhas.size()));
    // All lines go in one call and in the save's transaction, so a rollback takes them away
    // together with the movements they describe.
    Auditoria_Sistema_Varios(QStringLiteral("I"), linhas, transacao);
}

// Stores the payment lines as VEN_PLANO rows. An empty list stops the save, since a sale without
// any payment line could not be settled or charged later.
void InserePed_Planos(const ContextoGravacao& c, TDescTransacao& transacao)
{
    static const char* const kAdministradoras[] = { "REDECARD", "TECBAN", "HCARD" };
    const int indice = c.pedido.administradoraTef;
    // An index outside 0 to 2, such as -1 or 5, falls back to the first name instead of reading
    // past the array.
    const QString administradora = QString::fromLatin1(kAdministradoras[indice >= 0 && indice < 3 ? indice : 0]);
    c.log(QStringLiteral("PLANOS"), QStringLiteral("Inicio Gravando planos InserePed_Plano s()"));
    if (c.pedido.planos.isEmpty())
        throw FalhaGravacao(QStringLiteral("Por algum motivo desconhecido, o sistema não salvou nenhum plano de pgto "
                                           "para esta venda.|VENDA NÃO FOI SALVA! - MSG-12112017122220"),
            QStringLiteral("PLANO DE PGTO VAZIO"));
    const QStringList colunas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PLANO"),
        QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VALOR_BRUTO"),
        QStringLiteral("VR_DESCONTO"), QStringLiteral("VR_LIQ_PECAS"), QStringLiteral("VR_LIQ_SERV"),
        QStringLiteral("VR_PRODUTO_GENERICO"), QStringLiteral("ADMINISTRADORA_TEF") };
    for (const LinhaPagamento& linha : c.pedido.planos) {
        // A line with plan code 0 has no plan chosen and gets no row; the ORDEM of the others is
        // kept as it came, so gaps are possible.
        if (linha.codigoPlano == 0)
            continue;
        c.mostrar(QStringLiteral("- Inicio Inserindo planos de pgto - MSG-09052015211007x - ")
            + QString::number(linha.codigoPlano));
        try {
            // The line's value fills VALOR, VALOR_BRUTO and VR_LIQ_PECAS alike, with discount,
            // services and generic product at 0. A missing due date is bound as a null of date
            // type, so the column is left empty.
            InsereRegisto(c.tabela("28042015220706", QStringLiteral("VEN_PLANO")), colunas,
                { c.chave, linha.ordem, linha.codigoPlano,
                    linha.vencimento.isValid() ? QVariant(linha.vencimento) : QVariant(QMetaType(QMetaType::QDate)),
                    decimalDetalhesPedido(linha.valor), decimalDetalhesPedido(linha.valor), 0, decimalDetalhesPedido(linha.valor), 0, 0, administradora },
                transacao);
        } catch (const ErroBanco& erro) {
            // Left unwrapped for the same reason as in the item writer: the save has to see the
            // clash itself.
            if (conflitoDeConcorrencia(erro) || chaveRepetida(erro))
                throw;
            c.mostrar(QStringLiteral("- Erro Inserindo planos de pgto - MSG-09052015211237x"));
            throw FalhaGravacao(
                QStringLiteral("Erro inserindo planos de pgto MSG-09052015211304x||") + textoDoErro(erro),
                QStringLiteral("ERRO"));
        }
    }
    c.log(QStringLiteral("PLANOS"), QStringLiteral("Fim    Gravando planos InserePed_Plano s()"));
}

// Writes the complements the item writer cut and kept by ORDEM, so it has to run after it with the
// same context. Run before, it would find no complement and write no rows, without an error.
void InserePed_Grade(const ContextoGravacao& c, TDescTransacao& transacao)
{
    c.log(QStringLiteral("GRADE"), QStringLiteral("Vai verificar necessidade de inserir Ven_Grade"));
    for (const ItemParaGravar& item : c.pedido.itens) {
        if (item.codigo.isEmpty())
            continue;
        const QString complemento = c.complementosItens.value(item.ordem);
        // A complement of blanks alone counts as none; otherwise the text is stored as it was cut,
        // untrimmed.
        if (complemento.trimmed().isEmpty())
            continue;
        c.mostrar(QStringLiteral("- Inicio inserindo grade tabela VEN_GRADE - Item + ") + QString::number(item.ordem)
            + QStringLiteral(" - MSG-09052015142243x"));
        try {
            // ORDEM_PRODUTO repeats the item's ORDEM, which tells apart two lines of the same
            // product with different complements.
            InsereRegisto(c.tabela("28042015220735", QStringLiteral("VEN_GRADE")),
                { QStringLiteral("CHAVE_TABELA"), QStringLiteral("COD_PRODUTO"), QStringLiteral("ORDEM_PRODUTO"),
                    QStringLiteral("DESCRICAO") },
                { c.chave, item.codigo.toUpper(), item.ordem, complemento }, transacao);
        } catch (const ErroBanco& erro) {
            if (conflitoDeConcorrencia(erro) || chaveRepetida(erro))
                throw;
            throw FalhaGravacao(
                QStringLiteral("Erro InsereRegsitro VEN_GRADE MSG-21042015151857 : ||") + textoDoErro(erro),
                QStringLiteral("ERRO"));
        }
    }
    c.log(QStringLiteral("GRADE"), QStringLiteral("Verificou necessidade de inserir Ven_Grade"));
}

} // namespace pellurix
