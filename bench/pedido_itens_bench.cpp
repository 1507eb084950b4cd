// Adding the 100th item to an order over 100,000 products, NFC-e taxes on and the recovery journal on:
// the code or barcode resolved, the price rule, the taxes, the line written with its journal values and
// the panels; against the bare statements that work needs (product, price, tax row, nature, and the journal's
// one statement for the 19 values with the document total, in one transaction).
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/pedido_itens_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/InteracaoItens.h"
#include "sales/orders/RecuperaDoc.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

using namespace pellurix;

namespace {
const int kProdutos = bench::tamanho(100000, 1000); // the order's 99 items all distinct
const int kRepeticoes = bench::tamanho(30, 1);

// Products of the registry not among the order's first 99 items: from the tenths of it on.
int deDecimos(int decimos)
{
    return kProdutos / 10 * decimos;
}

void executar(const QString& sql, const QVariantList& valores = {})
{
    UnidadeDeTrabalho unidade;
    RodaSqlGenerico(sql, unidade, valores);
    unidade.commit();
}

QString codigo(int n)
{
    return QStringLiteral("%1.00").arg(n + 1000, 9, 10, QLatin1Char('0'));
}

QString barras(int n)
{
    return QStringLiteral("789%1").arg(n, 10, 10, QLatin1Char('0'));
}

void povoar()
{
    // Plain prepared inserts in one unit of work (an EXECUTE BLOCK would be quicker to write).
    UnidadeDeTrabalho unidade;
    {
        TransacaoEmUso emUso(unidade);
        QSqlQuery produto = Cria_Query(QStringLiteral(
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, CODIGO_BARRA, CST_PARA_DENTRO, "
            "CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, CODIGO_MERCOSUL, ENVIAR_COD_BAR_SEFAZ) "
            "VALUES (?, ?, 'UN', 1, 'N', ?, '000', '102', 5.102, '96081000', 'S')"));
        QSqlQuery preco = Cria_Query(QStringLiteral(
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (?, ?, 1, 9.9)"));
        QSqlQuery trib = Cria_Query(QStringLiteral("INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, "
                                                   "ALIQ_ICMS_INTERNA, PERCENT_REDUC_BC_ICMS) VALUES (?, 1, 18, 0)"));
        for (int i = 1; i <= kProdutos; ++i) {
            const QString c = codigo(i);
            pellurix::executar(produto, { c, QStringLiteral("PRODUTO DE TESTE %1").arg(i), barras(i) });
            pellurix::executar(preco, { 1000 + i, c });
            pellurix::executar(trib, { c });
        }
    }
    unidade.commit();
    for (const auto& [chave, valor] : { std::pair { "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA", "S" },
             std::pair { "Nota_Fiscal_Eletronica_CRT", "3" }, std::pair { "RECUPERA_DOC_PED-ITENS", "S" },
             std::pair { "RECUPERA_DOC_PED-CLIENTE", "S" } })
        ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N"));
}

// What the item needs from the database, written plainly.
void consultasNuas(const QString& texto, int ordem, int journal)
{
    QSqlQuery p = Executa_Select(QStringLiteral("SELECT CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, "
                                                "CST_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO FROM PRODUTOS WHERE "
                                                "CODIGO = ? OR CODIGO_BARRA = ?"),
        { texto, texto });
    p.next();
    const QString c = p.value(0).toString();
    Executa_Select(
        QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = 1"), { c })
        .next();
    Executa_Select(QStringLiteral("SELECT ALIQ_ICMS_INTERNA, PERCENT_REDUC_BC_ICMS FROM PRODUTOS_TRIB WHERE "
                                  "CODIGO_PRODUTO = ? AND CODIGO_FILIAL = 1"),
        { c })
        .next();
    Executa_Select(
        QStringLiteral("SELECT CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS FROM NAT_OPER WHERE CODIGO_NATUREZA = 5.102"))
        .next();
    // The journal: the item's 19 values in one statement and the document total, in one unit of work.
    UnidadeDeTrabalho unidade;
    QVariantList valores { journal, ordem };
    QStringList linhas;
    for (int i = 0; i < 19; ++i) {
        valores << QStringLiteral("C%1").arg(i) << QStringLiteral("1");
        linhas << QStringLiteral("SELECT %1 AS N, CAST(? AS VARCHAR(40)) AS CAMPO, CAST(? AS VARCHAR(1000)) AS DADO "
                                 "FROM RDB$DATABASE")
                      .arg(i + 1);
    }
    RodaSqlGenerico(QStringLiteral("INSERT INTO RECUPERA_DOC_DADOS (CODIGO, CODIGO_RECUPERA_DOC, TIPO, ORDEM_ITEM, "
                                   "CAMPO, DADO) SELECT K.MAIOR + V.N, ?, 'ITEM', ?, V.CAMPO, V.DADO FROM (SELECT "
                                   "COALESCE(MAX(CODIGO), 0) AS MAIOR FROM RECUPERA_DOC_DADOS) K CROSS JOIN (")
            + linhas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") V"),
        unidade, valores);
    RodaSqlGenerico(QStringLiteral("UPDATE RECUPERA_DOC_DADOS SET DADO = ? WHERE CODIGO_RECUPERA_DOC = ? AND TIPO = "
                                   "'CLIENTE' AND CAMPO = 'VALOR_TOT_DOC'"),
        unidade, { QStringLiteral("1,00"), journal });
    unidade.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench banco;
    sessao().iCodigoUsuario = 1;
    povoar();

    DocumentoPedido doc;
    doc.iFilialVenda = 1;
    InteracaoItens ui;
    EntradaItens entrada(doc, ui);
    RecuperacaoPedido recuperacao(doc);
    recuperacao.lerConfiguracao();
    entrada.recarregarConfig();
    entrada.definirRecuperacao(&recuperacao);

    const auto digita = [&](const QString& texto) {
        entrada.digitaCodigo(texto);
        if (entrada.Resolve_Codigo() == FocoItem::Quantidade) {
            doc.linha.quantidade = QStringLiteral("2");
            entrada.enterNoValorUnitario();
        }
    };
    for (int i = 1; i <= 99; ++i)
        digita(i % 2 ? codigo(i * 997 % kProdutos + 1) : barras(i * 991 % kProdutos + 1));
    const DocumentoPedido com99 = doc;
    const int journal = recuperacao.journal()->iCodigo;

    const auto centesimo = [&](bool porBarras) {
        return bench::mediaMs(
            [&](int i) {
                doc = com99;
                executar(
                    QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ? AND ORDEM_ITEM = 100"),
                    { journal });
                const int n = deDecimos(5) + i;
                digita(porBarras ? barras(n) : codigo(n));
                if (doc.TabItens.size() != 100)
                    qFatal("item 100 não gravado");
            },
            kRepeticoes);
    };
    // The statements that clear the journal between repetitions are measured alone and taken off.
    const double limpeza = bench::mediaMs(
        [&](int) {
            executar(
                QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ? AND ORDEM_ITEM = 100"),
                { journal });
        },
        kRepeticoes);
    const double porCodigo = centesimo(false) - limpeza;
    const double porBarras = centesimo(true) - limpeza;
    // Breakdown of the typed code: the resolution alone, and the whole item without the journal.
    const double resolucao = bench::mediaMs(
        [&](int i) {
            doc = com99;
            entrada.digitaCodigo(codigo(deDecimos(7) + i));
            entrada.Resolve_Codigo();
        },
        kRepeticoes);
    entrada.definirRecuperacao(nullptr);
    const double semDiario = bench::mediaMs(
        [&](int i) {
            doc = com99;
            digita(codigo(deDecimos(8) + i));
        },
        kRepeticoes);
    entrada.definirRecuperacao(&recuperacao);
    const double nuas
        = bench::mediaMs(
              [&](int i) {
                  executar(QStringLiteral(
                               "DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ? AND ORDEM_ITEM = 101"),
                      { journal });
                  consultasNuas(codigo(deDecimos(6) + i), 101, journal);
              },
              kRepeticoes)
        - limpeza;

    // The journal write of one line alone, the way it was (the line's names read back, the highest key by
    // a scan of the table, one insert per value) and the way it is (one prepared statement after the
    // highest key read from the descending index); then again over a table grown by the 62,500 values
    // that unsaved documents of other workstations left behind.
    doc = com99;
    TRecuperaDoc* diario = recuperacao.journal();
    const ValoresRecuperacao valoresLinha = Valores_Recuperacao_Item(doc.TabItens.first());
    int proximaOrdem = 1000;
    const auto antes = [&](int) {
        UnidadeDeTrabalho unidade;
        diario->Grava_Dados(TRecuperaDoc::ITEM, ++proximaOrdem, &unidade.transacao(), valoresLinha);
        unidade.commit();
    };
    const auto agora = [&](int) {
        UnidadeDeTrabalho unidade;
        diario->Grava_Item(++proximaOrdem, unidade.transacao(), valoresLinha);
        unidade.commit();
    };
    const auto semIndice = [](bool sem) {
        executar(sem ? QStringLiteral("DROP INDEX IX_RECUPERA_DOC_DADOS_CODIGO_D")
                     : QStringLiteral(
                         "CREATE DESCENDING INDEX IX_RECUPERA_DOC_DADOS_CODIGO_D ON RECUPERA_DOC_DADOS (CODIGO)"));
    };
    semIndice(true);
    const double antesPequeno = bench::mediaMs(antes, kRepeticoes);
    semIndice(false);
    const double agoraPequeno = bench::mediaMs(agora, kRepeticoes);
    executar(
        QStringLiteral("INSERT INTO RECUPERA_DOC_DADOS (CODIGO, CODIGO_RECUPERA_DOC, TIPO, ORDEM_ITEM, CAMPO, DADO) "
                       "WITH RECURSIVE A AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM A WHERE "
                       "I < %1) SELECT 1000000 + A1.I * 1000 + A2.I, 999999, 'ITEM', A1.I, 'CAMPO', "
                       "'UM VALOR QUALQUER' FROM A A1 CROSS JOIN A A2")
            .arg(bench::tamanho(250, 5)));
    semIndice(true);
    const double antesGrande = bench::mediaMs(antes, kRepeticoes);
    semIndice(false);
    const double agoraGrande = bench::mediaMs(agora, kRepeticoes);

    // The floor of any durable write: one row changed and committed (the commit waits for the disk).
    const double soCommit = bench::mediaMs(
        [&](int) { executar(QStringLiteral("UPDATE RECUPERA_DOC SET FILIAL = FILIAL WHERE CODIGO = ?"), { journal }); },
        kRepeticoes);

    QTextStream saida(stdout);
    saida << "100th item over " << kProdutos << " products, NFC-e taxes and journal on (" << kRepeticoes
          << " runs, ms per item)\n";
    saida << "  typed code + Enter, quantity, unit price: " << QString::number(porCodigo, 'f', 2) << "\n";
    saida << "  barcode (written at once):                " << QString::number(porBarras, 'f', 2) << "\n";
    saida << "  bare statements of the same work:         " << QString::number(nuas, 'f', 2) << "\n";
    saida << "  of the typed code: resolution alone " << QString::number(resolucao, 'f', 2)
          << ", whole item without the journal " << QString::number(semDiario, 'f', 2) << "\n";
    saida << "journal write of one line (19 values, own unit of work), ms: before / now\n";
    saida << "  journal table of this order only:      " << QString::number(antesPequeno, 'f', 2) << " / "
          << QString::number(agoraPequeno, 'f', 2) << "\n";
    saida << "  plus 62,500 values of unsaved orders:   " << QString::number(antesGrande, 'f', 2) << " / "
          << QString::number(agoraGrande, 'f', 2) << "\n";
    saida << "  one row changed and committed, alone:  " << QString::number(soCommit, 'f', 2) << "\n";
    return 0;
}
