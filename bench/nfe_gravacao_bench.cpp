// Saving an NF-e of 100 items and 3 instalments through the NF save (discounts spread, lock, key and number
// check, header and fiscal rows, items with stock and variant look-ups, plans and receivables, origin and
// last-number marks), against the floor: the same inserts and updates as bare bound statements in one
// transaction. Run by hand:
//   nfe_gravacao_bench [NFs per round]
#include "BancoBench.h"
#include "ComandosBench.h"
#include "nfe/emission/GravacaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Transacao.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

using namespace pellurix;
using nfe::NotaEntrada;

namespace {
const int kItens = bench::tamanho(100, 10); // the discount of 10 needs more than 3 items of 3

QString codigo(int i)
{
    return QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
}

void prepararBanco()
{
    ConfigGrava(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
    ConfigGrava(
        QStringLiteral("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E"), QStringLiteral("0"), QStringLiteral("N"));
    UnidadeDeTrabalho unidade;
    for (int i = 1; i <= kItens; ++i)
        RodaSqlGenerico(
            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES (?, ?, "
                           "'UN', 1000000)"),
            unidade, { codigo(i), QStringLiteral("PRODUTO ") + codigo(i) });
    unidade.commit();
}

NotaEntrada nota(int numero)
{
    NotaEntrada n;
    n.cab.numeroNF = QString::number(numero);
    n.cab.modoEdicao = QStringLiteral("INCLUINDO");
    n.cab.codigoCliente = QStringLiteral("1");
    n.cab.nomeCliente = QStringLiteral("CONSUMIDOR FINAL");
    n.cab.indiceMotivo = 1;
    n.cab.ufDestinatario = QStringLiteral("DF");
    n.cab.naturezas = QStringList { QStringLiteral("003 - Venda") };
    n.cab.indiceNatureza = 0;
    n.cab.dataEmissao = QDate(2025, 2, 10);
    for (int i = 1; i <= kItens; ++i) {
        nfe::ItemNF item;
        item.CODIGO = codigo(i);
        item.NOME = QStringLiteral("PRODUTO ") + codigo(i) + QStringLiteral(" AZUL");
        item.CFOP_ITENS = QStringLiteral("5,102");
        item.SITUACAO_TRIB = QStringLiteral("000");
        item.QTDE = Decimal(1);
        item.VALOR_UNITARIO = item.VALOR_TOTAL = Decimal(3);
        item.ALIQ_PIS = Decimal::fromString(u"1.65");
        item.ALIQ_COFINS = Decimal::fromString(u"7.6");
        n.itens << item;
    }
    n.totalProdutos = Decimal(3 * kItens);
    n.totais.descVr = Decimal(10);
    n.totais.totalLiq = Decimal(3 * kItens - 10);
    for (int p = 1; p <= 3; ++p)
        n.planos << nfe::PlanoNF { 8, QStringLiteral("BOLETO"), QDate(2025, 2, 10).addMonths(p),
            Decimal(3 * kItens - 10).dividido(Decimal(3), 2, Arredondamento::MeioParaCima) };
    return n;
}

// The same rows as bare statements: no lock, no look-ups, no logs.
void gravarNu(const NotaEntrada& n, int i)
{
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    bench::Comandos comando;
    const int chave = 1000000 + i;
    comando(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, SERIE_NF, DATA_EMISSAO, CODIGO_CLIENTE, "
                       "VR_TOTAL_LIQUIDO, FILIAL, FILIAL_ESTOQUE, STATUS, DF, NR_PED_ORC_OS) VALUES (?, 'NF', ?, 1, ?, "
                       "1, ?, 1, 1, 'F', 'S', ?)"),
        unidade,
        { chave, 500000 + i, n.cab.dataEmissao, QVariant::fromValue(n.totais.totalLiq),
            QStringLiteral("NU-%1").arg(i) });
    comando(QStringLiteral(
                "INSERT INTO VEN_NF (CHAVE_TABELA, NAT_OPERACAO, OPERACAO, FINALIDADE, NOME_CLI, ESTADO_CLI, "
                "TRANSPORT_CODIGO, NFE, NFE_ENVIADA, VR_PIS_W13, VR_COFINS_W14) VALUES (?, 3, 'S', '1', ?, 'DF', "
                "1, 'S', 'N', 0, 0)"),
        unidade, { chave, n.cab.nomeCliente });
    comando(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE UPPER(SECAO_CAMPO) = "
                           "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E' AND FILIAL = 1"),
        unidade, { QString::number(500000 + i) });
    int ordem = 0;
    for (const nfe::ItemNF& item : n.itens) {
        ++ordem;
        comando(QStringLiteral(
                    "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                    "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, DESCONTO_I17, VR_PIS_Q09, "
                    "VR_COFINS_S11) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            unidade,
            { chave, ordem, item.CODIGO, QVariant::fromValue(item.QTDE), QVariant::fromValue(item.VALOR_UNITARIO),
                QVariant::fromValue(item.VALOR_TOTAL), QVariant::fromValue(item.VALOR_TOTAL), item.CFOP_ITENS,
                item.SITUACAO_TRIB, 0, 0, 0 });
        comando(
            QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 - ? WHERE CODIGO = ?"),
            unidade, { QVariant::fromValue(item.QTDE), item.CODIGO });
        comando(
            QStringLiteral("INSERT INTO VEN_GRADE (CHAVE_TABELA, COD_PRODUTO, ORDEM_PRODUTO, DESCRICAO) VALUES (?, ?, "
                           "?, 'AZUL')"),
            unidade, { chave, item.CODIGO, ordem });
    }
    comando(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (?, ?)"), unidade,
        { chave, n.cab.nomeCliente });
    int p = 0;
    for (const nfe::PlanoNF& plano : n.planos) {
        ++p;
        comando(
            QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (?, ?, "
                           "?, ?, ?)"),
            unidade, { chave, p, plano.CodigoPlano, plano.Vencimento, QVariant::fromValue(plano.Valor) });
        comando(
            QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, VALOR, "
                           "DATA_VENCIMENTO, CODIGO_PORTADOR, FORMA_PG, FILIAL, SITUACAO) VALUES (?, NEXT VALUE FOR "
                           "GEN_DUP_REC_ORDEM, ?, 1, ?, ?, '999', 1, 1, 'A')"),
            unidade,
            { QStringLiteral("NU-%1/%2").arg(i).arg(p), chave, QVariant::fromValue(plano.Valor), plano.Vencimento });
    }
    unidade.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : bench::tamanho(10, 1);
    bench::BancoBench banco;
    sessao().iCodigoUsuario = 1;
    prepararBanco();
    nfe::LogGravacaoNFe log(QString(), QString(), false);
    nfe::OpcoesGravacaoNF opcoes;
    opcoes.aviso = [](const QString&) {};
    const auto nu1 = [&](int i) { gravarNu(nota(i), i); };
    const auto salvo1 = [&](int i) {
        NotaEntrada nf = nota(i);
        bench::confere(nfe::GravarNF(nf, false, log, {}, opcoes), QStringLiteral("NF %1 gravada").arg(i));
    };
    const auto [nu, salvo] = bench::melhoresPorDocumento(n, nu1, salvo1);
    std::printf("NF-e of %d items, 3 instalments, embedded database, best of 5 rounds of %d NFs:\n", kItens, n);
    std::printf("  bare inserts/updates  %8.2f ms per NF\n", nu);
    std::printf("  GravarNF              %8.2f ms per NF\n", salvo);
    std::printf("  ratio                 %8.2f\n", salvo / nu);
    return bench::codigoSaida();
}
