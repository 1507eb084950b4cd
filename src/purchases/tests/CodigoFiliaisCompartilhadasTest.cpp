/*
 * Checks that, with branch sharing switched on, generated product codes follow the remote counter
 * and leave the local generator alone. The test first draws codes until it meets a free one, then
 * registers two products and expects the next two numbers.
 */
#include "platform/Sistema.h"
#include "purchases/CadastroProdutosImportados.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/BancoBaseWebTeste.h"

// Branches sharing one product register draw the codes of imported products from the remote base's counter.
namespace pellurix::compras {
namespace {

class CodigoFiliaisCompartilhadas : public BancoBaseWebTeste { };

TEST_F(CodigoFiliaisCompartilhadas, CodigosDoContadorRemoto)
{
    // Without a remote base ready, the test ends here and checks nothing.
    if (!pronto())
        return;
    // Has to be written before the first code is drawn, which already depends on it.
    ASSERT_TRUE(Grava_Valor_Ini(plataforma::pastaInstalacao() + QStringLiteral("Config_bk.ini"),
        QStringLiteral("CONFIG_MONITOR"), QStringLiteral("FILIAL-COMPARTILHAR_FILIAIS"), QStringLiteral("S")));
    // The demo products hold the first generated codes: the remote counter is moved past them.
    qint64 numero = 0;
    QString codigo;
    // numero counts the draws, so it equals the remote counter's position; the limit of 20 keeps a
    // counter that does not advance from looping for ever.
    do {
        codigo = Gera_Codigo_Produto();
        ++numero;
    } while (numero < 20
        && !Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE CODIGO = ?"), { codigo })
                .toString()
                .isEmpty());
    ASSERT_EQ(codigo, Gera_Codigo_ComDigito(numero));
    const QString geradorLocal = Valor_Atual_Generator(QStringLiteral("ULTIMO_CODIGO_PRODUTO"));
    QList<LinhaCadastroProduto> linhas;
    for (const char* seq : { "1", "2" }) {
        // codigo is left unset, so Cadastra_Todos has to generate it.
        LinhaCadastroProduto l;
        l.seq = QString::fromLatin1(seq);
        l.nome = QStringLiteral("COMPARTILHADO ") + l.seq;
        l.cst = Lista_CST_CSOSN(false).value(0);
        l.unidade = QStringLiteral("UN");
        l.precoVenda = QStringLiteral("5,00");
        l.cfopInterno = QStringLiteral("5,102");
        l.cfopExterno = QStringLiteral("6,102");
        l.referencia = QStringLiteral("-");
        linhas << l;
    }
    const ResultadoCadastro r = Cadastra_Todos(linhas, false, nullptr);
    EXPECT_EQ(r.cadastrados, 2);
    EXPECT_EQ(linhas[0].codigo, Gera_Codigo_ComDigito(numero + 1));
    EXPECT_EQ(linhas[1].codigo, Gera_Codigo_ComDigito(numero + 2));
    EXPECT_EQ(Valor_Atual_Generator(QStringLiteral("ULTIMO_CODIGO_PRODUTO")), geradorLocal);
}

} // namespace
} // namespace pellurix::compras
