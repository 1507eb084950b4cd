/*
 * Runs a coupon with a scripted answer to the payment change dialog. While the coupon runs, the
 * TEF code can call the installed dialog, which draws a plan, moves the enabled rows to it and
 * confirms; the outcome reaches the caller through `feito`.
 */
#include "testsupport/passeio/estradas/TrocaDeFormas.h"

#include "devices/tef/TrocaTef.h"
#include "devices/tef/TrocaFormasTef.h"
#include "sales/consultation/TrocaFormasPagamento.h"
#include "shared/data/SqlGenerico.h"

#include <optional>

namespace pellurix::passeio {

namespace {

// The plan the cashier moves the bill to when the card is refused: mostly cash, sometimes PIX or the client's
// account (the term plan, for a client of the register).
int planoDaTroca(ContextoPasso& c, int chaveVenda)
{
    // Draws up to 60 give plan 1, up to 80 plan 6, the rest plan 7 if the client's code is above
    // 1. A draw of 95 for client 1 thus falls back to plan 1.
    const int sorte = c.sortear(1, 100);
    if (sorte <= 60)
        return 1;
    if (sorte <= 80)
        return 6;
    const int cliente = Consulta_Valor_SQL(
        QStringLiteral("SELECT CODIGO_CLIENTE FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveVenda })
                            .toInt();
    return cliente > 1 ? 7 : 1;
}

std::optional<tef::EscolhaFormasTef> trocarFormas(ContextoPasso& c, int posicao, int chave, int rede, QString& feito)
{
    TrocaFormasPagamento troca;
    if (!troca.carregar(chave, posicao))
        return std::nullopt;
    // Drawn once, so all the moved rows share one plan.
    const int plano = planoDaTroca(c, chave);
    for (int linha = 0; linha < int(troca.planos().size()); ++linha) {
        if (troca.planos()[std::size_t(linha)].desabilitado)
            continue;
        troca.definirPlano(linha, plano);
        if (troca.planoAPrazo(linha))
            troca.definirVencimento(linha, c.data().addDays(30));
    }
    c.encontro();
    if (!troca.confirmar(tef::TEF_NomeAdministradora(rede)))
        return std::nullopt;
    // Set only after the confirmation, so a change given up earlier leaves the text untouched.
    feito = QStringLiteral("trocado para o plano %1").arg(plano);
    return tef::EscolhaFormasTef { rede, troca.planosImpressos() };
}

} // namespace

bool comTrocaDeFormas(ContextoPasso& c, const std::function<bool()>& cupom, QString& feito)
{
    // Stands as the answer when the dialog never opens or gives up.
    feito = QStringLiteral("sem troca de forma");
    tef::definirDialogoTrocaFormas(
        [&c, &feito](int posicao, int chave, int rede) { return trocarFormas(c, posicao, chave, rede, feito); });
    const bool feitoCupom = cupom();
    // The dialog refers to this call's `c` and `feito`, so it must not stay installed after the
    // return.
    tef::definirDialogoTrocaFormas({});
    return feitoCupom;
}

} // namespace pellurix::passeio
