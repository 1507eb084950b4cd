/*
 * Plays a restaurant's day against the connected database by taking tables one after another
 * through opening, serving, an occasional join, payment and conclusion. Executa_Mesas_Do_Dia
 * drives a Restaurante, which calls the free functions below it for the waiter's and cashier's
 * parts. One random generator passes through all of them, so adding, removing or reordering a draw
 * changes everything drawn after it. Failures gather as text in the shared result, and a table
 * that fails doesn't stop the next one. A table enters the result only after its sale is
 * concluded, when its figures are read back from the database.
 */
#include "testsupport/mes/mesas/EstradaMesas.h"

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EntradaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/CaixaRoteirizada.h"

#include <QSet>
#include <QSqlQuery>

namespace pellurix::mes {
namespace {

// Payment kinds of a table's bill; a split bill puts a card or PIX part beside the cash.
constexpr TipoPagamento kPagamentosMesa[]
    = { TipoPagamento::Dinheiro, TipoPagamento::CartaoCred, TipoPagamento::CartaoDeb, TipoPagamento::Pix };

// Both ends are included, so 1 to 4 can give four values; de must not be greater than ate.
int sorteiaMesa(std::mt19937& sorteio, int de, int ate)
{
    return std::uniform_int_distribution<int>(de, ate)(sorteio);
}

// The positions of the products with a whole unit left to serve.
QList<int> servivel(const QList<ProdutoMesa>& produtos)
{
    // Positions are returned rather than copies, so that Serve_Mesa can lower the stock in the
    // caller's own list.
    QList<int> comEstoque;
    for (int p = 0; p < produtos.size(); ++p)
        if (produtos[p].estoque >= Decimal(1))
            comEstoque << p;
    return comEstoque;
}

// Carries one day's state from table to table. It keeps references to the generator and the
// result, so both must outlive it.
class Restaurante {
public:
    Restaurante(const QDate& dia, std::mt19937& sorteio, ResultadoMesas& resultado)
        : m_dia(dia)
        , m_sorteio(sorteio)
        , m_resultado(resultado)
        , m_filial(sessao().iCodigoFilial)
        , m_garcon(Garcon_Da_Casa())
        , m_mensagens(caixaRoteirizada())
    {
    }

    bool pronto()
    {
        if (m_garcon.isEmpty())
            m_resultado.falhas << QStringLiteral("Mesas: nenhum funcionário vendedor para atender.");
        return m_resultado.falhas.isEmpty();
    }

    void atendeMesa()
    {
        // The other workstations sell the same goods: each table starts from the stock as it is now.
        m_produtos = Produtos_Serviveis(m_filial);
        // Checked before opening, so that no table is left open with nothing to put on it.
        if (servivel(m_produtos).isEmpty()) {
            m_resultado.falhas << QStringLiteral("Mesas: nenhuma mercadoria em estoque para servir a mesa.");
            return;
        }
        MesaFechada mesa;
        const int chave = abre(mesa);
        if (!chave)
            return;
        // Serving, joining and charging form one step, and the table goes on to be closed only if
        // that step succeeds. A join that doesn't happen isn't a failure of this step: it leaves
        // juntada false and the bill carries on.
        const bool servida = passo(QStringLiteral("serviço da mesa ") + mesa.mesa, [&] {
            serve(chave, sorteiaMesa(m_sorteio, 1, 4));
            if (sorteiaMesa(m_sorteio, 1, 4) == 1)
                mesa.juntada = junta(chave);
            // The draw is made only when Le_Gorjeta() is true, so that setting also shifts the
            // draws that follow for the same seed.
            if (Le_Gorjeta() && sorteiaMesa(m_sorteio, 0, 1) == 1) {
                Aplica_Gorjeta(chave);
                mesa.comTaxa = true;
            }
            return true;
        });
        if (servida)
            fecha(chave, mesa);
    }

private:
    int abre(MesaFechada& mesa)
    {
        // Lives outside the lambda because passo hands back only success or failure, while the key
        // and numbers are needed afterwards. A return of 0 means no table was opened.
        std::optional<MesaAbertaAgora> aberta;
        if (!passo(QStringLiteral("abertura de mesa"), [&] {
                aberta = Abre_Mesa({ Mesa_Livre(m_filial), m_garcon }, m_filial);
                return aberta.has_value();
            }))
            return 0;
        mesa.chavePedido = aberta->chave;
        mesa.numeroPedido = aberta->numero;
        mesa.mesa = aberta->mesa;
        return aberta->chave;
    }

    // Both tables of a join draw on the same m_produtos, so what one was served is no longer
    // offered to the other.
    void serve(int chave, int linhas) { Serve_Mesa(chave, m_produtos, m_sorteio, linhas); }

    // A second party at another table moves to this one: its lines join, the other table is cancelled.
    bool junta(int destino)
    {
        // This record serves only to open the second table and name it in a failure; it never
        // joins the result's list, where the receiving table stands for both.
        MesaFechada outra;
        const int origem = abre(outra);
        if (!origem)
            return false;
        serve(origem, sorteiaMesa(m_sorteio, 1, 2));
        if (!Juntar_Mesas(destino, origem)) {
            m_resultado.falhas << QStringLiteral("Mesas: a mesa %1 não foi juntada; cancelada.").arg(outra.mesa);
            Cancela_Mesa(origem, false);
            return false;
        }
        ++m_resultado.juntadas;
        return true;
    }

    // "Fechar Mesa", Yes; the cashier takes the bill, now and then split between cash and another kind, and
    // concludes the sale, whose output is the NFC-e.
    void fecha(int chave, MesaFechada& mesa)
    {
        ResultadoConclusao r;
        const bool concluida
            = passo(QStringLiteral("fechamento da mesa %1 (%2)").arg(mesa.mesa, mesa.numeroPedido), [&] {
                  // The answer is queued before the confirmation that asks for it. The conditions
                  // then run in order and stop at the first false: confirm, load the sale, pay,
                  // and only then conclude.
                  m_mensagens.responder(RespSim);
                  DocumentoPedido venda;
                  if (!Confirma_Fechamento_Mesa(chave) || !AlterarFromMesa(venda, chave, mesa.numeroPedido)
                      || !paga(venda, mesa))
                      return false;
                  r = BtnConcluirClick(venda);
                  return r.chave == chave;
              });
        if (!concluida)
            return;
        // A missing note is recorded as a failure, but the table is still registered because its
        // sale has been concluded.
        if (!r.saidas.contains(QStringLiteral("NFC-e")))
            m_resultado.falhas << QStringLiteral("Mesas: a mesa %1 (pedido %2) fechou sem NFC-e emitida.")
                                      .arg(mesa.mesa, mesa.numeroPedido);
        registra(chave, mesa);
    }

    bool paga(DocumentoPedido& venda, MesaFechada& mesa) { return Paga_Mesa(venda, m_sorteio, m_dia, mesa.troco); }

    void registra(int chave, MesaFechada& mesa)
    {
        // Read back after the conclusion, so the total is the stored one and not a sum made here.
        mesa.total = decimalDoValor(Consulta_Valor_SQL(
            QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?"), { chave }));
        QSqlQuery planos = Executa_Select(
            QStringLiteral("select CODIGO_PLANO from VEN_PLANO where CHAVE_TABELA = ? order by ORDEM"), { chave });
        while (planos.next())
            mesa.planos << planos.value(0).toInt();
        // The note is found through the order number it came from. With several, the descending
        // key puts the newest first and only that row is read.
        QSqlQuery nfce = Executa_Select(QStringLiteral("select b.CHAVE_TABELA, b.NR_NF, n.CHAVE_NFE, n.STATUS_NF from "
                                                       "VEN_BASIC b join VEN_NF n on n.CHAVE_TABELA = b.CHAVE_TABELA "
                                                       "where b.TIPO_DOC = 'NFC' and b.ORIGEM_DOC = ? and b.FILIAL = ? "
                                                       "order by b.CHAVE_TABELA desc"),
            { mesa.numeroPedido, m_filial });
        if (nfce.next()) {
            mesa.chaveNFCe = nfce.value(0).toInt();
            mesa.numeroNFCe = nfce.value(1).toInt();
            mesa.chaveAcesso = textoDoCampo(nfce, 2).trimmed();
            mesa.statusNFCe = nfce.value(3).toInt();
        }
        // When no note was found the status is still 0, so that case is reported here too.
        if (mesa.statusNFCe != 100 && mesa.statusNFCe != -50)
            m_resultado.falhas << QStringLiteral("Mesas: a NFC-e da mesa %1 (pedido %2) ficou com situação %3.")
                                      .arg(mesa.mesa, mesa.numeroPedido, QString::number(mesa.statusNFCe));
        m_resultado.total += mesa.total;
        m_resultado.mesas << mesa;
    }

    template <typename Passo> bool passo(const QString& nome, Passo&& executar)
    {
        return executaPasso(
            m_mensagens, m_resultado.falhas, QStringLiteral("Mesas: ") + nome, std::forward<Passo>(executar));
    }

    QDate m_dia;
    std::mt19937& m_sorteio;
    ResultadoMesas& m_resultado;
    int m_filial;
    QString m_garcon;
    QList<ProdutoMesa> m_produtos; // of the table being served
    MensagensRoteirizadas& m_mensagens;
};

} // namespace

QList<ProdutoMesa> Produtos_Serviveis(int filial)
{
    QList<ProdutoMesa> produtos;
    // The branch number is part of a column name, which can't be a bound parameter; arg fills both
    // places, giving ESTOQUE_ATUAL_FILIAL1 for branch 1. The order by code keeps positions stable,
    // so a seed picks the same goods from the same data.
    QSqlQuery q = Executa_Select(QStringLiteral("select p.CODIGO, p.ESTOQUE_ATUAL_FILIAL%1 from PRODUTOS p where "
                                                "p.TIPO = 'P' and coalesce(p.DESATIVADO, 'N') = 'N' and "
                                                "p.ESTOQUE_ATUAL_FILIAL%1 >= 1 and exists (select 1 from PCO_PROD c "
                                                "where c.CODIGO_PRODUTO = p.CODIGO and c.GRUPO_DE_PRECO = 1 and "
                                                "c.PRECO_VENDA > 0) order by p.CODIGO")
                                     .arg(filial));
    while (q.next())
        produtos << ProdutoMesa { textoDoCampo(q, 0).trimmed(), decimalDoCampo(q, 1) };
    return produtos;
}

QString Garcon_Da_Casa()
{
    return Consulta_Valor_SQL(QStringLiteral("select min(CODIGO) from FUNCIONA where VENDEDOR = 'S'")).toString();
}

QString Mesa_Livre(int filial)
{
    // Compared as numbers, so "05" and "5" are the same table. A label that isn't a number becomes
    // 0, which is outside the range searched.
    QSet<int> ocupadas;
    for (const MesaAberta& m : Lista_Mesas_Abertas(filial))
        ocupadas.insert(m.mesa.toInt());
    // With 1, 2 and 4 taken, this returns 3.
    for (int n = 1; n <= kMaximoMesas; ++n)
        if (!ocupadas.contains(n))
            return Numero_Mesa(n);
    return kNovaMesa;
}

// The waiter types each product's code; the proposed price is taken, the quantity drawn within the stock.
void Serve_Mesa(int chave, QList<ProdutoMesa>& produtos, std::mt19937& sorteio, int linhas)
{
    EntradaMesa entrada { [] { return std::nullopt; }, [](const QString&) { return 1; } };
    for (int i = 0; i < linhas; ++i) {
        // Worked out again for each line, since the line before may have used up a product. When
        // nothing is left, the table simply gets fewer lines.
        const QList<int> comEstoque = servivel(produtos);
        if (comEstoque.isEmpty())
            return;
        ProdutoMesa& produto = produtos[comEstoque[sorteiaMesa(sorteio, 0, int(comEstoque.size()) - 1)]];
        // Stock of 2.7 truncates to 2, so one or two units are drawn. servivel guarantees at least
        // 1, which keeps the range valid.
        const int maximo = std::min(3, produto.estoque.arredondado(0, Arredondamento::Truncar).toString(0).toInt());
        const Decimal qtde(sorteiaMesa(sorteio, 1, maximo));
        LinhaEntradaMesa linha { produto.codigo, QString(), {} };
        // Must come before the insert, which takes the code and unit price from linha as this call
        // leaves them.
        entrada.Resolve_Codigo(linha);
        Insere_Item_Mesa(chave, linha.codigo, qtde, linha.unitario, entrada.Total_Linha(qtde, linha.unitario));
        produto.estoque -= qtde;
    }
}

bool Paga_Mesa(DocumentoPedido& venda, std::mt19937& sorteio, const QDate& dia, Decimal& troco)
{
    // The bounds 0 to 3 are the positions in kPagamentosMesa and must change with its length.
    const TipoPagamento principal = kPagamentosMesa[sorteiaMesa(sorteio, 0, 3)];
    // Two draws in three pay the whole bill with one kind and leave troco untouched.
    if (sorteiaMesa(sorteio, 1, 3) > 1)
        return PagamentoUmClique(venda, principal, dia);
    // The totals are calculated first because the net total read next depends on them.
    CalculaTotaisFechamento(venda);
    const Decimal total = venda.fechamento.C_TotalLiq;
    venda.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
    if (principal == TipoPagamento::Dinheiro) {
        // Rounds up to the next ten, always above the bill: 45.90 gives 50 and 4.10 change, while
        // an exact 50.00 gives 60 and 10.00 change.
        const Decimal entregue = (total.dividido(Decimal(10), 0, Arredondamento::Piso) + Decimal(1)) * Decimal(10);
        troco = entregue - total;
        return Insere_Ou_Altera_Plano(venda, TipoPagamento::Dinheiro, entregue, dia);
    }
    // A share of 30 to 70 percent, rounded to the cent: 33 percent of 45.90 is 15.147, entered as
    // 15.15, which leaves 30.75 of the bill.
    const Decimal parte
        = (total * Decimal(sorteiaMesa(sorteio, 30, 70))).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
    return Insere_Ou_Altera_Plano(venda, principal, parte, dia);
}

ResultadoMesas Executa_Mesas_Do_Dia(const QDate& dia, std::mt19937& sorteio, int quantas)
{
    ResultadoMesas resultado;
    Restaurante restaurante(dia, sorteio, resultado);
    if (!restaurante.pronto())
        return resultado;
    // quantas counts attempts, so the result can hold fewer tables; zero or less attempts none.
    for (int i = 0; i < quantas; ++i)
        restaurante.atendeMesa();
    return resultado;
}

} // namespace pellurix::mes
