/*
 * Splits a progress text into fixed-width memo entries.
 */
#include "nfce/AndamentoMemo.h"

#include "platform/Relogio.h"

namespace pellurix {

void Registra_Andamento_Memo(const QString& texto, QStringList& memo)
{
    constexpr int kLargura = 109;
    const QString momento = plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Cut before the replacement: the 13-character marker becomes 19, so this entry may exceed
    // 109.
    memo << texto.left(kLargura).trimmed().replace(QLatin1String(kMarcaGerenciador), momento);
    for (int i = 1; i <= 30; ++i) {
        const QString parte = texto.mid(qsizetype(i) * kLargura, kLargura).trimmed();
        if (parte.isEmpty())
            break;
        memo << parte;
    }
}

} // namespace pellurix
