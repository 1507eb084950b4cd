// Adding an item to a restaurant table of 50 lines (the table's row locked, still open checked, the
// product's tax data, the next line number, the line and the total, in one unit of work) against the
// bare INSERT of the same line and the UPDATE of the total in one transaction.
// Run by hand: build/bench/mesa_itens_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace pellurix;

namespace {
const int kLinhas = bench::tamanho(50, 2);
const int kRepeticoes = bench::tamanho(200, 2);

int mesaCom50Linhas(const char* mesa)
{
    const int chave = Abre_Mesa({ QString::fromLatin1(mesa), QStringLiteral("1") }, 1)->chave;
    for (int i = 0; i < kLinhas; ++i)
        Insere_Item_Mesa(chave, QStringLiteral("P"), Decimal(1), Decimal(10));
    return chave;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench banco;
    sessao().iCodigoUsuario = 1;
    {
        UnidadeDeTrabalho u;
        RodaSqlGenerico(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
                                       "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, CODIGO_MERCOSUL) "
                                       "VALUES ('P', 'PRATO', 'UN', 1, 'N', '000', '102', 5.102, '21069090')"),
            u);
        u.commit();
    }
    ConfigGrava(QStringLiteral("PEDIDO-NUMEROMESAS"), QStringLiteral("10"), QStringLiteral("N"));
    const int nossa = mesaCom50Linhas("1");
    const int nua = mesaCom50Linhas("2");

    // Interleaved, so that the machine's load and the disk's flushes fall on both alike.
    const auto nua_ = [&](int i) {
        UnidadeDeTrabalho u;
        RodaSqlGenerico(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, "
                                       "SITUACAO_TRIB, ALIQUOTA_ICMS, VALOR_UNITARIO, VALOR_TOTAL, "
                                       "VALOR_TOTAL_COM_DESCONTO, CUSTO_UNITARIO, GR_PRECO_PROD, CFOP_ITENS, "
                                       "CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS, NCM, CODIGO_BARRA, CSOSN) VALUES "
                                       "(?, ?, 'P', 1, '000', 0, 10, 10, 10, 0, 1, '5.102', '01', 0, 0, "
                                       "'21069090', '', '102')"),
            u, { nua, kLinhas + 1 + i });
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET VR_TOTAL_LIQUIDO = (SELECT SUM(VALOR_TOTAL) FROM "
                                       "VEN_ITENS WHERE CHAVE_TABELA = ?) WHERE CHAVE_TABELA = ?"),
            u, { nua, nua });
        u.commit();
    };
    double nosso = 0;
    double bare = 0;
    for (int i = 0; i < kRepeticoes; ++i) {
        nosso += bench::mediaMs([&](int) { Insere_Item_Mesa(nossa, QStringLiteral("P"), Decimal(1), Decimal(10)); }, 1);
        bare += bench::mediaMs([&](int) { nua_(i); }, 1);
    }
    nosso /= kRepeticoes;
    bare /= kRepeticoes;
    // Every line reached its table.
    for (const int mesa : { nossa, nua }) {
        bench::confere(
            Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA = ?"), { mesa })
                    .toInt()
                == kLinhas + kRepeticoes,
            QStringLiteral("linhas da mesa"));
    }

    QTextStream(stdout) << bench::linhaComparacao(
        "item numa mesa de 50 linhas", nosso, kLinhas + kRepeticoes, bare, kLinhas + kRepeticoes);
    return bench::codigoSaida();
}
