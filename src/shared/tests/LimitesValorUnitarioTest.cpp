#include "shared/estoque/LimitesValorUnitario.h"

#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

class LimitesValor : public BancoTeste { };

using ::pellurix::teste::d;

// The configured base, raised per document type to the highest unit value authorised in the branch:
// items of NF-e and NFC-e with status 100, services of NFS-e with status "A"; nothing else counts.
TEST_F(LimitesValor, BaseElevadaAoMaiorValorAutorizadoDaFilial)
{
    executarSql({
        "delete from CONFIG where upper(SECAO_CAMPO) = 'GERAL-VALORUNITARIODEALERTA'",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9101, 1, 'NF')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (9101, 1, 750.25)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF) values (9101, '100')",
        // Rejected: does not count.
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9102, 1, 'NFC')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (9102, 1, 9000)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF) values (9102, '539')",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9103, 1, 'NFS')",
        "insert into VEN_NFS_T1 (CHAVE_TABELA_T1C1, SERV_VALOR_T1C9, STATUS_T1C44) values (9103, 1200, 'A')",
    });
    // No base configured: "500,00" is written for the branch.
    Carrega_Limites_Valor_Unitario();
    EXPECT_EQ(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-ValorUnitarioDeAlerta"), false),
        QStringLiteral("500,00"));
    LimitesValorUnitario l = limitesValorUnitario();
    EXPECT_EQ(l.rValorUnitarioAlertaNFe, d("750.25"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFCe, d("500"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFSe, d("1200"));

    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("Geral-ValorUnitarioDeAlerta"), QStringLiteral("1.000,50"), QStringLiteral("N")));
    Carrega_Limites_Valor_Unitario();
    l = limitesValorUnitario();
    EXPECT_EQ(l.rValorUnitarioAlertaNFe, d("1000.50"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFCe, d("1000.50"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFSe, d("1200"));

    for (const char* ilegivel : { "", "abc", "0,00" })
        EXPECT_TRUE(Valor_Base_Alerta(QString::fromLatin1(ilegivel)).isZero()) << ilegivel;
}

} // namespace
} // namespace pellurix
