#include "shared/cadastro/ChaveNova.h"

#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"

#include <algorithm>

namespace pellurix {

namespace {
// Enough for any number of workstations saving at once; past it the clash is reported as it is.
constexpr int kTentativas = 20;
} // namespace

bool Erro_Chave_Duplicada(const QString& erro)
{
    const QString texto = erro.toUpper();
    return texto.contains(QStringLiteral("VIOLATION OF PRIMARY OR UNIQUE KEY"));
}

qint64 Insere_Com_Chave_Nova(const QString& tabela, const QString& colunaChave, const QStringList& colunas,
    const QVariantList& valores, TDescTransacao& transacao)
{
    qint64 chave = Proximo_Codigo(tabela, colunaChave);
    for (int tentativa = 1;; ++tentativa) {
        try {
            InsereRegisto(tabela, QStringList(colunas) << colunaChave, QVariantList(valores) << chave, transacao);
            return chave;
        } catch (const ErroBanco& erro) {
            if (tentativa >= kTentativas || !Erro_Chave_Duplicada(erro.mensagem()))
                throw;
            // The other workstation's row is committed by now; never draw the clashing key again.
            chave = std::max(Proximo_Codigo(tabela, colunaChave), chave + 1);
        }
    }
}

} // namespace pellurix
