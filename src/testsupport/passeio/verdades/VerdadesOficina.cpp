#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

namespace {

// A service order and its live NFS-e stand together, as an order and its NF-e: an order billed by an authorised
// NFS-e exists, is not cancelled and stays closed or settled (reopened, its service could change under the note).
QStringList conferirOSComNFSeViva()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT N.NR_PED_ORC_OS, T.NR_NF_T1C5, N.ORIGEM_DOC, S.NR_PED_ORC_OS, COALESCE(S.CANCELADO, 'N'), "
             "S.STATUS FROM VEN_BASIC N JOIN VEN_NFS_T1 T ON T.CHAVE_TABELA_T1C1 = N.CHAVE_TABELA LEFT JOIN VEN_BASIC "
             "S ON S.NR_PED_ORC_OS = N.ORIGEM_DOC AND S.TIPO_DOC = 'OS' WHERE N.TIPO_DOC = 'NFS' AND "
             "N.ORIGEM_TIPO_DOC = 'OS' AND COALESCE(N.CANCELADO, 'N') <> 'S' AND T.STATUS_T1C44 = 'A' ORDER BY "
             "N.CHAVE_TABELA"))) {
        const QString nota = QStringLiteral("%1 (NFS-e %2)").arg(texto(l.at(0)), texto(l.at(1)));
        const QString os = texto(l.at(2));
        if (texto(l.at(3)).isEmpty())
            falhas << QStringLiteral("%1 viva da O.S. %2, que não existe").arg(nota, os);
        else if (texto(l.at(4)) == QLatin1String("S"))
            falhas << QStringLiteral("O.S. %1 cancelada com a nota %2 viva").arg(os, nota);
        else if (texto(l.at(5)) != QLatin1String("F") && texto(l.at(5)) != QLatin1String("Q"))
            falhas << QStringLiteral("O.S. %1 no estado \"%2\" com a nota %3 viva").arg(os, texto(l.at(5)), nota);
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDaOficina()
{
    return {
        { QStringLiteral("oficina.os_com_nfse_viva"), {},
            [](const ContextoVerdades&) { return conferirOSComNFSeViva(); } },
    };
}

} // namespace pellurix::passeio
