#include "shared/forms/AplicacaoPellurix.h"

#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

using AplicacaoPellurixTeste = BancoTeste;

QString nomeFilial(int codigo)
{
    return Consulta_Valor_SQL(QStringLiteral("select NOME from FILIAIS where CODIGO = ?"), { codigo }).toString();
}

// A click whose handler fails half-way through a unit of work it left open: the program is still there,
// the error is told, the half-written row is gone and the next click works.
TEST_F(AplicacaoPellurixTeste, FalhaDentroDeUmEventoNaoEncerraOPrograma)
{
    ASSERT_NE(dynamic_cast<AplicacaoPellurix*>(QCoreApplication::instance()), nullptr);
    QPushButton botao;
    int cliques = 0;
    TDescTransacao esquecida;
    QObject::connect(&botao, &QPushButton::clicked, [&] {
        ++cliques;
        if (cliques == 1) {
            ASSERT_TRUE(ConfigTransa(esquecida));
            Executa_SQL_Comando(
                QStringLiteral("INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (9, 'MEIO GRAVADA', 'S')"), esquecida);
            throw ErroBanco(QStringLiteral("string right truncation"));
        }
        if (cliques == 2)
            throw 42; // not even an exception of ours
    });
    botao.show();
    mensagens().responder({ RespOK, RespOK });
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 1);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ERRO"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("string right truncation")));
    EXPECT_FALSE(F_DadosCad()->emTransacao()) << "the unit of work left open was rolled back";
    EXPECT_EQ(nomeFilial(9), QString());

    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 2);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro desconhecido.")));

    // A failure in a timer's event is caught the same way.
    mensagens().responder(RespOK);
    QTimer::singleShot(0, [] { throw Erro(QStringLiteral("falha no temporizador")); });
    QTRY_VERIFY(mensagens().exibiu(QStringLiteral("falha no temporizador")));
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 3);
}

} // namespace
} // namespace pellurix
