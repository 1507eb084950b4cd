#pragma once

#include "nfe/emission/GravacaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix::nfe {

// The entry fixture with what the save reads: a product whose registered name the items extend, stock to
// move, a client, the save log on and a dialog that answers as the test says.
class BaseGravacaoNF : public BaseEntradaNF {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows and settings above, on the database connected now.
    void prepararDadosGravacao();

    // An NF of branch 1, number 77: "PRODUTO AZUL" (2 × 10,00) and P2 (1 × 30,00), 50,00 net, a cash plan
    // of 10,00 and two bank slips of 20,00.
    NotaEntrada notaExemplo() const;
    static QString valor(const QString& sql, const QVariantList& valores = {})
    {
        return Consulta_Valor_SQL(sql, valores).toString().trimmed();
    }
    static int contar(const char* tabela, qint64 chave, const char* coluna = "CHAVE_TABELA");

    EscolhaEnvioNF escolha = EscolhaEnvioNF::Nenhum;
    QStringList dialogos;
    QStringList titulosDialogo;
    LogGravacaoNFe log { QStringLiteral("77"), QString(), false };
};

} // namespace pellurix::nfe
