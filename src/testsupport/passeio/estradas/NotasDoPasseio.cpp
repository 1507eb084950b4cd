#include "testsupport/passeio/estradas/NotasDoPasseio.h"

#include "sales/orders/gravacao/GravaPedido.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/AbreArquivo.h"
#include "testsupport/mes/VendasEstacao.h"
#include "testsupport/passeio/estradas/AtendimentoMesas.h"
#include "testsupport/passeio/estradas/PedidoDoBalcao.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix::passeio {

namespace {

bool umDos(const QString& status, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* s) { return status == QLatin1String(s); });
}

// The orders of the branch a note can be made of: sold and paid (a table still open has no payment), with goods, no
// note of any kind tied to them yet (an NF-e, an NFC-e or a fiscal printer's coupon). An NF-e also needs a recipient it
// can name and the order whole (a return left its payment above its goods).
QString vendasSemNota(Destinatario destinatario)
{
    QString sql = QStringLiteral(
        "SELECT B.CHAVE_TABELA FROM VEN_BASIC B WHERE B.TIPO_DOC = 'PED' AND B.FILIAL = ? AND B.CANCELADO IS DISTINCT "
        "FROM 'S' AND B.VENDA = 'S' AND COALESCE(B.VINCULO_DOC, '') = '' AND EXISTS (SELECT 1 FROM VEN_ITENS I WHERE "
        "I.CHAVE_TABELA = B.CHAVE_TABELA) AND EXISTS (SELECT 1 FROM VEN_PLANO P WHERE P.CHAVE_TABELA = "
        "B.CHAVE_TABELA) AND NOT EXISTS (SELECT 1 FROM VEN_BASIC N WHERE N.ORIGEM_DOC = B.NR_PED_ORC_OS AND "
        "N.TIPO_DOC IN ('NF', 'NFC', 'ECF') AND N.CANCELADO IS DISTINCT FROM 'S')");
    if (destinatario == Destinatario::Empresa)
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM CLIENTES C WHERE C.CODIGO_CLIENTE = B.CODIGO_CLIENTE AND C.CODIGO_CLIENTE > 1 "
            "AND COALESCE(C.CGC_CPF, '') <> '' AND COALESCE(C.CODIGO_CIDADE, 0) > 0) AND NOT EXISTS (SELECT 1 FROM "
            "TROCA_PEDIDO T WHERE T.CHAVE_VENBASIC = B.CHAVE_TABELA)");
    return sql + QStringLiteral(" ORDER BY 1");
}

} // namespace

bool aguardandoAutoridade(const QString& status)
{
    return umDos(status, { "-50", "103", "105" });
}

bool situacaoIncerta(const QString& status)
{
    return status.isEmpty() || aguardandoAutoridade(status);
}

bool cancelada(const QString& status)
{
    return umDos(status, { "101", "135", "151", "155" });
}

bool autorizada(const QString& status)
{
    return umDos(status, { "100", "150" });
}

QString situacaoDaNota(qint64 chaveNota)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveNota })
        .toString()
        .trimmed();
}

QString ultimasLinhas(const QStringList& andamento)
{
    return andamento.mid(std::max<qsizetype>(0, andamento.size() - 2)).join(QStringLiteral(" / ")).simplified();
}

QDate primeiroDia(const ContextoPasso& c)
{
    return c.data().addDays(-c.passo().dia);
}

const QStringList& justificativas()
{
    static const QStringList textos { QStringLiteral("CLIENTE DESISTIU DA COMPRA"),
        QStringLiteral("ERRO NO VALOR DOS PRODUTOS"), QStringLiteral("MERCADORIA DEVOLVIDA NO ATO DA ENTREGA") };
    return textos;
}

int escolherVendaParaNota(ContextoPasso& c, Destinatario destinatario)
{
    const int chave = c.escolherAlvo(QStringLiteral("venda"), vendasSemNota(destinatario),
        QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND FILIAL = ? ORDER BY 1"),
        { sessao().iCodigoFilial });
    if (chave || !c.moeda(kPorCentoVendeAntes))
        return chave;
    // Nothing to invoice: the sale is rung up at the counter first, in the register day of the step (opened when
    // none is), paid in a form drawn, for one of the shop's registered clients, of goods stocked well above what a
    // line sells.
    const auto forma = mes::FormaPagamento(c.sortear(0, mes::kFormasPagamento - 1));
    auto pedido = mes::pedidoDoBalcao(c.data(), c.sorteio(), forma, kEstoqueParaVender);
    if (!pedido || !caixaDoDiaAberto(c, 100))
        return 0;
    // Where registers are per operator the sale counts in its seller's: the cashier who types it.
    if (RegrasCaixa::ler().porOperador)
        pedido->vendedor = sessao().iCodigoUsuario;
    const ResultadoGravacaoPedido gravado = GravarPed(*pedido);
    if (gravado.gravado())
        c.marcarAlvo(QStringLiteral("venda"), gravado.chave);
    return gravado.chave;
}

SemAbrirArquivos::SemAbrirArquivos()
{
    definirAberturaArquivo([](const QString&) { return true; });
}

SemAbrirArquivos::~SemAbrirArquivos()
{
    definirAberturaArquivo({});
}

} // namespace pellurix::passeio
