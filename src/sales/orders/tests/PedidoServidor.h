#pragma once

#include "sales/orders/tests/VendaExemplo.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/EstacoesServidor.h"

// The order save on a Firebird server of the test's own, with other workstations: this test program run
// again as a child process, one disabled case each, against the same server.
namespace pellurix {

namespace teste {
inline constexpr int kEstoqueInicial = 180; // less than the 200 orders of one unit: the last ones must be refused

inline QString valorServidor(const QString& sql)
{
    return Consulta_Valor_SQL(sql).toString().trimmed();
}
} // namespace teste

class PedidoServidor : public EstacoesServidor<BancoTeste> {
protected:
    // A fresh database on a server of the test's own, with the sale's client, settings and stock.
    void prepararServidor(int estoque = teste::kEstoqueInicial)
    {
        iniciarServidor();
        teste::prepararBancoVenda();
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = %1 WHERE "
                                                         "CODIGO = '000000003.52'")
                                              .arg(estoque),
            QStringLiteral("teste")));
    }
};

} // namespace pellurix
