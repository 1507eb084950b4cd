#include "reports/management/BalanceteGerencial.h"

#include "shared/numeros/FormatoNumero.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <iterator>

namespace pellurix::relatorios {
namespace {

// The period and, when given, the branch range on one table of a statement, as bound values.
void filtraBalancete(ConsultaRelatorio& c, const FiltroBalancete& f, const QString& colunaData, const QString& alias)
{
    c.sql += QStringLiteral(" and ") + colunaData + QStringLiteral(" between ? and ?");
    c.valores << f.periodo.inicial << f.periodo.final;
    if (f.filiais) {
        c.sql += QStringLiteral(" and ") + alias + QStringLiteral(".FILIAL between ? and ?");
        c.valores << f.filiais->inicial << f.filiais->final;
    }
}

// The money columns kept to their places, and the section's total of one of them.
Decimal arredondaESoma(LinhasRelatorio& l, const QList<QPair<QString, int>>& casas, const QString& colunaTotal)
{
    Decimal total;
    for (int linha = 0; linha < l.quantidade(); ++linha) {
        for (const auto& [coluna, n] : casas) {
            const qsizetype indice = l.colunas.indexOf(coluna);
            const Decimal valor = l.decimal(linha, coluna).arredondado(n, Arredondamento::MeioParaCima);
            l.valores[linha * l.colunas.size() + indice] = QVariant::fromValue(valor);
        }
        total += l.decimal(linha, colunaTotal);
    }
    return total;
}

// A section without rows still prints one line: blank name, zeros, account 0.
void linhaVazia(LinhasRelatorio& l)
{
    if (!l.vazia())
        return;
    QVariantList linha;
    for (const QString& coluna : l.colunas)
        linha << (coluna == QLatin1String("NOME")                                          ? QVariant(QString())
                : coluna == QLatin1String("CONTA") || coluna == QLatin1String("CODIGO") ? QVariant(0)
                                                                                         : QVariant::fromValue(Decimal()));
    l.adiciona(linha);
}

ConsultaRelatorio consultaContasBalancete(const FiltroBalancete& f, const QString& tabela, const QString& alias,
    const QString& colunaConta, const QString& colunaValor, const QString& colunaData, const QString& tipoConta,
    bool semDuplicataPaga = false)
{
    ConsultaRelatorio c;
    c.sql = QStringLiteral("select CO.NOME, CO.CONTA, sum(%1.%2) as TOTAL from %3 %1, CONTAS CO where %1.%4 = CO.CONTA"
                           " and CO.%5 = 'S'")
                .arg(alias, colunaValor, tabela, colunaConta, tipoConta);
    filtraBalancete(c, f, alias + QLatin1Char('.') + colunaData, alias);
    if (semDuplicataPaga) {
        // A bank debit that paid a payable of the same document and amount in the period is counted once,
        // under the payables. NOT EXISTS rather than NOT IN: a payable without a document number must not
        // hide every bank debit of the same amount.
        c.sql += QStringLiteral(" and not exists (select 1 from DUP_PAG DP, CONTAS CP where DP.CONTA_PLANO = CP.CONTA"
                                " and DP.NUMERO_DOC = MB.NUMERO_DOC and DP.VALOR_PAGO = MB.VALOR and CP.DESPESA = 'S'");
        filtraBalancete(c, f, QStringLiteral("DP.DATA_PAGAMENTO"), QStringLiteral("DP"));
        c.sql += QLatin1Char(')');
    }
    // In name order, so that the sections read alike on every server.
    c.sql += QStringLiteral(" group by CO.NOME, CO.CONTA order by CO.NOME, CO.CONTA");
    return c;
}

} // namespace

QList<ConsultaRelatorio> Consultas_Balancete_Gerencial(const FiltroBalancete& f)
{
    // Each sale once, of every kind (an order, a closed service order, a note or an NFS-e not made from another
    // sale), whatever its status.
    const QString venda = QStringLiteral(" and ") + Sql_Venda_Unica(QStringLiteral("VB"));
    ConsultaRelatorio produtos;
    // The profit is the one stored on each item.
    produtos.sql = QStringLiteral(
        "select G.NOME as NOME, sum(I.VALOR_TOTAL_COM_DESCONTO) as VENDAS, sum(I.LUCRO) as LUCRO"
        " from VEN_BASIC VB, VEN_ITENS I, PRODUTOS PRO, GR_PROD G where VB.CHAVE_TABELA = I.CHAVE_TABELA"
        " and I.CODIGO_PRODUTO = PRO.CODIGO and PRO.CODIGO_GRUPO = G.CODIGO") + venda;
    filtraBalancete(produtos, f, QStringLiteral("VB.DATA_EMISSAO"), QStringLiteral("VB"));
    produtos.sql += QStringLiteral(" group by G.CODIGO, G.NOME order by G.NOME");

    ConsultaRelatorio servicos;
    // Services have no profit column: their sales.
    servicos.sql = QStringLiteral(
        "select G.CODIGO, G.NOME as NOME, sum(I.QTDE) as QTDE, sum(I.VALOR_UNITARIO * I.QTDE) as VENDAS"
        " from VEN_BASIC VB, VEN_SERV I, SERVICOS SERV, GR_SERV G where VB.CHAVE_TABELA = I.CHAVE_TABELA"
        " and I.CODIGO_SERVICO = SERV.CODIGO and SERV.CODIGO_GRUPO = G.CODIGO") + venda;
    filtraBalancete(servicos, f, QStringLiteral("VB.DATA_EMISSAO"), QStringLiteral("VB"));
    servicos.sql += QStringLiteral(" group by G.CODIGO, G.NOME order by G.NOME");

    const QString caixa = QStringLiteral("CAIXA");
    const QString banco = QStringLiteral("MOV_BANC");
    const QString receita = QStringLiteral("RECEITA");
    const QString despesa = QStringLiteral("DESPESA");
    const QString valor = QStringLiteral("VALOR");
    return { produtos, servicos,
        consultaContasBalancete(f, caixa, QStringLiteral("CA"), QStringLiteral("NUMERO_CONTA"), valor, QStringLiteral("DATA"), receita),
        consultaContasBalancete(f, caixa, QStringLiteral("CA"), QStringLiteral("NUMERO_CONTA"), valor, QStringLiteral("DATA"), despesa),
        consultaContasBalancete(f, banco, QStringLiteral("MB"), QStringLiteral("CONTA_PLANO"), valor, QStringLiteral("DATA_LCTO"), receita),
        consultaContasBalancete(f, banco, QStringLiteral("MB"), QStringLiteral("CONTA_PLANO"), valor, QStringLiteral("DATA_LCTO"), despesa,
            true),
        consultaContasBalancete(f, QStringLiteral("DUP_PAG"), QStringLiteral("DP"), QStringLiteral("CONTA_PLANO"),
            QStringLiteral("VALOR_PAGO"), QStringLiteral("DATA_PAGAMENTO"), despesa) };
}

BalanceteGerencial Monta_Balancete_Gerencial(const FiltroBalancete& f)
{
    const QList<ConsultaRelatorio> consultas = Consultas_Balancete_Gerencial(f);
    BalanceteGerencial b;
    const QList<QPair<QString, int>> centavos { { QStringLiteral("TOTAL"), 2 } };
    const QString total = QStringLiteral("TOTAL");
    b.grupoProdutos = Le_Linhas(consultas.at(0));
    arredondaESoma(b.grupoProdutos, { { QStringLiteral("VENDAS"), 2 } }, QStringLiteral("VENDAS"));
    b.lucroProdutos = arredondaESoma(b.grupoProdutos, { { QStringLiteral("LUCRO"), 5 } }, QStringLiteral("LUCRO"));
    b.grupoServicos = Le_Linhas(consultas.at(1));
    b.vendasServicos = arredondaESoma(b.grupoServicos, { { QStringLiteral("VENDAS"), 2 } }, QStringLiteral("VENDAS"));
    const std::pair<LinhasRelatorio*, Decimal*> contasLidas[] = {
        { &b.receitasCaixa, &b.totalReceitasCaixa },
        { &b.despesasCaixa, &b.totalDespesasCaixa },
        { &b.receitasBanco, &b.totalReceitasBanco },
        { &b.despesasBanco, &b.totalDespesasBanco },
        { &b.duplicatasPagas, &b.totalDuplicatasPagas },
    };
    for (int i = 0; i < int(std::size(contasLidas)); ++i) {
        *contasLidas[i].first = Le_Linhas(consultas.at(2 + i));
        *contasLidas[i].second = arredondaESoma(*contasLidas[i].first, centavos, total);
    }
    for (LinhasRelatorio* l : { &b.grupoProdutos, &b.grupoServicos, &b.receitasCaixa, &b.despesasCaixa,
             &b.receitasBanco, &b.despesasBanco, &b.duplicatasPagas })
        linhaVazia(*l);
    return b;
}

QString Texto_Conta_Balancete(const LinhasRelatorio& linhas, int linha)
{
    return formatarComMascara(linhas.decimal(linha, QStringLiteral("CONTA")), QStringLiteral("000"));
}

} // namespace pellurix::relatorios
