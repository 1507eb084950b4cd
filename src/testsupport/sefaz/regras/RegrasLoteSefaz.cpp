#include "testsupport/sefaz/regras/RegrasSefaz.h"

// A batch asks for the answer that suits its size: the synchronous answer only for one note, and, since the
// authority's technical note in force from October 2025, a batch of one note only the synchronous answer. Both are
// refused under the one code of the answer's kind (a status of three digits, as the answer's schema requires).
namespace pellurix::teste {

namespace {
// The code and text of the rule that refuses an asynchronous batch of one note.
constexpr int kLoteUnicoAssincrono = 452;
constexpr const char* kMotivoLoteUnicoAssincrono = "Lote com uma unica NF-e deve ser enviado com resposta sincrona (indSinc=1)";
} // namespace

RejeicaoSefaz Confere_Lote_NFe(const QString& texto)
{
    const std::unique_ptr<NoSefaz> raiz = Arvore_Sefaz(texto);
    const NoSefaz* lote = raiz->filho(QStringLiteral("enviNFe"));
    if (!lote)
        return {};
    const qsizetype notas = lote->todos(QStringLiteral("NFe")).size();
    const QString sincrono = lote->txt(QStringLiteral("indSinc"));
    if (sincrono == QLatin1String("1") && notas > 1)
        return Rejeicao_Sefaz(452, "Solicitada resposta sincrona para Lote com mais de uma NF-e (indSinc=1)");
    if (sincrono == QLatin1String("0") && notas == 1)
        return Rejeicao_Sefaz(kLoteUnicoAssincrono, kMotivoLoteUnicoAssincrono);
    return {};
}

} // namespace pellurix::teste
