#include "registry/products/forms/ConsultasProdutos.h"
#include "shared/consultas/ModeloConsulta.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/ConsultasTeste.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

class ConsultaProdutos : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaProdutos, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasProdutos();
    esperarConsultasAbremEFecham({ "TF_Cons_Produtos_PC", "TF_Cons_SubGruposDeProd", "TF_Cons_GruposDeProdutos",
        "TF_Cons_GruposDePreco", "TF_Cons_GrDeComissao", "TF_Cons_Medidas", "TF_Cons_Servicos", "TF_Cons_NCM", "TF_Cons_SubProduto" });
}

// The commission look-up goes by an exact code or a description's beginning (case as typed), in commission
// order, stays where it was on no match, shows the rate with two places and leaves with Cancel on Esc.
TEST_F(ConsultaProdutos, GrupoDeComissaoPorCodigoOuDescricao)
{
    executarSql({ "INSERT INTO GR_COMISSAO (CODIGO, DESCRICAO, COMISSAO) VALUES (10, 'ABC', 5)",
        "INSERT INTO GR_COMISSAO (CODIGO, DESCRICAO, COMISSAO) VALUES (2, 'AB', 1.5)",
        "INSERT INTO GR_COMISSAO (CODIGO, DESCRICAO, COMISSAO) VALUES (3, 'ABD', 0.5)" });
    TF_ConsultaCadastro consulta(Consulta_GrDeComissao());
    consulta.show();
    ModeloConsulta& modelo = consulta.modelo();
    const auto codigoAtual = [&] { return modelo.texto(consulta.linhaAtual(), QStringLiteral("CODIGO")); };
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Comissão %"));
    EXPECT_EQ(modelo.data(modelo.index(2, 2), Qt::DisplayRole).toString(), QStringLiteral("1,50"));
    EXPECT_EQ(modelo.data(modelo.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("0,00"));

    const struct {
        const char* digitado;
        const char* codigo;
    } casos[] = { { "1", "1" }, { "10", "10" }, { "AB", "3" }, { "ABC", "10" }, { "abc", "10" }, { "99", "10" },
        { "AB", "3" } };
    for (const auto& c : casos) {
        consulta.Edit_Consultar_Grid->setText(QString::fromUtf8(c.digitado));
        EXPECT_EQ(codigoAtual(), QString::fromUtf8(c.codigo)) << c.digitado;
    }

    QTimer::singleShot(0, [&] { QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_Escape); });
    consulta.hide();
    EXPECT_EQ(consulta.executar(), ResultadoCancelar);
}

} // namespace
} // namespace pellurix
