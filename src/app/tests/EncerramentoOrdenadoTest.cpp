#include "app/EncerramentoOrdenado.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"

#include <QDialog>
#include <QTimer>
#include <csignal>

namespace pellurix {
namespace {

class EncerramentoOrdenadoBanco : public BancoTeste { };

// A signal while a dialog waits inside a unit of work: the dialog gives up, a dialog opened afterwards
// gives up as it shows, and the unit of work rolls back as the flow unwinds.
TEST_F(EncerramentoOrdenadoBanco, SinalDuranteODialogoDesisteEDesfaz)
{
    EncerramentoOrdenado encerramento;
    EXPECT_FALSE(encerramento.pedido());
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("ANTES DO SINAL"), unidade));
        QDialog pergunta;
        QTimer::singleShot(20, [] { std::raise(SIGTERM); });
        EXPECT_EQ(pergunta.exec(), QDialog::Rejected);
        EXPECT_TRUE(encerramento.pedido());
        QDialog seguinte;
        EXPECT_EQ(seguinte.exec(), QDialog::Rejected);
    }
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from AUDITOR where HISTORICO = ?"),
                  { QStringLiteral("ANTES DO SINAL") })
                  .toInt(),
        0);
}

} // namespace
} // namespace pellurix
