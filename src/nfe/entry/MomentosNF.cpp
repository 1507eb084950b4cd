/*
 * Computes the emission and exit moments an NF-e will carry and words the notice for an exit the
 * note changes. The notice reruns the same computation and compares its exit with the one typed,
 * so the two cannot disagree.
 */
#include "nfe/entry/MomentosNF.h"

#include <algorithm>

namespace pellurix::nfe {

MomentosNF Momentos_NF(const QDate& emissao, const QDate& saida, const QTime& hora, const QDateTime& agoraNaUF)
{
    MomentosNF m;
    m.emissao = agoraNaUF;
    if (saida.isValid()) {
        // Stored emission and exit both on the 10th, clock at the 11th 09:00: an exit at 15:00
        // becomes the 11th 15:00, one at 08:00 is raised to 09:00.
        const QDate dia = saida == emissao ? m.emissao.date() : saida;
        m.saida = std::max(QDateTime(dia, hora.isValid() ? hora : m.emissao.time()), m.emissao);
    }
    return m;
}

std::optional<QString> Aviso_Saida_Movida(
    const QDate& emissao, const QDate& saida, const QTime& hora, const QDateTime& agoraNaUF, const QString& uf)
{
    if (!emissao.isValid() || !saida.isValid())
        return std::nullopt;
    const MomentosNF m = Momentos_NF(emissao, saida, hora, agoraNaUF);
    const QDateTime digitada(saida, hora.isValid() ? hora : m.emissao.time());
    if (m.saida == digitada)
        return std::nullopt;
    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    return QStringLiteral("A saída informada (%1) é anterior à emissão da NF-e, que agora seria em %2 (relógio de %3).|"
                          "A NF-e não pode sair antes de ser emitida: ela sairá com a data e a hora da emissão.")
        .arg(digitada.toString(formato), m.emissao.toString(formato), uf.isEmpty() ? QStringLiteral("DF") : uf);
}

} // namespace pellurix::nfe
