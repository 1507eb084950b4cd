/*
 * Runs a note's text through the rule groups one after another and answers with the first
 * rejection found. The text is parsed once into a tree that most groups read, while the CFOP and
 * totals checks take the raw text. A result with cStat 0 means the note passed.
 */
#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include "testsupport/sefaz/CfopSefaz.h"
#include "testsupport/sefaz/TotaisSefaz.h"

#include <functional>

namespace pellurix::teste {

RejeicaoSefaz Rejeicao_Sefaz(int cStat, const char* texto)
{
    // A cStat of 0 would read as no rejection, whatever the text.
    return { cStat, QStringLiteral("Rejeicao: ") + QString::fromUtf8(texto) };
}

RejeicaoSefaz Confere_Regras_NFe(const QString& texto, const ContextoSefaz& c)
{
    // Owns the tree that nfe and the lambdas refer to, so it must outlive the loop.
    const std::unique_ptr<NoSefaz> raiz = Arvore_Sefaz(texto);
    const NoSefaz* nfe = raiz->filho(QStringLiteral("NFe"));
    if (!nfe)
        return {};
    // In the order the authority applies them: the key and the dates, the parties, the items and their taxes,
    // the model's own rules, then the sums.
    const std::function<RejeicaoSefaz()> grupos[] = {
        [&] { return Confere_Chave_NFe(*nfe, c); },
        [&] { return Confere_Datas_NFe(*nfe, c); },
        [&] { return Confere_Cadastros_NFe(*nfe); },
        [&] { return Confere_Destinatario_NFe(*nfe); },
        [&] { return Confere_NFCe(*nfe); },
        [&] { return Confere_QRCode_NFCe(*nfe, c); },
        [&] {
            const RejeicaoTotais r = Confere_CFOP_NFe(texto);
            return RejeicaoSefaz { r.cStat, r.xMotivo };
        },
        [&] { return Confere_Itens_NFe(*nfe); },
        [&] { return Confere_Difal_NFe(*nfe); },
        [&] { return Confere_Pagamentos_NFe(*nfe); },
        [&] {
            const RejeicaoTotais r = Confere_Totais_NFe(texto);
            return RejeicaoSefaz { r.cStat, r.xMotivo };
        },
    };
    // Groups run only when reached: a note failing both the QR code (395) and the totals answers
    // 395, and the totals are never checked.
    for (const auto& grupo : grupos)
        if (RejeicaoSefaz r = grupo())
            return r;
    return {};
}

} // namespace pellurix::teste
